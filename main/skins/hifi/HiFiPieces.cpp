/*
 * Builds the receiver's parts as view trees, from a single caption up to the whole meter block.
 * The VU meter is split by what changes: the dial and the pivot cover are canvases, while the
 * needle between them is a motion plate that blends its own pixels for a time t. Dial and needle
 * share VUMeter::geometry and angle(), so a change there moves both. A value passes through
 * held(), gains the sway, and is then stopped at the ends by needleAngle().
 */
#include "main/skins/hifi/HiFiPieces.h"

#include "main/core/base/Color.h"
#include "main/core/base/Numeric.h"
#include "main/faces/kit/Motion.h"
#include "main/faces/kit/OrnamentGeometry.h"
#include "platform/view/ComposedMotion.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace kb::HiFiSkin {

using namespace view;

namespace {

constexpr double radians(double degrees) { return degrees * std::numbers::pi / 180; }
// Readings far past either end of the scale all show the same needle; a reading that is not a
// number rests.
double held(double reading) { return clampFinite(reading, -1, 2, 0); }

}  // namespace

// MARK: Engraving, window, display line

View Engraving::body() const {
    return view::text(shown()).font(engraved(10.5)).tracking(2).foreground(soft).id(QStringLiteral("hifi.engraving"));
}

View Window::body() const {
    const Shape pane = Shape::roundedRect(4, true);
    // Layers run from back to front, so the sheen and the rim lie over the content. The unbounded
    // frame stretches the content's slot to the whole window.
    return zstack({
               shape(pane).fill(tint),
               content.frame({.maxWidth = infinity, .maxHeight = infinity}),
               shape(pane).fill(LinearGradient{.stops = {{0, grey(1, 0.1)}, {1, grey(1, 0)}},
                                               .start = UnitPoint::top,
                                               .end = UnitPoint::center}),
               shape(pane).strokeBorder(grey(0, 0.8), 1.5),
           })
        .id(QStringLiteral("hifi.window"));
}

View VFD::body() const {
    return view::text(shown()).font(display(size)).foreground(color).lineLimit(1).shadow(kb::withOpacity(color, 0.8), 3);
}

// MARK: Nixie

View Nixie::body() const {
    const Shape tube = Shape::roundedRect(14, true);
    // Read once for the tube, so the unlit 8 and both glows share one accent.
    const QColor glow = nixie();
    return zstack({
               shape(tube).fill(LinearGradient{.stops = {{0, srgb(0.16, 0.1, 0.07)}, {1, srgb(0.05, 0.03, 0.02)}}}),
               text(QStringLiteral("8")).font(HiFiSkin::tube(64)).foreground(kb::withOpacity(glow, 0.07)).lineLimit(1).fixedSize(),
               text(digit).font(HiFiSkin::tube(64)).foreground(core).lineLimit(1).fixedSize()
                   .shadow(glow, 2)
                   .shadow(glow, 9)
                   .id(QStringLiteral("hifi.nixie.digit")),
               shape(tube).fill(LinearGradient{.stops = {{0, grey(1, 0.18)}, {0.5, grey(1, 0)}, {1, grey(1, 0.04)}},
                                               .start = UnitPoint::leading,
                                               .end = UnitPoint::trailing}),
               shape(tube).strokeBorder(grey(1, 0.18), 1),
           })
        .frame(size.width(), size.height())
        .id(QStringLiteral("hifi.nixie"));
}

// MARK: VU meter

double VUMeter::angle(double x) { return -136 + 92 * x; }

double VUMeter::needleAngle(double reading) {
    // The negated test sends a reading that is not a number to angle(0), −136°, along with the
    // negatives. The upper stop lies just past full scale: 1.02 gives −136 + 93.84 = −42.16°,
    // while 0.5 stands upright at −90°.
    if (!(reading > 0)) return angle(0);
    return angle(std::min(reading, 1.02));
}

// The label's length sets the phase of the sway. NeedlePlate::angleAt repeats this sum with a
// value already held, so the two have to change together.
double VUMeter::reading(double value, const QString& label, double t) {
    return held(value) + sway * Wave::wobble(1.6 * t, 1.9 * double(label.size()));
}

QPointF VUMeter::Geometry::at(double degrees, double radius) const {
    return pivot + radius * QPointF(std::cos(radians(degrees)), std::sin(radians(degrees)));
}

