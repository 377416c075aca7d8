#pragma once
// Motions the host composes itself. Such a motion's frame depends only on its instant and on the
// pixels beneath it: its art prepares a plate for a box size once (a coverage mask and a colour
// table, say), and the plate composes any frame straight over the pixels beneath. The same code
// draws the frame in a full drawing (into the painter's picture, over what was drawn before it)
// and in a live frame (into a host's picture, over a kept copy of what lies beneath it, with what
// lies over it laid on from a kept layer), so the two give the same bytes. Pixels are
// premultiplied ARGB32.
#include "platform/view/View.h"

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QMarginsF>
#include <QRegion>
#include <cstddef>
#include <memory>
#include <optional>
#include <tuple>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

class QPainterPath;

namespace kb::view {

struct LayoutBox;
struct PaintContext;

class MotionPlate {
public:
    virtual ~MotionPlate() = default;
    // The pixels a frame may touch, in the box's device pixels (its top-left corner at 0, 0); they
    // may reach beyond the box (a shadow).
    virtual const QRegion& area() const = 0;
    // Composes the frame at `t` (seconds since the reference date) over `image`, the box's top-left
    // corner at `origin`, inside `clip` (image pixels) where one is given. Touches no pixel outside
    // area() so moved; allocates nothing.
    virtual void compose(QImage& image, QPoint origin, double t, const QRegion* clip = nullptr) const = 0;
    // The pixels the frame at `t` touches, as a few rectangles holding them: a motion whose frames
    // each touch a small part of its area (a beam, a few bubbles) has only that part redrawn and
    // sent. Empty: anywhere in area().
    virtual QRegion reach(double) const { return {}; }
    // The first instant after `t` at which a frame may differ from the frame at `t`; nullopt: any
    // frame may. A motion whose picture changes only now and then (a burst, a blink) is composed
    // only then, on its grid.
    virtual std::optional<double> changesAfter(double) const { return std::nullopt; }
    // Whether the frames at `a` and `b` are the same pixels (a needle at rest, one kept frame
    // shown for a while): a host then neither composes nor sends the later one.
    virtual bool sameFrame(double a, double b) const { return a == b; }
};

// An art's type is its identity: two arts make the same plates and frames only where they are of
// one type and their values are equal, so an art class copied to make another never shares the
// pixels of the one it was copied from.
class MotionArt {
public:
    virtual ~MotionArt() = default;
    // A plate for a box of `size` device pixels, `scale` device pixels to a point.
    virtual std::shared_ptr<const MotionPlate> plate(QSize size, double scale) const = 0;
    // Whether `other` makes the same plates and frames (plates are shared between windows).
    bool operator==(const MotionArt& other) const { return typeid(*this) == typeid(other) && sameValue(other); }
    // A hash of the same: equal arts have equal keys; equal keys are compared before a plate is shared.
    size_t key() const { return qHashMulti(std::type_index(typeid(*this)).hash_code(), valueKey()); }
    // Rectangles of the box (points, its top-left corner at 0, 0) that the frame at `t` does not
    // draw in.
    virtual std::vector<QRectF> holes(QSizeF, double /*t*/) const { return {}; }
    // How far beyond the box its frames may draw (points): a shadow, a hop.
    virtual QMarginsF spill() const { return {}; }

protected:
    // A hash of the art's value, and whether `other`, an art of this very type, has an equal one.
    virtual size_t valueKey() const = 0;
    virtual bool sameValue(const MotionArt& other) const = 0;
};

// Art whose value is what `Self::value()` returns: a tuple of what its plates are made from (empty
// for an art that is all its type).
template <class Self>
class ValuedArt : public MotionArt {
protected:
    size_t valueKey() const override {
        return std::apply(
            [](const auto&... v) {
                size_t h = 0;
                ((h = qHashMulti(h, v)), ...);
                return h;
            },
            self().value());
    }
    bool sameValue(const MotionArt& other) const override { return self().value() == static_cast<const Self&>(other).value(); }

private:
    const Self& self() const { return static_cast<const Self&>(*this); }
};

// Art whose plates are made from one value (a colour, a climb) and the box: `Plate` is built from
// (value, size, scale), and equal values make equal plates.
template <class Plate, class Value>
class ArtOf : public MotionArt {
public:
    explicit ArtOf(Value value) : value_(std::move(value)) {}
    std::shared_ptr<const MotionPlate> plate(QSize size, double scale) const override {
        return std::make_shared<Plate>(value_, size, scale);
    }

protected:
    size_t valueKey() const override { return qHash(value_); }
    bool sameValue(const MotionArt& other) const override { return value_ == static_cast<const ArtOf&>(other).value_; }
    Value value_;
};

// The frame of `art` at `date` (a timeline's entry), filling what it is offered.
View composedMotion(std::shared_ptr<const MotionArt> art, const QDateTime& date);

// The art and the frame's time of a composed motion's box; nullopt for any other box.
struct ComposedFrame {
    std::shared_ptr<const MotionArt> art;
    double t = 0;
};
std::optional<ComposedFrame> composedFrameOf(const LayoutBox& box);
// A host that composed a later frame itself says so, so a drawing of that box draws it.
void setComposedTime(const LayoutBox& box, double t);
// While held, composed motions draw nothing (a host drawing what lies over one into a layer).
class ComposedMotionsHidden {
public:
    ComposedMotionsHidden();
    ~ComposedMotionsHidden();
    ComposedMotionsHidden(const ComposedMotionsHidden&) = delete;
    ComposedMotionsHidden& operator=(const ComposedMotionsHidden&) = delete;
};

// Where the box `rect` (points) of a composed motion lies in a picture that `toDevice` maps to:
// its top-left pixel, its size in pixels and the pixels to a point.
struct ComposedPlace {
    QPoint origin;
    QSize size;
    double scale = 0;
};
ComposedPlace composedPlace(const QRectF& rect, const QTransform& toDevice);

// The plate of `art` for a size and scale, shared while some window keeps it: the plate of an equal
// art (an equal key alone is not enough).
std::shared_ptr<const MotionPlate> sharedPlate(const std::shared_ptr<const MotionArt>& art, QSize size, double scale);

// Pixels of a region of a picture kept row by row, to be put back or laid over it again, whole or
// inside a part of the region, in time that follows the pixels touched. Premultiplied ARGB32.
class KeptPixels {
public:
    KeptPixels() = default;
    // The pixels of `image` in `area` (image pixels); with `dropClear`, only those that are not
    // fully transparent (a layer to lay over a picture, a sprite).
    KeptPixels(const QImage& image, const QRegion& area, bool dropClear = false);
    bool isEmpty() const { return runs_.empty(); }
    // The pixels kept, row by row.
    QRegion area() const;
    // Writes them into `image`, moved by `offset`, inside `within` (image pixels) where given.
    void put(QImage& image, QPoint offset = {}, const QRegion* within = nullptr) const;
    // Lays them over `image` (source over), likewise.
    void over(QImage& image, QPoint offset = {}, const QRegion* within = nullptr) const;
    // Lays them over `image` at a light of `coverage` (0 … 255), likewise: a fading sign.
    void fadedOver(QImage& image, quint32 coverage, QPoint offset = {}, const QRegion* within = nullptr) const;
    // Copies what `from` holds where these pixels lie inside `within` (device pixels) into `to`
    // (32-bit pictures of one format); false, with nothing copied, where they lie outside either.
    bool copy(const QImage& from, QImage& to, const std::vector<QRect>& within) const;
    // Equal for equal pixels kept in equal places.
    size_t key() const;

private:
    struct Run {
        int x, width;
        size_t at;  // its first pixel
    };
    template <class Copy>
    void each(QImage& image, QPoint offset, const QRegion* within, Copy&& copy) const;
    int top_ = 0;
    std::vector<size_t> rows_;  // row y's runs are runs_[rows_[y − top_]] up to runs_[rows_[y − top_ + 1]]
    std::vector<Run> runs_;
    std::vector<quint32> pixels_;
};

// A composed motion in one picture: where its box lies there, and what lies beneath its area and
// over it, kept while the layout stands, so a frame is composed with no drawing but its own.
struct ComposedLayers {
    std::shared_ptr<const MotionPlate> plate;
    QPoint origin;  // the box's top-left pixel in the picture
    QRegion area;   // the picture's pixels a frame may touch
    KeptPixels beneath, above;
    // Composes the frame at `t` into `picture`, which shows this motion's frame at `shown`
    // (nullopt: anything in its area), and returns the picture's pixels that may now differ.
    QRegion compose(QImage& picture, double t, std::optional<double> shown = std::nullopt) const;
};

namespace Compose {
// `src` over `dst`, both premultiplied: src + dst × (255 − src alpha) / 255, each channel rounded.
inline quint32 over(quint32 src, quint32 dst) {
    const quint32 a = 255 - (src >> 24);
    if (a == 0) return src;
    quint32 rb = (dst & 0xff00ff) * a;
    rb = ((rb + ((rb >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    quint32 ag = ((dst >> 8) & 0xff00ff) * a;
    ag = (ag + ((ag >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return src + (rb | ag);
}
// `c` (premultiplied) scaled by a coverage of 0 … 255.
inline quint32 scaled(quint32 c, quint32 coverage) {
    quint32 rb = (c & 0xff00ff) * coverage;
    rb = ((rb + ((rb >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    quint32 ag = ((c >> 8) & 0xff00ff) * coverage;
    ag = (ag + ((ag >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return rb | ag;
}
// What `path` (device pixels) covers of a box of `size`, one byte a pixel row by row, as Qt's
// antialiased fill makes it.
std::vector<uchar> coverage(const QPainterPath& path, QSize size);
// The pixels of a coverage mask that are not 0, as a region (row by row).
QRegion coveredArea(const std::vector<uchar>& mask, QSize size);
}  // namespace Compose

}  // namespace kb::view
