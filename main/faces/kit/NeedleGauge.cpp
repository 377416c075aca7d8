/*
 * Draws an analogue gauge as three stacked canvases: the dial with its bands, ticks and texts, the
 * needle with its shadow, and the hub. Each canvas works out centre and radius afresh from the
 * size it is handed and draws nothing when the radius is not usable. Bands, ticks, labels and
 * needle turn a fraction of the sweep into degrees through the same angle function, which keeps
 * them aligned with one another. The needle alone uses a fraction that may run slightly past the
 * end of the scale.
 */
#include "main/faces/kit/NeedleGauge.h"

#include "main/core/base/Color.h"
#include "main/faces/kit/Guards.h"
#include "platform/view/TextService.h"

#include <QPainterPath>
#include <cmath>
#include <numbers>

namespace kb {

using namespace kb::view;

namespace {

struct Dial {
    QPointF c;
    double r = 0;
    bool usable() const { return r > 0 && std::isfinite(r); }
    // Screen y grows downwards, so larger angles run clockwise: 0 degrees is 3 o'clock, 90 is 6
    // o'clock and 270 is 12 o'clock.
    QPointF at(double radius, double degrees) const {
        const double rad = degrees * std::numbers::pi / 180.0;
        return {c.x() + radius * std::cos(rad), c.y() + radius * std::sin(rad)};
    }
};

Dial dialIn(QSizeF s) {
    const double w = kit::length(s.width()), h = kit::length(s.height());
    return {QPointF(w / 2, h / 2), std::min(w, h) / 2};
}

// Draws `text` centred on `centre`: its line box, not its baseline, so every font sits alike.
void centredText(QPainter& p, const QString& text, const Font& font, QPointF centre, const QColor& color) {
    TextService& ts = TextService::shared();
    const TextService::Metrics m = ts.metrics(font);
    const double w = ts.advance(text, font);
    // The box's top is half its height above the centre, and the baseline lies one ascent below
    // that top. With ascent 10, descent 4 and a centre at y = 50 the top is 43 and the baseline
    // 53.
    const QPointF baseline(centre.x() - w / 2, centre.y() - (m.ascent + m.descent) / 2 + m.ascent);
    ts.drawLine(p, text, font, baseline, color);
}

// The needle at the gauge's value: a thin triangle from behind the hub to near the rim.
QPainterPath needlePath(const NeedleGauge& g, QSizeF s) {
    // Both the needle's drawing and its layer's bounds come from this path; an unusable dial gives
    // an empty path and so no needle.
    const Dial d = dialIn(s);
    if (!d.usable()) return {};
    const double r = d.r;
    const double a = g.angle(g.needleFraction());
    const double rad = a * std::numbers::pi / 180.0;
    // u points along the needle and n is u turned a quarter, so offsets along n give the tail its
    // width. The tail lies 0.18 r behind the centre and the tip 0.86 r in front, with a base 0.07
    // r wide.
    const QPointF u(std::cos(rad), std::sin(rad)), n(-u.y(), u.x());
    const QPointF base = d.c - 0.18 * r * u;
    QPainterPath tri;
    tri.moveTo(d.c + 0.86 * r * u);
    tri.lineTo(base + 0.035 * r * n);
    tri.lineTo(base - 0.035 * r * n);
    tri.closeSubpath();
    return tri;
}

}  // namespace

// The fraction is not clamped here, which lets the needle overshoot. With the defaults 0.5 gives
// 135 + 135 = 270 degrees, straight up, and 1.02 gives 410.4.
double NeedleGauge::angle(double fraction) const {
    // A scale spans at most one turn; huge angles are brought near zero so arcs stay exact.
    const double s = std::fmod(kit::degrees(start), 360.0);
    const double w = std::clamp(kit::degrees(sweep), -360.0, 360.0);
    return s + w * (std::isfinite(fraction) ? fraction : 0);
}

double NeedleGauge::needleFraction() const { return kit::fraction(value, 0, maxOvershoot, 0); }

std::vector<NeedleGauge::Tick> NeedleGauge::ticks() const {
    std::vector<Tick> out;
    if (minorTicks < 1 || majorTicks < 1) return out;
    // Multiplied as long long, so two large int settings cannot overflow before the limit is
    // checked. Too many ticks yield none at all, not a shortened scale.
    const long long n = static_cast<long long>(majorTicks) * minorTicks;
    if (n > maxTicks) return out;
    out.reserve(static_cast<size_t>(n + 1));
    // Every minorTicks-th tick is major, starting with the first. The defaults 10 × 2 give 21
    // ticks, of which the 11 with an even index are major.
    for (long long i = 0; i <= n; ++i) out.push_back({double(i) / double(n), i % minorTicks == 0});
    return out;
}

std::vector<double> NeedleGauge::labelFractions() const {
    std::vector<double> out;
    const qsizetype n = labels.size();
    // With one label the division below would be by zero. Four labels sit at 0, 1/3, 2/3 and 1.
    if (n < 2) return out;
    for (qsizetype j = 0; j < n; ++j) out.push_back(double(j) / double(n - 1));
    return out;
}

View NeedleGauge::view() const {
    // The canvases capture this copy by value, so drawing later does not depend on the original
    // gauge still existing.
    const NeedleGauge g = *this;
    View dial = canvas([g](QPainter& p, QSizeF s) {
        const Dial d = dialIn(s);
        if (!d.usable()) return;
        const double r = d.r;
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        // A gauge that only carries a hand over another's dial has a clear face and ink: nothing to draw.
        p.setPen(Qt::NoPen);
        if (g.face.alpha() > 0) {
            p.setBrush(g.face);
            p.drawEllipse(d.c, r, r);
        }
        p.setBrush(Qt::NoBrush);

        // The stroke is centred on 0.86 r and 0.07 r wide, so a band covers 0.825 r to 0.895 r.
        const QRectF bandRect(d.c.x() - 0.86 * r, d.c.y() - 0.86 * r, 1.72 * r, 1.72 * r);
        for (const Band& b : g.bands) {
            if (std::isnan(b.lower) || std::isnan(b.upper)) continue;
            // Limits may come in either order and are cut to the scale: 0.9 and 0.7 draw as 0.7 to
            // 0.9.
            const double lo = std::clamp(std::min(b.lower, b.upper), 0.0, 1.0);
            const double hi = std::clamp(std::max(b.lower, b.upper), 0.0, 1.0);
            QPainterPath arc;
            arc.arcMoveTo(bandRect, -g.angle(lo));
            // Qt counts arc angles counter-clockwise, hence the minus signs. With the defaults a
            // band from 0.7 to 0.9 runs from 324 to 378 degrees, so the arc starts at −324 and
            // spans −54.
            arc.arcTo(bandRect, -g.angle(lo), -(g.angle(hi) - g.angle(lo)));
            QPen pen(b.color, 0.07 * r);
            pen.setCapStyle(Qt::FlatCap);
            p.strokePath(arc, pen);
        }

        for (const Tick& t : g.ink.alpha() > 0 ? g.ticks() : std::vector<Tick>{}) {
            const double a = g.angle(t.fraction);
            // Major ticks keep a width of at least 1.5 on small dials: a radius of 40 would give
            // only 1.4.
            QPen pen(g.ink, t.major ? std::max(0.035 * r, 1.5) : 1.0);
            pen.setCapStyle(Qt::FlatCap);
            p.setPen(pen);
            p.drawLine(d.at(0.92 * r, a), d.at(t.major ? 0.76 * r : 0.83 * r, a));
        }

        const std::vector<double> lf = g.labelFractions();
        for (size_t j = 0; j < lf.size(); ++j)
            centredText(p, g.labels[qsizetype(j)], g.labelFont, d.at(0.58 * r, g.angle(lf[j])), g.ink);
        if (g.title) centredText(p, *g.title, g.titleFont, QPointF(d.c.x(), d.c.y() - g.titleRise * r), kb::withOpacity(g.ink, 0.85));
        if (g.unit) centredText(p, *g.unit, g.labelFont, QPointF(d.c.x(), d.c.y() + g.unitDrop * r), kb::withOpacity(g.ink, 0.7));
        p.restore();
    });

    // The needle's layer for its shadow covers the needle alone, not the whole dial.
    View pointer = canvas(
                       [g](QPainter& p, QSizeF s) {
                           const QPainterPath tri = needlePath(g, s);
                           if (tri.isEmpty()) return;
                           p.save();
                           p.setRenderHint(QPainter::Antialiasing);
                           p.fillPath(tri, g.needle);
                           p.restore();
                       },
                       [g](QSizeF s) { return needlePath(g, s).boundingRect(); })
                       .shadow(grey(0, 0.6), 2, 1, 2);

    // The hub's radius is 0.1 r while the needle's tail reaches 0.18 r back, so the tail shows
    // beyond it.
    View hub = canvas([](QPainter& p, QSizeF s) {
        const Dial d = dialIn(s);
        if (!d.usable()) return;
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(grey(0.2));
        p.setPen(QPen(grey(0.5), 1));
        p.drawEllipse(d.c, 0.1 * d.r, 0.1 * d.r);
        p.restore();
    });
    return zstack({dial, pointer, hub});
}

}  // namespace kb
