/*
 * Strokes a cyan tube through the widgets and hangs a glowing sign under the first clock. Drawing,
 * reach and sprite all take the sign from nightDriveSign() and its halo from signGlow, so a change
 * to either carries through to all three. The 2-point drop below the clock stands both in
 * signAnchor() and in reach(); keep the two equal.
 */
#include "main/skins/neon/NeonOrnament.h"

#include "main/core/base/Color.h"
#include "main/faces/kit/Charts.h"
#include "main/skins/OrnamentReach.h"
#include "main/skins/neon/NeonPalette.h"

#include <QPainterPath>
#include <QPen>

namespace kb::NeonSkin {

ornament::Text nightDriveSign() { return {QStringLiteral("night drive"), script(40), pink()}; }

std::optional<QPointF> signAnchor(const std::vector<ornament::Item>& items) {
    for (const ornament::Item& item : items)
        if (item.kind == WidgetKind::clock) return QPointF(item.frame.center().x(), item.frame.bottom() + 2);
    return std::nullopt;
}

void drawOrnament(QPainter& p, Skin, const std::vector<ornament::Item>& given) {
    const std::vector<ornament::Item> items = ornament::finiteItems(given);
    if (items.empty()) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const std::vector<QPointF> centres = ornament::snake(items);
    // Fewer than two points make no tube, but the sign further down is still drawn.
    if (centres.size() >= 2) {
        const QPainterPath tube = Curves::smooth(centres);
        auto pen = [](const QColor& colour, double width) {
            return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        };
        // The path's bounds leave out the stroke: half of the 6-point pen lies 3 points outside
        // them, and the blur spreads further.
        const QRectF reach = tube.boundingRect().adjusted(-6, -6, 6, 6);
        ornament::blurred(p, 6, reach, [&](QPainter& q) {
            q.setRenderHint(QPainter::Antialiasing);
            q.strokePath(tube, pen(kb::withOpacity(cyan, 0.5), 6));
        });
        // Painted after the halo so that the core stays sharp; the thin whitish line goes last,
        // over the cyan.
        p.strokePath(tube, pen(cyan, 2));
        p.strokePath(tube, pen(grey(1, 0.7), 0.8));
    }
    if (const std::optional<QPointF> at = signAnchor(items)) {
        const ornament::Text sign = nightDriveSign();
        const QRectF box = ornament::labelBox(sign, *at, ornament::Anchor::top);
        ornament::shadowed(p, pink(), signGlow, box, [&](QPainter& q) { ornament::label(q, sign, *at, ornament::Anchor::top); });
    }
    p.restore();
}

QMarginsF reach(Skin) {
    const double g = OrnamentReach::glow(signGlow);
    const QRectF sign = ornament::labelBox(nightDriveSign(), QPointF(0, 2), ornament::Anchor::top).adjusted(-g, -g, g, g);
    // The sign is centred under the clock, so half of the extra width falls on each side: 200
    // points over a clock of 170 would give 100 − 85 = 15. A narrower sign gives 0.
    const double side = std::max(0.0, sign.width() / 2 - OrnamentReach::narrowestClock().width() / 2);
    return {side, 0, side, sign.bottom()};
}

std::vector<ornament::Sprite> sprites(Skin) {
    // The margin holds the glow.
    return {ornament::labelSprite(QStringLiteral("sign"), nightDriveSign(), ornament::unit::top, 24,
                                  ornament::Glow{pink(), signGlow})};
}

}  // namespace kb::NeonSkin
