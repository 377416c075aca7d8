/*
 * Arranges ornaments around a set of widget frames and paints them. One half is pure geometry: it
 * picks a leading frame, groups frames into rows, threads a back-and-forth path through their
 * centres and places evenly spaced samples on a smooth curve. The other half paints dots, labels
 * and glowing strokes and clips drawing to the space outside the frames. Blurs and shadows go
 * through an offscreen layer in device pixels, limited to the visible area, which is then
 * composited back through the painter's own clip.
 */
#include "main/faces/kit/OrnamentGeometry.h"

#include "main/faces/kit/Guards.h"
#include "platform/view/Effects.h"
#include "platform/view/Squircle.h"
#include "platform/view/TextService.h"

#include <QImage>
#include <QPixmap>
#include <algorithm>
#include <cmath>

namespace kb::ornament {

namespace {

bool finite(const QRectF& r) {
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height());
}

double area(const QRectF& r) { return r.width() * r.height(); }

// The surface's size in the painter's logical units (device pixels over the pixel ratio).
QSizeF logicalSize(const QPaintDevice* d) {
    // Without a device the size is empty, so the visible area is empty too and layered drawing
    // does nothing.
    if (!d) return {};
    // Images and pixmaps report width and height in device pixels, so their size is divided by the
    // pixel ratio: 800 pixels at ratio 2 are 400 units.
    if (d->devType() == QInternal::Image) return static_cast<const QImage*>(d)->deviceIndependentSize();
    if (d->devType() == QInternal::Pixmap) return static_cast<const QPixmap*>(d)->deviceIndependentSize();
    return QSizeF(d->width(), d->height());
}

// Paints `draw` into a layer covering `reach` (grown by `margin`) within the visible area, in
// device pixels divided by `reduction`; hands the layer and its rectangle (in those reduced
// pixels) to `finish`, which may take the layer over.
void withLayer(QPainter& p, const QRectF& reach, double margin, int reduction, const std::function<void(QPainter&)>& draw,
               const std::function<void(QImage&, const QRect&)>& finish) {
    // Cutting to the visible area keeps the layer no larger than the surface needs, however far
    // the drawing reaches.
    const QRectF area = reach.adjusted(-margin, -margin, margin, margin).intersected(visibleArea(p));
    if (area.isEmpty()) return;
    // Qt applies the left factor first: logical units become device pixels and are then reduced.
    // At a scale of 2 and a reduction of 4, 100 units become 200 device pixels and 50 layer
    // pixels.
    const QTransform device = p.deviceTransform() * QTransform::fromScale(1.0 / reduction, 1.0 / reduction);
    const QRect pixels = device.mapRect(area).toAlignedRect();
    if (pixels.isEmpty()) return;
    QImage layer(pixels.size(), QImage::Format_ARGB32_Premultiplied);
    if (layer.isNull()) return;
    // A new QImage holds uninitialised memory, so it has to be cleared before anything is blended
    // into it.
    layer.fill(Qt::transparent);
    {
        // The block ends this painter before finish runs, since finish may move the image away and
        // a painter must not still be active on it. Only render hints and transform are carried
        // over, so draw has to set its own pen, brush and opacity.
        QPainter lp(&layer);
        lp.setRenderHints(p.renderHints());
        // The shift comes last, in layer pixels, and puts the rectangle's top left corner at the
        // layer's origin.
        lp.setTransform(device * QTransform::fromTranslate(-pixels.left(), -pixels.top()));
        draw(lp);
    }
    finish(layer, pixels);
}

// Draws an image of device pixels divided by `reduction` at its place, through the painter's clip.
void composite(QPainter& p, const QImage& image, const QRect& pixels, int reduction = 1) {
    p.save();
    const double ratio = (p.device() ? p.device()->devicePixelRatioF() : 1) / reduction;
    // The layer was drawn with the full transform already, so leaving the world transform in place
    // would apply it twice. What remains is the pixel ratio: at ratio 2 and reduction 4, 50 layer
    // pixels are drawn 50 / 0.5 = 100 units wide.
    p.setWorldTransform(QTransform());
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(pixels.left() / ratio, pixels.top() / ratio, pixels.width() / ratio, pixels.height() / ratio), image);
    p.restore();
}

// A wide blur loses nothing when drawn at a fraction of the resolution: a Gaussian of σ pixels
// keeps no detail finer than σ. Reduced so that σ stays at least 3 pixels, at most eightfold.
int reductionFor(double sigmaPixels) { return std::clamp(static_cast<int>(sigmaPixels / 3), 1, 8); }

