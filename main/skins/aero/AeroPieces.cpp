/*
 * Draws the aero skin's glass and gel, and gives the gel a moving band of light. A gel has two
 * layers: still() draws track and fill once their size is known, while sheen() wraps a SheenArt
 * whose SheenPlate blends the band into the pixels for a given time. Both layers take the fill's
 * width from Gel::fillWidth, so the band stops where the drawn fill does. The meter stacks header,
 * figure, gel and caption, and keeps the sheen out of every shadow.
 */
#include "main/skins/aero/AeroPieces.h"

#include "main/core/base/Numeric.h"
#include "main/faces/kit/Motion.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace kb::AeroSkin {

using namespace view;

View lift(const View& v) { return v.shadow(withOpacity(deep, 0.55), 1.5, 0, 1); }

// MARK: Orb

QRectF Orb::highlight(double side) {
    // An orb of 6 points or less gets a highlight of no size instead of a negative one. For a side
    // of 46, inner is 40 and the highlight is 28.8 × 18.4 at x 8.6.
    const double inner = std::max(side - 6, 0.0);
    const double w = 0.72 * inner, h = 0.46 * inner;
    return {(side - w) / 2, 3, w, h};
}

View Orb::body() const {
    const QColor c = color;
    Views layers{
        circle().fill(RadialGradient{.stops = evenStops({withOpacity(c, 0.75), c, deep}),
                                     .center = UnitPoint{0.5, 0.75},
                                     .startRadius = 0,
                                     .endRadius = gradientReach}),
        circle().strokeBorder(grey(1, 0.7), 1),
    };
    // Goes in after the rim and before the highlight, so the gloss lies over the symbol too.
    if (!content.isEmpty()) layers.push_back(content);
    layers.push_back(canvas([](QPainter& p, QSizeF size) {
        const double side = std::min(size.width(), size.height());
        // The negated test turns away a NaN side along with zero and negative ones.
        if (!(side > 0)) return;
        const QRectF h = highlight(side).translated((size.width() - side) / 2, (size.height() - side) / 2);
        QLinearGradient g(h.topLeft(), h.bottomLeft());
        g.setColorAt(0, grey(1, 0.85));
        g.setColorAt(1, grey(1, 0.05));
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(h);
        p.restore();
    }));
    return zstack(std::move(layers)).shadow(withOpacity(deep, 0.4), 6, 0, 3).id(QStringLiteral("aero.orb"));
}

// MARK: Gel

double Gel::Growth::at(double t) const {
    // With value 0.2, since 100 and rate 0.01, t = 130 gives 0.5. A zero or non-finite rate, or a
    // non-finite t, leaves the value where it stands.
    const double v = std::isfinite(rate) && rate != 0 && std::isfinite(t) ? value + rate * (t - since) : value;
    return clampFinite(v, 0.0, 1.0, 0.0);
}

double Gel::fillWidth(double value, double width, double height) {
    // A capsule narrower than its height would lose its round ends: 0.05 of a track 100 wide and
    // 14 high gives 14, not 5. An empty gel therefore still shows a round bead.
    return std::max(width * clampFinite(value, 0.0, 1.0, 0.0), height);
}

double Gel::sheenX(double t, double fill) {
    if (!std::isfinite(t)) t = 0;
    const double q = t / period;
    // The fraction of the period gone by: for a fill of 100 at t = 1.3 it is 0.5, and the edge
    // lies at 0.5 × 152 − 26 = 50. trunc keeps the sign, so a negative t puts the band at or left
    // of −26, off the fill.
    const double p = q - std::trunc(q);
    return p * (fill + 2 * band) - band;
}

