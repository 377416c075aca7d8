#include "main/faces/kit/Charts.h"

#include "main/core/base/Numeric.h"
#include "main/faces/kit/Guards.h"

#include <algorithm>
#include <cmath>

namespace kb {

using namespace kb::view;

namespace {

using kit::length;

std::optional<double> finiteOr(const std::optional<double>& v) {
    return v && std::isfinite(*v) ? v : std::nullopt;
}

}  // namespace

std::vector<double> lastValues(const std::vector<double>& values, size_t n) {
    if (values.size() <= n) return values;
    return {values.end() - static_cast<std::ptrdiff_t>(n), values.end()};
}

double networkCeiling(const std::vector<double>& down, const std::vector<double>& up) {
    double peak = 50'000;
    for (const auto* list : {&down, &up})
        for (double v : *list)
            if (std::isfinite(v)) peak = std::max(peak, v);
    return peak;
}

namespace Curves {

QPainterPath polyline(const std::vector<QPointF>& points) {
    QPainterPath path;
    if (points.empty()) return path;
    path.moveTo(points.front());
    for (size_t i = 1; i < points.size(); ++i) path.lineTo(points[i]);
    return path;
}

QPainterPath smooth(const std::vector<QPointF>& points) {
    QPainterPath path;
    const long long n = static_cast<long long>(points.size());
    if (n == 0) return path;
    path.moveTo(points.front());
    auto at = [&](long long i) { return points[static_cast<size_t>(std::clamp(i, 0LL, n - 1))]; };
    for (long long i = 0; i + 1 < n; ++i) {
        const QPointF c1 = at(i) + (at(i + 1) - at(i - 1)) / 6.0;
        const QPointF c2 = at(i + 1) - (at(i + 2) - at(i)) / 6.0;
        path.cubicTo(c1, c2, at(i + 1));
    }
    return path;
}

}  // namespace Curves

LineChart::Range LineChart::range() const {
    double smallest = INFINITY, largest = -INFINITY;
    for (double v : values) {
        if (!std::isfinite(v)) continue;
        smallest = std::min(smallest, v);
        largest = std::max(largest, v);
    }
    if (!std::isfinite(smallest)) smallest = largest = 0;  // no finite sample
    const double lo = finiteOr(minValue).value_or(smallest);
    const double hi = finiteOr(maxValue).value_or(largest);
    return {lo, hi > lo + 0.000001 ? hi : lo + 0.000001};
}

double LineChart::pad() const { return length(lineWidth) + std::max(length(startDot), length(endDot)) / 2; }

std::vector<QPointF> LineChart::points(QSizeF size) const {
    std::vector<QPointF> out;
    if (values.empty()) return out;
    const double w = std::isfinite(size.width()) ? std::max(0.0, size.width()) : 0;
    const double h = std::isfinite(size.height()) ? std::max(0.0, size.height()) : 0;
    const Range r = range();
    const double p = pad();
    const double m = values.size() > 2 ? double(values.size()) : 2.0;
    const double step = (w - 2 * p) / (m - 1);
    // 0 where lo is so large that 0.000001 is lost; infinite for bounds near ±DBL_MAX, where the
    // halves still subtract exactly enough.
    const double span = r.top - r.lo;
    const double halfSpan = r.top / 2 - r.lo / 2;
    out.reserve(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        const double v = values[i];
        const double c = std::isnan(v) ? r.lo : std::clamp(v, r.lo, r.top);
        const double f = !(span > 0) ? 0 : std::isfinite(span) ? (c - r.lo) / span : (c / 2 - r.lo / 2) / halfSpan;
        out.emplace_back(p + step * double(i), p + (h - 2 * p) * (1 - f));
    }
    return out;
}

View LineChart::view() const {
    const LineChart chart = *this;
    auto pointsIn = [chart](const QRectF& rect) {
        std::vector<QPointF> pts = chart.points(rect.size());
        for (QPointF& pt : pts) pt += rect.topLeft();
        return pts;
    };
    auto linePath = [chart, pointsIn](const QRectF& rect) {
        const std::vector<QPointF> pts = pointsIn(rect);
        return chart.smooth ? Curves::smooth(pts) : Curves::polyline(pts);
    };
    Views layers{view::color(QColor(Qt::transparent))};
    if (values.empty()) return zstack(layers);

    if (fill && !fill->empty()) {  // no colours: no area (an empty gradient is not a clear one)
        layers.push_back(path([pointsIn, linePath](const QRectF& rect) {
                             QPainterPath area = linePath(rect);
                             const std::vector<QPointF> pts = pointsIn(rect);
                             area.lineTo(pts.back().x(), rect.bottom());
                             area.lineTo(pts.front().x(), rect.bottom());
                             area.closeSubpath();
                             return area;
                         }).fill(LinearGradient{evenStops(*fill), UnitPoint::top, UnitPoint::bottom}));
    }
    const double lw = length(lineWidth);
    if (lw > 0 && values.size() > 1) {
        StrokeStyle style;
        style.lineWidth = lw;
        style.cap = Qt::RoundCap;
        style.join = Qt::RoundJoin;
        style.miterLimit = 10;
        View line = path(linePath).stroke(color, style);
        if (kit::blurRadius(glow) > 0) line = line.shadow(kb::withOpacity(color, 0.9), kit::blurRadius(glow));
        layers.push_back(line);
    }
    auto dot = [&](double diameter, bool first) {
        const double d = length(diameter);
        if (d <= 0) return;
        layers.push_back(path([pointsIn, d, first](const QRectF& rect) {
                             const std::vector<QPointF> pts = pointsIn(rect);
                             QPainterPath circle;
                             circle.addEllipse(first ? pts.front() : pts.back(), d / 2, d / 2);
                             return circle;
                         })
                             .fill(color)
                             .shadow(color, kit::blurRadius(0.8 * d))
                             .shadow(kb::withOpacity(color, 0.6), kit::blurRadius(1.6 * d)));
    };
    dot(startDot, true);
    dot(endDot, false);
    return zstack(layers);
}

int BarChart::capacity(double width) const {
    const double step = spacing + barWidth;
    if (!std::isfinite(spacing) || !std::isfinite(barWidth) || !(barWidth > 0) || !(step > 0)) return 0;
    const double w = std::isfinite(width) ? std::max(0.0, width) : 0;
    return std::max(1, saturatingCast<int>((w + spacing) / step));
}

std::vector<double> BarChart::shown(double width) const {
    const size_t k = static_cast<size_t>(capacity(width));
    const size_t from = values.size() > k ? values.size() - k : 0;
    return std::vector<double>(values.begin() + static_cast<std::ptrdiff_t>(from), values.end());
}

std::vector<double> BarChart::heights(QSizeF size) const {
    const std::vector<double> vs = shown(size.width());
    const double h = std::isfinite(size.height()) ? std::max(0.0, size.height()) : 0;
    double s = 1;
    if (finiteOr(maxValue)) {
        s = *maxValue;
    } else if (!vs.empty()) {
        // The largest finite sample; infinite samples still fill (+∞) or floor (−∞) their bars.
        double largest = -INFINITY;
        for (double v : vs) if (std::isfinite(v)) largest = std::max(largest, v);
        if (std::isfinite(largest)) s = largest;
    }
    if (!(s > 0.000001)) s = 0.000001;
    const double floor = std::min(length(minHeight), h);
    std::vector<double> out;
    out.reserve(vs.size());
    for (double v : vs) {
        const double r = std::isnan(v) ? 0 : v / s;
        const double bar = r > 1 ? h : h * r;
        out.push_back(std::max(bar, floor));  // also lifts negative heights
    }
    return out;
}

View BarChart::view() const {
    const BarChart chart = *this;
    return geometryReader([chart](QSizeF size) {
        const std::vector<double> hs = chart.heights(size);
        if (hs.empty()) return View();
        Views bars;
        bars.reserve(hs.size());
        const double radius = chart.rounded ? chart.barWidth / 2 : 0;
        for (double h : hs) bars.push_back(roundedRectangle(radius).fill(chart.color).frame(chart.barWidth, h));
        return hstack(chart.centered ? VAlign::center : VAlign::bottom, chart.spacing, std::move(bars))
            .frame(size.width(), size.height(), chart.centered ? Alignment::trailing : Alignment::bottomTrailing);
    });
}

}  // namespace kb
