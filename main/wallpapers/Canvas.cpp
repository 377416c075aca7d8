#include "main/wallpapers/Canvas.h"

#include "main/core/base/Numeric.h"
#include "main/wallpapers/Parallel.h"
#include "platform/LargeImage.h"
#include "platform/view/SerialFills.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace kb {

namespace {
// Text is laid out at this many times its size and drawn scaled down, so fractional sizes keep
// their exact width (Qt rounds font sizes to whole pixels).
constexpr double textOversample = 8;
// A shadow's blur is a radius; the Gaussian that reproduces it has half that deviation.
constexpr double blurRadiusToSigma = 0.5;
// Per-pixel passes over a layer start a thread for this many pixels at most.
constexpr int pixelsPerThread = 1 << 15;
// Rows per band when the canvas is drawn in bands.
constexpr int bandRows = 48;
// Shapes whose bounds cover this many pixels are drawn in bands.
constexpr double largeShapePixels = 1 << 17;
}  // namespace

QTransform Canvas::flipFor(double deviceHeight) { return QTransform(1, 0, 0, -1, 0, deviceHeight); }

Canvas::Canvas(QPainter& painter, QSizeF size, const QTransform& base, QImage* image)
    : painter_(painter), size_(size), image_(image) {
    painter_.save();
    painter_.setRenderHint(QPainter::Antialiasing, true);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter_.setWorldTransform(base, true);
    base_ = painter_.worldTransform();
    unitScale_ = std::sqrt(std::fabs(base.determinant()));
    if (!(unitScale_ > 0)) unitScale_ = 1;
    if (image_ && (base_ != flipFor(image_->height())))
        image_ = nullptr;
}

Canvas::~Canvas() {
    while (!stack_.empty()) restore();
    painter_.restore();
}

void Canvas::save() {
    stack_.push_back(state_);
    painter_.save();
}

void Canvas::restore() {
    if (stack_.empty()) return;
    state_ = stack_.back();
    stack_.pop_back();
    painter_.restore();
}

void Canvas::translate(double x, double y) {
    painter_.translate(x, y);
    ++state_.depth;
}
void Canvas::rotate(double radians) {
    painter_.rotate(radians * 180.0 / M_PI);
    ++state_.depth;
}
void Canvas::scale(double sx, double sy) {
    painter_.scale(sx, sy);
    ++state_.depth;
}
void Canvas::setAlpha(double alpha) {
    state_.alpha = alpha;
    painter_.setOpacity(alpha);
}

void Canvas::setShadow(QPointF offset, double blur, const QColor& color) {
    state_.shadow = true;
    state_.shadowOffset = offset;
    state_.shadowBlur = blur;
    state_.shadowColor = color;
}

QPainterPath Canvas::ownCopy(const QPainterPath& path) {
    QPainterPath copy;
    copy.addPath(path);
    copy.setFillRule(path.fillRule());
    return copy;
}

QPen Canvas::pen(const QColor& color, double width, Qt::PenCapStyle cap) {
    QPen p(color, width, Qt::SolidLine, cap, Qt::MiterJoin);
    // Qt measures the miter limit from the join point in pen widths, half of the usual ratio 10.
    p.setMiterLimit(5);
    return p;
}

QPen Canvas::pen() const { return pen(state_.stroke, state_.lineWidth, state_.cap); }

void Canvas::fillRect(const QRectF& r) {
    // A rectangle of negative size covers the same area as its normalised form.
    const QRectF rect = r.normalized();
    const QColor color = state_.fill;
    paintShape(rect, [&](QPainter& p) { p.fillRect(rect, color); });
}

void Canvas::fillEllipse(const QRectF& rect) {
    const QColor color = state_.fill;
    paintShape(rect, [&](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(rect);
    });
}

void Canvas::fillPath(QPainterPath path) {
    path.setFillRule(Qt::WindingFill);
    const QColor color = state_.fill;
    paintShape(path.controlPointRect(), [&](QPainter& p) { p.fillPath(ownCopy(path), color); });
}

