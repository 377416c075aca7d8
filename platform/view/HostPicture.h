#pragma once
// A view host's picture and the layout it shows, which the host's parts (the frames of its stepping
// timelines, its composed motions) draw into, and the pixel work on areas of it they share. Areas
// are regions of device pixels unless they say window points; packed pixels are an area's
// rectangles one after another, row by row, premultiplied ARGB32.
#include "platform/view/Layout.h"

#include <QImage>
#include <QRegion>
#include <vector>

class QPainter;

namespace kb::view {

struct HostPicture {
    QImage image;  // the last picture, device pixels, premultiplied
    Layout layout;
    double scale = 1;  // the content scale (a widget's scale)
    // The widget's device pixels per point, for the drawing under way (the host sets it before
    // each); the image may still be of another until the host draws it afresh.
    double ratio = 1;

    // The device pixels a redraw of `changed` draws again; at a whole ratio other than 1, widened
    // to whole points, which `points` then receives.
    QRegion pixelsToRedraw(const QRegion& changed, QRegion* points = nullptr) const;
    // Where the image differs from `before` (the pixels of `px`, packed) in window points; the
    // same whichever of the two is the older.
    QRegion differingArea(const QRegion& px, const std::vector<quint32>& before) const;
    // The same, rectangle by rectangle of `px` (a region, or rectangles), each cut to what differs in
    // it and left out where nothing does; `edgeToEdge`, where given, is cleared unless every one
    // differs to its edges.
    template <class Rects>
    std::vector<QRect> differingRects(const Rects& px, const std::vector<quint32>& before, bool* edgeToEdge = nullptr) const;
};

namespace PixelAreas {
// How many pixels `area` (a region, or rectangles) holds.
template <class Rects>
size_t count(const Rects& area) {
    size_t n = 0;
    for (const QRect& r : area) n += size_t(r.width()) * size_t(r.height());
    return n;
}
// The pixels of `image` in `area` (a region, or rectangles inside the image), packed.
void pack(const QImage& image, const QRegion& area, std::vector<quint32>& into);
void pack(const QImage& image, const std::vector<QRect>& area, std::vector<quint32>& into);
// Writes pixels packed by `pack` back in place.
void unpack(QImage& image, const QRegion& area, const std::vector<quint32>& from);
// Writes back only `part` (inside `area`) of pixels packed over `area`.
void unpackPart(QImage& image, const QRegion& area, const std::vector<quint32>& from, const QRegion& part);
// The device pixels of a region of window points, `ratio` pixels to a point.
QRegion pixelsOfPoints(const QRegion& points, int ratio);
// The window points holding any of `px` (device pixels, `whole` to a point).
QRegion pointsHolding(const QRegion& px, int whole);
// Makes `rect` (window points) transparent inside the painter's clip, for a drawing afresh.
void clearInClip(QPainter& p, const QRectF& rect);
// The rectangles of `area` with those lying close together joined, each join adding at most
// `slack` pixels, so a thin ring of hundreds of rectangles goes to the window in a few requests.
std::vector<QRect> joined(const QRegion& area, qint64 slack);
}  // namespace PixelAreas

}  // namespace kb::view