// The radii follow the height alone; the width merely centres the pivot. A 138 × 84 dial has it at
// (69, 113.4), below the bottom edge, with R = 92.4 and the scale at about 79.5.
VUMeter::Geometry VUMeter::geometry(QSizeF size) {
    const double w = size.width(), h = size.height();
    return {QPointF(w / 2, 1.35 * h), 1.1 * h, 0.86 * 1.1 * h};
}

// The factor 0.99 is also the needle's length in NeedlePlate; if they differed, this point would
// leave the drawn tip.
QPointF VUMeter::tip(QSizeF size, double reading) {
    const Geometry g = geometry(size);
    return g.at(needleAngle(reading), 0.99 * g.R);
}

View VUMeter::dial(const QString& label) {
    return canvas([label](QPainter& p, QSizeF size) {
        const double w = size.width(), h = size.height();
        if (!(w > 0) || !(h > 0)) return;
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath outline;
        outline.addRoundedRect(QRectF(0, 0, w, h), 4, 4);
        p.setClipPath(outline);
        QRadialGradient glow(QPointF(w / 2, 0.8 * h), 0.7 * w);
        glow.setColorAt(0, meterFace);
        glow.setColorAt(1, srgb(0.86, 0.7, 0.4));
        p.fillRect(QRectF(0, 0, w, h), glow);

        const Geometry g = geometry(size);
        const QRectF ring(g.pivot.x() - g.scale, g.pivot.y() - g.scale, 2 * g.scale, 2 * g.scale);
        auto arc = [&](double from, double to, const QColor& c, double width) {
            QPainterPath path;
            // Qt's angles run counter-clockwise: negated to run clockwise on screen.
            path.arcMoveTo(ring, -from);
            // From angle(0) = −136 to angle(0.8) = −62.4 the path starts at Qt's 136 and sweeps
            // −73.6.
            path.arcTo(ring, -from, -(to - from));
            QPen pen(c, width);
            pen.setCapStyle(Qt::FlatCap);
            p.strokePath(path, pen);
        };
        arc(angle(0), angle(0.8), needle, 1);
        arc(angle(0.8), angle(1), red, 3);
        // One tick a tenth: 0 to 7 are dark, 8 to 10 red like the arc from 0.8 on. The even ones
        // are heavier and reach 0.97 R, the odd ones 0.93 R.
        for (int i = 0; i <= 10; ++i) {
            const double a = angle(i / 10.0);
            QPen pen(i <= 7 ? needle : red, i % 2 == 0 ? 1.4 : 1);
            pen.setCapStyle(Qt::FlatCap);
            p.setPen(pen);
            p.drawLine(g.at(a, g.scale), g.at(a, (i % 2 == 0 ? 0.97 : 0.93) * g.R));
        }
        const struct { double position; const char* figure; } figures[] = {{0, "0"}, {0.4, "40"}, {0.8, "80"}};
        for (const auto& f : figures) {
            const ornament::Text t{QString::fromLatin1(f.figure), figure(10.5), f.position >= 0.8 ? red : needle};
            QPointF at = g.at(angle(f.position), 1.05 * g.R);
            // On a narrow dial the 0 would sit on the edge, half of it cut: it keeps 2 points clear.
            const double half = ornament::labelBox(t, at, ornament::Anchor::centre).width() / 2;
            // On a 138 × 84 dial the 0 would be centred at about x = −0.8. Where the dial is too
            // narrow for the figure, both bounds become w / 2, so the lower one never exceeds the
            // upper, as std::clamp requires.
            at.setX(std::clamp(at.x(), std::min(half + 2, w / 2), std::max(w - half - 2, w / 2)));
            ornament::label(p, t, at, ornament::Anchor::centre);
        }
        ornament::label(p, {label, engraved(11), kb::withOpacity(needle, 0.75)}, QPointF(w / 2, 0.62 * h), ornament::Anchor::centre);
        p.restore();
    }).id(QStringLiteral("hifi.vu"));
}

