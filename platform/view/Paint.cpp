/*
 * Turns descriptions of fills, strokes and shapes into the Qt objects that draw them. A paint
 * stays independent of size until brush() gets a box; there unit points become coordinates and the
 * stops are rewritten for Qt's own gradient conventions. A shape likewise holds a path maker that
 * runs only when path() is given a rectangle, so one shape serves boxes of different sizes, and
 * inset() wraps one maker in another. trimmedPath() works on a finished path and measures from its
 * first point, so where a maker starts its outline decides where a trim begins.
 */
#include "platform/view/Paint.h"

#include "platform/view/Squircle.h"

#include <QConicalGradient>
#include <QLinearGradient>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

namespace kb::view {

// Three colours land at 0, 0.5 and 1. A single colour sits at 0, which avoids dividing by zero.
Stops evenStops(const std::vector<QColor>& colors) {
    Stops s;
    const size_t n = colors.size();
    for (size_t i = 0; i < n; ++i) s.push_back({n > 1 ? double(i) / double(n - 1) : 0.0, colors[i]});
    return s;
}

// Takes the first stop in list order, not the one with the lowest location. A gradient without
// stops gives black here, although brush() paints it transparent.
QColor Paint::representativeColor() const {
    if (auto c = std::get_if<QColor>(&value_)) return *c;
    return std::visit([](const auto& g) -> QColor {
        if constexpr (requires { g.stops; }) return g.stops.empty() ? QColor(Qt::black) : g.stops.front().color;
        else return QColor(Qt::black);
    }, value_);
}

// Works on a copy, so the original paint keeps its colours. The generic branch requires each
// gradient type in the variant to have a stops member.
Paint Paint::withOpacity(double opacity) const {
    Paint p = *this;
    std::visit([&](auto& v) {
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, QColor>) v = kb::withOpacity(v, opacity);
        else for (auto& s : v.stops) s.color = kb::withOpacity(s.color, opacity);
    }, p.value_);
    return p;
}

