#include "main/skins/neon/NeonPieces.h"

#include "main/core/base/Color.h"
#include "main/faces/kit/Charts.h"
#include "main/faces/kit/Motion.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>

namespace kb::NeonSkin {

using namespace view;

// MARK: Sign

double Sign::seed(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() > 0) ++count;
    return count;
}

double Sign::opacity(const QString& text, double t) { return Wave::flicker(t, seed(text), period); }

View Sign::body() const {
    const Sign s = *this;
    const double n = seed(text);
    return BurstMotion{.period = period, .seed = n, .content = [s, n](double t) {
               return view::text(s.text)
                   .font(script(s.size))
                   .foreground(s.color)
                   .lineLimit(1)
                   .id(QStringLiteral("neon.sign"))
                   .rotation(s.tilt)
                   .padding(Edge::top, -lineTrimTop * s.size)
                   .padding(Edge::bottom, -lineTrimBottom * s.size)
                   .shadow(s.color, 2)
                   .shadow(kb::withOpacity(s.color, 0.8), 9)
                   .opacity(Wave::flicker(t, n, period));
           }}
        .view();
}

// MARK: Chrome number

View ChromeNumber::body() const {
    return view::text(text)
        .font(chrome(size))
        .foreground(chromeFill())
        .monospacedDigit()
        .lineLimit(1)
        .minimumScaleFactor(0.6)
        .id(QStringLiteral("neon.chrome"))
        .shadow(kb::withOpacity(pink(), 0.55), 8);
}

// MARK: Trace

View Trace::body() const {
    return LineChart{.values = lastValues(values, shown),
                     .maxValue = maxValue,
                     .minValue = 0,
                     .color = color,
                     .lineWidth = 1.6,
                     .smooth = true,
                     .glow = 4,
                     .startDot = 0,
                     .endDot = 5,
                     .fill = std::vector<QColor>{kb::withOpacity(color, 0.35), kb::withOpacity(color, 0)}}
        .view()
        .id(QStringLiteral("neon.trace"));
}

// MARK: Retro sun

std::array<RetroSun::Band, RetroSun::bandCount> RetroSun::bands() {
    std::array<Band, bandCount> out{};
    double y = solidPart;
    for (int i = 0; i < bandCount; ++i) {
        y += 0.018 + 0.012 * i;
        const double h = 0.075 - 0.01 * i;
        out[static_cast<size_t>(i)] = {y, y + h};
        y += h;
    }
    return out;
}

QRectF RetroSun::square(QSizeF size) {
    const double s = std::max(0.0, std::min(size.width(), size.height()));
    return {(size.width() - s) / 2, (size.height() - s) / 2, s, s};
}

QPainterPath RetroSun::path(double s) {
    QPainterPath disc;
    disc.addEllipse(QRectF(0, 0, s, s));
    QPainterPath lit;
    lit.addRect(QRectF(0, 0, s, solidPart * s));
    for (const Band& b : bands()) lit.addRect(QRectF(0, b.top * s, s, (b.bottom - b.top) * s));
    return lit.intersected(disc);
}

View RetroSun::body() const {
    // A shape rather than a canvas, so that its glow is drawn once and found again afterwards.
    return geometryReader([](QSizeF size) {
               const double s = square(size).width();
               return view::path([s](const QRectF& r) { return path(s).translated(r.topLeft()); })
                   .fill(LinearGradient{.stops = evenStops({yellow, orange, pink()})})
                   .frame(s, s)
                   .id(QStringLiteral("neon.sun"))
                   .shadow(kb::withOpacity(pink(), 0.7), 10)
                   .frame(size.width(), size.height());
           });
}

// MARK: Gauge

View Gauge::body() const {
    Views rows{
        Sign{label, 30, color}.body(),
        hstack(VAlign::firstTextBaseline, 3, {
            ChromeNumber{figure, 44}.body(),
            view::text(unit).font(caps(14)).foreground(color).id(QStringLiteral("neon.gauge.unit")),
        }),
        view::text(caption.toUpper()).font(caps(10.5)).tracking(1).foreground(soft).lineLimit(1)
            .id(QStringLiteral("neon.gauge.caption")),
        spacer(4),
    };
    if (values) rows.push_back(Trace{*values, maxValue, color}.body().frame(std::nullopt, 26));
    return vstack(HAlign::leading, 0, std::move(rows))
        .padding(Edge::horizontal, inset)
        .padding(Edge::vertical, insetV - 4);
}

size_t rowsThatFit(double height, double rowHeight, double spacing, size_t most) {
    if (!(rowHeight > 0) || !std::isfinite(height) || !std::isfinite(spacing)) return most;
    size_t n = 0;
    while (n < most && (n + 1) * rowHeight + n * spacing <= height + 0.5) ++n;
    return n;
}

// MARK: Cassette

namespace {

// A fraction of the tape that geometry can use: NaN as none, the rest held to 0 … 1.
double tape(double progress) { return std::isfinite(progress) ? std::clamp(progress, 0.0, 1.0) : 0.0; }

}  // namespace

double Cassette::supplyRadius(double progress) { return 9 + 5 * (1 - tape(progress)); }
double Cassette::takeUpRadius(double progress) { return 9 + 5 * tape(progress); }

std::array<double, 3> Cassette::spokes(double angle) {
    const double a = std::isfinite(angle) ? std::fmod(angle, 360.0) : 0.0;
    return {a, a + 60, a + 120};
}

View Cassette::body() const {
    const std::array<double, 3> turns = spokes(angle);
    auto reel = [&turns](double radius) {
        Views layers{circle().strokeBorder(pink(), 1.4).frame(2 * radius, 2 * radius).id(QStringLiteral("neon.reel"))};
        for (double a : turns) layers.push_back(rectangle().fill(cyan).frame(1.2, 8).rotation(a));
        return zstack(std::move(layers)).frame(28, 28);
    };
    return zstack({
               roundedRectangle(8).strokeBorder(cyan, 1.6).frame(width, height),
               roundedRectangle(4).strokeBorder(kb::withOpacity(pink(), 0.8), 1.2).frame(70, 26),
               hstack(VAlign::center, 22, {reel(supplyRadius(progress)), reel(takeUpRadius(progress))}).offset(0, -1),
           })
        .frame(width, height)
        .id(QStringLiteral("neon.cassette"))
        .shadow(cyan, 4);
}

}  // namespace kb::NeonSkin
