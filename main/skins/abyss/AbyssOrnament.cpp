/*
 * Turns the widgets' frames into connecting pipes and paints them. The geometry is worked out
 * apart from the painting, so the painter only strokes the points and fills the flanges it is
 * handed.
 */
#include "main/skins/abyss/AbyssOrnament.h"

#include "main/core/base/Color.h"
#include "main/skins/abyss/AbyssPalette.h"
#include "platform/view/Squircle.h"

namespace kb::AbyssSkin {

std::vector<Pipe> pipes(const std::vector<ornament::Item>& items) {
    std::vector<Pipe> out;
    // Items pass through finiteItems before snakeFrames orders them, and that order decides which
    // widgets are joined.
    const std::vector<QRectF> frames = ornament::snakeFrames(ornament::finiteItems(items));
    for (size_t i = 1; i < frames.size(); ++i) {
        const QRectF a = frames[i - 1], b = frames[i];
        // The elbows share the x midway between the centres: (100, 50) and (300, 200) give elbows
        // (200, 50) and (200, 200).
        const double mx = (a.center().x() + b.center().x()) / 2;
        out.push_back({{a.center(), QPointF(mx, a.center().y()), QPointF(mx, b.center().y()), b.center()},
                       {QPointF(mx, a.center().y()), QPointF(mx, b.center().y())}});
    }
    return out;
}

void pipesOrnament(QPainter& p, Skin, const std::vector<ornament::Item>& items) {
    const QColor shadow = srgb(0.25, 0.16, 0.06);
    const QColor highlight = srgb(1.0, 0.9, 0.65, 0.6);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    for (const Pipe& pipe : pipes(items)) {
        QPainterPath run(pipe.points.front());
        for (size_t i = 1; i < pipe.points.size(); ++i) run.lineTo(pipe.points[i]);
        // Widest first, since each stroke covers the middle of the last; 1.5 points of shadow stay
        // visible either side of the brass.
        for (const auto& [color, width] : {std::pair{shadow, 11.0}, std::pair{brass, 8.0}, std::pair{highlight, 2.0}}) {
            QPen pen(color, width, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
            p.strokePath(run, pen);
        }
        // A later pipe runs over the flanges of the earlier ones.
        for (const QPointF& c : pipe.flanges) {
            p.fillPath(view::squirclePath(QRectF(c.x() - 9, c.y() - 9, 18, 18), 3), brassDark);
            p.fillPath(view::squirclePath(QRectF(c.x() - 7, c.y() - 7, 14, 14), 3), brass);
        }
    }
    p.restore();
}

}  // namespace kb::AbyssSkin