void Canvas::strokePath(const QPainterPath& path) {
    if (path.isEmpty()) return;
    const QPen pn = pen();
    const double pad = state_.lineWidth * 5 + 1;
    // Not in bands: Qt trims and splits a stroke at the device's edges, which would show along
    // band edges where translucent lines cross.
    paintShape(path.controlPointRect().adjusted(-pad, -pad, pad, pad), [&](QPainter& p) { p.strokePath(ownCopy(path), pn); }, false);
}

void Canvas::clip(QPainterPath path) {
    path.setFillRule(Qt::WindingFill);
    painter_.setClipPath(path, painter_.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    state_.clipped = true;
}

void Canvas::clipRect(const QRectF& rect) {
    painter_.setClipRect(rect, painter_.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    state_.clipped = true;
}

QRectF Canvas::coverRect() const {
    const QRectF device(0, 0, painter_.device()->width(), painter_.device()->height());
    bool invertible = false;
    const QTransform inverse = painter_.worldTransform().inverted(&invertible);
    if (!invertible) return QRectF();
    return inverse.mapRect(device.adjusted(-2, -2, 2, 2));
}

void Canvas::linearGradient(const std::vector<GradientStop>& stops, QPointF p0, QPointF p1,
                            bool extendBefore, bool extendAfter) {
    const QPointF d = p1 - p0;
    const double length = std::hypot(d.x(), d.y());
    if (stops.empty() || !(length > 0) || !std::isfinite(length)) return;
    QLinearGradient g(p0, p1);
    g.setInterpolationMode(QGradient::ComponentInterpolation);
    for (const auto& s : stops) g.setColorAt(std::clamp(s.location, 0.0, 1.0), s.color);
    const QRectF cover = coverRect();
    if (cover.isEmpty()) return;
    // The drawn area: a band across the gradient direction, open on the extended sides.
    const QPointF u = d / length;
    const QPointF n(-u.y(), u.x());
    const QPointF c = cover.center();
    const double big = std::hypot(cover.width(), cover.height()) + std::hypot(c.x() - p0.x(), c.y() - p0.y()) + length;
    const QPointF a = extendBefore ? p0 - u * big : p0;
    const QPointF b = extendAfter ? p1 + u * big : p1;
    QPainterPath band;
    band.moveTo(a + n * big);
    band.lineTo(b + n * big);
    band.lineTo(b - n * big);
    band.lineTo(a - n * big);
    band.closeSubpath();
    if (extendBefore && extendAfter) {
        band = QPainterPath();
        band.addRect(cover);
    }
    painter_.fillPath(band, QBrush(g));
}

void Canvas::radialGradient(QPointF centre, double radius, const std::vector<GradientStop>& stops,
                            bool extendAfter) {
    if (stops.empty() || !(radius > 0) || !std::isfinite(radius)) return;
    QRadialGradient g(centre, radius);
    g.setInterpolationMode(QGradient::ComponentInterpolation);
    for (const auto& s : stops) g.setColorAt(std::clamp(s.location, 0.0, 1.0), s.color);
    if (extendAfter) {
        painter_.fillRect(coverRect(), QBrush(g));
    } else {
        QPainterPath disc;
        disc.addEllipse(centre, radius, radius);
        painter_.fillPath(disc, QBrush(g));
    }
}

void Canvas::drawImage(const QImage& image, const QRectF& rect, bool smooth) {
    auto draw = [&](QPainter& p) {
        p.save();
        p.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
        p.translate(rect.x(), rect.y() + rect.height());
        p.scale(1, -1);
        p.drawImage(QRectF(0, 0, rect.width(), rect.height()), image);
        p.restore();
    };
    // A stretched layer over the whole canvas is scaled in bands on several threads.
    const QRectF device = base_.mapRect(rect);
    if (device.width() * device.height() >= largeShapePixels &&
        drawRows(static_cast<int>(std::floor(std::max(device.top(), -1.0))) - 1,
                 static_cast<int>(std::ceil(std::min(device.bottom(), 1e9))) + 1, [&](QPainter& p, const QRectF&) { draw(p); }))
        return;
    draw(painter_);
}

void Canvas::drawText(const QString& text, QPointF point, const Font& font, const QColor& color) {
    const double px = font.size * textOversample;
    if (!(px >= 1) || !std::isfinite(px)) return;
    QFont qf = font.qfont(saturatingRound(px));
    qf.setHintingPreference(QFont::PreferNoHinting);
    const QFontMetricsF metrics(qf);
    painter_.save();
    painter_.translate(point.x(), point.y() + metrics.descent() / textOversample);
    painter_.scale(1 / textOversample, -1 / textOversample);
    painter_.setFont(qf);
    painter_.setPen(color);
    painter_.drawText(QPointF(0, 0), text);
    painter_.restore();
}

void Canvas::paintBanded(const std::function<void(QPainter&, const QRectF&)>& draw) {
    if (!drawRows(0, image_ ? image_->height() : 0, draw)) draw(painter_, QRectF(-1e9, -1e9, 2e9, 2e9));
}

bool Canvas::drawRows(int rowBegin, int rowEnd, const std::function<void(QPainter&, const QRectF&)>& draw) {
    QImage* image = plainPixels();
    if (!image || !stack_.empty()) return false;
    const int W = image->width(), H = image->height();
    // Bands sit at fixed rows, whichever rows are asked for, so a pixel is always drawn by the
    // same band whatever the threads.
    const int first = std::max(0, rowBegin) / bandRows;
    const int last = (std::min(H, rowEnd) + bandRows - 1) / bandRows;
    if (last <= first) return true;
    uchar* bits = image->bits();
    const qsizetype bpl = image->bytesPerLine();
    const QImage::Format format = image->format();
    // The painter must not hold on to the pixels while other painters write them; the state
    // saved by the constructor is given back first and saved again afterwards.
    painter_.restore();
    painter_.end();
    WallpaperThreads::forRows(last - first, [&](int begin, int end) {
        // The bands are the split: Qt's own splitting of a band's fills would only add waiting.
        const view::SerialFills serial;
        for (int b = first + begin; b < first + end; ++b) {
            const int y0 = b * bandRows, rows = std::min(bandRows, H - y0);
            QImage band(bits + bpl * y0, W, rows, bpl, format);
            QPainter p(&band);
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setTransform(base_ * QTransform::fromTranslate(0, -y0));
            // The band in canvas units (y up), with a pixel of margin for antialiasing.
            draw(p, QRectF(-1, H - y0 - rows - 1, W + 2, rows + 2));
        }
    }, 1);
    painter_.begin(image);
    painter_.save();  // balances the restore of the destructor
    painter_.setRenderHint(QPainter::Antialiasing, true);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter_.setWorldTransform(base_);
    return true;
}

QImage* Canvas::plainPixels() {
    if (!image_ || state_.depth != 0 || state_.clipped || state_.alpha != 1 || state_.shadow) return nullptr;
    return image_;
}

void Canvas::paintShape(const QRectF& bounds, const std::function<void(QPainter&)>& draw, bool fill) {
    if (!(state_.shadow && state_.shadowColor.alpha() > 0)) {
        // Large shapes on plain pixels are rasterised in bands on several threads.
        const QRectF device = base_.mapRect(bounds);
        const bool large = fill && device.width() * device.height() >= largeShapePixels;
        if (!large || !drawRows(static_cast<int>(std::floor(std::max(device.top(), -1.0))) - 1,
                                static_cast<int>(std::ceil(std::min(device.bottom(), 1e9))) + 1,
                                [&](QPainter& p, const QRectF&) { draw(p); }))
            draw(painter_);
        return;
    }
    // The shape is drawn once into a layer; its blurred alpha, tinted, goes under it, and then
    // the layer itself is laid on the canvas (both through the canvas's clip).
    const double sigma = state_.shadowBlur * unitScale_ * blurRadiusToSigma;
    const int margin = static_cast<int>(std::ceil(3 * std::max(sigma, 0.0))) + 2;
    const QPointF off(state_.shadowOffset.x() * unitScale_, -state_.shadowOffset.y() * unitScale_);
    const QRectF device(0, 0, painter_.device()->width(), painter_.device()->height());
    const double reach = margin + std::hypot(off.x(), off.y());
    QRectF area = painter_.worldTransform().mapRect(bounds).adjusted(-margin, -margin, margin, margin);
    area = area.intersected(device.adjusted(-reach, -reach, reach, reach));
    if (area.isEmpty()) return;
    const int x0 = static_cast<int>(std::floor(area.left()));
    const int y0 = static_cast<int>(std::floor(area.top()));
    const int w = static_cast<int>(std::ceil(area.right())) - x0;
    const int h = static_cast<int>(std::ceil(area.bottom())) - y0;
    if (w <= 0 || h <= 0 || static_cast<int64_t>(w) * h > (int64_t{1} << 27)) return;

    QImage layer = filledBitmap(QSize(w, h), 0);
    if (layer.isNull()) return;
    const QTransform toLayer = painter_.worldTransform() * QTransform::fromTranslate(-x0, -y0);
    const double opacity = painter_.opacity();
    // Large layers (a grid across the canvas) are drawn in bands on several threads; small ones
    // (a sign, a note) are not worth starting threads for.
    const int layerRows = static_cast<int64_t>(w) * h > (1 << 20) ? bandRows : h;
    const int bands = (h + layerRows - 1) / layerRows;
    uchar* bits = layer.bits();
    const qsizetype bpl = layer.bytesPerLine();
    WallpaperThreads::forRows(bands, [&](int begin, int end) {
        // A layer in one piece leaves the splitting of its fills to Qt.
        std::optional<view::SerialFills> serial;
        if (bands > 1) serial.emplace();
        for (int b = begin; b < end; ++b) {
            const int by = b * layerRows, rows = std::min(layerRows, h - by);
            QImage band(bits + bpl * by, w, rows, bpl, QImage::Format_ARGB32_Premultiplied);
            QPainter lp(&band);
            lp.setRenderHint(QPainter::Antialiasing, true);
            lp.setTransform(toLayer * QTransform::fromTranslate(0, -by));
            lp.setOpacity(opacity);
            draw(lp);
        }
    }, 2);

    QImage shadow = largeImage(QSize(w, h), QImage::Format_ARGB32_Premultiplied);
    if (shadow.isNull()) return;
    // Every row below is computed alone, so threads do not change a byte.
    const int rowsPerThread = std::max(1, pixelsPerThread / w);
    // Left unset: every value is written below, on the threads that then read it.
    const std::unique_ptr<float[]> alpha(new float[static_cast<size_t>(w) * h]);
    WallpaperThreads::forRows(h, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
            float* out = alpha.get() + static_cast<size_t>(y) * w;
            for (int x = 0; x < w; ++x) out[x] = static_cast<float>(qAlpha(row[x]));
        }
    }, rowsPerThread);
    blurAlpha(alpha.get(), w, h, sigma);
    const QColor c = state_.shadowColor;
    const double ca = c.alphaF() / 255.0;
    const double cr = c.redF() * ca, cg = c.greenF() * ca, cb = c.blueF() * ca;
    uchar* shadowBits = shadow.bits();
    const qsizetype shadowBpl = shadow.bytesPerLine();
    WallpaperThreads::forRows(h, [&](int begin, int end) {
        auto byte = [](double v) { return static_cast<int>(std::clamp(v * 255.0 + 0.5, 0.0, 255.0)); };
        for (int y = begin; y < end; ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(shadowBits + shadowBpl * y);
            const float* in = alpha.get() + static_cast<size_t>(y) * w;
            for (int x = 0; x < w; ++x) {
                const double a = in[x];
                row[x] = qRgba(byte(cr * a), byte(cg * a), byte(cb * a), byte(ca * a));
            }
        }
    }, rowsPerThread);
    painter_.save();
    painter_.resetTransform();
    painter_.setOpacity(1);
    painter_.drawImage(QPointF(x0 + off.x(), y0 + off.y()), shadow);
    painter_.drawImage(QPointF(x0, y0), layer);
    painter_.restore();
}

