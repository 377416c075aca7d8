// How far each skin's desktop ornament draws beyond one widget. Drawn through the decoration's one
// painting path around a single widget of each extreme size, everything it paints lies within the
// widget grown by the skin's reach (a point more for antialiasing), save what it draws around the
// whole group; and what it hangs on the widget comes within a few points of that reach on every
// side that has one, so the room a layout leaves is not wasted.
#include "main/core/WidgetKinds.h"
#include "main/scene/SceneOrnament.h"
#include "main/skins/OrnamentReach.h"
#include "main/skins/SkinRegistry.h"
#include "main/skins/aero/AeroOrnament.h"
#include "tests/support/KeptPictures.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

using namespace kb;

namespace {

using ornament::Item;

constexpr double big = 1e5;
// Around the widget: room for the largest reach and its group's figures.
constexpr double canvasMargin = 300;
// How far short of its reach a side's drawing may fall: glows fade out before their layers end,
// and glyphs' ink stays inside their boxes.
constexpr double shortfall = 4;

QRectF above(double y) { return QRectF(QPointF(-big, -big), QPointF(big, y)); }
QRectF below(double y) { return QRectF(QPointF(-big, y), QPointF(big, big)); }
QRectF rightOf(double x) { return QRectF(QPointF(x, -big), QPointF(big, big)); }
QRectF grown(const QRectF& b, double left, double top, double right, double bottom) {
    return b.adjusted(-left, -top, right, bottom);
}

struct Case {
    Skin skin;
    // What the ornament draws around the whole group, which for one widget hugs it: not counted.
    std::vector<QRectF> (*group)(const QRectF& b) = [](const QRectF&) { return std::vector<QRectF>{}; };
    // The drawing hung on one widget shows only beside another: a twin far to its left, off the
    // picture, is drawn with it.
    bool twin = false;
};

const Case cases[] = {
    // The masthead, dateline and rules over the group, the closing rule under it.
    {Skin::paper, [](const QRectF& b) { return std::vector{above(b.top() - 5), below(b.bottom() + 5)}; }, true},
    {Skin::neon},
    // The corner square, triangle and disc, and the spine through the group.
    {Skin::bauhaus,
     [](const QRectF& b) {
         return std::vector{QRectF(b.left() - 27, b.top() - 27, 92, 92), QRectF(b.right() - 81, b.top() - 21, 102, 102),
                            QRectF(b.right() - 81, b.bottom() - 81, 162, 162),
                            QRectF(b.center().x() - 5, b.top() - 21, 10, b.height() + 42)};
     }},
    {Skin::grove},
    {Skin::aero},
    // The menu bar over the group, the disk and the trash right of it.
    {Skin::classic, [](const QRectF& b) { return std::vector{above(b.top() - 15), rightOf(b.right() + 12)}; }},
    // The status line and crosshairs over the group, the hazard band and crosshairs under it.
    {Skin::overdrive, [](const QRectF& b) { return std::vector{above(b.top() - 4), below(b.bottom() + 4)}; }},
    // The model plate under the group.
    {Skin::hifi, [](const QRectF& b) { return std::vector{below(b.bottom() + 10)}; }},
    {Skin::groove},
    // The heading over the group, from 4 points in.
    {Skin::chalk, [](const QRectF& b) { return std::vector{QRectF(b.left() + 2, b.top() - 60, big, 57)}; }},
    // The chapter banner over the group.
    {Skin::quest, [](const QRectF& b) { return std::vector{above(b.top() - 2)}; }},
    {Skin::glass},
    // The instrument panel behind the group, its band and shadow.
    {Skin::cockpit, [](const QRectF& b) { return std::vector{grown(b, 70, 50, 70, 100)}; }},
    {Skin::apollo},
    {Skin::abyss},
    {Skin::atlas},
    // The seal and the column right of the group.
    {Skin::kyoto, [](const QRectF& b) { return std::vector{rightOf(b.right() + 10)}; }},
    {Skin::cork},
    // The line to the twin and the mint stars along it.
    {Skin::polar, [](const QRectF& b) { return std::vector{QRectF(-big, b.center().y() - 9, big + b.left() + 10, 18)}; }, true},
    // The rule and date under the group.
    {Skin::mono, [](const QRectF& b) { return std::vector{below(b.bottom() + 10)}; }},
    {Skin::slate},
    {Skin::lumen},
    {Skin::field},
    {Skin::fieldDark},
    {Skin::obsidian},
    // The dot grid behind the group.
    {Skin::midnight, [](const QRectF& b) { return std::vector{grown(b, 50, 42, 50, 42)}; }},
    {Skin::pulse},
    // The beam across the group.
    {Skin::prism, [](const QRectF& b) { return std::vector{grown(b, big, big, big, big)}; }},
    // The rails and chevrons under the group.
    {Skin::carbon, [](const QRectF& b) { return std::vector{below(b.bottom() + 5)}; }},
    // The picture rail over the group (the knobs on it hang on their widgets).
    {Skin::velvet, [](const QRectF& b) { return std::vector{QRectF(b.left() - 31, b.top() - 50, b.width() + 62, 8)}; }},
};

// The widgets drawn alone: a clock (the lead widget in every skin) and a small widget, each at the
// largest and the smallest scale.
std::vector<Item> bodies() {
    std::vector<Item> out;
    for (WidgetScale scale : {WidgetScale::double_, WidgetScale::small}) {
        out.push_back({WidgetKind::clock, QRectF(QPointF(), OrnamentReach::frame(SizeClass::medium, scale))});
        out.push_back({WidgetKind::battery, QRectF(QPointF(), OrnamentReach::frame(SizeClass::small, scale))});
    }
    return out;
}

// The ornament of `c.skin` around `body` alone (and its twin), drawn with the body at the centre of
// a transparent canvas.
QImage drawn(const Case& c, Item body) {
    body.frame.moveTopLeft(QPointF(canvasMargin, canvasMargin));
    const QSize size = (body.frame.size() + QSizeF(2 * canvasMargin, 2 * canvasMargin)).toSize();
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    std::vector<Item> items{body};
    if (c.twin) items.insert(items.begin(), {body.kind, body.frame.translated(-body.frame.width() - 400, 0)});
    QPainter p(&img);
    SceneOrnament::draw(p, c.skin, items);
    p.end();
    return img;
}

// How far the picture's paint reaches beyond `body` on each side, leaving out the group's figures.
QMarginsF painted(const QImage& img, const QRectF& body, const std::vector<QRectF>& group) {
    QMarginsF out;
    for (int y = 0; y < img.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            // Any paint at all: a glow's faintest fringe still covers what lies under it.
            if (qAlpha(row[x]) == 0) continue;
            const QPointF at(x + 0.5, y + 0.5);
            if (std::any_of(group.begin(), group.end(), [&](const QRectF& r) { return r.contains(at); })) continue;
            // The far edge of the pixel: a pixel just outside reaches a whole point out.
            out.setLeft(std::max(out.left(), body.left() - x));
            out.setTop(std::max(out.top(), body.top() - y));
            out.setRight(std::max(out.right(), x + 1 - body.right()));
            out.setBottom(std::max(out.bottom(), y + 1 - body.bottom()));
        }
    }
    return out;
}

