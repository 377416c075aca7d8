// Layout against worked results: stacks handing out space from the least flexible child,
// spacers, flexible frames, padding, overlays, fixedSize, pixel rounding and the measurement memo.
#include "platform/view/Layout.h"
#include "tests/support/LayoutSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace kb::view;

namespace {

using kb::test::exact;
using kb::test::frameOf;

struct Expect {
    const char* id;
    QRectF rect;
};

void expectFrames(const Layout& l, const std::vector<Expect>& expected) {
    for (const auto& e : expected) {
        const QRectF r = frameOf(l, e.id);
        EXPECT_NEAR(r.x(), e.rect.x(), 1e-9) << e.id << "\n" << l.dumpText().toStdString();
        EXPECT_NEAR(r.y(), e.rect.y(), 1e-9) << e.id;
        EXPECT_NEAR(r.width(), e.rect.width(), 1e-9) << e.id;
        EXPECT_NEAR(r.height(), e.rect.height(), 1e-9) << e.id;
    }
}

View box(const char* id) { return color(Qt::gray).id(id); }

}  // namespace

TEST(Layout, StacksHandOutSpaceFromTheLeastFlexibleChild) {
    struct Case {
        const char* name;
        View view;
        QSizeF size;
        std::vector<Expect> frames;
    };
    const std::vector<Case> cases = {
        // A child limited to 100 is offered half and takes it; the other takes its minimum 100 of
        // the 75 left and the stack overflows its 150-point frame.
        {"overflow", hstack(0, {box("a").frame({.maxWidth = 100}).id("A"), box("b").frame({.minWidth = 100}).id("B")})
                         .frame(150, 50).id("F"),
         {300, 50}, {{"F", {75, 0, 150, 50}}, {"A", {62.5, 0, 75, 50}}, {"B", {62.5 + 75, 0, 100, 50}}}},
        // Offers: the fixed 30 (45 → 30), the limited 50 (52.5 → 50), the unlimited (55 → 100).
        {"three kinds", hstack(7.5, {box("a").frame({.minWidth = 100}).id("A"), box("b").frame(30, std::nullopt).id("B"),
                                     box("c").frame({.maxWidth = 50}).id("C")})
                            .id("S"),
         {150, 20}, {{"S", {-22.5, 0, 195, 20}}, {"A", {-22.5, 0, 100, 20}}, {"B", {85, 0, 30, 20}}, {"C", {122.5, 0, 50, 20}}}},
        // Higher priority is offered everything but the others' minimum.
        {"priority", hstack(0, {box("a").frame({.minWidth = 20, .maxWidth = 200}).id("A"),
                                box("b").frame({.minWidth = 20, .maxWidth = 200}).layoutPriority(1).id("B")}),
         {150, 10}, {{"A", {0, 0, 20, 10}}, {"B", {20, 0, 130, 10}}}},
        // Seven flexible columns split 350 points equally; a 19 × 15 cell sits centred in each.
        {"month columns", hstack(0, {box("c0").frame(19, 15).frame({.maxWidth = infinity}).id("m0"),
                                     box("c1").frame(19, 15).frame({.maxWidth = infinity}),
                                     box("c2").frame(19, 15).frame({.maxWidth = infinity}),
                                     box("c3").frame(19, 15).frame({.maxWidth = infinity}).id("m3"),
                                     box("c4").frame(19, 15).frame({.maxWidth = infinity}),
                                     box("c5").frame(19, 15).frame({.maxWidth = infinity}),
                                     box("c6").frame(19, 15).frame({.maxWidth = infinity}).id("m6")}),
         {350, 15}, {{"m0", {0, 0, 50, 15}}, {"m3", {150, 0, 50, 15}}, {"m6", {300, 0, 50, 15}},
                     {"c0", {15.5, 0, 19, 15}}, {"c6", {315.5, 0, 19, 15}}}},
        // Spacers take what the fixed children leave, shared equally; default spacing 8.
        {"vstack with spacers", vstack({box("a").frame(20, 20), spacer().id("s1"), box("b").frame(20, 30), spacer(10).id("s2")}),
         {100, 200}, {{"a", {40, 0, 20, 20}}, {"s1", {50, 28, 0, 63}}, {"b", {40, 99, 20, 30}}, {"s2", {50, 137, 0, 63}}}},
        // When there is no room the spacer keeps its minimum and the stack overflows.
        {"spacer minimum", vstack(0, {box("a").frame(20, 80), spacer(30).id("s"), box("b").frame(20, 80)}).id("S"),
         {100, 100}, {{"S", {40, -45, 20, 190}}, {"s", {50, 35, 0, 30}}}},
        // A ZStack is the union of its aligned children.
        {"zstack union", zstack({box("a").frame(50, std::nullopt), box("b").frame(std::nullopt, 50)}).id("Z"),
         {300, 300}, {{"Z", {0, 0, 300, 300}}, {"a", {125, 0, 50, 300}}, {"b", {0, 125, 300, 50}}}},
        // Alignment inside a fixed frame; the child may overflow it.
        {"frame alignment", zstack({box("a").frame(10, 10).frame(100, 50, Alignment::bottomTrailing).id("F"),
                                    box("big").frame(80, 80).frame(40, 40).id("G")}),
         {200, 100}, {{"F", {50, 25, 100, 50}}, {"a", {140, 65, 10, 10}}, {"G", {80, 30, 40, 40}}, {"big", {60, 10, 80, 80}}}},
        // Padding shrinks the proposal and grows the size; negative padding lets the child out.
        {"padding", vstack(0, {box("a").padding(10).frame(200, 100).id("P"),
                               box("b").frame(100, 40).padding(-4).id("N")}),
         {200, 132}, {{"a", {10, 10, 180, 80}}, {"N", {54, 100, 92, 32}}, {"b", {50, 96, 100, 40}}}},
        {"named fixed frame", box("a").frame({.width = 30}).id("F"), {100, 40}, {{"F", {35, 0, 30, 40}}}},
        {"edge padding", box("a").frame(10, 10).padding(Edge::leading | Edge::top, 6).id("P"),
         {100, 100}, {{"P", {42, 42, 16, 16}}, {"a", {48, 48, 10, 10}}}},
        // Background and overlay are proposed the primary's size and do not change it.
        {"background", box("a").frame(60, 20).padding(5)
                           .background(color(Qt::red).id("bg"))
                           .overlay(box("dot").frame(4, 4), Alignment::topTrailing).id("V"),
         {100, 100}, {{"V", {15, 35, 70, 30}}, {"bg", {15, 35, 70, 30}}, {"dot", {81, 35, 4, 4}}}},
        // Offsets move the drawing, not the layout of the neighbours.
        {"offset", hstack(0, {box("a").frame(10, 10).offset(26, -26), box("b").frame(10, 10)}),
         {20, 10}, {{"a", {26, -26, 10, 10}}, {"b", {10, 0, 10, 10}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectFrames(layout(c.view, c.size, exact()), c.frames);
    }
}

TEST(Layout, FlexibleFramesClampTheProposal) {
    // Both bounds: the proposal clamped, whatever the child; one bound: only towards the proposal.
    struct Case { FlexFrame frame; double proposal, child, expected; };
    const std::vector<Case> cases = {
        {{.minWidth = 10, .maxWidth = 100}, 150, 5, 100},
        {{.minWidth = 10, .maxWidth = 100}, 3, 50, 10},
        {{.minWidth = 40}, 20, 30, 40},     // proposal below the child: clamped up to the minimum
        {{.minWidth = 40}, 200, 30, 40},    // child smaller than min: min
        {{.minWidth = 20}, 200, 30, 30},    // otherwise the child's size
        {{.maxWidth = 50}, 200, 30, 50},    // proposal above the child: clamped down to the maximum
        {{.maxWidth = 50}, 10, 30, 30},
        {{.maxWidth = infinity}, 350, 19, 350},
        {{.minWidth = 0, .maxWidth = infinity}, 7, 19, 7},
    };
    for (const auto& c : cases) {
        FlexFrame f = c.frame;
        f.minHeight = 5; f.maxHeight = 5;
        // The child: a fixed frame of `child` width that ignores its proposal.
        const View v = box("c").frame(c.child, 5).frame(f).id("F");
        const Layout l = layout(hstack(0, {v}).fixedSize(false, true), QSizeF(c.proposal, 5), exact());
        EXPECT_NEAR(frameOf(l, "F").width(), c.expected, 1e-9) << c.proposal << " " << c.child;
    }
}

TEST(Layout, UnspecifiedProposalsGiveIdealSizes) {
    // fixedSize proposes nothing: shapes answer 10 × 10, stacks the sum of ideals.
    const Layout l = layout(hstack(0, {circle().id("c"), box("r").frame(30, std::nullopt)}).fixedSize().id("S"),
                            QSizeF(200, 200), exact());
    EXPECT_EQ(frameOf(l, "S").size(), QSizeF(40, 10));
    EXPECT_EQ(frameOf(l, "c").size(), QSizeF(10, 10));
    // A flexible frame with an ideal replaces an unspecified proposal with it.
    const Layout ideal = layout(box("a").frame({.idealWidth = 70, .maxWidth = 100}).fixedSize(true, false).id("F"),
                                QSizeF(200, 20), exact());
    EXPECT_EQ(frameOf(ideal, "F").width(), 70);
}

TEST(Layout, EmptyViewsTakeNoSlot) {
    const Layout l = layout(hstack(10, {box("a").frame(10, 10), View(), box("b").frame(10, 10)}).id("S"), QSizeF(100, 10), exact());
    EXPECT_EQ(frameOf(l, "S").width(), 30);
}

TEST(Layout, MisplacedShapeModifierWarnsAndLeavesTheView) {
    // A fill after .frame reaches a frame, not the shape: a mistake in a face that every test
    // program turns into a failure unless expected, as here.
    kb::test::ExpectViewKitWarnings expected;
    const View v = rectangle().frame(10, 10).fill(Paint(QColor(Qt::red))).id("R");
    ASSERT_EQ(expected.warnings().size(), 1);
    EXPECT_TRUE(expected.warnings().front().contains("modifier needs")) << expected.warnings().front().toStdString();
    EXPECT_EQ(frameOf(layout(v, QSizeF(50, 50), exact()), "R"), QRectF(20, 20, 10, 10));
}

TEST(Layout, RoundsEdgesToThePixelGridOnce) {
    // Three columns of 100/3: edges land on whole pixels, widths follow the edges, no gaps.
    const View v = hstack(0, {box("a").frame({.maxWidth = infinity}), box("b").frame({.maxWidth = infinity}),
                              box("c").frame({.maxWidth = infinity})});
    LayoutOptions o;
    o.pixelScale = 1;
    const Layout l = layout(v, QSizeF(100, 10), o);
    const QRectF a = frameOf(l, "a"), b = frameOf(l, "b"), c = frameOf(l, "c");
    EXPECT_EQ(a.right(), b.left());
    EXPECT_EQ(b.right(), c.left());
    EXPECT_EQ(c.right(), 100);
    for (const QRectF& r : {a, b, c}) EXPECT_EQ(r.left(), std::round(r.left()));
    // At scale 2 the grid is half a point.
    o.pixelScale = 2;
    const QRectF half = frameOf(layout(box("x").frame(10.3, 10.3), QSizeF(20, 20), o), "x");
    EXPECT_EQ(half.left() * 2, std::round(half.left() * 2));
    EXPECT_EQ(half.right() * 2, std::round(half.right() * 2));
    EXPECT_NEAR(half.width(), 10.3, 0.5);
}

TEST(Layout, MeasurementsAreMemoisedPerPass) {
    // Ten nested stacks each probing their child three times would cost 3^10 measurements.
    View v = text("leaf");
    for (int i = 0; i < 10; ++i) v = (i % 2 ? hstack({v, spacer()}) : vstack({v, spacer()})).padding(1);
    const Layout l = layout(v, QSizeF(300, 300), exact());
    EXPECT_LT(l.counters().measures, 400);
    EXPECT_GT(l.counters().memoHits, 0);
}

TEST(Layout, DumpListsIdentifierRectangleAndText) {
    const Layout l = layout(vstack(HAlign::leading, 0, {text("Friday").id("day"), box("bar").frame(40, 2)}), QSizeF(100, 50));
    const QString dump = l.dumpText();
    EXPECT_TRUE(dump.contains("VStack")) << dump.toStdString();
    EXPECT_TRUE(dump.contains("Id #day 'Friday'")) << dump.toStdString();
    bool found = false;
    for (const auto& e : l.dump())
        if (e.identifier == "bar") { found = true; EXPECT_EQ(e.rect.size(), QSizeF(40, 2)); }
    EXPECT_TRUE(found);
}

TEST(Layout, SizesStayFiniteAndNonNegative) {
    // Hostile inputs: NaN and negative lengths, infinite proposals of greedy children.
    const double nan = std::nan("");
    const View v = vstack(nan, {box("a").frame(nan, -5), box("b").frame({.minWidth = -10, .maxWidth = nan}), spacer(-3),
                                hstack({color(Qt::red).layoutPriority(nan), color(Qt::blue)}).padding(-1000),
                                box("c").padding(nan).offset(nan, infinity).rotation(nan).shadow(Qt::black, nan, nan)});
    const Layout l = layout(v, QSizeF(100, 100), exact());
    for (const auto& e : l.dump()) {
        EXPECT_TRUE(std::isfinite(e.rect.width()) && e.rect.width() >= 0) << e.kind.toStdString();
        EXPECT_TRUE(std::isfinite(e.rect.height()) && e.rect.height() >= 0) << e.kind.toStdString();
        EXPECT_TRUE(std::isfinite(e.rect.x()) && std::isfinite(e.rect.y())) << e.kind.toStdString();
    }
    EXPECT_FALSE(renderImage(v, QSizeF(100, 100), 2).isNull());
}

TEST(Layout, ChosenConstantsAndSpacerRules) {
    // .padding() is 16 on every side; Spacer() is at least 8; stacks put 8 between children.
    EXPECT_EQ(frameOf(layout(box("a").frame(10, 10).padding().id("P"), QSizeF(100, 100), exact()), "P").size(), QSizeF(42, 42));
    const Layout s = layout(hstack({box("a").frame(10, 10), spacer().id("s"), box("b").frame(10, 10)}).fixedSize().id("S"),
                            QSizeF(100, 100), exact());
    EXPECT_EQ(frameOf(s, "s").width(), 8);
    EXPECT_EQ(frameOf(s, "S").width(), 10 + 8 + 8 + 8 + 10);
    // Spacers take what is left after everything else: a wide child is offered all but the
    // spacer's minimum and the spacing, not an equal share.
    const Layout t = layout(hstack({box("wide").frame({.minWidth = 0, .maxWidth = 300}), spacer().id("s")}).frame(200, 10),
                            QSizeF(200, 10), exact());
    EXPECT_EQ(frameOf(t, "wide").width(), 200 - 8 - 8);
    EXPECT_EQ(frameOf(t, "s").width(), 8);
    // Outside a stack a spacer grows both ways.
    EXPECT_EQ(frameOf(layout(spacer().id("s"), QSizeF(30, 40), exact()), "s").size(), QSizeF(30, 40));
}

TEST(Layout, GeometryReadersAndImagesSizeFromTheProposal) {
    QSizeF seen;
    const Layout g = layout(geometryReader([&](QSizeF s) { seen = s; return box("in").frame(s.width() / 2, 5); }).frame(120, 60),
                            QSizeF(200, 200), exact());
    EXPECT_EQ(seen, QSizeF(120, 60));
    EXPECT_EQ(frameOf(g, "in"), QRectF(40, 70, 60, 5));  // placed at the reader's top-left
    QImage img(40, 20, QImage::Format_ARGB32);
    img.fill(Qt::red);
    struct Case { View view; QSizeF expected; };
    const std::vector<Case> cases = {
        {image(img).id("i"), {40, 20}},                     // natural size, whatever it is offered
        {image(img).resizable().id("i"), {100, 100}},       // the whole proposal
        {image(img).scaledToFit().id("i"), {100, 50}},
        {image(img).scaledToFill().id("i"), {200, 100}},    // covers the proposal, overflowing it
    };
    for (const auto& c : cases)
        EXPECT_EQ(frameOf(layout(c.view.frame(100, 100), QSizeF(100, 100), exact()), "i").size(), c.expected);
}
