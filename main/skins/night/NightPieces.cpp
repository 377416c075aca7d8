/*
 * Builds the night family's captions, figures and gauges as view trees, with fonts, colours and
 * switches taken from the look that each piece carries. The ring, bar and chevrons bound their
 * fraction before drawing, so a NaN or out-of-range reading still gives a valid shape. A bar hands
 * over to the chevrons when the look asks for them, and otherwise works out its fill once the
 * layout has offered it a width. The two cut-corner outlines share one path routine and differ in
 * the cut sizes they pass to it.
 */
#include "main/skins/night/NightPieces.h"

#include "main/core/base/Color.h"
#include "main/core/base/Numeric.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kb::NightSkin {

using namespace view;

// The list must hold at least one colour, since front() of an empty vector is undefined. It is
// taken by value, so the caller's gradient keeps its length: A, B goes in and stops for A, B, A
// come out.
Stops closedStops(std::vector<QColor> colors) {
    colors.push_back(colors.front());
    return evenStops(colors);
}

// MARK: Label

View Label::body() const {
    // Stays a default view when the look has no caption tick, and goes into the row either way.
    View tick;
    if (look.captionTick)
        tick = rectangle().fill(look.accent).frame(8, 3).rotation(-20).id(QStringLiteral("night.label.tick"));
    const QString shown = look.uppercaseLabels ? text.toUpper() : text;
    return hstack(VAlign::center, 6, {
               tick,
               view::text(shown)
                   .font(look.label(look.captionSize))
                   .tracking(look.tracking)
                   .foreground(color.value_or(look.soft))
                   .lineLimit(1)
                   .id(QStringLiteral("night.label.text")),
           })
        .padding(Edge::bottom, look.captionGap);
}

// MARK: Figure

View Figure::body() const {
    return hstack(VAlign::firstTextBaseline, 2, {
        text(value).font(look.number(size)).monospacedDigit().lineLimit(1).minimumScaleFactor(0.6)
            .id(QStringLiteral("night.figure.value")),
        text(unit).font(look.body(size * 0.3)).foreground(look.soft).id(QStringLiteral("night.figure.unit")),
    });
}

// MARK: Ring

double Ring::lineWidth() const { return look.ringWidth; }

// NaN is tested first because std::clamp would hand it back, both of its comparisons being false.
// -0.3 and 0 give 0.002, and 1.7 gives 1.
double Ring::shown(double value) { return std::isnan(value) ? 0.002 : std::clamp(value, 0.002, 1.0); }

View Ring::body() const {
    const QColor c = color.value_or(look.accent);
    const double lw = lineWidth();
    const QColor track = look.tintedTrack ? kb::withOpacity(c, 0.2) : look.faint;
    Paint arc = c;
    if (look.ringGradient)
        arc = AngularGradient{.stops = closedStops(look.gradient()), .startAngle = -90, .endAngle = 270};
    StrokeStyle round;
    round.lineWidth = lw;
    round.cap = Qt::RoundCap;
    // The strokes straddle the circle's edge, so the closing padding of half a line width makes
    // room for their outer half: 5 points per side for a 10-point line. The track comes first so
    // that the arc lies over it.
    return zstack({
               circle().stroke(track, lw),
               circle().trim(0, shown(value)).stroke(arc, round).rotation(-90)
                   .shadow(kb::withOpacity(c, look.ringGlow), look.ringGlowRadius)
                   .id(QStringLiteral("night.ring.arc")),
           })
        .padding(lw / 2)
        .id(QStringLiteral("night.ring"));
}

// MARK: Bar

double Bar::height() const { return look.chevrons ? 12 : 6; }

// The floor is applied after the multiplication: a width of 200 gives 50 at 0.25, but 4 instead of
// 2 at 0.01.
double Bar::fillWidth(double width, double value) {
    const double v = std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
    return std::max(width * v, 4.0);
}

