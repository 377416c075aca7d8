/*
 * Paints a glowing trail through the widgets and then bubbles over it, leaving the painter's state
 * as it found it. drawOrnament() filters the items once and gives the same list to the trail and
 * to bubbles(). The picture depends on the frames and their order, not on earlier calls, and
 * reach() uses the same limits the bubbles are drawn from.
 */
#include "main/skins/aero/AeroOrnament.h"

#include "main/core/base/Color.h"
#include "main/core/base/SeededRandom.h"
#include "main/faces/kit/Charts.h"

#include <QPainterPath>
#include <QPen>
#include <QRadialGradient>

namespace kb::AeroSkin {

std::vector<Bubble> bubbles(const std::vector<ornament::Item>& items) {
    SeededRandom random(42);
    std::vector<Bubble> out;
    out.reserve(items.size() * 3);
    for (const ornament::Item& item : items) {
        const QRectF& f = item.frame;
        for (int i = 0; i < 3; ++i) {
            // The order of the draws fixes the picture: radius, side, offset, height. Adding,
            // dropping or moving one changes the bubbles that follow.
            const double r = random.U(bubbleRadiusMin, bubbleRadiusMax);
            const double x = random.coin() ? f.left() - random.U(bubbleOffsetMin, bubbleOffsetMax)
                                           : f.right() + random.U(bubbleOffsetMin, bubbleOffsetMax);
            const double y = random.U(f.top(), f.bottom());
            out.push_back({QPointF(x, y), r});
        }
    }
    return out;
}

void drawBubble(QPainter& p, const Bubble& b) {
    const double r = b.radius;
    const QPointF c = b.centre;
    QRadialGradient body(c, r);
    body.setColorAt(0, grey(1, 0.05));
    body.setColorAt(1, grey(1, 0.28));
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawEllipse(c, r, r);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(grey(1, 0.75), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.drawEllipse(c, r, r);
    p.setPen(Qt::NoPen);
    p.setBrush(grey(1, 0.85));
    p.drawEllipse(QRectF(c.x() - 0.55 * r, c.y() - 0.65 * r, 0.55 * r, 0.35 * r));
}

QMarginsF reach(Skin) {
    // Sideways this is 26 + 16 + 0.5 = 42.5 points. Centres stay within the frame's height, so
    // above and below it is just 16.5. The 0.5 is the outer half of the outline.
    const double side = bubbleOffsetMax + bubbleRadiusMax + 0.5, vertical = bubbleRadiusMax + 0.5;
    return {side, vertical, side, vertical};
}

void drawOrnament(QPainter& p, Skin, const std::vector<ornament::Item>& given) {
    const std::vector<ornament::Item> items = ornament::finiteItems(given);
    if (items.empty()) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const std::vector<QPointF> centres = ornament::snake(items);
    // The trail's ends lie at the widgets' centres, under their windows: its caps never show.
    if (centres.size() >= 2)
        ornament::glowStroke(p, Curves::smooth(centres), grey(1, 0.28), 10, 46,
                             QPen(grey(1, 0.7), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const Bubble& b : bubbles(items)) drawBubble(p, b);
    p.restore();
}

}  // namespace kb::AeroSkin
