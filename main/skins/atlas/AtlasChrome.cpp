/*
 * Draws the legend card that backs an atlas tile. The body stacks the computed shadow, the paper,
 * two borders and the corner crosses, in that order from back to front, then insets the whole by
 * the margin. The shadow is pieced together from one flat middle, four edge bands and four corner
 * squares, which take their opacities from the same profile, so they must keep sharing it to join
 * without seams.
 */
#include "main/skins/atlas/AtlasChrome.h"

#include "main/skins/atlas/AtlasPalette.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

namespace kb::AtlasSkin {

using namespace view;

std::vector<QLineF> Legend::crosses(QSizeF size) {
    std::vector<QLineF> out;
    const double w = size.width(), h = size.height(), a = crossArm;
    for (const QPointF c : {QPointF(0, 0), QPointF(w, 0), QPointF(0, h), QPointF(w, h)}) {
        out.emplace_back(c.x() - a, c.y(), c.x() + a, c.y());
        out.emplace_back(c.x(), c.y() - a, c.x(), c.y() + a);
    }
    return out;
}

double Legend::shadowAt(double d) {
    return std::isfinite(d) ? shadowOpacity * 0.5 * std::erfc(d / (shadowSigma * std::sqrt(2.0))) : 0.0;
}

void Legend::drawShadow(QPainter& p, const QRectF& card) {
    const QRectF r = card.translated(0, shadowDrop);
    // Flat within `reach` of the edge inside and clear beyond it outside: whole points, so that on
    // a whole-point card the pieces below meet on pixel edges.
    const double reach = shadowReach;
    // A side shorter than 10 points would turn the flat part inside out and make opposite bands
    // overlap, so such a card gets no shadow.
    if (r.width() < 2 * reach || r.height() < 2 * reach) return;
    QGradientStops stops;
    // Eleven samples a point apart, from 5 points outside at stop 0 to 5 points inside at stop 1;
    // stop 0.5 is the edge itself.
    for (int i = 0; i <= 10; ++i) stops.push_back({i / 10.0, grey(0, shadowAt(reach - 2 * reach * i / 10.0))});
    p.save();
    p.setPen(Qt::NoPen);
    const QRectF inner = r.adjusted(reach, reach, -reach, -reach);
    p.fillRect(inner, grey(0, shadowAt(-reach)));
    // The four edges: the profile across each, from clear outside to flat inside.
    const struct { QRectF band; QPointF from, to; } edges[] = {
        {{inner.left(), r.top() - reach, inner.width(), 2 * reach}, {0, r.top() - reach}, {0, r.top() + reach}},
        {{inner.left(), r.bottom() - reach, inner.width(), 2 * reach}, {0, r.bottom() + reach}, {0, r.bottom() - reach}},
        {{r.left() - reach, inner.top(), 2 * reach, inner.height()}, {r.left() - reach, 0}, {r.left() + reach, 0}},
        {{r.right() - reach, inner.top(), 2 * reach, inner.height()}, {r.right() + reach, 0}, {r.right() - reach, 0}},
    };
    for (const auto& e : edges) {
        QLinearGradient g(e.from, e.to);
        g.setStops(stops);
        p.fillRect(e.band, g);
    }
    // The corners: the same profile round the corner of the flat part, which meets the edges'.
    for (const QPointF c : {inner.topLeft(), inner.topRight(), inner.bottomLeft(), inner.bottomRight()}) {
        // The gradient starts at the flat part's corner and runs outwards, against the direction
        // of the stops, so each position becomes 1 minus itself. That leaves the list descending,
        // and setStops needs it ascending, hence the reversal.
        QRadialGradient g(c, 2 * reach);
        QGradientStops round;
        for (const QGradientStop& stop : stops) round.push_back({1 - stop.first, stop.second});
        std::reverse(round.begin(), round.end());
        g.setStops(round);
        // The square lies outward of its corner: up and left of the top left one, down and right
        // of the bottom right one.
        const QPointF out(c.x() < r.center().x() ? -2 * reach : 0, c.y() < r.center().y() ? -2 * reach : 0);
        p.fillRect(QRectF(c + out, QSizeF(2 * reach, 2 * reach)), g);
    }
    p.restore();
}

View Legend::body() const {
    const QColor crossInk = ink;
    return zstack({
               canvas([](QPainter& p, QSizeF size) { drawShadow(p, QRectF(QPointF(), size)); }, [](QSizeF size) {
                   // One point more than the shadow reaches, lowered with it: on a card of height
                   // h the bounds run from -4 to h + 8.
                   const double reach = shadowReach + 1;
                   return QRectF(-reach, -reach + shadowDrop, size.width() + 2 * reach, size.height() + 2 * reach);
               }),
               rectangle().fill(withOpacity(paper, 0.96)).id(QStringLiteral("atlas.legend")),
               rectangle().strokeBorder(ink, 1.6),
               rectangle().strokeBorder(withOpacity(ink, 0.5), 0.6).id(QStringLiteral("atlas.legend.inner")).padding(innerInset),
               canvas([crossInk](QPainter& p, QSizeF size) {
                   p.setRenderHint(QPainter::Antialiasing);
                   p.setPen(QPen(crossInk, 1));
                   for (const QLineF& l : crosses(size)) p.drawLine(l);
               }, [](QSizeF size) {
                   // The arms reach past the card's corners.
                   const double reach = crossArm + 1;
                   return QRectF(-reach, -reach, size.width() + 2 * reach, size.height() + 2 * reach);
               }),
           })
        .padding(margin);
}

}  // namespace kb::AtlasSkin
