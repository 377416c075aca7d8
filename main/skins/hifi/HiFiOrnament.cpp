/*
 * Hangs a cable between neighbouring widgets and prints the model plate beneath the group.
 * drawOrnament passes the items through finiteItems, lets cables() work out jacks and curve
 * controls, strokes them, then draws the plate, which so lies over a cable that reaches it. The
 * sprite takes its label from the same plateLabel(), so the two stay alike.
 */
#include "main/skins/hifi/HiFiOrnament.h"

#include "main/core/base/Color.h"
#include "main/skins/hifi/HiFiPalette.h"

#include <QLineF>
#include <algorithm>

namespace kb::HiFiSkin {

std::vector<Cable> cables(const std::vector<ornament::Item>& items) {
    static const QColor colours[] = {srgb(0.75, 0.12, 0.1), grey(0.12), srgb(0.92, 0.8, 0.4), srgb(0.85, 0.85, 0.82)};
    std::vector<Cable> out;
    const std::vector<QRectF> frames = ornament::snakeFrames(ornament::finiteItems(items));
    for (size_t i = 0; i + 1 < frames.size(); ++i) {
        const QRectF a = frames[i], c = frames[i + 1];
        // Widgets stacked on one centre line fail both comparisons, so both jacks fall left of
        // centre and the cable hangs down that side.
        const QPointF from(a.center().x() < c.center().x() ? a.center().x() + 0.3 * a.width() : a.center().x() - 0.3 * a.width(),
                           a.bottom() - 12);
        const QPointF to(c.center().x() < a.center().x() ? c.center().x() + 0.3 * c.width() : c.center().x() - 0.3 * c.width(),
                         c.bottom() - 12);
        // Level jacks 200 points apart put the controls 24 + 34 = 58 below them; the curve itself
        // sinks three quarters of that, 43.5.
        const double low = std::max(from.y(), to.y()) + 0.12 * QLineF(from, to).length() + 34;
        out.push_back({from, to, QPointF(from.x(), low), QPointF(to.x(), low), colours[i % 4]});
    }
    return out;
}

QString plateText() {
    return QStringLiteral("KESTRELBOARD   \u00b7   MODEL KB-1100   \u00b7   STEREO RECEIVER");
}

ornament::Text plateLabel() { return {plateText(), engraved(11), grey(0.85, 0.7), 3}; }

QPointF plateAnchor(const std::vector<ornament::Item>& items) {
    const QRectF b = ornament::bounds(items);
    return {b.center().x(), b.bottom() + 14};
}

void drawOrnament(QPainter& p, Skin, const std::vector<ornament::Item>& all) {
    const std::vector<ornament::Item> items = ornament::finiteItems(all);
    if (items.empty()) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    for (const Cable& c : cables(items)) {
        QPainterPath curve(c.from);
        curve.cubicTo(c.control1, c.control2, c.to);
        // Widest first: the dark stroke shows 1 point past the coloured one on either side, and
        // the thin highlight runs on top.
        for (const auto& [colour, width] : {std::pair{grey(0, 0.55), 6.5}, std::pair{c.color, 4.5}, std::pair{grey(1, 0.25), 1.0}})
            p.strokePath(curve, QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
    }
    ornament::label(p, plateLabel(), plateAnchor(items), ornament::Anchor::top);
    p.restore();
}

std::vector<ornament::Sprite> sprites(Skin) {
    return {ornament::labelSprite(QStringLiteral("plate"), plateLabel(), ornament::unit::top)};
}

}  // namespace kb::HiFiSkin