double pixelScale(const QPainter& p) {
    const QTransform t = p.deviceTransform();
    // The root of the determinant is the mean linear scale: doubling both axes gives 4 and so 2,
    // and a rotation changes nothing. A degenerate transform counts as 1.
    const double s = std::sqrt(std::abs(t.determinant()));
    return std::isfinite(s) && s > 0 ? s : 1;
}

}  // namespace

std::vector<Item> finiteItems(const std::vector<Item>& items) {
    std::vector<Item> kept;
    kept.reserve(items.size());
    for (const Item& item : items)
        if (finite(item.frame)) kept.push_back(item);
    return kept;
}

// Frames are normalised so that negative widths or heights still count with their full extent.
// They are not checked for finite values; finiteItems does that.
QRectF bounds(const std::vector<Item>& items) {
    if (items.empty()) return {};
    QRectF b = items.front().frame.normalized();
    for (size_t i = 1; i < items.size(); ++i) b = b.united(items[i].frame.normalized());
    return b;
}

// The first clock wins whatever its size. Otherwise the largest frame does, and the strict
// comparison leaves a tie with the earlier item.
QRectF hero(const std::vector<Item>& items) {
    if (items.empty()) return {};
    for (const Item& item : items)
        if (item.kind == WidgetKind::clock) return item.frame;
    QRectF best = items.front().frame;
    for (const Item& item : items)
        if (area(item.frame) > area(best)) best = item.frame;
    return best;
}

std::vector<QRectF> satellites(const std::vector<Item>& items) {
    std::vector<QRectF> result;
    if (items.empty()) return result;
    const QRectF lead = hero(items);
    // The leading item is recognised by its frame, so another item with an equal frame is left out
    // as well.
    for (const Item& item : items)
        if (item.frame != lead) result.push_back(item.frame);
    return result;
}

std::vector<std::vector<QRectF>> rows(const std::vector<Item>& items) {
    std::vector<QRectF> frames;
    // A NaN centre would break the ordering the sort relies on, so such frames are dropped first.
    for (const Item& item : items)
        if (finite(item.frame)) frames.push_back(item.frame);
    // Rows can only be formed by looking at the last one because the frames arrive from top to
    // bottom. Within a row they stay ordered by height, not from left to right; snake sorts them
    // across.
    std::stable_sort(frames.begin(), frames.end(),
                     [](const QRectF& a, const QRectF& b) { return a.center().y() < b.center().y(); });
    std::vector<std::vector<QRectF>> result;
    for (const QRectF& f : frames) {
        // Always against the row's first frame, so a row cannot creep downwards.
        if (!result.empty() && std::abs(f.center().y() - result.back().front().center().y()) < snakeRowReach)
            result.back().push_back(f);
        else
            result.push_back({f});
    }
    return result;
}

std::vector<QPointF> snake(const std::vector<Item>& items) {
    std::vector<std::vector<QRectF>> rows = ornament::rows(items);
    std::vector<QPointF> points;
    points.reserve(items.size());
    for (size_t r = 0; r < rows.size(); ++r) {
        std::vector<QRectF>& row = rows[r];
        std::stable_sort(row.begin(), row.end(),
                         [](const QRectF& a, const QRectF& b) { return a.center().x() < b.center().x(); });
        // Odd rows run backwards so the path turns at the row's end instead of jumping back: rows
        // A B C and D E F give A B C F E D.
        if (r % 2 == 1) std::reverse(row.begin(), row.end());
        for (const QRectF& f : row) points.push_back(f.center());
    }
    return points;
}

std::vector<QRectF> snakeFrames(const std::vector<Item>& items) {
    std::vector<QRectF> result;
    for (const QPointF& c : snake(items)) {
        for (const Item& item : items) {
            // The centres were computed from these same frames, so each finds a match. Items that
            // share a centre all yield the first such frame.
            if (item.frame.center() == c) {
                result.push_back(item.frame);
                break;
            }
        }
    }
    return result;
}

