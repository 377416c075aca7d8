/*
 * Builds the console's small parts: plates, lamps, windows and digit readouts. Most are plain view
 * trees made afresh by body(). The activity lamp instead pre-renders an ordinary lamp in both
 * states and picks one image per frame from a pure function of time. Register text is formatted
 * separately from the readout, which shrinks its digits to the width it is given.
 */
#include "main/skins/apollo/ApolloPieces.h"

#include "main/core/base/Color.h"
#include "main/faces/kit/Motion.h"
#include "platform/view/ComposedMotion.h"
#include "platform/view/Layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kb::ApolloSkin {

using namespace view;

View LabelPlate::body() const {
    return view::text(text)
        .uppercased()
        .font(plate(10.5))
        .tracking(1)
        .foreground(ink)
        .lineLimit(1)
        .fixedSize()
        .padding(Edge::horizontal, 6)
        .frame(std::nullopt, height)
        .background(roundedRectangle(2).fill(grey(0, 0.85)))
        .id(QStringLiteral("apollo.plate"));
}

// The frame is fixed, so lighting a lamp never shifts its neighbours. A long legend may take two
// lines and shrink to 0.8 of its size, 8.4 points, before it no longer fits.
View Lamp::body() const {
    View lamp = view::text(text)
                    .uppercased()
                    .font(plate(10.5))
                    .multilineTextAlignment(HAlign::center)
                    .lineLimit(2)
                    .minimumScaleFactor(0.8)
                    .foreground(lit ? grey(0, 0.8) : grey(1, 0.25))
                    .frame(size.width(), size.height())
                    .background(roundedRectangle(2).fill(lit ? color : grey(0.16)));
    // A dark lamp's glow is fully transparent: it is left out rather than blurred for nothing.
    if (lit) lamp = lamp.shadow(withOpacity(color, 0.7), glow);
    return lamp.id(lit ? QStringLiteral("apollo.lamp.lit") : QStringLiteral("apollo.lamp"));
}

// Two sines of unlike rates give an irregular flicker that repeats once t has advanced by 20π,
// about 62.8. At t = 0 the sum is 0.84, so the lamp is dark; at t = 0.2 it is about 1.86, so it is
// lit. A non-finite time reads as dark.
bool ActivityLamp::lit(double t) { return std::isfinite(t) && std::sin(2.1 * t + 1) + std::sin(5.3 * t) > 0.9; }

namespace {

// The lamp lit and dark, drawn once for a box's size and scale by the same views as every other
// lamp and kept; a frame lays the one its moment picks over what lies beneath.
class ActivityPlate final : public MotionPlate {
public:
    ActivityPlate(QRgb colour, QSize size, double scale) {
        // `size` is in pixels and the views are laid out in points: 180 by 120 pixels at scale 2
        // make a 90 by 60 box. The lamp keeps its own size within that box, which leaves the
        // margin its glow needs.
        const QSizeF points(size.width() / scale, size.height() / scale);
        for (const bool lit : {false, true}) {
            const View lamp = Lamp{ActivityLamp::legend, lit, QColor::fromRgba(colour)}.body().frame(points.width(), points.height());
            const QImage drawn = renderImage(lamp, points, scale);
            KeptPixels& kept = lit ? lit_ : dark_;
            kept = KeptPixels(drawn, QRegion(QRect(QPoint(), size)), true);
            (lit ? litReach_ : darkReach_) = kept.area().boundingRect();
            // The area is the union of both states, since it is asked for without a time, while
            // reach() answers for the state showing at t.
            area_ += kept.area();
        }
    }
    const QRegion& area() const override { return area_; }
    QRegion reach(double t) const override { return ActivityLamp::lit(t) ? litReach_ : darkReach_; }
    void compose(QImage& image, QPoint origin, double t, const QRegion* clip) const override {
        (ActivityLamp::lit(t) ? lit_ : dark_).over(image, origin, clip);
    }

private:
    KeptPixels lit_, dark_;
    QRegion litReach_, darkReach_, area_;
};

class ActivityArt final : public ArtOf<ActivityPlate, QRgb> {
public:
    explicit ActivityArt(const QColor& colour) : ArtOf(colour.rgba()) {}
};

}  // namespace

View ActivityLamp::body() const {
    // The box adds the glow's reach on every side. It is laid as an overlay on a transparent view
    // of plain lamp size, so the lamp takes the same room in a column as any other and its glow
    // spills over the edges.
    const QSizeF box(Lamp::size.width() + 2 * Lamp::glow, Lamp::size.height() + 2 * Lamp::glow);
    return view::color(QColor(Qt::transparent))
        .frame(Lamp::size.width(), Lamp::size.height())
        .overlay(Motion::composed(std::make_shared<const ActivityArt>(color), fps).frame(box.width(), box.height()))
        .id(QStringLiteral("apollo.activity"));
}

View Window::body() const {
    const Shape face = Shape::roundedRect(3, true);
    // The padding comes before the background so that the dark face covers it too; the border is
    // drawn last, over the content.
    return content.padding(Edge::horizontal, padH)
        .padding(Edge::vertical, padV)
        .background(display, face)
        .overlay(shape(face).strokeBorder(QColor(Qt::black), 1.5))
        .id(QStringLiteral("apollo.window"));
}

// Digit width grows in proportion to height, so the width at height 1 gives the largest height
// that fits: a unit width of 4 at height 40 needs 160, and a limit of 100 brings the height down
// to 25. An invalid height counts as 0, a non-finite limit as no limit, and a negative limit
// yields 0.
double Readout::fittedHeight() const {
    const double h = std::isfinite(height) && height > 0 ? height : 0;
    const double unit = SevenSegment::width(text, 1);
    if (!(unit > 0) || !std::isfinite(maxWidth) || unit * h <= maxWidth) return h;
    return std::max(0.0, maxWidth / unit);
}

View Readout::body() const {
    return SevenSegment{.text = text, .height = fittedHeight(), .color = color}.view().id(QStringLiteral("apollo.readout"));
}

QString registerText(double value, int digits) {
    const int width = std::clamp(digits, 1, 20);
    if (std::isnan(value)) return QStringLiteral("+") + QString(width, QLatin1Char('-'));
    const double rounded = std::round(value);  // halves away from zero
    // The sign is taken after rounding, so -0.4 reads "+00000" at five digits while -2.5 reads
    // "-00003".
    const QString sign = rounded < 0 ? QStringLiteral("-") : QStringLiteral("+");
    // 2^63: the first magnitude a signed 64-bit integer cannot hold.
    if (!(std::abs(rounded) < 9223372036854775808.0)) return sign + QString(width, QLatin1Char('9'));
    // The check above also catches infinities, so this cast stays in range. Padding sets a minimum
    // width and does not cut: 123456 at five digits gives "+123456".
    const auto magnitude = static_cast<std::uint64_t>(std::abs(rounded));
    return sign + QString::number(magnitude).rightJustified(width, QLatin1Char('0'));
}

}  // namespace kb::ApolloSkin
