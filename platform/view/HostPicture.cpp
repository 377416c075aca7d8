/*
 * Finds which pixels of a picture a redraw touches and which of them differ from a packed copy,
 * and moves pixels between an image and such copies. The packed copies carry no geometry: each
 * function walks the area's rectangles in iteration order and advances through the buffer by their
 * sizes. A buffer therefore only makes sense with the same rectangles in the same order as when it
 * was packed. Comparison results leave in window points, while packing and comparing work in
 * device pixels.
 */
#include "platform/view/HostPicture.h"

#include <QPainter>
#include <cmath>
#include <cstring>

namespace kb::view {

namespace {

template <class Rects>
void packRects(const QImage& image, const Rects& area, std::vector<quint32>& into) {
    // Nothing here clips, so the rectangles must already lie inside the image. Offsets count 4
    // bytes a pixel.
    into.resize(PixelAreas::count(area));
    quint32* at = into.data();
    for (const QRect& r : area)
        for (int y = r.top(); y <= r.bottom(); ++y, at += r.width())
            std::memcpy(at, image.constScanLine(y) + size_t(r.left()) * 4, size_t(r.width()) * 4);
}

// The smallest rectangle (device pixels) inside `r` holding every pixel in which `image` differs
// from `before` (that rectangle's pixels, row by row); empty when they are equal.
QRect differingRect(const QImage& image, const QRect& r, const quint32* before) {
    const int w = r.width();
    const auto row = [&](int y) { return reinterpret_cast<const quint32*>(image.constScanLine(y)) + r.left(); };
    const auto was = [&](int y) { return before + size_t(y - r.top()) * size_t(w); };
    int top = -1, bottom = -1;
    // Whole rows are compared first, which fixes top and bottom and settles the equal case without
    // looking at single pixels.
    for (int y = r.top(); y <= r.bottom(); ++y)
        if (std::memcmp(row(y), was(y), size_t(w) * 4) != 0) {
            if (top < 0) top = y;
            bottom = y;
        }
    if (top < 0) return {};
    int left = w, right = -1;
    // The edges only move outward, so each row scans just the columns still outside them. With w =
    // 10 and a first row differing at columns 4 and 6, the next row checks 0 to 3 and 9 to 7.
    for (int y = top; y <= bottom; ++y) {
        const quint32 *a = row(y), *b = was(y);
        for (int x = 0; x < left; ++x)
            if (a[x] != b[x]) { left = x; break; }
        for (int x = w - 1; x > right; --x)
            if (a[x] != b[x]) { right = x; break; }
    }
    return QRect(QPoint(r.left() + left, top), QPoint(r.left() + right, bottom));
}

}  // namespace

QRegion HostPicture::pixelsToRedraw(const QRegion& changed, QRegion* points) const {
    // A ratio of 1.5 rounds to 2 but fails the tolerance test below, so it takes the plain path,
    // which leaves `points` untouched.
    const int whole = int(std::lround(ratio));
    // At a whole ratio other than 1, widened to whole points.
    if (whole > 1 && std::abs(ratio - whole) < 1e-9) {
        QRegion held = PixelAreas::pointsHolding(changed & image.rect(), whole);
        // Clipped again, because widening to whole points can pass the image's edge when its size
        // is no multiple of the ratio.
        const QRegion px = PixelAreas::pixelsOfPoints(held, whole) & image.rect();
        if (points) *points = std::move(held);
        return px;
    }
    return changed & image.rect();
}

QRegion HostPicture::differingArea(const QRegion& px, const std::vector<quint32>& before) const {
    bool edgeToEdge = true;  // every rectangle differs to its edges (a rim's colours)
    const std::vector<QRect> differs = differingRects(px, before, &edgeToEdge);
    // At one pixel per point `px` already is the answer, so the region need not be rebuilt from
    // its rectangles.
    if (edgeToEdge && ratio == 1.0) return px;
    QRegion area;
    for (const QRect& r : differs) area += r;
    return area;
}

template <class Rects>
std::vector<QRect> HostPicture::differingRects(const Rects& px, const std::vector<quint32>& before, bool* edgeToEdge) const {
    std::vector<QRect> differs;
    const quint32* was = before.data();
    for (const QRect& r : px) {
        // Only the rows and columns that differ.
        const QRect d = differingRect(image, r, was);
        // Advances by the full rectangle, not the part that differs, to reach the next one's
        // pixels.
        was += size_t(r.width()) * size_t(r.height());
        if (edgeToEdge) *edgeToEdge = *edgeToEdge && d == r;
        // Rounded outward to whole points: at ratio 1.5, pixels 1 to 3 span 0.67 to 2.67 and
        // become points 0 to 2.
        if (!d.isEmpty()) differs.push_back(QRectF(QPointF(d.topLeft()) / ratio, QSizeF(d.size()) / ratio).toAlignedRect());
    }
    return differs;
}

// The template's body is in this source file, so other sources can link only against the kinds of
// area instantiated here.
template std::vector<QRect> HostPicture::differingRects(const QRegion&, const std::vector<quint32>&, bool*) const;
template std::vector<QRect> HostPicture::differingRects(const std::vector<QRect>&, const std::vector<quint32>&, bool*) const;

namespace PixelAreas {

void pack(const QImage& image, const QRegion& area, std::vector<quint32>& into) { packRects(image, area, into); }
void pack(const QImage& image, const std::vector<QRect>& area, std::vector<quint32>& into) { packRects(image, area, into); }

void unpack(QImage& image, const QRegion& area, const std::vector<quint32>& from) {
    // The image's own memory, made its own once (a thin ring has hundreds of rows).
    uchar* const bits = image.bits();
    const auto line = size_t(image.bytesPerLine());
    const quint32* at = from.data();
    for (const QRect& r : area)
        for (int y = r.top(); y <= r.bottom(); ++y, at += r.width())
            std::memcpy(bits + size_t(y) * line + size_t(r.left()) * 4, at, size_t(r.width()) * 4);
}

void unpackPart(QImage& image, const QRegion& area, const std::vector<quint32>& from, const QRegion& part) {
    uchar* const bits = image.bits();
    const auto line = size_t(image.bytesPerLine());
    const quint32* at = from.data();
    for (const QRect& r : area) {
        // For `r` at (10, 20), 5 wide, and an overlap starting at (12, 21), the copy starts 1 * 5
        // + 2 = 7 pixels into the rectangle's data. An empty overlap has no rows to copy.
        for (const QRect& q : part) {
            const QRect c = r & q;
            for (int y = c.top(); y <= c.bottom(); ++y)
                std::memcpy(bits + size_t(y) * line + size_t(c.left()) * 4,
                            at + size_t(y - r.top()) * size_t(r.width()) + size_t(c.left() - r.left()), size_t(c.width()) * 4);
        }
        at += size_t(r.width()) * size_t(r.height());
    }
}

QRegion pixelsOfPoints(const QRegion& points, int ratio) {
    QRegion px;
    for (const QRect& r : points) px += QRect(r.topLeft() * ratio, r.size() * ratio);
    return px;
}

QRegion pointsHolding(const QRegion& px, int whole) {
    QRegion points;
    // Both edges round down to the point holding them: with `whole` 2, pixels 3 to 6 give points 1
    // to 3, which cover pixels 2 to 7.
    for (const QRect& r : px)
        points += QRect(QPoint(r.left() / whole, r.top() / whole),
                        QPoint((r.right() + whole) / whole - 1, (r.bottom() + whole) / whole - 1));
    return points;
}

void clearInClip(QPainter& p, const QRectF& rect) {
    // Source mode replaces pixels; blending a transparent colour over them would change nothing.
    // The painter is left in SourceOver, whatever mode it had before.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(rect, Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

std::vector<QRect> joined(const QRegion& area, qint64 slack) {
    const auto pixels = [](const QRect& r) { return qint64(r.width()) * r.height(); };
    std::vector<QRect> joined;
    for (QRect r : area) {
        // Into a rectangle it lies close to, and what that makes into any other it now lies close to.
        for (size_t i = 0; i < joined.size();) {
            const QRect both = joined[i] | r;
            // Two 10x1 strips with one empty row between them have a 30 pixel bound, so they join
            // only when `slack` is at least 10.
            if (pixels(both) > pixels(joined[i]) + pixels(r) + slack) {
                ++i;
                continue;
            }
            r = both;
            joined.erase(joined.begin() + std::ptrdiff_t(i));
            // The grown rectangle may now be close to ones already passed over, so the search
            // restarts; it ends because each join removes an entry.
            i = 0;
        }
        joined.push_back(r);
    }
    return joined;
}

}  // namespace PixelAreas

}  // namespace kb::view