namespace {

// The sheen over a gel track, worked out per pixel: the band's gradient times the fill capsule's
// coverage from the distance to its spine, so a frame costs the band's few hundred pixels and a
// full drawing gives the same bytes as a live one.
class SheenPlate final : public MotionPlate {
public:
    SheenPlate(const Gel::Growth& growth, QSize size, double scale)
        : growth_(growth), size_(size), scale_(scale), area_(QRect(QPoint(), size)) {}
    const QRegion& area() const override { return area_; }
    // Covers the columns compose() may write at t, over the full height. `to` is itself the last
    // column, hence the + 1 in the width.
    QRegion reach(double t) const override {
        const Frame f = frame(t);
        // A frame with the band wholly off the fill still names a pixel, so the last band is put back.
        const QRect r = QRect(f.from, 0, f.to - f.from + 1, size_.height()) & QRect(QPoint(), size_);
        return r.isEmpty() ? QRegion(0, 0, 1, 1) : QRegion(r);
    }
    // Once the band has left the fill's end nothing shows until the next period starts it again.
    std::optional<double> changesAfter(double t) const override {
        // The band is gone once its left edge reaches the fill's width. For a fill of 100 that is
        // from about 2.16 s, so t = 2.4 answers 2.6; at t = 1 the answer is empty.
        if (!std::isfinite(t) || !(frame(t).left >= frame(t).fill)) return std::nullopt;
        return (std::floor(t / Gel::period) + 1) * Gel::period;
    }
    void compose(QImage& image, QPoint origin, double t, const QRegion* clip) const override {
        const Frame f = frame(t);
        if (f.to < f.from) return;
        // Cutting the box to the image keeps the row writes below inside its memory, wherever
        // origin puts the plate.
        const QRect box = QRect(origin + QPoint(f.from, 0), QPoint(origin.x() + f.to, origin.y() + size_.height() - 1)) & image.rect();
        uchar* const bits = image.bits();
        const auto line = size_t(image.bytesPerLine());
        const double radius = size_.height() / 2.0;
        // The fill capsule's spine runs from radius to right. A fill as wide as it is high shrinks
        // the spine to a point, which makes the shape a circle.
        const double right = std::max(f.fill - radius, radius);
        const double bandPx = Gel::band * scale_;
        const auto draw = [&](const QRect& part) {
            const QRect r = part & box;
            for (int y = r.top(); y <= r.bottom(); ++y) {
                auto* row = reinterpret_cast<quint32*>(bits + size_t(y) * line);
                const double cy = y - origin.y() + 0.5 - radius;
                for (int x = r.left(); x <= r.right(); ++x) {
                    const double cx = x - origin.x() + 0.5;
                    const double u = (cx - f.left) / bandPx;
                    // A triangle across the band: 0 at both edges, 0.25 a quarter of the way in,
                    // 0.5 in the middle.
                    const double light = 0.5 * std::max(0.0, 1 - std::abs(2 * u - 1));
                    if (light <= 0) continue;
                    // dx is the distance past either end of the spine, 0 between them. Coverage
                    // then falls from 1 to 0 over the one pixel astride the edge, and is 0.5
                    // exactly on it.
                    const double dx = std::max({radius - cx, 0.0, cx - right});
                    const double cover = std::clamp(0.5 - (std::sqrt(dx * dx + cy * cy) - radius), 0.0, 1.0);
                    const auto a = quint32(std::lround(light * cover * 255));
                    // The product puts a in all four bytes, which is premultiplied white at alpha
                    // a: 64 gives 0x40404040.
                    if (a) row[x] = Compose::over(a * 0x01010101u, row[x]);
                }
            }
        };
        if (!clip) {
            draw(box);
            return;
        }
        // The rectangles of a QRegion do not overlap, so no pixel has the band blended over it
        // twice.
        for (const QRect& q : *clip) draw(q);
    }

private:
    struct Frame {
        double fill = 0;  // the fill's width, pixels
        double left = 0;  // the band's left edge, pixels
        int from = 0, to = -1;  // the box columns the band covers on the fill
    };
    // Works in points, as still() does, and scales afterwards. A plate of 200 × 28 pixels at scale
    // 2 with value 0.5 has a fill of 50 points, or 100 pixels.
    Frame frame(double t) const {
        Frame f;
        const double width = size_.width() / scale_, height = size_.height() / scale_;
        const double fill = Gel::fillWidth(growth_.at(t), width, height);
        f.fill = fill * scale_;
        f.left = Gel::sheenX(t, fill) * scale_;
        f.from = std::max(0, int(std::floor(f.left)));
        f.to = std::min({size_.width() - 1, int(std::ceil(f.left + Gel::band * scale_)), int(std::ceil(f.fill))});
        return f;
    }