View Bar::body() const {
    // Bounded before the branch, so the chevrons and the plain bar start from the same finite
    // fraction.
    const double v = std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
    if (look.chevrons)
        return Chevrons{look, v}.body().frame(std::nullopt, 12).id(QStringLiteral("night.bar"));
    const NightLook l = look;
    return geometryReader([l, v](QSizeF size) {
               const double w = fillWidth(size.width(), v);
               const LinearGradient fill{.stops = evenStops(l.gradient()), .start = UnitPoint::leading,
                                         .end = UnitPoint::trailing};
               // Children start at the leading edge, so shifting the 6-point knob by w - 6 puts
               // its right side on the fill's end: a fill of 50 has it from 44 to 50. At the
               // 4-point floor it starts at -2.
               return zstack(Alignment::leading, {
                   capsule().fill(l.faint),
                   capsule().fill(fill).frame(w, 6).shadow(kb::withOpacity(l.accent, 0.6), 4)
                       .id(QStringLiteral("night.bar.fill")),
                   circle().fill(Qt::white).frame(6, 6).shadow(grey(1, 0.8), 3).offset(w - 6, 0)
                       .id(QStringLiteral("night.bar.knob")),
               });
           })
        .frame(std::nullopt, 6)
        .id(QStringLiteral("night.bar"));
}

// MARK: Chevrons

int Chevrons::lit(double value) {
    if (std::isnan(value)) return 0;
    // The clamp comes before the narrowing cast, so the int stays within 0 to 10 however large the
    // value is. 0.84 lights 8 segments and 0.25 lights 3.
    return static_cast<int>(std::clamp<long long>(saturatingRound<long long>(value * 10), 0, 10));
}

QPainterPath Chevrons::segment(int i, QSizeF size) {
    // Ten segments and nine gaps of 3 fill the width, hence the 27. In a canvas 227 wide a segment
    // spans 20 and segment 2 starts at 46; both of its sides lean by 4 points.
    const double s = (size.width() - 27) / 10, x = (s + 3) * i, h = size.height();
    QPainterPath p;
    p.moveTo(x + 4, 0);
    p.lineTo(x + s, 0);
    p.lineTo(x + s - 4, h);
    p.lineTo(x, h);
    p.closeSubpath();
    return p;
}

View Chevrons::body() const {
    const int on = lit(value);
    const QColor accent = look.accent, accent3 = look.accent3;
    return canvas([on, accent, accent3](QPainter& p, QSizeF size) {
               p.setRenderHint(QPainter::Antialiasing);
               p.setPen(Qt::NoPen);
               for (int i = 0; i < 10; ++i) {
                   // The last two segments light in the third accent: with 9 lit, eight show the
                   // accent and one the third.
                   const QColor c = i < on ? (i < 8 ? accent : accent3) : grey(1, 0.1);
                   p.fillPath(segment(i, size), c);
               }
           })
        .id(QStringLiteral("night.chevrons"));
}

// MARK: Outlines

QPainterPath cutCorners(const QRectF& rect, double topRight, double bottomLeft, double inset) {
    // The inset moves the sides but leaves the cuts at full size. For 100 by 60 with cuts of 16
    // and no inset, the top edge ends at x = 84 and the right side starts at y = 16.
    const QRectF r = rect.adjusted(inset, inset, -inset, -inset);
    QPainterPath p;
    p.moveTo(r.left(), r.top());
    p.lineTo(r.right() - topRight, r.top());
    p.lineTo(r.right(), r.top() + topRight);
    p.lineTo(r.right(), r.bottom());
    p.lineTo(r.left() + bottomLeft, r.bottom());
    p.lineTo(r.left(), r.bottom() - bottomLeft);
    p.closeSubpath();
    p.setFillRule(Qt::WindingFill);
    return p;
}

Shape Chamfer::shape() const {
    // Captured as a copy, so the shape does not depend on this object's lifetime.
    const Chamfer c = *this;
    return Shape::custom([c](const QRectF& r) { return cutCorners(r, c.cut, c.cut, c.insetAmount); });
}

Shape Shard::shape() const {
    const Shard s = *this;
    return Shape::custom([s](const QRectF& r) { return cutCorners(r, s.big, s.small, s.insetAmount); });
}

}  // namespace kb::NightSkin
