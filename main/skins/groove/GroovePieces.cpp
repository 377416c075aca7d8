/*
 * Builds the pieces the groove faces are put together from, largely by repeating one shape in the
 * skin's colours with a shift or a smaller radius. Colours are read while a view is built and
 * passed by value into the drawing closures. The record is split in two: the disc is an ordinary
 * view, while its label is drawn flat once and then turned as a picture. For each frame the
 * instant gives the track's position, the position gives an angle, and the plate composes the kept
 * picture at that angle.
 */
#include "main/skins/groove/GroovePieces.h"

#include "main/core/base/Numeric.h"
#include "main/faces/kit/Arcs.h"
#include "main/faces/kit/Charts.h"
#include "main/faces/kit/SecondsTimeline.h"
#include "platform/view/ComposedMotion.h"
#include "platform/view/Layout.h"
#include "platform/view/TextService.h"
#include "platform/view/Timeline.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kb::GrooveSkin {

using namespace view;

// MARK: Lettering

View Groovy::body() const {
    // The qualified `kb::view::text` is needed because the member `text` hides the function of
    // that name. The three layers share text, font and minimum scale, so they shrink alike in a
    // narrow space and stay aligned; the shifts follow from the nominal size and do not shrink
    // with them.
    auto layer = [this](const QColor& c, double shift, const char* id) {
        return kb::view::text(text).font(slab(size)).foreground(c).lineLimit(1).minimumScaleFactor(minimumScale)
            .id(QString::fromLatin1(id))
            .offset(shift, shift);
    };
    // Later entries lie on top: the rust layer with the back shift comes first and the unshifted
    // cream one, which is the one to read, comes last.
    return zstack({
               layer(rust, backShift(size), "groove.groovy.back"),
               layer(orange, middleShift(size), "groove.groovy.middle"),
               layer(cream, 0, "groove.groovy.front"),
           })
        .id(QStringLiteral("groove.groovy"));
}

// MARK: Rainbow and gauge

double Rainbow::endAngle(double value) {
    // Written as a negated comparison so that NaN lands here too, along with zero and negative
    // values. 181.8 is the angle for 0.01, so an empty gauge still shows a short stub. Beyond that
    // 0.5 gives 270, and anything from 1 up gives 360.
    if (!(value > 0.01)) return 181.8;
    return 180 + 180 * std::min(value, 1.0);
}

// At the gauge's width of 110 the outer radius is 55 − 4 = 51, and each further ring is `ringGap`
// smaller. A narrow width can bring a radius to zero or below, which body() has to skip.
std::array<double, 3> Rainbow::radii(double width) {
    const double r0 = width / 2 - 4;
    return {r0, r0 - ringGap, r0 - 2 * ringGap};
}

View Rainbow::body() const {
    const double end = endAngle(value);
    const std::array<QColor, 3> colours = stripes();
    return canvas([end, colours](QPainter& p, QSizeF size) {
               const double w = size.width(), h = size.height();
               if (!(w > 0) || !(h > 0)) return;
               p.save();
               p.setRenderHint(QPainter::Antialiasing);
               // The centre sits on the bottom edge, so only upper half circles show. The gauge's
               // 110 × 55 frame is exactly twice as wide as high, which fits them.
               const QPointF c(w / 2, h);
               const std::array<double, 3> rs = radii(w);
               for (int i = 0; i < 3; ++i) {
                   const double r = rs[size_t(i)];
                   if (!(r > 0)) continue;
                   const QRectF ring(c.x() - r, c.y() - r, 2 * r, 2 * r);
                   // The full half circle goes down first as a faint track. The second number of
                   // an arc is its sweep, hence `end - 180` below: a value of 0.5 ends at 270 and
                   // sweeps 90 degrees.
                   p.strokePath(ArcShape{180, 180}.path(ring), QPen(faint, lineWidth, Qt::SolidLine, Qt::RoundCap));
                   p.strokePath(ArcShape{180, end - 180}.path(ring), QPen(colours[size_t(i)], lineWidth, Qt::SolidLine, Qt::RoundCap));
               }
               p.restore();
           })
        .id(QStringLiteral("groove.rainbow"));
}