namespace {

// The needle of one meter, composed by the window: a straight stroke from the pivot, its
// coverage worked out per pixel from the distance to the stroke (no drawing, nothing kept but
// the geometry), so a frame costs the few hundred pixels it touches.
class NeedlePlate final : public MotionPlate {
public:
    // The size comes in pixels but the geometry is worked out in points: 276 × 168 at scale 2 is
    // treated as 138 × 84, and the results are scaled back up.
    NeedlePlate(double value, int letters, QSize size, double scale)
        : value_(value), letters_(letters), size_(size), scale_(scale), colour_(qPremultiply(needle.rgba())) {
        const QSizeF points(size.width() / scale, size.height() / scale);
        const VUMeter::Geometry g = VUMeter::geometry(points);
        pivot_ = g.pivot * scale;
        length_ = 0.99 * g.R * scale;
        half_ = 1.3 / 2 * scale;
        // Every angle the needle can show: its reading sways by 0.035 either way.
        const double a0 = VUMeter::needleAngle(value - VUMeter::sway), a1 = VUMeter::needleAngle(value + VUMeter::sway);
        // Half-degree steps, the last cut to end exactly on a1. In mid-scale the sway spans 2 ×
        // 0.035 × 92 = 6.44°, hence 14 passes; a needle pinned at a stop has a0 equal to a1 and
        // takes one.
        for (double a = a0;; a = std::min(a + 0.5, a1)) {
            area_ += bands(a, 4);
            if (a >= a1) break;
        }
        // The bands are bounded in rows but not in columns, so a leaning needle could run past the
        // box's sides without this cut.
        area_ &= QRect(QPoint(), size);
    }
    const QRegion& area() const override { return area_; }
    // Taller bands than those of area_ make fewer but looser rectangles, so the intersection keeps
    // them inside the declared area.
    QRegion reach(double t) const override { return bands(angleAt(t), 8) & area_; }
    // Exact comparison is enough for a needle at a stop: needleAngle() returns the identical
    // number for both times.
    bool sameFrame(double a, double b) const override { return angleAt(a) == angleAt(b); }
    void compose(QImage& image, QPoint origin, double t, const QRegion* clip) const override {
        const Stroke s = stroke(angleAt(t));
        // The stroke is in box pixels and origin is the box's corner in the image, so rows and
        // columns below are shifted by it. Clipping to the image keeps the raw row pointers in
        // bounds.
        const QRect box = QRect(origin, size_) & image.rect();
        uchar* const bits = image.bits();
        const auto line = size_t(image.bytesPerLine());
        const auto draw = [&](const QRect& part) {
            const QRect r = part & box;
            if (r.isEmpty()) return;
            for (int y = std::max(r.top(), origin.y() + s.top); y <= r.bottom(); ++y) {
                const double cy = y - origin.y() + 0.5;
                const auto [from, to] = s.span(cy);
                auto* row = reinterpret_cast<quint32*>(bits + size_t(y) * line);
                for (int x = std::max(r.left(), origin.x() + from); x <= std::min(r.right(), origin.x() + to); ++x) {
                    const QPointF q(x - origin.x() + 0.5 - pivot_.x(), cy - pivot_.y());
                    const double along = q.x() * s.dir.x() + q.y() * s.dir.y();
                    const double across = std::abs(q.x() * s.dir.y() - q.y() * s.dir.x());
                    // Each factor fades over one pixel at an edge of the stroke. At scale 2 half_
                    // is 1.3: a pixel centre 1 off the axis gets 1.3 − 1 + 0.5 = 0.8, or 204 of
                    // 255, and one 1.8 off gets nothing. The root needs no factor, since the pivot
                    // lies below the box.
                    const double cover = std::clamp(half_ - across + 0.5, 0.0, 1.0) * std::clamp(length_ - along + 0.5, 0.0, 1.0);
                    const auto c = quint32(std::lround(cover * 255));
                    if (c) row[x] = Compose::over(Compose::scaled(colour_, c), row[x]);
                }
            }
        };
        if (!clip) {
            draw(box);
            return;
        }
        // A QRegion's rectangles do not overlap, so no pixel is blended twice, which would harden
        // the soft edges.
        for (const QRect& q : *clip) draw(q);
    }

private:
    struct Stroke {
        QPointF dir;     // unit vector from the pivot towards the tip
        QPointF pivot;   // box pixels
        double reach = 0;  // half the stroke's width across a row, plus a pixel
        int top = 0;       // the first row it touches
        // The box columns a row (its centre at cy) may touch.
        std::pair<int, int> span(double cy) const {
            const double x = pivot.x() + (cy - pivot.y()) * dir.x() / dir.y();
            return {int(std::floor(x - reach)), int(std::ceil(x + reach))};
        }
    };
    double angleAt(double t) const { return VUMeter::needleAngle(value_ + VUMeter::sway * Wave::wobble(1.6 * t, 1.9 * letters_)); }
    Stroke stroke(double degrees) const {
        Stroke s;
        s.dir = QPointF(std::cos(radians(degrees)), std::sin(radians(degrees)));
        s.pivot = pivot_;
        // The needle never lies flat: it points between 42 and 136 degrees above the horizontal.
        s.reach = half_ / std::abs(s.dir.y()) + 1.5;
        // dir.y() is negative, so this is the tip's row, raised by half the stroke and one more
        // pixel to take in the soft end.
        s.top = int(std::floor(pivot_.y() + length_ * s.dir.y() - half_ - 1));
        return s;
    }
    // The stroke's rows in bands of `rows`, each as the box holding its columns.
    QRegion bands(double degrees, int rows) const {
        const Stroke s = stroke(degrees);
        QRegion out;
        const int bottom = std::min(size_.height() - 1, int(std::ceil(pivot_.y())));
        for (int top = std::max(0, s.top); top <= bottom; top += rows) {
            const int last = std::min(bottom, top + rows - 1);
            // The stroke is straight, so the band's first and last rows hold its outermost columns
            // and the rows between need no look.
            const auto a = s.span(top + 0.5), b = s.span(last + 0.5);
            out += QRect(QPoint(std::min(a.first, b.first), top), QPoint(std::max(a.second, b.second), last));
        }
        return out;
    }

