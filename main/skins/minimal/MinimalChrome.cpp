/*
 * Builds the tile background for the minimal skins and the turning frost rim. Panel::body picks a
 * style from the look, layers fills, borders and shadows on one shape, and pads the result by the
 * style's inset. The rim is split in two: RimPlate prepares coverage and a colour table once for a
 * size, and its compose blends them into an image for a given time; RimArt carries the corner
 * radius and names the area the rim leaves untouched.
 */
#include "main/skins/minimal/MinimalChrome.h"

#include "main/core/base/Color.h"
#include "main/faces/kit/Motion.h"
#include "platform/view/ComposedMotion.h"

#include <QHash>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <algorithm>
#include <array>
#include <cmath>

namespace kb::MinimalSkin {

using namespace view;

namespace {

Shape panelShape(const MinimalLook& look) { return Shape::roundedRect(look.corner, true); }

// The frost rim's three stops, evenly spaced.
const std::array<QColor, 3>& rimColors() {
    static const std::array<QColor, 3> colors{grey(1, 0.55), grey(1, 0.06), srgb(0.60, 1.00, 0.90, 0.30)};
    return colors;
}
// The rim turns this many radians a second.
constexpr double rimTurn = 0.35;

// The rim's plate: its 1-point border's coverage, drawn once for a size, times a table of the
// gradient's colours looked up by each pixel's place along the turning axis.
class RimPlate final : public MotionPlate {
public:
    // `size` is in device pixels and `scale` is pixels per point, while the corner radius is in
    // points; the shape is built in points and mapped up.
    RimPlate(double corner, QSize size, double scale) : size_(size), scale_(scale) {
        const QSizeF points(size.width() / scale, size.height() / scale);
        const Shape shape = Shape::roundedRect(corner, true);
        // The path runs half a point inside the edge and is stroked one point wide, so the
        // border's outer side meets the panel's edge. At scale 2 it runs 1 pixel in and the stroke
        // covers the outermost 2 pixels.
        QPainterPath border = QTransform::fromScale(scale, scale).map(shape.inset(0.5).path(QRectF(QPointF(), points)));
        QPainterPathStroker stroker;
        stroker.setWidth(scale);
        QPainterPath ring = stroker.createStroke(border);
        // A stroke's outline may overlap itself; the winding rule keeps such overlaps filled where
        // odd-even would leave gaps.
        ring.setFillRule(Qt::WindingFill);
        const std::vector<uchar> mask = Compose::coverage(ring, size);
        area_ = Compose::coveredArea(mask, size);
        for (const QRect& r : area_) {
            for (int y = r.top(); y <= r.bottom(); ++y) {
                // The span must be recorded before its bytes are appended: coverage_.size() is
                // then the index of its first byte.
                spans_.push_back({y, r.left(), r.width(), coverage_.size()});
                const uchar* row = mask.data() + size_t(y) * size_t(size.width()) + r.left();
                coverage_.insert(coverage_.end(), row, row + r.width());
            }
        }
        // The gradient's colours at 256 places, premultiplied.
        const auto& c = rimColors();
        // Entry 0 is the first stop, 255 the last. Entry 64 has u ≈ 0.251 and k ≈ 0.502, about
        // halfway from the first stop to the second. Channels are mixed unpremultiplied and
        // multiplied by alpha afterwards.
        for (int i = 0; i < 256; ++i) {
            const double u = i / 255.0;
            const QColor& a = u < 0.5 ? c[0] : c[1];
            const QColor& b = u < 0.5 ? c[1] : c[2];
            const double k = u < 0.5 ? u * 2 : (u - 0.5) * 2;
            const auto mix = [k](double x, double y) { return x + (y - x) * k; };
            table_[size_t(i)] = qPremultiply(QColor::fromRgbF(float(mix(a.redF(), b.redF())), float(mix(a.greenF(), b.greenF())),
                                                            float(mix(a.blueF(), b.blueF())), float(mix(a.alphaF(), b.alphaF())))
                                                 .rgba());
        }
    }
    const QRegion& area() const override { return area_; }
    void compose(QImage& image, QPoint origin, double t, const QRegion* clip) const override {
        // The gradient runs from (½ + ½ cos a, ½ + ½ sin a) to the opposite point of the box.
        const double a = rimTurn * t;
        // At t = 0 the start is the middle of the right side and the direction points left.
        const double c = std::cos(a), s = std::sin(a);
        const double w = size_.width() / scale_, h = size_.height() / scale_;
        const double sx = w * (0.5 + 0.5 * c), sy = h * (0.5 + 0.5 * s);
        const double dx = -w * c, dy = -h * s;
        const double length = dx * dx + dy * dy;
        // A plate with no extent along the axis would divide by zero below; the negated test turns
        // away a NaN length too.
        if (!(length > 0)) return;
        // u = ((p − start) · d) / |d|², p the pixel's centre in points.
        const double ux = dx / (scale_ * length), uy = dy / (scale_ * length);
        // u is linear in x and y, so one offset and two steps serve every pixel. For a width of
        // 100 points at scale 2 and t = 0, ux is −0.005 and u0 is 0.9975, so pixels 0 to 199 run
        // from 0.9975 down to 0.0025.
        const double u0 = ((0.5 / scale_ - sx) * dx + (0.5 / scale_ - sy) * dy) / length;
        uchar* const bits = image.bits();
        const auto line = size_t(image.bytesPerLine());
        const QRect bounds = image.rect();
        const auto run = [&](int y, int from, int to, const uchar* cover) {
            // `row` is moved by the origin so that x and y stay in plate pixels, which the formula
            // for u expects.
            auto* row = reinterpret_cast<quint32*>(bits + size_t(y + origin.y()) * line) + origin.x();
            for (int x = from; x < to; ++x) {
                const quint32 coverage = cover[x - from];
                if (!coverage) continue;
                const double u = u0 + ux * x + uy * y;
                // Off the axis a pixel can project past either end: on a square turned by 45°, the
                // corner nearest the start gives about −0.21 and takes the first colour.
                const int i = u <= 0 ? 0 : u >= 1 ? 255 : int(u * 255 + 0.5);
                row[x] = Compose::over(Compose::scaled(table_[size_t(i)], coverage), row[x]);
            }
        };
        for (const Span& sp : spans_) {
            const int y = sp.y + origin.y();
            const uchar* cover = coverage_.data() + sp.at;
            if (!clip) {
                if (y < bounds.top() || y > bounds.bottom()) continue;
                const int from = std::max(sp.x, bounds.left() - origin.x());
                // QRect::right() is the last pixel inside, so one is added to make `to` exclusive.
                const int to = std::min(sp.x + sp.width, bounds.right() + 1 - origin.x());
                if (from < to) run(sp.y, from, to, cover + (from - sp.x));
                continue;
            }
            // The clip is in image pixels. A QRegion's rectangles do not overlap, which matters
            // because a pixel blended twice would come out too strong.
            for (const QRect& r : *clip) {
                if (y < r.top() || y > r.bottom()) continue;
                const int from = std::max(sp.x, r.left() - origin.x());
                const int to = std::min(sp.x + sp.width, r.right() + 1 - origin.x());
                if (from < to) run(sp.y, from, to, cover + (from - sp.x));
            }
        }
    }

private:
    struct Span {
        int y, x, width;
        size_t at;  // its first pixel's coverage
    };
    QSize size_;
    double scale_;
    QRegion area_;
    std::vector<Span> spans_;
    std::vector<uchar> coverage_;
    std::array<quint32, 256> table_{};
};

class RimArt final : public ArtOf<RimPlate, double> {
public:
    explicit RimArt(double corner) : ArtOf(corner) {}
    std::vector<QRectF> holes(QSizeF size, double) const override {
        // Inside the border, clear of its corners.
        const double in = value_ * 0.5 + 1.5;
        // A corner of 20 gives 11.5, so a 200 × 100 panel has a 177 × 77 hole; a panel too small
        // for one reports none.
        if (size.width() <= 2 * in || size.height() <= 2 * in) return {};
        return {QRectF(in, in, size.width() - 2 * in, size.height() - 2 * in)};
    }
};

View frost(const MinimalLook& look, bool isPicture) {
    const Shape shape = panelShape(look);
    // A live widget draws its tints over the behind-window blur of the widget window; where the
    // window system gives none, the tints alone stand over the desktop.
    View fills = isPicture ? zstack({view::shape(shape).fill(srgb(0.06, 0.10, 0.16, 0.62)),
                                     view::shape(shape).fill(srgb(0.55, 0.70, 0.85, 0.12))})
                           : zstack({view::shape(shape).fill(srgb(0.05, 0.09, 0.15, 0.42)),
                                     view::shape(shape).fill(srgb(0.70, 0.85, 1.00, 0.05))});
    // The rim turns at 8 frames a second; every frost panel shows the same angle at one moment.
    return zstack({fills, Panel::frostRim(look)});
}

}  // namespace

View Panel::frostRim(const MinimalLook& look) {
    auto art = std::make_shared<const RimArt>(look.corner);
    return Motion::composed(art, 8);
}

double Panel::inset(MinimalLook::Panel style) {
    switch (style) {
    case MinimalLook::Panel::none: return 0;
    case MinimalLook::Panel::frost: return 4;
    case MinimalLook::Panel::elevated: return 6;
    case MinimalLook::Panel::plate: return 5;
    }
    return 0;
}

View Panel::body() const {
    const Shape shape = panelShape(look);
    const double pad = inset(look.panel);
    View v;
    switch (look.panel) {
    case MinimalLook::Panel::none:
        return color(QColor(Qt::transparent)).id(QStringLiteral("minimal.panel"));
    case MinimalLook::Panel::frost:
        v = frost(look, isPicture);
        break;
    case MinimalLook::Panel::elevated:
        if (isLight(look.skin)) {
            v = view::shape(shape).fill(look.panelFill)
                    .shadow(grey(0, 0.06), 2, 0, 1)
                    .shadow(srgb(0.2, 0.2, 0.4, 0.10), 18, 0, 10);
        } else {
            const LinearGradient sheen{.stops = {{0, grey(1, 0.045)}, {1, QColor(Qt::transparent)}},
                                       .start = UnitPoint::top,
                                       .end = UnitPoint::center};
            v = view::shape(shape).fill(look.panelFill)
                    .overlay(view::shape(shape).fill(sheen))
                    .overlay(view::shape(shape).strokeBorder(grey(1, 0.07), 1))
                    .shadow(grey(0, 0.45), 18, 0, 10);
        }
        break;
    case MinimalLook::Panel::plate:
        v = view::shape(shape).fill(look.panelFill)
                .overlay(view::shape(shape).strokeBorder(kb::withOpacity(look.ink, look.plateBorder), 1))
                .overlay(rectangle().fill(look.accent).frame(18, 3).id(QStringLiteral("minimal.panel.tab"))
                             .padding(Edge::trailing, 14),
                         Alignment::topTrailing);
        break;
    }
    // The identifier goes on before the padding, so it marks the visible panel and not the inset
    // around it.
    return v.id(QStringLiteral("minimal.panel")).padding(pad);
}

}  // namespace kb::MinimalSkin
