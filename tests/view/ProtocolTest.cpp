// The proposal protocol seen from a child: what stacks, frames, padding and fixedSize propose, and
// how often a child is measured in one pass.
#include "platform/view/Layout.h"
#include "platform/view/Node.h"

#include <gtest/gtest.h>

using namespace kb::view;

namespace {

// A leaf that records every proposal it is measured with and answers like a flexible shape with
// limits on its width.
class Probe final : public Node {
public:
    Probe(double minWidth, double maxWidth) : min_(minWidth), max_(maxWidth) {}
    const char* kind() const override { return "Probe"; }
    QSizeF size(const Proposal& p, const Environment&, LayoutContext&) const override {
        seen.push_back(p);
        const double w = p.width ? std::clamp(*p.width, min_, max_) : min_;
        return {w, p.height.value_or(10)};
    }
    mutable std::vector<Proposal> seen;

private:
    double min_, max_;
};

std::string str(const std::optional<double>& v) { return v ? (std::isinf(*v) ? "inf" : std::to_string(int(*v))) : "nil"; }
std::vector<std::string> widths(const Probe& p) {
    std::vector<std::string> out;
    for (const auto& s : p.seen) out.push_back(str(s.width) + "x" + str(s.height));
    return out;
}

}  // namespace

TEST(Protocol, StacksProbeMinimumMaximumThenOffer) {
    auto a = std::make_shared<Probe>(10, 40), b = std::make_shared<Probe>(0, infinity);
    layout(hstack(0, {View(a), View(b)}), QSizeF(100, 20));
    // Each child: its minimum (0), its maximum (∞), then its share; the less flexible one first
    // gets half, the other what is left. Memoised: nothing is asked twice.
    EXPECT_EQ(widths(*a), (std::vector<std::string>{"0x20", "infx20", "50x20"}));
    EXPECT_EQ(widths(*b), (std::vector<std::string>{"0x20", "infx20", "60x20"}));
}

TEST(Protocol, ModifiersPassOrReplaceTheProposal) {
    struct Case {
        const char* name;
        std::function<View(View)> wrap;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"padding keeps unspecified", [](View v) { return v.padding(5).fixedSize(); }, {"nilxnil"}},
        {"padding shrinks", [](View v) { return v.padding(5); }, {"90x40"}},
        {"fixed frame", [](View v) { return v.frame(30, std::nullopt); }, {"30x50"}},
        {"flexible frame clamps", [](View v) { return v.frame({.minWidth = 20, .maxWidth = 60}); }, {"60x50"}},
        {"ideal replaces unspecified", [](View v) { return v.frame({.idealWidth = 33}).fixedSize(true, false); }, {"33x50"}},
        {"fixedSize one axis", [](View v) { return v.fixedSize(false, true); }, {"100xnil"}},
        {"background sees the primary's size", [](View v) { return color(Qt::red).frame(70, 30).background(v); }, {"70x30"}},
    };
    for (const auto& c : cases) {
        auto probe = std::make_shared<Probe>(0, infinity);
        layout(c.wrap(View(probe)), QSizeF(100, 50));
        EXPECT_EQ(widths(*probe), c.expected) << c.name;
    }
}