View Gauge::body() const {
    // The figure takes the height of its letters, a tenth of its size above them and its shifted
    // layers below: the shipped slab's line box is taller than the gauge leaves between title and
    // rainbow, and within it the figure would shrink to three quarters of its size.
    constexpr double size = 40;
    const TextService::Metrics m = TextService::shared().metrics(slab(size));
    // The trims are taken from the line box at the full size and applied as negative padding. With
    // an ascent of 44 and capitals of 28, 44 − 28 − 4 = 12 points go from the top. The floor at 0
    // matters for a font with a tight line box, where a negative trim would add space instead.
    const double above = std::max(0.0, m.ascent - m.capHeight - 0.1 * size);
    const double below = std::max(0.0, m.lineHeight - m.ascent - Groovy::backShift(size));
    return vstack(HAlign::leading, 0, {
               kb::view::text(title).font(slabBold(14)).foreground(mustard()).lineLimit(1).id(QStringLiteral("groove.gauge.title")),
               hstack(VAlign::firstTextBaseline, 2, {
                   Groovy{figure, size}.body().padding(Edge::top, -above).padding(Edge::bottom, -below)
                       .id(QStringLiteral("groove.gauge.figure")),
                   kb::view::text(unit).font(slabBold(14)).foreground(orange).lineLimit(1).fixedSize()
                       .id(QStringLiteral("groove.gauge.unit")),
               }),
               spacer(),
               Rainbow{value}.body().frame(110, 55).frame({.maxWidth = infinity}),
               kb::view::text(caption).font(sans(10.5)).foreground(soft).lineLimit(1)
                   .id(QStringLiteral("groove.gauge.caption"))
                   .frame({.maxWidth = infinity})
                   .padding(Edge::top, 2),
           })
        .padding(Edge::horizontal, inset)
        .padding(Edge::vertical, insetV - 2);
}

// MARK: Chart

View StripeChart::body() const {
    // The three lines are the same values drawn three times, not three series. They share one peak
    // and differ only in a downward shift of `step`, so they run parallel as one ribbon, the last
    // lying 2 × `step` below the first.
    const std::vector<double> last = lastValues(values, shown);
    const std::array<QColor, 3> colours = stripes();
    Views lines;
    for (int i = 0; i < 3; ++i)
        lines.push_back(LineChart{.values = last, .maxValue = peak, .minValue = 0, .color = colours[size_t(i)], .lineWidth = 3}
                            .view()
                            .offset(0, step * i));
    return zstack(std::move(lines)).id(QStringLiteral("groove.chart"));
}

// MARK: Sun

QPointF Sun::rayCentre(int i) {
    // Ray 0 points up and the rest follow clockwise; the cosine is subtracted because y grows
    // downwards. Ray 3, at 90 degrees, is centred `rayRadius` to the right of the middle. This has
    // to match the offset and rotation in body().
    const double a = qDegreesToRadians(30.0 * i);
    return {side / 2 + rayRadius * std::sin(a), side / 2 - rayRadius * std::cos(a)};
}

View Sun::body() const {
    Views layers;
    // Each ray is moved up first and then rotated about the middle of its unmoved box, which
    // carries it round the circle; in the other order it would only spin in place. Twelve steps of
    // 30 degrees close the circle, and the even count keeps the two colours alternating.
    for (int i = 0; i < 12; ++i)
        layers.push_back(capsule().fill(i % 2 == 0 ? orange : rust).frame(7, 18).offset(0, -rayRadius).rotation(30.0 * i));
    layers.push_back(circle().fill(mustard()).frame(52, 52));
    return zstack(std::move(layers)).frame(side, side).id(QStringLiteral("groove.sun"));
}