// Draws a Catmull-Rom curve through the points, flattens it into short straight pieces and walks
// along them, leaving a sample with its direction in radians at each multiple of the spacing. The
// first sample lies one spacing after the start, not on it.
std::vector<Sample> samples(const std::vector<QPointF>& points, double spacing) {
    std::vector<Sample> result;
    if (points.size() < 2 || !std::isfinite(spacing) || spacing <= 0) return result;
    const long long n = static_cast<long long>(points.size()) - 1;
    // Indices past either end repeat the end point, which supplies the missing neighbours of the
    // first and last segments.
    auto at = [&](long long i) { return points[static_cast<size_t>(std::clamp(i, 0LL, n))]; };
    std::vector<QPointF> dense;
    dense.reserve(static_cast<size_t>(24 * n + 1));
    for (long long i = 0; i < n; ++i) {
        const QPointF p0 = at(i), p3 = at(i + 1);
        // A sixth of the distance between the neighbours turns the spline into Bézier control
        // points. For x = 0, 60, 120 the first segment gets 0 + 60 / 6 = 10 and 60 − 120 / 6 = 40.
        const QPointF c1 = p0 + (p3 - at(i - 1)) / 6.0;
        const QPointF c2 = p3 - (at(i + 2) - p0) / 6.0;
        // t stops short of 1 because the next segment begins with that same point; the very last
        // one is added after the loop.
        for (int k = 0; k < 24; ++k) {
            const double t = k / 24.0, u = 1 - t;
            dense.push_back(u * u * u * p0 + 3 * t * u * u * c1 + 3 * t * t * u * c2 + t * t * t * p3);
        }
    }
    dense.push_back(at(n));

    double carry = 0;
    for (size_t j = 1; j < dense.size(); ++j) {
        const QPointF d = dense[j] - dense[j - 1];
        const double len = std::hypot(d.x(), d.y());
        // Coinciding points have no direction and would divide by zero below.
        if (len == 0) continue;
        if (!std::isfinite(len)) return result;
        const double angle = std::atan2(d.y(), d.x());
        // carry is the distance walked since the last sample. With spacing 10 and pieces of length
        // 7, the first piece leaves 7, the second gets a sample at 3 and leaves 4, and the third
        // gets one at 6, which is 20 from the start.
        double next = spacing - carry;
        while (next <= len) {
            if (result.size() >= maxSamples) return result;
            result.push_back({dense[j - 1] + d * (next / len), angle});
            next += spacing;
        }
        carry = len + spacing - next;
    }
    return result;
}

// Follows the ray from the centre towards the target until it leaves the rectangle, then goes gap
// further. The side reached first decides: for a 100 × 40 frame and direction (0.6, 0.8) the
// distances are 83.3 and 25, so the exit is 15 across and 20 down from the centre.
QPointF edge(const QRectF& rect, QPointF toward, double gap) {
    const QPointF c = rect.center();
    const QPointF d = toward - c;
    double length = std::hypot(d.x(), d.y());
    // Prevents a division by zero; a target exactly on the centre returns the centre itself.
    if (length <= 1) length = 1;
    const QPointF u = d / length;
    const double tx = std::abs(rect.width() * 0.5 / std::max(std::abs(u.x()), 0.001));
    // The floor of 0.001 makes the distance to a side parallel to the ray very large instead of
    // infinite, so the other side is chosen.
    const double ty = std::abs(rect.height() * 0.5 / std::max(std::abs(u.y()), 0.001));
    return c + u * (std::min(tx, ty) + gap);
}

QPainterPath line(QPointF a, QPointF b) {
    QPainterPath path(a);
    path.lineTo(b);
    return path;
}

