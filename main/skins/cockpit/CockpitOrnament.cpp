/*
 * Lays out and paints one plate behind a whole group of widgets. panelOrnament keeps the items
 * with finite frames, Panel::around turns their bounds into plain rectangles and points, and draw
 * does the painting from those alone. The placard has one source, placardLabel, for measuring,
 * painting and the separate sprite, so the three stay in step.
 */
#include "main/skins/cockpit/CockpitOrnament.h"

#include "main/skins/cockpit/CockpitPalette.h"
#include "platform/view/Squircle.h"

namespace kb::CockpitSkin {

ornament::Text placardLabel() { return {placardText(), placard(12), grey(0.75)}; }

QString placardText() { return QStringLiteral("KB-1  \u00b7  DO NOT EXCEED 100% CPU"); }

Panel Panel::around(const std::vector<ornament::Item>& items) {
    // adjusted adds to every edge, so left and top need negative values to grow: bounds from (100,
    // 100) to (300, 200) give a plate from (74, 80) to (326, 220).
    const QRectF r = ornament::bounds(items).adjusted(-26, -20, 26, 20);
    // Measured at height 0 first, because the box's own height is needed to seat it at the plate's
    // foot.
    const QRectF text = ornament::labelBox(placardLabel(), QPointF(r.center().x(), 0), ornament::Anchor::top);
    return {r,
            QRectF(r.left() - 10, r.top() - 12, r.width() + 20, 22),
            {QPointF(r.left() + 12, r.top() + 18), QPointF(r.right() - 12, r.top() + 18), QPointF(r.left() + 12, r.bottom() - 12),
             QPointF(r.right() - 12, r.bottom() - 12)},
            text.translated(0, r.bottom() - 4 - text.height())};
}

void draw(QPainter& p, const Panel& panel) {
    const QRectF& r = panel.plate;
    const QPainterPath plate = view::squirclePath(r, 22);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The plate's shadow falls 10 points below it; the outline and the band cast none.
    const QPainterPath dropped = plate.translated(0, 10);
    ornament::blurred(p, 20, dropped.boundingRect(), [&](QPainter& q) { q.fillPath(dropped, grey(0, 0.6)); });
    p.fillPath(plate, ornament::evenGradient({grey(0.13), grey(0.07)}, QPointF(0, r.top()), QPointF(0, r.bottom())));
    p.strokePath(plate, QPen(grey(0.3), 1.5));
    p.fillPath(view::squirclePath(panel.band, 11),
               ornament::evenGradient({grey(0.16), grey(0.04)}, QPointF(0, r.top() - 12), QPointF(0, r.top() + 10)));
    for (const QPointF& c : panel.screws) {
        p.setPen(Qt::NoPen);
        p.setBrush(grey(0.45));
        p.drawEllipse(c, 4, 4);
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(QPointF(c.x() - 3, c.y()), QPointF(c.x() + 3, c.y()));
    }
    ornament::label(p, placardLabel(), panel.placard.topLeft());
    p.restore();
}

void panelOrnament(QPainter& p, Skin, const std::vector<ornament::Item>& all) {
    const std::vector<ornament::Item> items = ornament::finiteItems(all);
    // Without a finite item there are no bounds to build a plate from.
    if (items.empty()) return;
    draw(p, Panel::around(items));
}

std::vector<ornament::Sprite> sprites(Skin) {
    return {ornament::labelSprite(QStringLiteral("placard"), placardLabel(), ornament::unit::bottom)};
}

}  // namespace kb::CockpitSkin