// MARK: Record

namespace {

// The label with the spindle hole, drawn flat once for the box and turned into the picture by
// the frame's t, taken as degrees clockwise. Turning the one kept label costs a frame about what
// laying over a label kept at every few degrees does, without drawing and keeping them all.
class LabelPlate final : public MotionPlate {
public:
    // `size` is in device pixels and the view is laid out in points, hence the division: 88 pixels
    // at a scale of 2 are 44 points. The scale must not be zero.
    LabelPlate(const View& label, QSize size, double scale) : area_(QRect(QPoint(), size)) {
        const QSizeF points(size.width() / scale, size.height() / scale);
        flat_ = renderImage(zstack({label.clipShape(Shape::circle()), circle().fill(brown).frame(6, 6)})
                                .frame(points.width(), points.height()),
                            points, scale)
                    .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // From here on the picture counts in device pixels, as compose() does. With a pixel ratio
        // of 2 it would be drawn at half its size.
        flat_.setDevicePixelRatio(1);
    }
    const QRegion& area() const override { return area_; }
    void compose(QImage& image, QPoint origin, double degrees, const QRegion* clip) const override {
        // The picture's own pixels, whatever its pixel ratio: the plate works in device pixels.
        QImage pixels(image.bits(), image.width(), image.height(), image.bytesPerLine(), image.format());
        // `pixels` borrows the image's memory, so painting goes straight into the caller's
        // picture. The painter is declared after it and therefore ends before it goes away.
        QPainter p(&pixels);
        // Painting is held to the plate's own square and, when given, to the caller's clip, which
        // has to be in the picture's coordinates as well.
        QRegion within = area_.translated(origin);
        if (clip) within &= *clip;
        p.setClipRegion(within);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QPointF centre = QPointF(origin) + QPointF(flat_.width(), flat_.height()) / 2;
        // Move to the centre, rotate, move back by half the size: the picture turns about its own
        // middle. An 88-pixel plate at (10, 10) turns about (54, 54).
        p.translate(centre);
        p.rotate(degrees);
        p.translate(-QPointF(flat_.width(), flat_.height()) / 2);
        p.drawImage(QPointF(), flat_);
    }

private:
    QRegion area_;
    QImage flat_;
};

class LabelArt final : public ValuedArt<LabelArt> {
public:
    LabelArt(QImage cover, QColor accent) : cover_(std::move(cover)), accent_(accent) {}
    std::shared_ptr<const MotionPlate> plate(QSize size, double scale) const override {
        return std::make_shared<LabelPlate>(cover_.isNull() ? Record::printedLabel() : Artwork{.cover = cover_}.view(), size, scale);
    }
    // The accent takes no part in drawing through this class, as printedLabel() reads it itself.
    // It is here so that labels made under different accents have different values. 0 stands for
    // no cover.
    auto value() const { return std::tuple(cover_.isNull() ? 0 : cover_.cacheKey(), accent_.rgba()); }

private:
    QImage cover_;
    QColor accent_;
};

// The label turned to where the track's position has taken it at t.
class TurningPlate final : public MotionPlate {
public:
    TurningPlate(std::shared_ptr<const MotionPlate> label, std::optional<NowPlaying> track)
        : label_(std::move(label)), track_(std::move(track)) {}
    const QRegion& area() const override { return label_->area(); }
    void compose(QImage& image, QPoint origin, double t, const QRegion* clip) const override {
        // Here `t` is seconds from the schedule's reference instant, so 1.5 becomes 1500 ms after
        // it. The label's plate takes the same parameter as degrees, and this is where one is
        // turned into the other.
        const QDateTime instant = QDateTime::fromMSecsSinceEpoch(Schedule::referenceMs + std::llround(t * 1000), Qt::UTC);
        label_->compose(image, origin, Record::angle(track_, instant), clip);
    }

private:
    std::shared_ptr<const MotionPlate> label_;
    std::optional<NowPlaying> track_;
};

// The label is kept for its look alone, so a new reading of the same track (every poll) finds it.
class RecordArt final : public ValuedArt<RecordArt> {
public:
    RecordArt(QImage cover, QColor accent, std::optional<NowPlaying> track)
        : label_(std::make_shared<const LabelArt>(std::move(cover), accent)), track_(std::move(track)) {}
    std::shared_ptr<const MotionPlate> plate(QSize size, double scale) const override {
        // Only this light wrapper is made for a new reading; the flat label comes from the shared
        // plate.
        return std::make_shared<TurningPlate>(sharedPlate(label_, size, scale), track_);
    }
    auto value() const {
        // Both branches must return the same tuple type, so a missing track is filled up with
        // zeros behind a leading `false`. The fields listed are the playback readings; the title
        // and artist have no effect on the turn.
        if (!track_) return std::tuple_cat(label_->value(), std::tuple(false, 0.0, 0.0, false, qint64(0)));
        return std::tuple_cat(label_->value(), std::tuple(true, track_->position, track_->duration, track_->isPlaying,
                                                          track_->sampledAt.toMSecsSinceEpoch()));
    }

private:
    std::shared_ptr<const LabelArt> label_;
    std::optional<NowPlaying> track_;
};

}  // namespace

