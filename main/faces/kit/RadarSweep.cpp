#include "main/faces/kit/RadarSweep.h"

#include "main/faces/kit/Motion.h"
#include "platform/view/Paint.h"

#include <QHash>
#include <QLinearGradient>
#include <QPainterPath>
#include <algorithm>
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

namespace kb {

int RadarSweep::frames(double period) {
    if (!std::isfinite(period) || !(period > 0)) return 1;
    return int(std::clamp(std::round(period * fps), 1.0, 3600.0));
}

int RadarSweep::frame(double t, double period) {
    const int n = frames(period);
    // Frames fall on the grid's instants, whose angles come out a hair either side of a step.
    return int(std::floor(angle(t, period) / (360.0 / n) + 1e-6)) % n;
}

namespace {

class SweepArt final : public view::MotionArt {
public:
    // In 8 bits a channel, as the key has it: equal keys draw equal sweeps.
    SweepArt(QColor color, double period) : color_(QColor::fromRgba(color.rgba())), period_(period) {}
    std::shared_ptr<const view::MotionPlate> plate(QSize size, double scale) const override {
        const int n = RadarSweep::frames(period_);
        const QColor c = color_;
        const double period = period_;
        return std::make_shared<KeptFramesPlate>(
            size, scale, n, [c, n](QPainter& p, QSizeF box, int k) { RadarSweep::draw(p, box, c, 360.0 * k / n); },
            [period](double t) { return RadarSweep::frame(t, period); });
    }
    size_t key() const override { return qHashMulti(0x52414452, color_.rgba(), period_); }
    std::vector<QRectF> holes(QSizeF size, double t) const override {
        // Everything but the box of the wedge and its line: a step redraws what it leaves and enters.
        const int n = RadarSweep::frames(period_);
        const double lead = 360.0 * RadarSweep::frame(t, period_) / n;
        const QPointF c(size.width() / 2, size.height() / 2);
        const double r = std::min(size.width(), size.height()) / 2;
        QRectF wedge(c, QSizeF(0, 0));
        for (double a = lead - RadarSweep::wedgeDegrees;; a += 5) {
            const double rad = std::min(a, lead) * std::numbers::pi / 180;
            wedge |= QRectF(QPointF(c.x() + r * std::cos(rad), c.y() + r * std::sin(rad)), QSizeF(0, 0));
            if (a >= lead) break;
        }
        return holesAround(QRectF(QPointF(), size), wedge.adjusted(-2, -2, 2, 2));
    }

private:
    QColor color_;
    double period_;
};

}  // namespace

view::View RadarSweep::composed() const { return Motion::composed(std::make_shared<const SweepArt>(color, period), fps); }

}  // namespace kb
