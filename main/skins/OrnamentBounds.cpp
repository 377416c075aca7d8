// ornamentBounds (SkinRegistry.h): the box of the pixels a skin's ornament leaves seen, found
// without painting the whole of it at full size. The commands' reach is recorded first, at a
// sixteenth of the size; the ornament is painted over that at a quarter of the size; then, for each
// side, bands along the edge that picture shows are painted at full size, each as the decoration
// paints that part of the screen.
#include "main/skins/SkinRegistry.h"

#include "main/faces/kit/Guards.h"
#include "platform/view/SerialFills.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace kb {

namespace {

// Points per pixel of the recording of where the commands reach.
constexpr int sketchScale = 16;
// Points per pixel of the first picture (a sixteenth of the pixels) unless the commands reach so
// far that it would be larger than `firstPictureSide` pixels across.
constexpr int coarse = 4;
constexpr double firstPictureSide = 2048;
// How far a glow or blur spreads at the most (OrnamentGeometry's layers end three sigmas out): a
// band painted at full size takes in this much around it, so that the halos of what lies beyond
// the band reach into it as they do on the screen.
const int glowSpread = static_cast<int>(std::ceil(OrnamentReach::glow(kit::maxBlurRadius)));
// The farthest from its widgets that an ornament is looked for.
constexpr double farthest = 1024;

// A surface that paints nothing and keeps the rectangle its drawing commands reach (device
// pixels), clips left out. Unlike a QPicture, which grows as it records, it has a size: the clips
// and glow layers the ornament fits to the visible surface are those of the surface it stands for.
class ReachRecorder final : public QPaintDevice {
public:
    explicit ReachRecorder(QSize size) : size_(size) {}
    QPaintEngine* paintEngine() const override { return &engine_; }
    QRectF reach() const { return engine_.reach; }

protected:
    int metric(PaintDeviceMetric m) const override {
        // Otherwise an image's answers: text lays out as on the pictures painted next.
        static const QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        switch (m) {
        case PdmWidth: return size_.width();
        case PdmHeight: return size_.height();
        case PdmWidthMM: return qRound(size_.width() * 1000.0 / image.dotsPerMeterX());
        case PdmHeightMM: return qRound(size_.height() * 1000.0 / image.dotsPerMeterY());
        case PdmNumColors: return image.colorCount();
        case PdmDepth: return image.depth();
        case PdmDpiX: return image.logicalDpiX();
        case PdmDpiY: return image.logicalDpiY();
        case PdmPhysicalDpiX: return image.physicalDpiX();
        case PdmPhysicalDpiY: return image.physicalDpiY();
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
        default: return QPaintDevice::metric(m);
        }
    }

private:
    class Engine final : public QPaintEngine {
    public:
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        Type type() const override { return QPaintEngine::User; }
        void drawPath(const QPainterPath& path) override { add(path.controlPointRect(), true); }
        void drawPolygon(const QPointF* points, int count, PolygonDrawMode) override {
            add(QPolygonF(QList<QPointF>(points, points + count)).boundingRect(), true);
        }
        void drawPixmap(const QRectF& r, const QPixmap&, const QRectF&) override { add(r, false); }
        void drawTiledPixmap(const QRectF& r, const QPixmap&, const QPointF&) override { add(r, false); }
        void drawImage(const QRectF& r, const QImage&, const QRectF&, Qt::ImageConversionFlags) override { add(r, false); }
        // Text is left to QPaintEngine::drawTextItem, which fills its glyphs' outlines: the text
        // item it would get here carries no place of its own.
        QRectF reach;