namespace {
QGradientStops sorted(const Stops& stops) {
    QGradientStops out;
    for (const auto& s : stops) out.push_back({std::clamp(s.location, 0.0, 1.0), s.color});
    // Stable, so stops sharing a location keep the order they were given in.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}
}  // namespace

QBrush Paint::brush(const QRectF& box) const {
    if (auto c = std::get_if<QColor>(&value_)) return QBrush(*c);
    if (auto g = std::get_if<LinearGradient>(&value_)) {
        // Qt paints black to white for a gradient without stops; ours is then transparent.
        if (g->stops.empty()) return QBrush(Qt::transparent);
        QLinearGradient q(g->start.in(box), g->end.in(box));
        q.setStops(sorted(g->stops));
        return QBrush(q);
    }
    if (auto g = std::get_if<RadialGradient>(&value_)) {
        if (g->stops.empty()) return QBrush(Qt::transparent);
        const QPointF c = g->center.in(box);
        // The minimum end radius keeps the division below away from zero, and a start radius
        // beyond the end is pulled back to it.
        const double end = std::max(g->endRadius, 1e-6), start = std::clamp(g->startRadius, 0.0, end);
        QRadialGradient q(c, end);
        QGradientStops stops;
        // Qt measures stops from the centre, so locations are squeezed into the ring between the
        // radii. With radii 5 and 20, location 0.5 becomes (5 + 7.5) / 20 = 0.625.
        for (auto& s : sorted(g->stops)) stops.push_back({(start + s.first * (end - start)) / end, s.second});
        if (!stops.isEmpty() && stops.front().first > 0) stops.prepend({0.0, stops.front().second});
        q.setStops(stops);
        return QBrush(q);
    }
    const auto& g = std::get<AngularGradient>(value_);
    // Qt's conical gradient runs counter-clockwise from its angle; ours runs clockwise. A location
    // f (angle start + f·span clockwise) becomes Qt position 1 − f·span/360 from angle −start.
    QConicalGradient q(g.center.in(box), -g.startAngle);
    // An end angle before the start gives a span of 0, not a sweep the other way; more than a full
    // turn is cut to one.
    const double span = std::clamp(g.endAngle - g.startAngle, 0.0, 360.0);
    QGradientStops in = sorted(g.stops), out;
    // Must come before the gap handling, which reads the first and last stop.
    if (in.isEmpty()) return QBrush(Qt::transparent);
    // Walking backwards keeps the mirrored positions ascending. For angles 30 to 120 the span is
    // 90, so location 1 goes to 0.75 and location 0 to 1.
    for (auto it = in.rbegin(); it != in.rend(); ++it) out.push_back({1.0 - it->first * span / 360.0, it->second});
    const double gap = 1.0 - span / 360.0;  // the part of the turn outside the gradient
    if (gap > 0) {
        // Outside the span the start colour holds for the half before the start, the end colour
        // for the half after the end (Qt position 0 is just before the start, `gap` the end).
        QGradientStops lead{{0.0, in.front().second}, {gap / 2, in.front().second},
                            {std::min(gap / 2 + 1e-6, gap), in.back().second}};
        // With a span of 90 the gap is 0.75: the start colour holds from 0 to 0.375, then the end
        // colour up to 0.75, where the mirrored stops take over.
        out = lead + out;
    }
    q.setStops(out);
    return QBrush(q);
}

QPen StrokeStyle::pen(const QBrush& brush) const {
    QPen pen(brush, lineWidth, Qt::SolidLine, cap, join);
    pen.setMiterLimit(miterLimit);
    // A zero width would divide by zero below, so such a pen stays solid.
    if (!dash.empty() && lineWidth > 0) {
        QList<qreal> pattern;
        for (double d : dash) pattern.push_back(std::max(d, 0.0) / lineWidth);  // Qt counts in pen widths
        // Qt expects on and off lengths in pairs. 4, 2, 1 becomes 4, 2, 1, 4, 2, 1, so the roles
        // swap on the second pass.
        if (pattern.size() % 2) pattern.append(pattern);                        // an odd list repeats
        pen.setDashPattern(pattern);
        pen.setDashOffset(dashPhase / lineWidth);
    }
    return pen;
}

// Convexity is the caller's promise; nothing here checks the maker's paths.
Shape Shape::convexShape(PathFn fn, size_t key) {
    Shape s(std::move(fn));
    s.convex_ = true;
    s.key_ = key;
    return s;
}

Shape Shape::rect() {
    return convexShape([](const QRectF& r) { QPainterPath p; p.addRect(r); return p; }, qHash(1));
}
Shape Shape::roundedRect(double radius, bool continuous) {
    if (continuous) return convexShape([radius](const QRectF& r) { return squirclePath(r, radius); }, qHashMulti(2, radius));
    return roundedRect(QSizeF(radius, radius));
}
Shape Shape::roundedRect(QSizeF radii) {
    return convexShape([radii](const QRectF& r) {
        QPainterPath p;
        // Each axis is limited on its own: radii of 20 in a 100 by 30 box become 20 and 15.
        const double rx = std::clamp(radii.width(), 0.0, r.width() / 2), ry = std::clamp(radii.height(), 0.0, r.height() / 2);
        p.addRoundedRect(r, rx, ry);
        return p;
    }, qHashMulti(3, radii.width(), radii.height()));
}
Shape Shape::capsule() {
    return convexShape([](const QRectF& r) {
        QPainterPath p;
        const double radius = std::min(r.width(), r.height()) / 2;
        p.addRoundedRect(r, radius, radius);
        return p;
    }, qHash(4));
}
namespace {
// An ellipse starting at 3 o'clock and running clockwise on screen, as trims expect.
QPainterPath ellipsePath(const QRectF& r) {
    constexpr double k = 0.5522847498307936;  // 4/3 (√2 − 1): a quarter circle as one cubic
    const double rx = r.width() / 2, ry = r.height() / 2;
    const QPointF c = r.center();
    QPainterPath p;
    p.moveTo(c.x() + rx, c.y());
    // With y growing downwards, the quarters end at the bottom, left, top and right in turn, so a
    // trim from 0 to 0.25 shows the lower right quarter.
    p.cubicTo(c.x() + rx, c.y() + k * ry, c.x() + k * rx, c.y() + ry, c.x(), c.y() + ry);
    p.cubicTo(c.x() - k * rx, c.y() + ry, c.x() - rx, c.y() + k * ry, c.x() - rx, c.y());
    p.cubicTo(c.x() - rx, c.y() - k * ry, c.x() - k * rx, c.y() - ry, c.x(), c.y() - ry);
    p.cubicTo(c.x() + k * rx, c.y() - ry, c.x() + rx, c.y() - k * ry, c.x() + rx, c.y());
    p.closeSubpath();
    return p;
}
}  // namespace

Shape Shape::circle() {
    return convexShape([](const QRectF& r) {
        const double d = std::min(r.width(), r.height());
        return ellipsePath(QRectF(r.center().x() - d / 2, r.center().y() - d / 2, d, d));
    }, qHash(5));
}
Shape Shape::ellipse() {
    return convexShape([](const QRectF& r) { return ellipsePath(r); }, qHash(6));
}

Shape Shape::inset(double amount) const {
    Shape base = *this;
    Shape s([base, amount](const QRectF& r) {
        QRectF in = r.adjusted(amount, amount, -amount, -amount);
        // Too large an inset collapses the box to zero width instead of turning it inside out.
        if (in.width() < 0) in.setWidth(0);
        if (in.height() < 0) in.setHeight(0);
        return base.path(in);
    }, evenOdd_);
    s.convex_ = convex_;
    if (key_) s.key_ = qHashMulti(7, *key_, amount);
    return s;
}

QPainterPath Shape::path(const QRectF& r) const {
    if (!fn_) return {};
    QPainterPath p = (*fn_)(r);
    // Set after the maker has run, so it overrides a fill rule the maker chose.
    p.setFillRule(evenOdd_ ? Qt::OddEvenFill : Qt::WindingFill);
    return p;
}

QPainterPath trimmedPath(const QPainterPath& path, double from, double to) {
    from = std::clamp(std::isfinite(from) ? from : 0.0, 0.0, 1.0);
    to = std::clamp(std::isfinite(to) ? to : 1.0, 0.0, 1.0);
    // An untrimmed path keeps its curves; a real trim yields straight segments.
    if (from <= 0 && to >= 1) return path;
    QPainterPath out;
    // A reversed range gives an empty path; it does not wrap round the start.
    if (to <= from) return out;
    // Flatten finely (the path is scaled up before flattening) and walk the polylines by length.
    constexpr double fine = 8;
    const QList<QPolygonF> polys = path.toSubpathPolygons(QTransform::fromScale(fine, fine));
    // Summed over all subpaths, so they are trimmed as one run. With lengths 30 and 10, the range
    // 0.5 to 1 keeps the last 10 of the first and the whole second.
    double total = 0;
    for (const auto& poly : polys)
        for (int i = 1; i < poly.size(); ++i) total += QLineF(poly[i - 1], poly[i]).length();
    if (total <= 0) return out;
    const double a = from * total, b = to * total;
    double walked = 0;
    for (const auto& poly : polys) {
        // Reset for each subpath, so that no line joins one to the next.
        bool drawing = false;
        for (int i = 1; i < poly.size(); ++i) {
            const QLineF seg(poly[i - 1], poly[i]);
            const double len = seg.length(), s0 = walked, s1 = walked + len;
            walked = s1;
            if (len <= 0 || s1 < a || s0 > b) { drawing = false; continue; }
            // Cuts the segment where the range begins: for one of length 10 starting at 15, with a
            // = 20, drawing starts halfway along. Dividing by the scale returns to the path's own
            // units.
            const QPointF p0 = seg.pointAt(std::max(0.0, (a - s0) / len)) / fine;
            const QPointF p1 = seg.pointAt(std::min(1.0, (b - s0) / len)) / fine;
            if (!drawing) { out.moveTo(p0); drawing = true; }
            out.lineTo(p1);
        }
    }
    return out;
}

}  // namespace kb::view