    Gel::Growth growth_;
    QSize size_;
    double scale_;
    QRegion area_;
};

class SheenArt final : public ValuedArt<SheenArt> {
public:
    explicit SheenArt(const Gel::Growth& growth) : growth_(growth) {}
    std::shared_ptr<const MotionPlate> plate(QSize size, double scale) const override {
        return std::make_shared<SheenPlate>(growth_, size, scale);
    }
    // Must name each field the plate is drawn from, or two arts that draw differently would give
    // equal values.
    auto value() const { return std::tuple(growth_.value, growth_.since, growth_.rate); }

private:
    Gel::Growth growth_;
};

}  // namespace

View Gel::sheen(const Growth& growth) {
    return Motion::composed(std::make_shared<const SheenArt>(growth), fps).id(QStringLiteral("aero.gel.sheen"));
}

View Gel::still() const {
    // The reader's closure takes copies, so it does not depend on this Gel still being there when
    // it runs.
    const double v = clampFinite(value, 0.0, 1.0, 0.0);
    const double h = height;
    const QColor c = color;
    const View fill = geometryReader([v, h, c](QSizeF size) {
        const double w = fillWidth(v, size.width(), h);
        return capsule()
            .fill(LinearGradient{.stops = evenStops({withOpacity(c, 0.75), c, withOpacity(c, 0.9)})})
            .overlay(capsule()
                         .fill(LinearGradient{.stops = {{0, grey(1, 0.75)}, {1, grey(1, 0.1)}}})
                         .frame(std::max(w - 6, 0.0), 0.45 * h)
                         .id(QStringLiteral("aero.gel.shine"))
                         .padding(Edge::top, 2),
                     Alignment::top)
            .frame(w, h)
            .id(QStringLiteral("aero.gel.fill"))
            .frame(size.width(), h, Alignment::leading);
    });
    return zstack(Alignment::leading, {
        capsule().fill(grey(0, 0.18)).overlay(capsule().strokeBorder(grey(1, 0.5), 1)),
        fill,
    });
}

View Gel::body(bool lifted) const {
    const View parts = lifted ? lift(still()) : still();
    // since and rate stay 0 here, so at() gives the same held value at every t and the sheen
    // matches the still fill.
    return parts.overlay(sheen({clampFinite(value, 0.0, 1.0, 0.0)})).frame({.maxWidth = infinity, .minHeight = height, .maxHeight = height})
        .id(QStringLiteral("aero.gel"));
}

// MARK: Meter

View header(const QString& symbolName, const QString& title, const QColor& color, FontWeight weight) {
    return hstack(VAlign::center, 7, {
        Orb{color, symbol(symbolName).font(Fonts::sf(9, weight)).id(QStringLiteral("aero.meter.symbol"))}.body().frame(20, 20),
        text(title).font(lucida(13, true)).lineLimit(1).id(QStringLiteral("aero.meter.label")),
    });
}

View Meter::body() const {
    // The spacer takes the spare height and pushes gel and caption to the foot.
    return vstack(HAlign::leading, 4, {
               lift(header(symbol, label, color, FontWeight::bold)),
               lift(hstack(VAlign::firstTextBaseline, 2, {
                   text(figure).font(number(42)).monospacedDigit().lineLimit(1).minimumScaleFactor(0.7)
                       .id(QStringLiteral("aero.meter.figure")),
                   unit.isEmpty() ? View() : text(unit).font(lucida(14, true)).foreground(soft).lineLimit(1).fixedSize()
                                                 .id(QStringLiteral("aero.meter.unit")),
               })),
               spacer(0),
               Gel{value, color}.body(true),
               lift(text(caption).font(lucida(10.5)).foreground(soft).lineLimit(1).id(QStringLiteral("aero.meter.caption"))),
           })
        .padding(Edge::horizontal, inset)
        .padding(Edge::vertical, insetV);
}

}  // namespace kb::AeroSkin