    private:
        void add(QRectF r, bool outlined) {
            const QPen pen = painter()->pen();
            // A miter reaches its limit times half the pen's width beyond the outline.
            if (outlined && pen.style() != Qt::NoPen) {
                const double w = pen.widthF() * std::max(1.0, pen.miterLimit());
                r.adjust(-w, -w, w, w);
            }
            // A pixel more for antialiasing and cosmetic pens.
            reach |= painter()->deviceTransform().mapRect(r).adjusted(-1, -1, 1, 1);
        }
    };
    mutable Engine engine_;
    QSize size_;
};

// The whole pixels of `pointsPerPixel` points across that cover `points`.
QRect pixelsOver(const QRectF& points, int pointsPerPixel) {
    return QRectF(points.topLeft() / pointsPerPixel, points.size() / pointsPerPixel).toAlignedRect();
}

// The ornament over `pixels` of the plane drawn at one pixel for `pointsPerPixel` points.
QImage paintedOver(Skin skin, const std::vector<ornament::Item>& items, const QRect& pixels, int pointsPerPixel) {
    QImage image(pixels.size(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return image;
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.translate(-pixels.left(), -pixels.top());
    p.scale(1.0 / pointsPerPixel, 1.0 / pointsPerPixel);
    paintOrnament(p, skin, items);
    return image;
}

// The smallest rectangle holding the pixels of `image` within `within` at least `alpha` opaque.
QRect opaqueBox(const QImage& image, int alpha, const QRect& within) {
    const QRect area = within & image.rect();
    int left = area.right() + 1, right = area.left() - 1, top = -1, bottom = -1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int x = area.left();
        while (x <= area.right() && qAlpha(row[x]) < alpha) ++x;
        if (x > area.right()) continue;
        int end = area.right();
        while (qAlpha(row[end]) < alpha) --end;
        left = std::min(left, x);
        right = std::max(right, end);
        if (top < 0) top = y;
        bottom = y;
    }
    return top < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// A side of a rectangle told by its axis (x for left and right) and whether it is the far one.
struct Side {
    bool alongX;
    bool far;
    int low(const QRect& r) const { return alongX ? r.left() : r.top(); }
    int high(const QRect& r) const { return alongX ? r.right() : r.bottom(); }
    int outer(const QRect& r) const { return far ? high(r) : low(r); }
    int inner(const QRect& r) const { return far ? low(r) : high(r); }
    int inward() const { return far ? -1 : 1; }
    // The rectangle from `from` to `to` along the axis, `across` it.
    QRect band(int from, int to, int acrossFrom, int acrossTo) const {
        const int a = std::min(from, to), b = std::max(from, to);
        return alongX ? QRect(QPoint(a, acrossFrom), QPoint(b, acrossTo)) : QRect(QPoint(acrossFrom, a), QPoint(acrossTo, b));
    }
    int acrossLow(const QRect& r) const { return alongX ? r.top() : r.left(); }
    int acrossHigh(const QRect& r) const { return alongX ? r.bottom() : r.right(); }
};

}  // namespace

QRectF ornamentBounds(Skin skin, const std::vector<ornament::Item>& items) {
    const std::vector<ornament::Item> usable = ornament::finiteItems(items);
    if (!definition(skin).ornament || usable.empty()) return {};
    // Qt hands the fills of larger pictures to its thread pool in pieces and waits for them; for
    // pictures this size the hand-off costs more than the fill. The same pieces in turn give the
    // same pixels.
    const view::SerialFills inTurn(view::SerialFills::Pieces::split);
    const QRectF group = ornament::bounds(usable);
    const QRectF limit = group.adjusted(-farthest, -farthest, farthest, farthest);

    // Where the commands reach, at a sixteenth of the size: the glow layers the ornament paints on
    // the way cost next to nothing there. A pixel of margin covers what rounding loses.
    const QRect sketch = pixelsOver(limit, sketchScale);
    ReachRecorder recorder(sketch.size());
    {
        QPainter p(&recorder);
        p.translate(-sketch.left(), -sketch.top());
        p.scale(1.0 / sketchScale, 1.0 / sketchScale);
        paintOrnament(p, skin, usable);
    }
    const QRectF recorded = recorder.reach().translated(sketch.topLeft()).adjusted(-1, -1, 1, 1);
    const QRectF reached = QRectF(recorded.topLeft() * sketchScale, recorded.size() * sketchScale) & limit;
    if (reached.isEmpty()) return {};

    // The first picture: `any` holds its pixels painted at all, `sure` those opaque enough that at
    // least one of the full-size pixels they stand for is seen (their average is never more than
    // the most of them). Each full-size edge lies between the two.
    const int scale = std::max(coarse, static_cast<int>(std::ceil(std::max(reached.width(), reached.height()) / firstPictureSide)));
    const QRect reach = pixelsOver(reached, scale);
    const QImage first = paintedOver(skin, usable, reach, scale);
    const QRect any = opaqueBox(first, 1, first.rect());
    if (any.isNull()) return {};
    const QRect sure = opaqueBox(first, ornamentSeenAlpha, first.rect());

    // The seen full-size pixels (points) within a band of the first picture's pixels, across the
    // rows or columns painted there; null when there are none.
    auto seenIn = [&](const Side& side, int from, int to) {
        const QRect painted = opaqueBox(first, 1, side.band(from, to, -1, std::max(first.width(), first.height())));
        if (painted.isNull()) return QRect();
        const QRect band = side.band(from, to, side.acrossLow(painted) - 1, side.acrossHigh(painted) + 1);
        const QRect points((band.topLeft() + reach.topLeft()) * scale, band.size() * scale);
        const QRect around = points.adjusted(-glowSpread, -glowSpread, glowSpread, glowSpread);
        const QRect seen = opaqueBox(paintedOver(skin, usable, around, 1), ornamentSeenAlpha, points.translated(-around.topLeft()));
        return seen.isNull() ? seen : seen.translated(around.topLeft());
    };
    // An edge from bands painted at full size, from just outside the outermost pixel painted at all
    // inwards: the first to just past the first sure pixel when that is near, else a few pixels
    // deep; each next twice as deep as the last, as every band costs a drawing of the whole ornament.
    auto edge = [&](const Side& side) -> std::optional<int> {
        const int in = side.inward();
        const int outer = side.outer(any) - in, inner = side.inner(any) + in;
        const int surely = sure.isNull() ? inner : side.outer(sure) + in;
        int from = outer;
        int depth = std::abs(surely - outer) < 16 ? std::abs(surely - outer) + 1 : 4;
        while ((inner - from) * in >= 0) {
            const int to = from + (depth - 1) * in;
            if (const QRect seen = seenIn(side, from, to); !seen.isNull())
                return side.far ? side.high(seen) + 1 : side.low(seen);
            from = to + in;
            depth *= 2;
        }
        return std::nullopt;
    };
    // Nothing seen on one side: nothing seen at all.
    const std::optional<int> left = edge({true, false});
    if (!left) return {};
    const std::optional<int> top = edge({false, false}), right = edge({true, true}), bottom = edge({false, true});
    if (!top || !right || !bottom) return {};
    return QRectF(QPointF(*left, *top), QPointF(*right, *bottom));
}

}  // namespace kb
