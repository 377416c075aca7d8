#include "main/skins/neon/NeonPieces.h"

#include "main/core/base/Color.h"
#include "main/faces/kit/Charts.h"
#include "main/faces/kit/Motion.h"
#include "platform/view/ComposedMotion.h"
#include "platform/view/Layout.h"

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

namespace {

// The sign at full light: its letters and both glows.
View lit(const Sign& s) {
    return view::text(s.text)
        .font(script(s.size))
        .foreground(s.color)
        .lineLimit(std::max(s.lines, 1))
        .minimumScaleFactor(s.minimumScale)
        .id(QStringLiteral("neon.sign"))
        .rotation(s.tilt)
        .padding(Edge::top, -Sign::lineTrimTop * s.size)
        .padding(Edge::bottom, -Sign::lineTrimBottom * s.size)
        .shadow(s.color, 2)
        .shadow(kb::withOpacity(s.color, 0.8), 9);
}

// How far a lit sign offered `room` draws beyond the box it takes, or beyond a box of `within`
// at that box's top-left corner (points).
QMarginsF inkBeyond(const Sign& s, QSizeF room, std::optional<QSizeF> within = std::nullopt) {
    LayoutOptions o;
    o.pixelScale = 0;
    const Layout l = layout(lit(s), room, o);
    const QRectF ink = visualBounds(l.root());
    const QRectF box(l.root().rect.topLeft(), within.value_or(l.root().rect.size()));
    return {std::max(0.0, box.left() - ink.left()), std::max(0.0, box.top() - ink.top()), std::max(0.0, ink.right() - box.right()),
            std::max(0.0, ink.bottom() - box.bottom())};
}

// The box a plate gets is the sign's own size rounded twice: by the face's layout to its pixel
// grid, before a widget's scale effect (half a step at each edge: up to a point in all), then to
// whole device pixels (half a pixel). Offered that much more, the letters take the room they took
// in the face, never cut by the rounding.
constexpr double roundingPoints = 1, roundingPixels = 1;

// A sign's frames, composed by the window: the lit sign drawn once for its box and laid over the
// pixels beneath at the flicker's light, so a stutter draws no glow.
class SignPlate final : public MotionPlate {
public:
    SignPlate(const Sign& s, QSize size, double scale) : seed_(Sign::seed(s.text)) {
        const QSizeF points((size.width() + roundingPixels) / scale + roundingPoints,
                            (size.height() + roundingPixels) / scale + roundingPoints);
        const QMarginsF beyond = inkBeyond(s, points, QSizeF(size) / scale);
        const QMargins m(int(std::ceil(beyond.left() * scale)) + 1, int(std::ceil(beyond.top() * scale)) + 1,
                         int(std::ceil(beyond.right() * scale)) + 1, int(std::ceil(beyond.bottom() * scale)) + 1);
        QImage picture(size.grownBy(m), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        {
            QPainter p(&picture);
            p.translate(m.left(), m.top());
            p.scale(scale, scale);
            LayoutOptions o;
            o.pixelScale = scale;
            render(lit(s).frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading}), p, points, o);
        }
        lit_ = KeptPixels(picture, picture.rect(), true);
        shift_ = QPoint(-m.left(), -m.top());
        area_ = lit_.area().translated(shift_);
    }
    const QRegion& area() const override { return area_; }
    void compose(QImage& image, QPoint origin, double t, const QRegion* clip) const override {
        const auto light = quint32(std::lround(255 * Wave::flicker(t, seed_, Sign::period)));
        lit_.fadedOver(image, light, origin + shift_, clip);
    }
    bool sameFrame(double a, double b) const override {
        return Wave::flicker(a, seed_, Sign::period) == Wave::flicker(b, seed_, Sign::period);
    }

private:
    double seed_;
    KeptPixels lit_;
    QPoint shift_;  // the kept picture's top-left corner from the box's
    QRegion area_;
};

class SignArt final : public ValuedArt<SignArt> {
public:
    explicit SignArt(const Sign& s)
        : sign_(s), spill_(inkBeyond(s, QSizeF(8192, 8192)) + QMarginsF(2, 2, 2, 2)) {
        sign_.color = QColor::fromRgba(s.color.rgba());  // in 8 bits a channel, as the key has it
    }
    std::shared_ptr<const MotionPlate> plate(QSize size, double scale) const override {
        return std::make_shared<SignPlate>(sign_, size, scale);
    }
    auto value() const {
        return std::tuple(sign_.text, sign_.size, sign_.color.rgba(), sign_.tilt, sign_.lines, sign_.minimumScale);
    }
    QMarginsF spill() const override { return spill_; }

private:
    Sign sign_;
    QMarginsF spill_;
};

}  // namespace

View Sign::body() const {
    // The sign takes its room as it is laid out; the window composes its light over it.
    return lit(*this).opacity(0).overlay(
        BurstMotion{.period = period, .seed = seed(text)}.composed(std::make_shared<const SignArt>(*this)));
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
