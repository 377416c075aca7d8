#include "main/faces/kit/RadarSweep.h"

#include "main/faces/kit/Motion.h"
#include "platform/view/Paint.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <cmath>
#include <numbers>

namespace kb {

double RadarSweep::angle(double t, double period) {
    if (!std::isfinite(t) || !std::isfinite(period) || !(period > 0)) return 0;
    double p = std::fmod(t, period);
    if (p < 0) p += period;
    const double a = p / period * 360.0;
    return a >= 360.0 ? 0 : a;
}

void RadarSweep::draw(QPainter& p, QSizeF size, const QColor& color, double angle) {
    const double w = size.width(), h = size.height();
    if (!(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h)) return;
    const QPointF c(w / 2, h / 2);
    const double r = std::min(w, h) / 2;
    auto rim = [&](double degrees) {
        const double rad = degrees * std::numbers::pi / 180.0;
        return QPointF(c.x() + r * std::cos(rad), c.y() + r * std::sin(rad));
    };
    const QRectF circleRect(c.x() - r, c.y() - r, 2 * r, 2 * r);
    // Qt's arc angles run counter-clockwise on screen: negate.
    QPainterPath wedge(c);
    wedge.arcTo(circleRect, -(angle - wedgeDegrees), -wedgeDegrees);
    wedge.closeSubpath();
    QLinearGradient g(rim(angle - wedgeDegrees), rim(angle));
    g.setColorAt(0, kb::withOpacity(color, 0));
    g.setColorAt(1, kb::withOpacity(color, 0.4));
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(wedge, g);
    QPen pen(color, 1.5);
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    p.drawLine(c, rim(angle));
    p.restore();
}

view::View RadarSweep::view() const {
    const QColor col = color;
    const double per = period;
    return Motion{fps, [col, per](double t) {
                      const double a = angle(t, per);
                      return view::canvas([col, a](QPainter& p, QSizeF s) { draw(p, s, col, a); });
                  }}.view();
}

}  // namespace kb
