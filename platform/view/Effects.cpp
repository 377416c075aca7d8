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

// A normalised Gaussian kernel in 8-bit fixed point (weights sum to exactly 256, so a weighted sum
// of 8-bit values fits 16 bits).
std::vector<int> kernel(double sigma) {
    const int radius = std::max(1, int(std::ceil(3 * sigma)));
    std::vector<double> w(size_t(2 * radius + 1));
    double sum = 0;
    for (int i = -radius; i <= radius; ++i) sum += w[size_t(i + radius)] = std::exp(-0.5 * double(i * i) / (sigma * sigma));
    std::vector<int> k(w.size());
    int total = 0;
    for (size_t i = 0; i < w.size(); ++i) total += k[i] = int(std::floor(w[i] / sum * 256.0 + 0.5));
    k[size_t(radius)] += 256 - total;  // rounding goes to the centre
    return k;
}

// Blurs `planes` channels stored interleaved (stride = planes) of a w × h buffer, rows then columns.
// Outside the buffer is transparent, or (clampEdges) repeats the nearest edge pixel. Both passes
// run tap by tap over whole rows, which the compiler vectorises.
// acc[x] += src[x] × weight over a row. Integer arithmetic only, so vectorising it changes
// nothing in the result.
[[gnu::optimize("O3")]] void mac(uint16_t* __restrict acc, const uint8_t* __restrict src, uint16_t weight, size_t n) {
    for (size_t x = 0; x < n; ++x) acc[x] = uint16_t(acc[x] + uint16_t(src[x]) * weight);
}
[[gnu::optimize("O3")]] void finish(uint8_t* __restrict out, const uint16_t* __restrict acc, size_t n) {
    for (size_t x = 0; x < n; ++x) out[x] = uint8_t((acc[x] + 128) >> 8);
}

// The rows pass writes into a ring of 2r + 1 rows; the columns pass writes row y back over the
// buffer as soon as every row it reads from is in the ring, so the buffer is blurred in place and
// the work memory is a few rows, not a second picture.
void blurPlanes(uint8_t* data, int w, int h, int planes, double sigma, bool clampEdges = false) {
    if (sigma < 0.2 || w <= 0 || h <= 0) return;
    const std::vector<int> k = kernel(sigma);
    const int r = int(k.size() / 2);
    const size_t stride = size_t(w) * size_t(planes), pr = size_t(r) * size_t(planes);
    const int ringRows = std::min(h, 2 * r + 1);
    std::vector<uint8_t> ring(size_t(ringRows) * stride);
    std::vector<uint8_t> padded(stride + 2 * pr);
    std::vector<uint16_t> acc(stride);
    const auto ringRow = [&](int y) { return &ring[size_t(y % ringRows) * stride]; };
    const auto blurRow = [&](int y) {
        const uint8_t* row = &data[size_t(y) * stride];
        std::fill(padded.begin(), padded.end(), uint8_t(0));
        std::memcpy(&padded[pr], row, stride);
        if (clampEdges)
            for (int i = 0; i < r; ++i)
                for (int c = 0; c < planes; ++c) {
                    padded[size_t(i) * size_t(planes) + size_t(c)] = row[c];
                    padded[pr + stride + size_t(i) * size_t(planes) + size_t(c)] = row[stride - size_t(planes) + size_t(c)];
                }
        std::fill(acc.begin(), acc.end(), uint16_t(0));
        for (int j = 0; j <= 2 * r; ++j) {
            const uint16_t kw = uint16_t(k[size_t(j)]);
            mac(acc.data(), &padded[size_t(j) * size_t(planes)], kw, stride);
        }
        finish(ringRow(y), acc.data(), stride);
    };
    int rowsDone = 0;  // rows [0, rowsDone) went through the rows pass
    for (int y = 0; y < h; ++y) {
        // Output row y reads rows up to y + r; row y itself is overwritten only after that.
        for (const int last = std::min(h - 1, y + r); rowsDone <= last; ++rowsDone) blurRow(rowsDone);
        const int lo = clampEdges ? y - r : std::max(0, y - r), hi = clampEdges ? y + r : std::min(h - 1, y + r);
        std::fill(acc.begin(), acc.end(), uint16_t(0));
        for (int i = lo; i <= hi; ++i) {
            const uint16_t kw = uint16_t(k[size_t(i - y + r)]);
            mac(acc.data(), ringRow(std::clamp(i, 0, h - 1)), kw, stride);
        }
        finish(&data[size_t(y) * stride], acc.data(), stride);
    }
}

