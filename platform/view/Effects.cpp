#include "platform/view/Effects.h"

#include <QHash>
#include <QPainter>
#include <cstring>
#include <optional>
#include <algorithm>
#include <cmath>
#include <list>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace kb::view::Effects {

namespace {

// A normalised Gaussian kernel in 16-bit fixed point (weights sum to exactly 65536).
std::vector<int> kernel(double sigma) {
    const int radius = std::max(1, int(std::ceil(3 * sigma)));
    std::vector<double> w(size_t(2 * radius + 1));
    double sum = 0;
    for (int i = -radius; i <= radius; ++i) sum += w[size_t(i + radius)] = std::exp(-0.5 * double(i * i) / (sigma * sigma));
    std::vector<int> k(w.size());
    int total = 0;
    for (size_t i = 0; i < w.size(); ++i) total += k[i] = int(std::floor(w[i] / sum * 65536.0));
    k[size_t(radius)] += 65536 - total;  // rounding goes to the centre
    return k;
}

// Blurs `planes` channels stored interleaved (stride = planes) of a w × h buffer, rows then columns.
// Outside the buffer is transparent, or (clampEdges) repeats the nearest edge pixel.
void blurPlanes(std::vector<uint8_t>& data, int w, int h, int planes, double sigma, bool clampEdges = false) {
    if (sigma < 0.2 || w <= 0 || h <= 0) return;
    const std::vector<int> k = kernel(sigma);
    const int r = int(k.size() / 2);
    std::vector<uint8_t> tmp(data.size());
    std::vector<uint32_t> acc(size_t(std::max(w, h)) * size_t(planes));
    // Horizontal: edges are transparent (zero) outside the buffer.
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = &data[size_t(y) * size_t(w) * size_t(planes)];
        uint8_t* out = &tmp[size_t(y) * size_t(w) * size_t(planes)];
        for (int x = 0; x < w; ++x) {
            const int lo = clampEdges ? x - r : std::max(0, x - r), hi = clampEdges ? x + r : std::min(w - 1, x + r);
            for (int c = 0; c < planes; ++c) {
                uint32_t s = 0;
                for (int i = lo; i <= hi; ++i)
                    s += uint32_t(row[std::clamp(i, 0, w - 1) * planes + c]) * uint32_t(k[size_t(i - x + r)]);
                out[x * planes + c] = uint8_t((s + 32768) >> 16);
            }
        }
    }
    // Vertical.
    const size_t stride = size_t(w) * size_t(planes);
    for (int y = 0; y < h; ++y) {
        const int lo = clampEdges ? y - r : std::max(0, y - r), hi = clampEdges ? y + r : std::min(h - 1, y + r);
        std::fill(acc.begin(), acc.begin() + long(stride), 0u);
        for (int i = lo; i <= hi; ++i) {
            const uint32_t kw = uint32_t(k[size_t(i - y + r)]);
            const uint8_t* row = &tmp[size_t(std::clamp(i, 0, h - 1)) * stride];
            for (size_t x = 0; x < stride; ++x) acc[x] += uint32_t(row[x]) * kw;
        }
        uint8_t* out = &data[size_t(y) * stride];
        for (size_t x = 0; x < stride; ++x) out[x] = uint8_t((acc[x] + 32768) >> 16);
    }
}

struct Key {
    size_t hash;
    int w, h, kind;
    double sigma;
    QRgb color;
    bool operator==(const Key&) const = default;
};
struct KeyHash {
    size_t operator()(const Key& k) const { return qHashMulti(0, k.hash, k.w, k.h, k.kind, k.sigma, k.color); }
};

struct Cache {
    std::mutex mutex;
    std::list<std::pair<Key, QImage>> lru;
    std::unordered_map<Key, std::list<std::pair<Key, QImage>>::iterator, KeyHash> index;
    size_t bytes = 0;
    long long hits = 0, misses = 0;

    std::optional<QImage> find(const Key& k) {
        std::lock_guard lock(mutex);
        auto it = index.find(k);
        if (it == index.end()) { ++misses; return std::nullopt; }
        ++hits;
        lru.splice(lru.begin(), lru, it->second);
        return it->second->second;
    }
    void insert(const Key& k, const QImage& img) {
        std::lock_guard lock(mutex);
        if (index.count(k)) return;
        lru.emplace_front(k, img);
        index.emplace(k, lru.begin());
        bytes += size_t(img.sizeInBytes());
        while (bytes > cacheBudgetBytes && lru.size() > 1) {
            bytes -= size_t(lru.back().second.sizeInBytes());
            index.erase(lru.back().first);
            lru.pop_back();
        }
    }
};
Cache& cache() {
    static Cache* c = new Cache;
    return *c;
}