void dot(QPainter& p, QPointF centre, double radius, const QColor& color, double glow) {
    const double r = kit::length(radius);
    if (r <= 0) return;
    const QRectF circle(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
    // Used on the painter directly or on a layer's painter, so it sets pen and brush itself.
    // Without a pen the circle is the exact reach of the drawing.
    auto fill = [&](QPainter& q) {
        q.setPen(Qt::NoPen);
        q.setBrush(color);
        q.drawEllipse(circle);
    };
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (kit::blurRadius(glow) > 0)
        shadowed(p, color, glow, circle, fill);
    else
        fill(p);
    p.restore();
}

QRectF labelBox(const Text& text, QPointF at, Anchor anchor) {
    view::TextService& service = view::TextService::shared();
    const double width = service.advance(text.string, text.font, text.tracking);
    const view::TextService::Metrics m = service.metrics(text.font);
    // The height comes from the font and not from the letters, so labels in one font line up
    // whatever they say.
    const QSizeF size(width, m.ascent + m.descent);
    QPointF topLeft = at;
    // The anchor names the point of the box that lies on the given position. A 40 × 12 box at
    // (100, 50) starts at (80, 50) for top and at (80, 44) for centre.
    switch (anchor) {
    case Anchor::topLeading: break;
    case Anchor::top: topLeft.rx() -= size.width() / 2; break;
    case Anchor::topTrailing: topLeft.rx() -= size.width(); break;
    case Anchor::centre: topLeft -= QPointF(size.width() / 2, size.height() / 2); break;
    }
    return QRectF(topLeft, size);
}

void label(QPainter& p, const Text& text, QPointF at, Anchor anchor) {
    if (text.string.isEmpty()) return;
    const QRectF box = labelBox(text, at, anchor);
    view::TextService& service = view::TextService::shared();
    const double ascent = service.metrics(text.font).ascent;
    service.drawLine(p, text.string, text.font, QPointF(box.left(), box.top() + ascent), text.color, text.tracking);
}

// The result is in the painter's current logical coordinates. Under a rotation it is the bounding
// rectangle, so it can be larger than what is really visible; a transform that cannot be inverted
// gives an empty one.
QRectF visibleArea(const QPainter& p) {
    bool invertible = false;
    const QTransform inverse = p.worldTransform().inverted(&invertible);
    if (!invertible) return {};
    QRectF area = inverse.mapRect(QRectF(QPointF(0, 0), logicalSize(p.device())));
    if (p.hasClipping()) area = area.intersected(p.clipBoundingRect());
    return area;
}

// The clip stays set on the painter, so the caller needs a save and restore around this call if
// later drawing is not to be limited.
void clipOutside(QPainter& p, const std::vector<Item>& items, double inset, double corner) {
    const QRectF area = visibleArea(p);
    QPainterPath holes;
    // With the odd-even rule, the overlap of two frames would count as outside again.
    holes.setFillRule(Qt::WindingFill);
    for (const Item& item : items) {
        if (!finite(item.frame)) continue;
        // A positive inset shrinks the hole so ornaments reach under the frame's edge; a negative
        // one keeps them at a distance.
        const QRectF r = item.frame.normalized().adjusted(inset, inset, -inset, -inset);
        // Only the part near the surface matters; a frame reaching far off it is cut to that.
        if (r.isEmpty() || !r.intersects(area.adjusted(-corner, -corner, corner, corner))) continue;
        holes.addPath(view::squirclePath(r, std::max(0.0, corner)));
    }
    QPainterPath outside;
    outside.addRect(area.adjusted(-1, -1, 1, 1));
    if (!holes.isEmpty()) outside = outside.subtracted(holes);
    // An existing clip is narrowed, never widened.
    p.setClipPath(outside, p.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
}

void blurred(QPainter& p, double radius, const QRectF& reach, const std::function<void(QPainter&)>& draw) {
    const double r = kit::blurRadius(radius);
    if (r <= 0) {
        p.save();
        draw(p);
        p.restore();
        return;
    }
    // Sigma is in logical units here, as is the margin of three sigma, beyond which a Gaussian has
    // all but faded.
    const double sigma = r * view::Effects::shadowSigmaPerRadius;
    // The reduction is chosen in device pixels. A sigma of 12 units at scale 2 is 24 pixels, which
    // gives a reduction of 8 and a blur of 3 layer pixels.
    const int reduction = reductionFor(sigma * pixelScale(p));
    // An ornament is drawn once per change of the desktop: its layers are not worth keeping.
    withLayer(p, reach, 3 * sigma, reduction, draw, [&](QImage& layer, const QRect& pixels) {
        composite(p, view::Effects::uncachedBlur(std::move(layer), sigma * pixelScale(p) / reduction), pixels, reduction);
    });
}

void shadowed(QPainter& p, const QColor& color, double radius, const QRectF& reach,
              const std::function<void(QPainter&)>& draw) {
    const double r = kit::blurRadius(radius);
    if (r <= 0) {
        p.save();
        draw(p);
        p.restore();
        return;
    }
    const double sigma = r * view::Effects::shadowSigmaPerRadius;
    // No reduction here: the layer is also drawn as the sharp picture over its shadow, so draw
    // runs only once for both.
    withLayer(p, reach, 3 * sigma, 1, draw, [&](QImage& layer, const QRect& pixels) {
        composite(p, view::Effects::uncachedShadow(layer, sigma * pixelScale(p), color), pixels);
        composite(p, layer, pixels);
    });
}

void glowStroke(QPainter& p, const QPainterPath& path, const QBrush& brush, double blur, double glowWidth,
                const QPen& pen) {
    if (path.isEmpty()) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double w = std::max(glowWidth, pen.widthF());
    // The control points enclose the whole curve. Growing by the full width, twice what a stroke
    // extends to each side, leaves room for joins.
    const QRectF reach = path.controlPointRect().adjusted(-w, -w, w, w);
    blurred(p, blur, reach, [&](QPainter& q) {
        q.setRenderHint(QPainter::Antialiasing);
        q.strokePath(path, QPen(brush, glowWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    });
    // The sharp line goes on last so that it lies over its own glow.
    p.strokePath(path, pen);
    p.restore();
}

QLinearGradient evenGradient(const std::vector<QColor>& colors, QPointF from, QPointF to) {
    QLinearGradient g(from, to);
    // A single colour needs its own case because the even spacing would divide by zero. Three
    // colours get stops at 0, 0.5 and 1.
    if (colors.size() == 1) g.setColorAt(0, colors.front());
    for (size_t i = 0; colors.size() > 1 && i < colors.size(); ++i)
        g.setColorAt(static_cast<double>(i) / static_cast<double>(colors.size() - 1), colors[i]);
    return g;
}

}  // namespace kb::ornament
