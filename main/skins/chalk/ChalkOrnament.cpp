/*
 * Works out and paints the decoration around a group of widgets: curved arrows from frame to
 * frame, a dated heading and three doodles. draw() drops unusable items first and takes every
 * position from what is left. The geometry and text functions need no painter, so reach() measures
 * the same doodles that draw() paints, and sprites() hands out the same texts. drawOrnament() and
 * sprites() read the shared clock, while draw() is given its date.
 */
#include "main/skins/chalk/ChalkOrnament.h"

#include "main/core/DateText.h"
#include "main/skins/chalk/ChalkPieces.h"
#include "platform/Clock.h"

#include <QPen>
#include <cmath>

namespace kb::ChalkSkin {

QPainterPath Arrow::body() const {
    QPainterPath p(start);
    p.quadTo(control, end);
    return p;
}

std::array<QPainterPath, 2> Arrow::barbs() const {
    // The direction of travel at the end, from the control point.
    const double theta = std::atan2(end.y() - control.y(), end.x() - control.x());
    // The tip lies back along the direction of travel, turned by `turn`. For an arrow ending
    // rightward (theta 0) the two tips are about 9.65 left of the end and 5.27 below or above it.
    auto barb = [this, theta](double turn, std::int64_t seed) {
        const QPointF tip(end.x() - barbLength * std::cos(theta + turn), end.y() - barbLength * std::sin(theta + turn));
        return wobble(end, tip, seed, 0.5);
    };
    return {barb(-barbSpread, 2 * std::int64_t(index)), barb(barbSpread, 2 * std::int64_t(index) + 2)};
}

// Built on every call, since yellow() can change with the user's accent.
QColor Arrow::color() const {
    const QColor colours[] = {ink, yellow(), pink, blue};
    return withOpacity(colours[index % 4], 0.8);
}

std::vector<Arrow> arrows(const std::vector<ornament::Item>& items) {
    std::vector<Arrow> out;
    const std::vector<QRectF> frames = ornament::snakeFrames(items);
    // Written as i + 1 < size because size() - 1 would wrap round for an empty list.
    for (size_t i = 0; i + 1 < frames.size(); ++i) {
        const QRectF& a = frames[i];
        const QRectF& c = frames[i + 1];
        const QPointF s = ornament::edge(a, c.center(), 8), e = ornament::edge(c, a.center(), 10);
        if (std::hypot(e.x() - s.x(), e.y() - s.y()) <= 24) continue;
        // The control point leaves the chord's middle at a right angle. From (0, 0) to (100, 0) it
        // is (50, 18), and the curve itself gets halfway there, 9 points below the chord.
        const QPointF q((s.x() + e.x()) / 2 - 0.18 * (e.y() - s.y()), (s.y() + e.y()) / 2 + 0.18 * (e.x() - s.x()));
        // The index is the pair's, not the arrow's, so a skipped pair leaves the later arrows'
        // colours and seeds unchanged.
        out.push_back({s, q, e, int(i)});
    }
    return out;
}

ornament::Text heading(const QDate& today) {
    return {QStringLiteral("Today: ") + DateText::format(today, QStringLiteral("EEEEMMMMd")), hand(16), ink, 0};
}

QPointF headingCorner(const std::vector<ornament::Item>& items) {
    const QRectF b = ornament::bounds(items);
    return {b.left() + 4, b.top() - 6};
}

ornament::Text doodle(int index) {
    if (index == 1) return {QStringLiteral("\u263A\uFE0E"), Fonts::sf(22), pink, 0};
    // Any index but 0 and 1 gives the pink star.
    return {QStringLiteral("\u2736"), Fonts::sf(18), index == 0 ? yellow() : pink, 0};
}

std::array<QPointF, 3> doodleCentres(const QRectF& h) {
    return {QPointF(h.left() - 24, h.top() - 10), QPointF(h.right() + 18, h.top() + 24), QPointF(h.right() + 8, h.bottom() - 8)};
}

QMarginsF reach(Skin) {
    // The doodles hang on the frame's corners, so any frame larger than they are serves.
    const QRectF frame(0, 0, 400, 400);
    const std::array<QPointF, 3> centres = doodleCentres(frame);
    // Starting from the frame keeps each margin at zero or more; the centres alone make the left
    // one at least 24.
    QRectF all = frame;
    for (int i = 0; i < 3; ++i) all |= ornament::labelBox(doodle(i), centres[size_t(i)], ornament::Anchor::centre);
    return {frame.left() - all.left(), frame.top() - all.top(), all.right() - frame.right(), all.bottom() - frame.bottom()};
}

void draw(QPainter& p, const std::vector<ornament::Item>& all, const QDate& today) {
    const std::vector<ornament::Item> items = ornament::finiteItems(all);
    // Without items there is no group to head and no lead widget for the doodles.
    if (items.empty()) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    for (const Arrow& a : arrows(items)) {
        QPen pen(a.color(), 2);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::MiterJoin);
        p.strokePath(a.body(), pen);
        for (const QPainterPath& barb : a.barbs()) p.strokePath(barb, pen);
    }
    const ornament::Text title = heading(today);
    const QPointF corner = headingCorner(items);
    const double height = ornament::labelBox(title, QPointF()).height();
    // headingCorner() gives the bottom of the text, so the height is taken off: with the group's
    // top at 100 the corner is at 94, and a label 20 high starts at 74.
    ornament::label(p, title, QPointF(corner.x(), corner.y() - height));
    const std::array<QPointF, 3> centres = doodleCentres(ornament::hero(items));
    for (int i = 0; i < 3; ++i) ornament::label(p, doodle(i), centres[size_t(i)], ornament::Anchor::centre);
    p.restore();
}

void drawOrnament(QPainter& p, Skin, const std::vector<ornament::Item>& items) {
    draw(p, items, kb::Clock::shared().now().date());
}

std::vector<ornament::Sprite> sprites(Skin) {
    // The unit points match draw(): the heading hangs from its bottom-leading corner, the doodles
    // from their centres.
    std::vector<ornament::Sprite> out{
        ornament::labelSprite(QStringLiteral("heading"), heading(kb::Clock::shared().now().date()), ornament::unit::bottomLeading)};
    for (int i = 0; i < 3; ++i)
        out.push_back(ornament::labelSprite(QStringLiteral("doodle%1").arg(i), doodle(i), ornament::unit::centre));
    return out;
}

}  // namespace kb::ChalkSkin