size_t contentHash(const QImage& img) {
    size_t h = 0;
    const size_t rowBytes = size_t(img.width()) * size_t(img.depth() / 8);
    for (int y = 0; y < img.height(); ++y) h = qHashBits(img.constScanLine(y), rowBytes, h);
    return h;
}

}  // namespace

QImage shadow(const QImage& layerIn, double sigma, const QColor& color) {
    const QImage layer = layerIn.format() == QImage::Format_ARGB32_Premultiplied
        ? layerIn : layerIn.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = layer.width(), h = layer.height();
    const Key key{contentHash(layer), w, h, 0, sigma, color.rgba()};
    if (auto hit = cache().find(key)) return *hit;

    std::vector<uint8_t> alpha(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
        for (int x = 0; x < w; ++x) alpha[size_t(y) * size_t(w) + size_t(x)] = uint8_t(qAlpha(row[x]));
    }
    blurPlanes(alpha, w, h, 1, sigma);
    QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(layer.devicePixelRatio());
    const uint32_t ca = uint32_t(color.alpha()), cr = uint32_t(color.red()), cg = uint32_t(color.green()), cb = uint32_t(color.blue());
    for (int y = 0; y < h; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const uint32_t a = (uint32_t(alpha[size_t(y) * size_t(w) + size_t(x)]) * ca + 127) / 255;
            row[x] = qRgba(int((cr * a + 127) / 255), int((cg * a + 127) / 255), int((cb * a + 127) / 255), int(a));
        }
    }
    cache().insert(key, out);
    return out;
}

namespace {
QImage blurImpl(const QImage& imageIn, double sigma, bool clampEdges) {
    const QImage image = imageIn.format() == QImage::Format_ARGB32_Premultiplied
        ? imageIn : imageIn.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = image.width(), h = image.height();
    const Key key{contentHash(image), w, h, clampEdges ? 2 : 1, sigma, 0};
    if (auto hit = cache().find(key)) return *hit;
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y) std::memcpy(&px[size_t(y) * size_t(w) * 4], image.constScanLine(y), size_t(w) * 4);
    blurPlanes(px, w, h, 4, sigma, clampEdges);
    QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(image.devicePixelRatio());
    for (int y = 0; y < h; ++y) {
        std::memcpy(out.scanLine(y), &px[size_t(y) * size_t(w) * 4], size_t(w) * 4);
        // Keep colour ≤ alpha after rounding (premultiplied invariant).
        QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int a = qAlpha(row[x]);
            row[x] = qRgba(std::min(qRed(row[x]), a), std::min(qGreen(row[x]), a), std::min(qBlue(row[x]), a), a);
        }
    }
    cache().insert(key, out);
    return out;
}

}  // namespace

QImage blur(const QImage& image, double sigma) { return blurImpl(image, sigma, false); }

QImage blurredCrop(const QImage& source, const QRectF& sourceRect, QSize outputPixels, double sigma) {
    if (source.isNull() || outputPixels.isEmpty() || sourceRect.isEmpty()) return {};
    // Take the crop with a margin (as far as the picture reaches), at a resolution where the blur
    // is about 4 pixels wide: cheap, and the detail lost is what the blur removes anyway. Edge
    // pixels repeat outwards, so the rim does not darken.
    const double reduce = std::clamp(sigma / 4.0, 1.0, 16.0);
    const double margin = std::ceil(3 * sigma);
    const QRectF grown = sourceRect.adjusted(-margin, -margin, margin, margin)
                             .intersected(QRectF(QPointF(0, 0), QSizeF(source.size())));
    if (grown.isEmpty()) return {};
    const QSize work(std::max(1, int(std::ceil(grown.width() / reduce))), std::max(1, int(std::ceil(grown.height() / reduce))));
    QImage small(work, QImage::Format_ARGB32_Premultiplied);
    small.fill(Qt::transparent);
    {
        QPainter p(&small);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRectF(QPointF(0, 0), QSizeF(work)), source, grown);
    }
    const QImage blurred = blurImpl(small, sigma / reduce, true);
    const double sx = double(work.width()) / grown.width(), sy = double(work.height()) / grown.height();
    const QRectF inner((sourceRect.left() - grown.left()) * sx, (sourceRect.top() - grown.top()) * sy,
                       sourceRect.width() * sx, sourceRect.height() * sy);
    QImage out(outputPixels, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(QPointF(0, 0), QSizeF(outputPixels)), blurred, inner);
    return out;
}

CacheStats cacheStats() {
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    return {c.hits, c.misses, c.bytes};
}

void clearCache() {
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    c.lru.clear();
    c.index.clear();
    c.bytes = 0;
    c.hits = c.misses = 0;
}

}  // namespace kb::view::Effects