    // Already passed through held() by swayingNeedle. The size, pivot, length and half width below
    // are in pixels.
    double value_;
    int letters_;
    QSize size_;
    double scale_;
    quint32 colour_;
    QPointF pivot_;
    double length_ = 0, half_ = 0;
    QRegion area_;
};

class NeedleArt final : public ValuedArt<NeedleArt> {
public:
    NeedleArt(double value, int letters) : value_(value), letters_(letters) {}
    std::shared_ptr<const MotionPlate> plate(QSize size, double scale) const override {
        return std::make_shared<NeedlePlate>(value_, letters_, size, scale);
    }
    // These two values, with the size and scale, settle the needle's picture, so an input added to
    // the plate belongs in this tuple too.
    auto value() const { return std::tuple(value_, letters_); }

private:
    double value_;
    int letters_;
};

}  // namespace

// The limits are the stops of needleAngle(). A value of 0 moves, since 0.035 can lift it off the
// rest; 1.06 stands still, since 1.06 − 0.035 = 1.025 is still past 1.02.
bool VUMeter::sways(double value) {
    const double v = held(value);
    return v + sway > 0 && v - sway < 1.02;
}

View VUMeter::swayingNeedle(double value, const QString& label) {
    // A needle held at either end of the scale whatever the sway is drawn once.
    return Motion::composed(std::make_shared<const NeedleArt>(held(value), int(label.size())), sways(value) ? fps : 0)
        .id(QStringLiteral("hifi.vu.needle"));
}

View VUMeter::body() const {
    // The pivot's cover: the top half of an oval on the bottom edge, over the needle's root.
    const View cover = canvas([](QPainter& p, QSizeF size) {
        const double w = size.width(), h = size.height();
        if (!(w > 0) || !(h > 0)) return;
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        // The oval runs from h − 8 to h + 8; the clip drops the half below the canvas.
        p.setClipRect(QRectF(0, 0, w, h));
        p.setPen(Qt::NoPen);
        p.setBrush(HiFiSkin::needle);
        p.drawEllipse(QRectF(w / 2 - 14, h - 8, 28, 16));
        p.restore();
    });
    return zstack({
        dial(label),
        swayingNeedle(value, label),
        cover,
        roundedRectangle(4).strokeBorder(grey(0, 0.8), 1.5),
    });
}

// MARK: Meter block

View Meter::body() const {
    const QColor accent = nixie();
    // In a 170 × 170 tile the paddings leave the dial 170 − 2 × 16 = 138 wide and the text line at
    // most 170 − 18 − 84 − 6 − 14 = 48 high.
    return vstack(HAlign::center, 6, {
               VUMeter{value, label}.body().frame(std::nullopt, 84),
               hstack(VAlign::center, std::nullopt, {
                   Engraving{title}.body().lineLimit(1).fixedSize().id(QStringLiteral("hifi.meter.title")),
                   spacer(),
                   // A terabyte of memory is as wide as the line: the figure then shrinks a little.
                   text(reading).font(figure(14)).foreground(accent).lineLimit(1).minimumScaleFactor(0.7)
                       .shadow(kb::withOpacity(accent, 0.6), 3)
                       .id(QStringLiteral("hifi.meter.reading")),
               }),
           })
        .padding(Edge::horizontal, inset - 2)
        .padding(Edge::top, insetV + 2)
        .padding(Edge::bottom, insetV - 2);
}

}  // namespace kb::HiFiSkin