double side(const QMarginsF& m, int i) { return std::array{m.left(), m.top(), m.right(), m.bottom()}[size_t(i)]; }
const char* const sideNames[] = {"left", "top", "right", "bottom"};

}  // namespace

TEST(OrnamentReach, EveryPaintedPixelOfOneWidgetLiesWithinItsSkinsReachAndTheReachIsUsed) {
    ASSERT_EQ(std::size(cases), allSkins.size());
    for (const Case& c : cases) {
        const QMarginsF reach = ornamentReach(c.skin);
        QMarginsF most;
        for (const Item& body : bodies()) {
            const QImage img = drawn(c, body);
            const QRectF frame(QPointF(canvasMargin, canvasMargin), body.frame.size());
            const QMarginsF m = painted(img, frame, c.group(frame));
            most = QMarginsF(std::max(most.left(), m.left()), std::max(most.top(), m.top()), std::max(most.right(), m.right()),
                             std::max(most.bottom(), m.bottom()));
            test::keep(img, QStringLiteral("reach-%1-%2-%3.png").arg(rawValue(c.skin), rawValue(body.kind)).arg(body.frame.width()));
        }
        for (int i = 0; i < 4; ++i) {
            EXPECT_LE(side(most, i), side(reach, i) + 1) << qPrintable(rawValue(c.skin)) << " paints beyond its " << sideNames[i] << " reach";
            // Aero's bubbles fall at random: one widget's three show only part of their range (below).
            if (side(reach, i) > 0 && c.skin != Skin::aero) {
                EXPECT_GE(side(most, i), side(reach, i) - shortfall)
                    << qPrintable(rawValue(c.skin)) << " reserves room it never paints on the " << sideNames[i];
            }
        }
    }
}

TEST(OrnamentReach, AerosBubblesAcrossManyWidgetsFillTheirReach) {
    // Many widgets draw many bubbles from the one generator: together they reach its bounds.
    std::vector<Item> items;
    for (int i = 0; i < 400; ++i) items.push_back({WidgetKind::cpu, QRectF(0, 1000.0 * i, 170, 170)});
    const std::vector<AeroSkin::Bubble> bubbles = AeroSkin::bubbles(items);
    QMarginsF most;
    for (size_t i = 0; i < items.size(); ++i) {
        const QRectF& f = items[i].frame;
        for (size_t k = 0; k < 3; ++k) {
            const AeroSkin::Bubble& b = bubbles[3 * i + k];
            const QRectF r(b.centre.x() - b.radius - 0.5, b.centre.y() - b.radius - 0.5, 2 * b.radius + 1, 2 * b.radius + 1);
            most = QMarginsF(std::max(most.left(), f.left() - r.left()), std::max(most.top(), f.top() - r.top()),
                             std::max(most.right(), r.right() - f.right()), std::max(most.bottom(), r.bottom() - f.bottom()));
        }
    }
    const QMarginsF reach = ornamentReach(Skin::aero);
    for (int i = 0; i < 4; ++i) {
        EXPECT_LE(side(most, i), side(reach, i)) << sideNames[i];
        EXPECT_GE(side(most, i), side(reach, i) - 2) << sideNames[i];
    }
}