QImage filledBitmap(QSize size, QRgb fill) {
    QImage image = largeImage(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return image;
    const int W = image.width();
    uchar* bits = image.bits();
    const qsizetype bpl = image.bytesPerLine();
    // The first write to fresh memory is what costs: spread it over threads.
    WallpaperThreads::forRows(image.height(), [&](int begin, int end) {
        for (int y = begin; y < end; ++y) std::fill_n(reinterpret_cast<QRgb*>(bits + bpl * y), W, fill);
    }, std::max(1, (1 << 18) / std::max(1, W)));
    return image;
}

namespace {
// Lines blurred side by side: a box pass runs over this many lines at once, one vector lane each.
constexpr int blurLanes = 16;

// Three box passes of `radius` along `count` samples of `blurLanes` lines at once. `line` holds
// the lines interleaved (sample i of lane l at line[i * blurLanes + l]); `spare` is as large. The
// result goes to out[i * step + l * laneStep] for the first `lanes` lanes. Each lane sees the
// same operations in the same order as a line blurred alone, so neither the grouping nor the
// vector width changes a bit.
void boxPasses(float* __restrict line, float* __restrict spare, int count, int radius, float norm, float* out,
               size_t step, size_t laneStep, int lanes) {
    for (int k = 0; k < 3; ++k) {
        const float* __restrict in = line;
        float* __restrict to = spare;
        float sum[blurLanes] = {};
        for (int i = -radius; i <= radius; ++i)
            for (int l = 0; l < blurLanes; ++l) sum[l] += (i >= 0 && i < count) ? in[size_t(i) * blurLanes + l] : 0.0f;
        for (int i = 0; i < count; ++i) {
            const int leaving = i - radius, entering = i + radius + 1;
            for (int l = 0; l < blurLanes; ++l) to[size_t(i) * blurLanes + l] = sum[l] * norm;
            if (leaving >= 0)
                for (int l = 0; l < blurLanes; ++l) sum[l] -= in[size_t(leaving) * blurLanes + l];
            if (entering < count)
                for (int l = 0; l < blurLanes; ++l) sum[l] += in[size_t(entering) * blurLanes + l];
        }
        std::swap(line, spare);
    }
    for (int i = 0; i < count; ++i)
        for (int l = 0; l < lanes; ++l) out[size_t(i) * step + size_t(l) * laneStep] = line[size_t(i) * blurLanes + l];
}
}  // namespace

void blurAlpha(float* alpha, int width, int height, double sigma) {
    if (!(sigma > 0.3) || width <= 0 || height <= 0) return;
    // Three box passes of width b have variance 3 (b^2 - 1) / 12 = sigma^2.
    const int radius = std::max(1, static_cast<int>(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
    const float norm = 1.0f / static_cast<float>(2 * radius + 1);
    // Rows, then columns, each blurred alone, `blurLanes` of them at a time: a line's sum depends
    // on the one before it, lines side by side do not. A ragged last group is padded with zeros.
    auto lines = [&](int count, int total, size_t step, size_t laneStep) {
        const int groups = (total + blurLanes - 1) / blurLanes;
        WallpaperThreads::forRows(groups, [&](int begin, int end) {
            std::vector<float> line(size_t(count) * blurLanes), spare(line.size());
            for (int g = begin; g < end; ++g) {
                const int first = g * blurLanes, lanes = std::min(blurLanes, total - first);
                float* start = alpha + size_t(first) * laneStep;
                for (int i = 0; i < count; ++i)
                    for (int l = 0; l < blurLanes; ++l)
                        line[size_t(i) * blurLanes + l] = l < lanes ? start[size_t(i) * step + size_t(l) * laneStep] : 0.0f;
                boxPasses(line.data(), spare.data(), count, radius, norm, start, step, laneStep, lanes);
            }
        }, std::max(1, pixelsPerThread / (count * blurLanes)));
    };
    lines(width, height, 1, size_t(width));
    lines(height, width, size_t(width), 1);
}

}  // namespace kb
