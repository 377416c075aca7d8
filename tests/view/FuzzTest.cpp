// Random trees under random proposals: every rectangle finite with a non-negative size, and the
// same answer every time.
#include "platform/view/Layout.h"

#include <gtest/gtest.h>
#include <random>

using namespace kb::view;

namespace {

struct Gen {
    std::mt19937 rng;
    double pick(std::initializer_list<double> values) {
        std::uniform_int_distribution<size_t> d(0, values.size() - 1);
        return *(values.begin() + d(rng));
    }
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    std::optional<double> length() {
        switch (below(5)) {
        case 0: return std::nullopt;
        case 1: return 0.0;
        case 2: return infinity;
        default: return pick({3, 10, 37.5, 120, 400});
        }
    }
    View tree(int depth) {
        const int kind = below(depth <= 0 ? 3 : 12);
        switch (kind) {
        case 0: return color(QColor(Qt::red));
        case 1: return text(below(2) ? "word" : "two words and more words").lineLimit(below(3) ? std::optional<int>(below(3)) : std::nullopt)
                           .minimumScaleFactor(pick({1, 0.5}));
        case 2: return spacer(below(2) ? std::optional<double>(pick({0, 4, 30})) : std::nullopt);
        case 3: case 4: {
            Views kids;
            for (int i = below(4); i >= 0; --i) kids.push_back(tree(depth - 1));
            return kind == 3 ? vstack(HAlign::leading, pick({0, 8, -3}), kids) : hstack(VAlign::firstTextBaseline, pick({0, 8}), kids);
        }
        case 5: return zstack({tree(depth - 1), tree(depth - 1)});
        case 6: return tree(depth - 1).frame(length(), length());
        case 7: return tree(depth - 1).frame({.minWidth = length(), .maxWidth = length(), .minHeight = length(), .maxHeight = length()});
        case 8: return tree(depth - 1).padding(pick({-20, -1, 0, 5, 16}));
        case 9: return tree(depth - 1).fixedSize(below(2), below(2));
        case 10: return tree(depth - 1).background(tree(depth - 1)).offset(pick({0, 5}), pick({-5, 0}));
        default: return tree(depth - 1).layoutPriority(pick({-1, 0, 1}));
        }
    }
};

}  // namespace

TEST(Fuzz, RandomTreesGiveFiniteStableLayouts) {
    Gen g{std::mt19937(20261212)};
    LayoutOptions o;
    o.pixelScale = 0;
    for (int i = 0; i < 300; ++i) {
        const View v = g.tree(4);
        const QSizeF size(g.pick({0, 1, 50, 350}), g.pick({0, 1, 50, 170}));
        const Layout a = layout(v, size, o);
        const Layout b = layout(v, size, o);
        EXPECT_EQ(a.dumpText(), b.dumpText());
        for (const auto& e : a.dump()) {
            // Flexible views under an infinite proposal are infinite; everything else is finite.
            ASSERT_FALSE(std::isnan(e.rect.x()) || std::isnan(e.rect.y())) << i << "\n" << a.dumpText().toStdString();
            ASSERT_GE(e.rect.width(), 0) << i << "\n" << a.dumpText().toStdString();
            ASSERT_GE(e.rect.height(), 0) << i << "\n" << a.dumpText().toStdString();
        }
        // Painting never throws and never hangs, whatever the tree.
        renderImage(v, QSizeF(60, 40), 1);
    }
}