// A wide blur runs on a copy reduced by `f` (box average), then grows back bilinearly: the result
// is as smooth, and the cost no longer grows with the radius. Integer arithmetic throughout.
void blurScaled(uint8_t* data, int w, int h, int planes, double sigma, bool clampEdges = false) {
    const int f = std::clamp(int(sigma / 2.5), 1, 8);
    if (f == 1) return blurPlanes(data, w, h, planes, sigma, clampEdges);
    const int sw = (w + f - 1) / f, sh = (h + f - 1) / f;
    const size_t P = size_t(planes);
    std::vector<uint8_t> small(size_t(sw) * size_t(sh) * P);
    for (int sy = 0; sy < sh; ++sy)
        for (int sx = 0; sx < sw; ++sx)
            for (size_t c = 0; c < P; ++c) {
                uint32_t sum = 0, n = 0;
                for (int y = sy * f; y < std::min(h, sy * f + f); ++y)
                    for (int x = sx * f; x < std::min(w, sx * f + f); ++x, ++n) sum += data[(size_t(y) * size_t(w) + size_t(x)) * P + c];
                // Parts of a block outside the buffer count as transparent (or as the edge).
                const uint32_t count = clampEdges ? n : uint32_t(f * f);
                small[(size_t(sy) * size_t(sw) + size_t(sx)) * P + c] = uint8_t((sum + count / 2) / count);
            }
    blurPlanes(small.data(), sw, sh, planes, sigma / f, clampEdges);
    // Output pixel centre x + ½ sits at (2x + 1 − f) / 2f in reduced pixels.
    const int twoF = 2 * f;
    auto split = [&](int x, int limit, int& i0, int& i1, uint32_t& frac) {
        const int num = 2 * x + 1 - f;
        i0 = num >= 0 ? num / twoF : -((-num + twoF - 1) / twoF);
        frac = uint32_t(((num - i0 * twoF) * 256) / twoF);
        i1 = std::min(i0 + 1, limit - 1);
        i0 = std::clamp(i0, 0, limit - 1);
    };
    std::vector<int> x0(static_cast<size_t>(w)), x1(static_cast<size_t>(w));
    std::vector<uint32_t> fx(static_cast<size_t>(w));
    for (int x = 0; x < w; ++x) split(x, sw, x0[size_t(x)], x1[size_t(x)], fx[size_t(x)]);
    for (int y = 0; y < h; ++y) {
        int y0, y1;
        uint32_t fy;
        split(y, sh, y0, y1, fy);
        const uint8_t* r0 = &small[size_t(y0) * size_t(sw) * P];
        const uint8_t* r1 = &small[size_t(y1) * size_t(sw) * P];
        uint8_t* out = &data[size_t(y) * size_t(w) * P];
        for (int x = 0; x < w; ++x)
            for (size_t c = 0; c < P; ++c) {
                const uint32_t a = r0[size_t(x0[size_t(x)]) * P + c], b = r0[size_t(x1[size_t(x)]) * P + c];
                const uint32_t cc = r1[size_t(x0[size_t(x)]) * P + c], d = r1[size_t(x1[size_t(x)]) * P + c];
                const uint32_t top = a * (256 - fx[size_t(x)]) + b * fx[size_t(x)];
                const uint32_t bottom = cc * (256 - fx[size_t(x)]) + d * fx[size_t(x)];
                out[size_t(x) * P + c] = uint8_t((top * (256 - fy) + bottom * fy + 32768) >> 16);
            }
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
    using Clock = std::chrono::steady_clock;
    struct Entry {
        Key key;
        QImage image;
        Clock::time_point used;
    };
    std::mutex mutex;
    std::list<Entry> lru;  // the most recently used first
    std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> index;
    size_t bytes = 0;
    long long hits = 0, misses = 0;
    std::chrono::milliseconds idleSpan = cacheIdleSpan;
    size_t budget = cacheBudgetBytes;

    std::optional<QImage> find(const Key& k) {
        std::lock_guard lock(mutex);
        auto it = index.find(k);
        if (it == index.end()) { ++misses; return std::nullopt; }
        ++hits;
        it->second->used = Clock::now();
        lru.splice(lru.begin(), lru, it->second);
        return it->second->image;
    }
    void insert(const Key& k, const QImage& img) {
        std::lock_guard lock(mutex);
        if (index.count(k)) return;
        const Clock::time_point now = Clock::now();
        lru.push_front(Entry{k, img, now});
        index.emplace(k, lru.begin());
        bytes += size_t(img.sizeInBytes());
        while (lru.size() > 1 && (bytes > budget || now - lru.back().used > idleSpan)) dropOldest();
    }
    void dropOldest() {
        bytes -= size_t(lru.back().image.sizeInBytes());
        index.erase(lru.back().key);
        lru.pop_back();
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

namespace {
// Every pixel of a shadow is its colour at one of 256 alphas: the cache keeps the alphas alone, a
// quarter of the bytes, and they are tinted again when drawn.
void tintRows(const QImage& alpha, QRgb color, int top, QImage& out) {
    QRgb table[256];
    const uint32_t ca = uint32_t(qAlpha(color)), cr = uint32_t(qRed(color)), cg = uint32_t(qGreen(color)), cb = uint32_t(qBlue(color));
    for (uint32_t v = 0; v < 256; ++v) {
        const uint32_t a = (v * ca + 127) / 255;
        table[v] = qRgba(int((cr * a + 127) / 255), int((cg * a + 127) / 255), int((cb * a + 127) / 255), int(a));
    }
    const int w = std::min(alpha.width(), out.width());
    const int rows = std::min(out.height(), alpha.height() - top);
    for (int y = 0; y < rows; ++y) {
        QRgb* __restrict row = reinterpret_cast<QRgb*>(out.scanLine(y));
        const uchar* __restrict a = alpha.constScanLine(top + y);
        for (int x = 0; x < w; ++x) row[x] = table[a[x]];
    }
}

QImage tinted(const QImage& alpha, QRgb color) {
    QImage out(alpha.size(), QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(alpha.devicePixelRatio());
    tintRows(alpha, color, 0, out);
    return out;
}

// The blurred alpha of `layerIn`, kept under `key` unless it is empty.
QImage makeMask(const QImage& layerIn, double sigma, const std::optional<Key>& key) {
    const QImage layer = layerIn.format() == QImage::Format_ARGB32_Premultiplied
        ? layerIn : layerIn.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = layer.width(), h = layer.height();

    std::vector<uint8_t> alpha(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
        uint8_t* a = &alpha[size_t(y) * size_t(w)];
        for (int x = 0; x < w; ++x) a[x] = uint8_t(row[x] >> 24);
    }
    blurScaled(alpha.data(), w, h, 1, sigma);
    QImage blurred(w, h, QImage::Format_Alpha8);
    blurred.setDevicePixelRatio(layer.devicePixelRatio());
    for (int y = 0; y < h; ++y) std::memcpy(blurred.scanLine(y), &alpha[size_t(y) * size_t(w)], size_t(w));
    if (key) cache().insert(*key, blurred);
    return blurred;
}

// `key` empty: neither looked up nor kept.
QImage makeShadow(const QImage& layer, double sigma, const QColor& color, const std::optional<Key>& key, bool lookUp = true) {
    if (key && lookUp)
        if (auto hit = cache().find(*key)) return tinted(*hit, key->color);
    return tinted(makeMask(layer, sigma, key), color.rgba());
}

Key layerKey(const QImage& layer, double sigma, const QColor& color) {
    return Key{contentHash(layer), layer.width(), layer.height(), 0, sigma, color.rgba()};
}
Key contentKeyed(size_t contentKey, QSize pixels, double sigma, const QColor& color) {
    return Key{contentKey, pixels.width(), pixels.height(), 3, sigma, color.rgba()};
}
}  // namespace

QImage shadow(const QImage& layer, double sigma, const QColor& color) {
    return makeShadow(layer, sigma, color, layerKey(layer, sigma, color));
}
QImage shadow(const QImage& layer, double sigma, const QColor& color, size_t contentKey) {
    // Callers looked for it with cachedShadow first.
    return makeShadow(layer, sigma, color, contentKeyed(contentKey, layer.size(), sigma, color), false);
}
QImage uncachedShadow(const QImage& layer, double sigma, const QColor& color) {
    return makeShadow(layer, sigma, color, std::nullopt);
}
std::optional<QImage> cachedShadow(size_t contentKey, QSize pixels, double sigma, const QColor& color) {
    if (auto hit = cachedShadowMask(contentKey, pixels, sigma, color)) return tinted(*hit, color.rgba());
    return std::nullopt;
}

std::optional<QImage> cachedShadowMask(size_t contentKey, QSize pixels, double sigma, const QColor& color) {
    return cache().find(contentKeyed(contentKey, pixels, sigma, color));
}
QImage shadowMask(const QImage& layer, double sigma, const QColor& color, std::optional<size_t> contentKey) {
    if (contentKey) return makeMask(layer, sigma, contentKeyed(*contentKey, layer.size(), sigma, color));
    const Key key = layerKey(layer, sigma, color);
    if (auto hit = cache().find(key)) return *hit;
    return makeMask(layer, sigma, key);
}
QImage uncachedShadowMask(const QImage& layer, double sigma) { return makeMask(layer, sigma, std::nullopt); }
void tint(const QImage& mask, const QColor& color, int top, QImage& out) { tintRows(mask, color.rgba(), top, out); }

std::optional<QImage> cachedImage(size_t contentKey, QSize pixels) {
    return cache().find(Key{contentKey, pixels.width(), pixels.height(), 4, 0, 0});
}
void storeImage(size_t contentKey, const QImage& image) {
    cache().insert(Key{contentKey, image.width(), image.height(), 4, 0, 0}, image);
}

namespace {
// Blurs in place: a picture handed over (moved in) costs no copy; one still shared is copied once.
QImage blurImpl(QImage image, double sigma, bool clampEdges, bool cached = true) {
    if (image.format() != QImage::Format_ARGB32_Premultiplied) image.convertTo(QImage::Format_ARGB32_Premultiplied);
    const int w = image.width(), h = image.height();
    const std::optional<Key> key = cached ? std::optional(Key{contentHash(image), w, h, clampEdges ? 2 : 1, sigma, 0}) : std::nullopt;
    if (key)
        if (auto hit = cache().find(*key)) return *hit;
    if (image.isNull()) return image;
    if (image.bytesPerLine() != qsizetype(w) * 4) image = image.copy();  // rows one after another
    blurScaled(image.bits(), w, h, 4, sigma, clampEdges);
    for (int y = 0; y < h; ++y) {
        // Keep colour ≤ alpha after rounding (premultiplied invariant).
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int a = qAlpha(row[x]);
            row[x] = qRgba(std::min(qRed(row[x]), a), std::min(qGreen(row[x]), a), std::min(qBlue(row[x]), a), a);
        }
    }
    if (key) cache().insert(*key, image);
    return image;
}

}  // namespace

QImage blur(const QImage& image, double sigma) { return blurImpl(image, sigma, false); }
QImage uncachedBlur(QImage image, double sigma) { return blurImpl(std::move(image), sigma, false, false); }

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
    const QImage blurred = blurImpl(std::move(small), sigma / reduce, true);  // blurred in place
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

void setCacheIdleSpan(std::chrono::milliseconds span) {
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    c.idleSpan = span;
}

void setCacheBudget(size_t bytes) {
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    c.budget = bytes;
    while (!c.lru.empty() && c.bytes > c.budget) c.dropOldest();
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
