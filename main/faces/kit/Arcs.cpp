#include "main/faces/kit/Arcs.h"

#include "main/faces/kit/Guards.h"

#include <cmath>
#include <numeric>

namespace kb {

using namespace kb::view;

QPainterPath ArcShape::path(const QRectF& rect) const {
    QPainterPath p;
    if (!std::isfinite(start) || !std::isfinite(sweep) || !rect.isValid()) return p;
    double extent = sweep;
    if (extent > 360) {
        extent = 360;
    } else if (extent < 0) {
        // Increasing angles from start to start + sweep: the rest of the turn.
        extent = std::fmod(extent, 360.0);
        if (extent < 0) extent += 360;
    }
    const double r = std::min(rect.width(), rect.height()) / 2;
    const QRectF square(rect.center().x() - r, rect.center().y() - r, 2 * r, 2 * r);
    // Qt's angles run counter-clockwise on screen: negate both.
    const double s = std::fmod(start, 360.0);
    p.arcMoveTo(square, -s);
    p.arcTo(square, -s, -extent);
    return p;
}

Shape ArcShape::shape() const {
    const ArcShape arc = *this;
    return Shape::custom([arc](const QRectF& r) { return arc.path(r); });
}

double Sector::sweep(double fraction) { return 360 * kit::fraction(fraction, 0.001, 1, 0.001); }

QPainterPath Sector::path(const QRectF& rect) const {
    QPainterPath p;
    if (!rect.isValid()) return p;
    const double r = std::min(rect.width(), rect.height()) / 2;
    const QPointF c = rect.center();
    const QRectF square(c.x() - r, c.y() - r, 2 * r, 2 * r);
    p.moveTo(c);
    // Qt's angles run counter-clockwise from three o'clock: twelve is 90, clockwise is negative.
    p.arcTo(square, 90, -sweep(fraction));
    p.closeSubpath();
    return p;
}

Shape Sector::shape() const {
    const Sector sector = *this;
    return Shape::custom([sector](const QRectF& r) { return sector.path(r); });
}

QPainterPath Triangle::path(const QRectF& r, bool up) {
    QPainterPath p;
    if (up) {
        p.moveTo(r.center().x(), r.top());
        p.lineTo(r.right(), r.bottom());
        p.lineTo(r.left(), r.bottom());
    } else {
        p.moveTo(r.left(), r.top());
        p.lineTo(r.right(), r.top());
        p.lineTo(r.center().x(), r.bottom());
    }
    p.closeSubpath();
    return p;
}

Shape Triangle::shape() const {
    const bool up = pointingUp;
    return Shape::custom([up](const QRectF& r) { return path(r, up); });
}

double ArcGauge::fraction(double value) {
    if (std::isnan(value) || value <= 0.001) return 0.001;
    return value > 1 ? 1 : value;
}

View ArcGauge::view() const {
    const double lw = kit::length(lineWidth);
    if (lw <= 0) return view::color(QColor(Qt::transparent));
    StrokeStyle style;
    style.lineWidth = lw;
    style.cap = cap;
    style.join = Qt::MiterJoin;
    style.miterLimit = 10;
    return zstack({
               ArcShape{start, sweep}.view().stroke(track, style),
               ArcShape{start, sweep * fraction(value)}.view().stroke(fill, style),
           })
        .padding(lw / 2);
}

QPainterPath HLine::path(const QRectF& rect) {
    QPainterPath p;
    p.moveTo(rect.left(), rect.center().y());
    p.lineTo(rect.right(), rect.center().y());
    return p;
}

Shape HLine::shape() { return Shape::custom([](const QRectF& r) { return path(r); }); }

std::vector<double> DottedLine::usableDash() const {
    double total = 0;
    for (double d : dash) {
        if (!std::isfinite(d) || d < 0) return {};
        total += d;
    }
    return total >= 0.5 ? dash : std::vector<double>{};
}

View DottedLine::view() const {
    const double lw = kit::length(lineWidth);
    if (lw <= 0) return view::color(QColor(Qt::transparent)).frame(std::nullopt, 0);
    StrokeStyle style;
    style.lineWidth = lw;
    style.cap = Qt::RoundCap;
    style.join = Qt::MiterJoin;
    style.miterLimit = 10;
    style.dash = usableDash();
    style.dashPhase = 0;
    return HLine{}.view().stroke(color, style).frame(std::nullopt, lw);
}

}  // namespace kb
