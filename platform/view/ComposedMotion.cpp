#include "platform/view/ComposedMotion.h"

#include "platform/view/Node.h"
#include "platform/view/Timeline.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <list>

namespace kb::view {

namespace {

int hiddenHolds = 0;

struct FrameData {
    mutable double t = 0;  // a host composing later frames moves it on
};

class ComposedNode final : public Node {
public:
    explicit ComposedNode(std::shared_ptr<const MotionArt> art, double t) : art_(std::move(art)), t_(t) {}
    const char* kind() const override { return "ComposedMotion"; }
    QSizeF size(const Proposal& p, const Environment&, LayoutContext&) const override { return p.replacingUnspecified(); }
    void place(LayoutBox& box, LayoutContext&) const override {
        auto data = std::make_shared<FrameData>();
        data->t = t_;
        box.data = std::move(data);
    }
    std::optional<size_t> paintKey(const LayoutBox& box) const override {
        if (!art_) return 0;
        return qHashMulti(art_->key(), static_cast<const FrameData*>(box.data.get())->t);
    }
    const MotionArt* art() const { return art_.get(); }
    std::vector<QRectF> inkHoles(const LayoutBox& box) const override {
        if (!art_) return {};
        std::vector<QRectF> holes = art_->holes(box.rect.size());
        for (QRectF& h : holes) h.translate(box.rect.topLeft());
        return holes;
    }
    void paint(const LayoutBox& box, PaintContext& pc) const override {
        if (!art_ || hiddenHolds > 0 || !std::isfinite(box.rect.width()) || !std::isfinite(box.rect.height())) return;
        const double t = static_cast<const FrameData*>(box.data.get())->t;
        QPainter& p = pc.painter;
        const QTransform toDevice = p.deviceTransform();
        const ComposedPlace place = composedPlace(box.rect, toDevice);
        if (place.size.isEmpty() || !(place.scale > 0)) return;
        auto* image = p.device() && p.device()->devType() == QInternal::Image ? static_cast<QImage*>(p.device()) : nullptr;
        const bool straight = toDevice.type() <= QTransform::TxScale && p.opacity() == 1 &&
                              p.compositionMode() == QPainter::CompositionMode_SourceOver && image &&
                              image->format() == QImage::Format_ARGB32_Premultiplied;
        const auto plate = sharedPlate(*art_, place.size, place.scale);
        if (straight) {
            // Straight into the picture, over what was drawn before it, inside the painter's clip.
            if (p.hasClipping()) {
                const QRegion clip = toDevice.map(p.clipRegion());
                plate->compose(*image, place.origin, t, &clip);
            } else {
                plate->compose(*image, place.origin, t);
            }
            return;
        }
        // Another device or a turned painter: the frame alone, laid on as a picture.
        QImage alone(place.size, QImage::Format_ARGB32_Premultiplied);
        alone.fill(Qt::transparent);
        plate->compose(alone, QPoint(), t);
        p.drawImage(box.rect, alone);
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
    if (dynamic_cast<const ComposedNode*>(box.node) && box.data) static_cast<const FrameData*>(box.data.get())->t = t;
}

ComposedMotionsHidden::ComposedMotionsHidden() { ++hiddenHolds; }
ComposedMotionsHidden::~ComposedMotionsHidden() { --hiddenHolds; }

ComposedPlace composedPlace(const QRectF& rect, const QTransform& toDevice) {
    const QRectF device = toDevice.mapRect(rect);
    return {QPoint(int(std::lround(device.left())), int(std::lround(device.top()))),
            QSize(int(std::lround(device.width())), int(std::lround(device.height()))),
            std::sqrt(std::abs(toDevice.determinant()))};
}

std::shared_ptr<const MotionPlate> sharedPlate(const MotionArt& art, QSize size, double scale) {
    // A few plates for the sizes on screen: each window of one size and look takes the same.
    struct Kept {
        size_t key;
        QSize size;
        double scale;
        std::shared_ptr<const MotionPlate> plate;
    };
    static std::list<Kept> kept;
    constexpr size_t keptPlates = 16;
    const size_t key = art.key();
    for (auto it = kept.begin(); it != kept.end(); ++it)
        if (it->key == key && it->size == size && it->scale == scale) {
            kept.splice(kept.begin(), kept, it);
            return kept.front().plate;
        }
    kept.push_front({key, size, scale, art.plate(size, scale)});
    if (kept.size() > keptPlates) kept.pop_back();
    return kept.front().plate;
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
    for (int y = 0; y < size.height(); ++y)
        std::copy_n(mask.constScanLine(y), size.width(), out.begin() + std::ptrdiff_t(y) * size.width());
    return out;
}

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
