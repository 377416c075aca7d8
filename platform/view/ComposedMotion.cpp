/*
 * Draws motions composed pixel by pixel, both inside an ordinary view drawing and frame by frame
 * for a host. A view node carries the art and a time; painting it fetches a plate from a
 * process-wide cache and lets the plate write into the painter's image, or into a spare picture
 * where the painter's state rules that out. A host reads art and time back from the laid-out box,
 * composes later frames over kept pixels, and stores the new time in the box so that the next
 * drawing agrees.
 */
#include "platform/view/ComposedMotion.h"

#include "platform/view/Node.h"
#include "platform/view/Timeline.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <list>
#include <mutex>

namespace kb::view {

namespace {

// Held by the thread that draws (a host's layers on the main thread; render jobs paint on others).
thread_local int hiddenHolds = 0;

// The time sits with the box, not the node, and is mutable so that setComposedTime can change it
// through a pointer to const.
struct FrameData {
    mutable double t = 0;  // a host composing later frames moves it on
};

class ComposedNode final : public Node {
public:
    explicit ComposedNode(std::shared_ptr<const MotionArt> art, double t) : art_(std::move(art)), t_(t) {}
    const char* kind() const override { return "ComposedMotion"; }
    QSizeF size(const Proposal& p, const Environment&, LayoutContext&) const override { return p.replacingUnspecified(); }
    // Each placing starts a new FrameData at the node's own time; a time set on an earlier box is
    // not carried over.
    void place(LayoutBox& box, LayoutContext&) const override {
        auto data = std::make_shared<FrameData>();
        data->t = t_;
        box.data = std::move(data);
    }
    // The key follows the box's current time, not the node's, so moving the time on changes it
    // too.
    std::optional<size_t> paintKey(const LayoutBox& box) const override {
        if (!art_) return 0;
        return qHashMulti(art_->key(), static_cast<const FrameData*>(box.data.get())->t);
    }
    const std::shared_ptr<const MotionArt>& art() const { return art_; }
    QRectF inkBounds(const LayoutBox& box, const QRectF& children) const override {
        const QRectF own = art_ ? box.rect.marginsAdded(art_->spill()) : box.rect;
        return own.united(children);
    }
    std::vector<QRectF> inkHoles(const LayoutBox& box) const override {
        if (!art_) return {};
        std::vector<QRectF> holes = art_->holes(box.rect.size(), static_cast<const FrameData*>(box.data.get())->t);
        for (QRectF& h : holes) h.translate(box.rect.topLeft());
        return holes;
    }
    void paint(const LayoutBox& box, PaintContext& pc) const override {
        if (!art_ || hiddenHolds > 0 || !std::isfinite(box.rect.width()) || !std::isfinite(box.rect.height())) return;
        const double t = static_cast<const FrameData*>(box.data.get())->t;
        QPainter& p = pc.painter;
        const QTransform toDevice = p.deviceTransform();
        const ComposedPlace place = composedPlace(box.rect, toDevice);
        // Written as a negation so that a scale that is not a number is turned away as well.
        if (place.size.isEmpty() || !(place.scale > 0)) return;
        auto* image = p.device() && p.device()->devType() == QInternal::Image ? static_cast<QImage*>(p.device()) : nullptr;
        // The plate writes raw pixels and is told nothing of the painter's state, so opacity,
        // another blend mode, a rotation or another pixel format must go the long way, through
        // drawImage.
        const bool straight = toDevice.type() <= QTransform::TxScale && p.opacity() == 1 &&
                              p.compositionMode() == QPainter::CompositionMode_SourceOver && image &&
                              image->format() == QImage::Format_ARGB32_Premultiplied;
        const auto plate = sharedPlate(art_, place.size, place.scale);
        if (straight) {
            // Straight into the picture, over what was drawn before it, inside the painter's clip.
            if (p.hasClipping()) {
                // The painter's clip is in its own coordinates; the plate wants image pixels.
                const QRegion clip = toDevice.map(p.clipRegion());
                plate->compose(*image, place.origin, t, &clip);
            } else {
                plate->compose(*image, place.origin, t);
            }
            return;
        }
        // Another device or a turned painter: the frame alone, laid on as a picture (with what
        // it draws beyond its box).
        const QRect reach = plate->area().boundingRect() | QRect(QPoint(), place.size);
        // A 100 × 50 box whose area reaches 4 pixels beyond every side gives a reach of 108 × 58
        // from (-4, -4). The frame is then composed at (4, 4), which leaves room for what
        // overhangs.
        QImage alone(reach.size(), QImage::Format_ARGB32_Premultiplied);
        alone.fill(Qt::transparent);
        plate->compose(alone, -reach.topLeft(), t);
        p.drawImage(QRectF(box.rect.topLeft() + QPointF(reach.topLeft()) / place.scale, QSizeF(reach.size()) / place.scale), alone);
    }

private:
    std::shared_ptr<const MotionArt> art_;
    double t_;
};

}  // namespace

View composedMotion(std::shared_ptr<const MotionArt> art, const QDateTime& date) {
    return View(std::make_shared<ComposedNode>(std::move(art), Schedule::secondsSinceReference(date)));
}

std::optional<ComposedFrame> composedFrameOf(const LayoutBox& box) {
    const auto* node = dynamic_cast<const ComposedNode*>(box.node);
    if (!node || !box.data) return std::nullopt;
    return ComposedFrame{node->art(), static_cast<const FrameData*>(box.data.get())->t};
}

void setComposedTime(const LayoutBox& box, double t) {
    if (!dynamic_cast<const ComposedNode*>(box.node) || !box.data) return;
    static_cast<const FrameData*>(box.data.get())->t = t;
    box.holes.reset();  // they may follow the frame
}

// A count, not a flag, so that holds may nest. It is kept per thread: a hold must end on the
// thread that began it.
ComposedMotionsHidden::ComposedMotionsHidden() { ++hiddenHolds; }
ComposedMotionsHidden::~ComposedMotionsHidden() { --hiddenHolds; }

// Corner and size are rounded separately, so the size in pixels does not hang on the position: at
// scale 2, a box at 5.2 points and 10.3 wide starts at pixel 10 and is 21 wide. The scale is the
// root of the area factor (a determinant of 4 gives 2), which a rotation leaves unchanged.
ComposedPlace composedPlace(const QRectF& rect, const QTransform& toDevice) {
    const QRectF device = toDevice.mapRect(rect);
    return {QPoint(int(std::lround(device.left())), int(std::lround(device.top()))),
            QSize(int(std::lround(device.width())), int(std::lround(device.height()))),
            std::sqrt(std::abs(toDevice.determinant()))};
}

std::shared_ptr<const MotionPlate> sharedPlate(const std::shared_ptr<const MotionArt>& art, QSize size, double scale) {
    // A few plates for the sizes on screen (a desktop of signs holds a dozen): each window of one
    // size and look takes the same. The art is kept with its plate, to be compared where a key matches.
    struct Kept {
        size_t key;
        std::shared_ptr<const MotionArt> art;
        QSize size;
        double scale;
        std::shared_ptr<const MotionPlate> plate;
    };
    static std::list<Kept> kept;
    static std::mutex guard;  // render jobs paint on several threads
    constexpr size_t keptPlates = 24;
    const size_t key = art->key();
    // Call only with `guard` held. The cheap comparisons come first, and the arts themselves
    // decide. A hit moves to the front, so the list's end is the plate unused for longest.
    const auto find = [&]() -> std::shared_ptr<const MotionPlate> {
        for (auto it = kept.begin(); it != kept.end(); ++it)
            if (it->key == key && it->size == size && it->scale == scale && *it->art == *art) {
                kept.splice(kept.begin(), kept, it);
                return kept.front().plate;
            }
        return nullptr;
    };
    {
        const std::lock_guard<std::mutex> lock(guard);
        if (auto plate = find()) return plate;
    }
    // Made outside the lock: a plate may draw views of its own.
    auto made = art->plate(size, scale);
    const std::lock_guard<std::mutex> lock(guard);
    // Another thread may have made the same plate while the lock was open; the one already kept
    // wins, so that both callers share it.
    if (auto plate = find()) return plate;
    kept.push_front({key, art, size, scale, std::move(made)});
    if (kept.size() > keptPlates) kept.pop_back();
    return kept.front().plate;
}

// Collects horizontal spans, sorts them, then packs their pixels end to end with an index by row.
// The image must have 32 bits a pixel, since its rows are read as quint32.
KeptPixels::KeptPixels(const QImage& image, const QRegion& within, bool dropClear) {
    struct Span {
        int y, x, width;
    };
    std::vector<Span> spans;
    const QRegion area = within & image.rect();
    // Two rectangles side by side, each two rows high, give their spans in the row order 0, 1, 0,
    // 1, which is why the spans are sorted afterwards.
    for (const QRect& r : area)
        for (int y = r.top(); y <= r.bottom(); ++y) {
            const auto* row = reinterpret_cast<const quint32*>(image.constScanLine(y));
            if (!dropClear) {
                spans.push_back({y, r.left(), r.width()});
                continue;
            }
            for (int x = r.left(); x <= r.right();) {
                if (!row[x]) {
                    ++x;
                    continue;
                }
                const int from = x;
                while (x <= r.right() && row[x]) ++x;
                spans.push_back({y, from, x - from});
            }
        }
    if (spans.empty()) return;
    // A region's rectangles come band by band: row by row, left to right, they are in order.
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    top_ = spans.front().y;
    // One entry for each row from first to last, empty ones included, and one for the end. Runs on
    // rows 10, 10 and 12 give the counts 0, 2, 0, 1, stored one place on; the running sum makes
    // them 0, 2, 2, 3, so row 11 goes from 2 to 2 and has no runs.
    rows_.assign(size_t(spans.back().y - top_ + 2), 0);
    runs_.reserve(spans.size());
    size_t pixels = 0;
    for (const Span& sp : spans) pixels += size_t(sp.width);
    pixels_.resize(pixels);
    size_t at = 0;
    for (const Span& sp : spans) {
        ++rows_[size_t(sp.y - top_ + 1)];
        runs_.push_back({sp.x, sp.width, at});
        std::memcpy(pixels_.data() + at, image.constScanLine(sp.y) + size_t(sp.x) * 4, size_t(sp.width) * 4);
        at += size_t(sp.width);
    }
    for (size_t i = 1; i < rows_.size(); ++i) rows_[i] += rows_[i - 1];
}

QRegion KeptPixels::area() const {
    std::vector<QRect> rects;
    rects.reserve(runs_.size());
    for (size_t row = 0; row + 1 < rows_.size(); ++row)
        for (size_t i = rows_[row]; i < rows_[row + 1]; ++i) rects.emplace_back(runs_[i].x, top_ + int(row), runs_[i].width, 1);
    QRegion out;
    out.setRects(rects.data(), int(rects.size()));
    return out;
}

// The walk shared by put, over and fadedOver: it finds each stretch of kept pixels that, once
// moved, lies in both the image and `within`, and hands `copy` the target, the source and the
// length in pixels.
template <class Copy>
void KeptPixels::each(QImage& image, QPoint offset, const QRegion* within, Copy&& copy) const {
    if (runs_.empty()) return;
    uchar* const bits = image.bits();
    const auto line = size_t(image.bytesPerLine());
    // Row `y` of the image, between columns `left` and `right` (inclusive, inside the image).
    const auto row = [&](int y, int left, int right) {
        // Back to the kept rows: with top_ at 10 and an offset of 5 down, image row 17 is kept row
        // 2. The last entry of rows_ is only an end, not a row.
        const int kept = y - offset.y() - top_;
        if (kept < 0 || size_t(kept) + 1 >= rows_.size()) return;
        auto* out = reinterpret_cast<quint32*>(bits + size_t(y) * line);
        for (size_t i = rows_[size_t(kept)]; i < rows_[size_t(kept) + 1]; ++i) {
            const Run& run = runs_[i];
            const int from = std::max(run.x + offset.x(), left), to = std::min(run.x + offset.x() + run.width - 1, right);
            if (from > to) continue;
            // The source skips what is cut off at the left: a run at 3 moved by 10 starts at 13,
            // so with `left` at 15 it is read from its third pixel.
            copy(out + from, pixels_.data() + run.at + size_t(from - run.x - offset.x()), size_t(to - from + 1));
        }
    };
    const QRect bounds = image.rect();
    if (!within) {
        const int first = std::max(top_ + offset.y(), bounds.top());
        const int last = std::min(top_ + offset.y() + int(rows_.size()) - 2, bounds.bottom());
        for (int y = first; y <= last; ++y) row(y, bounds.left(), bounds.right());
        return;
    }
    // A region's rectangles do not overlap, so no pixel is blended twice.
    for (const QRect& w : *within) {
        const QRect r = w & bounds;
        for (int y = r.top(); y <= r.bottom(); ++y) row(y, r.left(), r.right());
    }
}

void KeptPixels::put(QImage& image, QPoint offset, const QRegion* within) const {
    each(image, offset, within, [](quint32* out, const quint32* in, size_t n) { std::memcpy(out, in, n * 4); });
}

void KeptPixels::over(QImage& image, QPoint offset, const QRegion* within) const {
    each(image, offset, within, [](quint32* out, const quint32* in, size_t n) {
        for (size_t i = 0; i < n; ++i)
            if (in[i]) out[i] = Compose::over(in[i], out[i]);
    });
}

void KeptPixels::fadedOver(QImage& image, quint32 coverage, QPoint offset, const QRegion* within) const {
    if (coverage >= 255) return over(image, offset, within);
    if (coverage == 0) return;
    each(image, offset, within, [coverage](quint32* out, const quint32* in, size_t n) {
        for (size_t i = 0; i < n; ++i)
            if (in[i]) out[i] = Compose::over(Compose::scaled(in[i], coverage), out[i]);
    });
}

// Uses only the places of the kept pixels, not their values. The checks come before the first
// write, so a refusal leaves `to` as it was.
bool KeptPixels::copy(const QImage& from, QImage& to, const std::vector<QRect>& within) const {
    if (runs_.empty()) return true;
    const int bottom = top_ + int(rows_.size()) - 2;
    const int width = std::min(from.width(), to.width());
    if (from.format() != to.format() || from.depth() != 32 || top_ < 0 || bottom >= std::min(from.height(), to.height()) ||
        std::any_of(runs_.begin(), runs_.end(), [&](const Run& r) { return r.x < 0 || r.x + r.width > width; }))
        return false;
    uchar* const bits = to.bits();
    const auto line = size_t(to.bytesPerLine());
    for (const QRect& r : within)
        for (int y = std::max(top_, r.top()); y <= std::min(bottom, r.bottom()); ++y) {
            const uchar* in = from.constScanLine(y);
            uchar* out = bits + size_t(y) * line;
            for (size_t i = rows_[size_t(y - top_)]; i < rows_[size_t(y - top_) + 1]; ++i) {
                const int x0 = std::max(runs_[i].x, r.left()), x1 = std::min(runs_[i].x + runs_[i].width, r.right() + 1);
                if (x1 > x0) std::memcpy(out + size_t(x0) * 4, in + size_t(x0) * 4, size_t(x1 - x0) * 4);
            }
        }
    return true;
}

// Run::at is left out because it follows from the widths before it.
size_t KeptPixels::key() const {
    size_t h = qHashMulti(top_, qHashRange(rows_.begin(), rows_.end()));
    for (const Run& r : runs_) h = qHashMulti(h, r.x, r.width);
    return qHashMulti(h, qHashBits(pixels_.data(), pixels_.size() * sizeof(quint32)));
}

// What lies beneath goes back first, since a frame blends with the pixels it finds and the old one
// would show through. What lies above comes last, over the new frame.
QRegion ComposedLayers::compose(QImage& picture, double t, std::optional<double> shown) const {
    QRegion was, now;
    if (shown) {
        was = plate->reach(*shown);
        now = plate->reach(t);
    }
    // An empty reach means anywhere in the area, and without `shown` both stay empty: either way
    // the whole area is redone.
    if (was.isEmpty() || now.isEmpty()) {
        beneath.put(picture);
        plate->compose(picture, origin, t);
        above.over(picture);
        return area;
    }
    // Only what the frame shown and the new one touch.
    const QRegion touched = (was | now).translated(origin) & area;
    beneath.put(picture, {}, &touched);
    // No clip is passed: the frame must keep inside its own reach, or pixels beyond `touched`
    // would be blended over the old frame and be missing from the region returned.
    plate->compose(picture, origin, t);
    above.over(picture, {}, &touched);
    return touched;
}

namespace Compose {

std::vector<uchar> coverage(const QPainterPath& path, QSize size) {
    QImage mask(size, QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(path, QColor(0, 0, 0, 255));
    }
    std::vector<uchar> out(size_t(size.width()) * size_t(size.height()));
    // Copied row by row because QImage pads its lines to four bytes: a mask 5 wide takes 8 bytes a
    // line, while the result is packed.
    for (int y = 0; y < size.height(); ++y)
        std::copy_n(mask.constScanLine(y), size.width(), out.begin() + std::ptrdiff_t(y) * size.width());
    return out;
}

// A row of 0, 0, 9, 9, 0, 7 gives two rectangles: one at column 2, 2 wide, and one at column 5, 1
// wide. `mask` must hold width × height bytes.
QRegion coveredArea(const std::vector<uchar>& mask, QSize size) {
    QRegion area;
    std::vector<QRect> rects;
    for (int y = 0; y < size.height(); ++y) {
        const uchar* row = mask.data() + size_t(y) * size_t(size.width());
        for (int x = 0; x < size.width();) {
            if (!row[x]) {
                ++x;
                continue;
            }
            const int from = x;
            while (x < size.width() && row[x]) ++x;
            rects.emplace_back(from, y, x - from, 1);
        }
    }
    area.setRects(rects.data(), int(rects.size()));
    return area;
}

}  // namespace Compose

}  // namespace kb::view