double Record::angle(const std::optional<NowPlaying>& track, const QDateTime& instant) {
    if (!track) return 0;
    // The remainder keeps the sign of the position: 750 degrees become 30, and −30 stay −30 until
    // a full turn is added below. A non-finite position gives 0, so the painter never gets a NaN
    // angle.
    const double a = std::fmod(degreesPerSecond * track->positionAt(instant), 360.0);
    if (!std::isfinite(a)) return 0;
    return a < 0 ? a + 360 : a;
}

View Record::printedLabel() {
    return zstack({
               circle().fill(orange),
               rectangle().fill(mustard()).frame(44, 15).offset(0, 6),
               kb::view::text(QStringLiteral("SIDE A")).font(sans(10.5)).foreground(brown).lineLimit(1).fixedSize().offset(0, -9),
           })
        .frame(44, 44)
        .clipShape(Shape::circle());
}

View Record::disc() {
    Views layers{circle().fill(vinyl)};
    // The grooves lie 7, 14, 21 and 28 points in from the edge. Being plain circles they look the
    // same at any angle, so the disc need not turn with the label.
    for (int i = 1; i <= 4; ++i) layers.push_back(circle().strokeBorder(withOpacity(cream, 0.07), 1).padding(7.0 * i));
    return zstack(std::move(layers)).frame(side, side);
}

View Record::label(const QDateTime& instant) const {
    const double s = labelSide(!cover.isNull());
    return composedMotion(std::make_shared<const RecordArt>(cover, mustard(), track), instant).frame(s, s)
        .id(QStringLiteral("groove.record.label"));
}

View Record::turningLabel() const {
    const double s = labelSide(!cover.isNull());
    // Made once, outside the closure, so each tick passes on the same art with just a new instant.
    // A track that does not advance gets a single frame.
    const auto art = std::make_shared<const RecordArt>(cover, mustard(), track);
    const bool turning = track && track->advances();
    return timeline(turning ? Schedule::frames(1) : Schedule::once(), [art](const QDateTime& d) { return composedMotion(art, d); })
        .frame(s, s)
        .id(QStringLiteral("groove.record.label"));
}

// The still counterpart of body(), with the same size and id, for a face shown at one given
// instant.
View Record::at(const QDateTime& instant) const {
    return zstack({disc(), label(instant)}).frame(side, side).id(QStringLiteral("groove.record"));
}

View Record::body() const { return zstack({disc(), turningLabel()}).frame(side, side).id(QStringLiteral("groove.record")); }

}  // namespace kb::GrooveSkin
