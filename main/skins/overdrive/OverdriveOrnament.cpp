/*
 * Turns the widgets' rectangles into a set of shapes and paints them. The geometry is worked out
 * first, without a painter, and drawing then walks that result, so positions are settled in one
 * place and colours in the other. The moment is passed in from the outer entry points, which read
 * the shared clock; both the painted status line and its sprite go through the same label maker.
 */
#include "main/skins/overdrive/OverdriveOrnament.h"

#include "main/core/DateText.h"
#include "main/core/base/Color.h"
#include "main/skins/overdrive/OverdrivePalette.h"
#include "platform/Clock.h"

#include <QPen>

namespace kb::OverdriveSkin {

QString statusText(const QDateTime& now) {
    return QStringLiteral("DESK//OS 4.1  \u2014  ALL SYSTEMS NOMINAL  \u2014  ") + DateText::shortTime(now);
}

ornament::Text statusLabel(const QDateTime& now) { return {statusText(now), code(11), yellow(), 0}; }

Hud hud(const std::vector<ornament::Item>& items) {
    Hud out;
    const QRectF h = ornament::hero(items), b = ornament::bounds(items);
    for (const QRectF& s : ornament::satellites(items)) {
        QPainterPath path(h.center());
        path.lineTo(s.center().x(), h.center().y());
        path.lineTo(s.center());
        // The corner takes its x from the satellite and its y from the lead; 3.5 is half the
        // square's side, which centres it there.
        out.connectors.push_back({path, QRectF(s.center().x() - 3.5, h.center().y() - 3.5, 7, 7)});
    }
    out.band = QRectF(b.left(), b.bottom() + 12, b.width(), 10);
    const QRectF& S = out.band;
    for (int k = 0;; ++k) {
        // Starting one band height (10) early puts the first stripe's top edge at 0 to 8 from the
        // left end, so the slant leaves no gap there.
        const double x = S.left() - S.height() + 16.0 * k;
        // The negated test also ends the loop when x or the right edge is NaN; the cap bounds an
        // enormous width.
        if (!(x < S.right()) || k > 100000) break;
        out.stripes.push_back(QPolygonF({QPointF(x, S.bottom()), QPointF(x + 10, S.top()), QPointF(x + 18, S.top()), QPointF(x + 8, S.bottom())}));
    }
    out.status = QPointF(b.left(), b.top() - 8);
    out.crosshairs = {QPointF(b.left() - 14, b.top() - 14), QPointF(b.right() + 14, b.top() - 14), QPointF(b.left() - 14, b.bottom() + 30),
                      QPointF(b.right() + 14, b.bottom() + 30)};
    return out;
}

void draw(QPainter& p, const std::vector<ornament::Item>& given, const QDateTime& now) {
    // Filter before the empty test: dropping non-finite items may leave none, and the layout needs
    // at least one.
    const std::vector<ornament::Item> items = ornament::finiteItems(given);
    if (items.empty()) return;
    const Hud layout = hud(items);
    const QColor accent = yellow();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QPen thin(accent, 1.5, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    for (const Hud::Connector& c : layout.connectors) {
        p.strokePath(c.path, QPen(withOpacity(accent, 0.32), 1.5, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p.fillRect(c.elbow, accent);
    }
    p.save();
    // Stripes overhang both ends of the band, so they are cut to it; intersecting keeps the
    // caller's own clip in force.
    p.setClipRect(layout.band, Qt::IntersectClip);
    p.fillRect(layout.band, accent);
    p.setPen(Qt::NoPen);
    p.setBrush(black);
    for (const QPolygonF& stripe : layout.stripes) p.drawPolygon(stripe);
    p.restore();
    const ornament::Text line = statusLabel(now);
    // The layout gives the line's bottom edge, hence the shift up by the label's height.
    ornament::label(p, line, layout.status - QPointF(0, ornament::labelBox(line, QPointF()).height()));
    for (const QPointF& c : layout.crosshairs) {
        p.strokePath(ornament::line(c - QPointF(8, 0), c + QPointF(8, 0)), thin);
        p.strokePath(ornament::line(c - QPointF(0, 8), c + QPointF(0, 8)), thin);
    }
    p.restore();
}

void drawOrnament(QPainter& p, Skin, const std::vector<ornament::Item>& items) { draw(p, items, kb::Clock::shared().now()); }

std::vector<ornament::Sprite> sprites(Skin) {
    const ornament::Text line = statusLabel(kb::Clock::shared().now());
    return {ornament::labelSprite(QStringLiteral("status"), line, ornament::unit::bottomLeading)};
}

}  // namespace kb::OverdriveSkin
