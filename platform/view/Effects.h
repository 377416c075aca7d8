#pragma once
// Offscreen effects: shadows and glows, blur, and blurred crops for the frosted look.
//
// A shadow is the alpha of what a view draws, blurred with a separable Gaussian and tinted. The
// blur radius of the API (a shadow's radius in points) maps to the Gaussian's standard deviation by
// one constant: sigma = radius × shadowSigmaPerRadius, so a shadow fades from its edge over about
// `radius` points (the alpha is half at the edge and about 2 % one radius outside). Kernels are
// integer (16-bit fixed point) so results are identical on every machine and thread.
//
// Blurred images are cached by content (a hash of the layer's pixels and every parameter), so a
// static shadow costs a hash and a draw per frame. Thread-safe.
#include <QColor>
#include <QImage>
#include <QRectF>
#include <chrono>
#include <optional>

namespace kb::view::Effects {

inline constexpr double shadowSigmaPerRadius = 0.5;
// Enough for the shadows and layers of a sheet of previews; a desktop of widgets sets its own
// (`setCacheBudget`).
inline constexpr size_t cacheBudgetBytes = 8u << 20;
// Every reading that changes leaves an entry behind (its old glow): entries unused for this long
// go as new ones come in, so what is drawn again and again stays and the rest is not memory the
// program keeps until the budget pushes it out.
inline constexpr std::chrono::milliseconds cacheIdleSpan{10'000};

// The shadow of `layer` (Format_ARGB32_Premultiplied): its alpha blurred by `sigmaPixels`
// (device pixels) and multiplied into `color`. Same size and pixel ratio as the layer.
QImage shadow(const QImage& layer, double sigmaPixels, const QColor& color);
// The same, cached under `contentKey` (a hash of what the layer shows) instead of its pixels;
// `cachedShadow` finds it again without the layer being drawn.
QImage shadow(const QImage& layer, double sigmaPixels, const QColor& color, size_t contentKey);
std::optional<QImage> cachedShadow(size_t contentKey, QSize pixels, double sigmaPixels, const QColor& color);
// The same shadows as the cache keeps them: their blurred alpha alone (Format_Alpha8, the layer's
// pixel ratio), to be drawn through `tint`. `shadowMask` without a key looks the layer's pixels up.
std::optional<QImage> cachedShadowMask(size_t contentKey, QSize pixels, double sigmaPixels, const QColor& color);
QImage shadowMask(const QImage& layer, double sigmaPixels, const QColor& color, std::optional<size_t> contentKey);
QImage uncachedShadowMask(const QImage& layer, double sigmaPixels);
// Rows [top, top + out's height) of `mask` in `color`: every pixel the colour at the mask's alpha,
// premultiplied, written into `out` (Format_ARGB32_Premultiplied, at most as wide as the mask; a
// wider one keeps its other pixels). What `shadow` returns, a band at a time.
void tint(const QImage& mask, const QColor& color, int top, QImage& out);
// Any picture kept under a content key (e.g. the layer a shadow was made from).
std::optional<QImage> cachedImage(size_t contentKey, QSize pixels);
void storeImage(size_t contentKey, const QImage& image);

// Every channel of a premultiplied image blurred by `sigmaPixels`; same size.
QImage blur(const QImage& image, double sigmaPixels);

// The same blur and shadow for a picture made once (the desktop decoration's layers, as large as
// the screen): neither looked up nor kept in the cache. A layer moved into `uncachedBlur` is
// blurred in place.
QImage uncachedBlur(QImage image, double sigmaPixels);
QImage uncachedShadow(const QImage& layer, double sigmaPixels, const QColor& color);

// The part `sourceRect` (in the source's pixels) of `source`, blurred by `sigmaPixels` (of the
// source) and scaled to `outputPixels`: the frosted look behind a panel, from the desktop picture
// the application set. Works on a reduced copy when the blur is wide, so large crops stay cheap.
QImage blurredCrop(const QImage& source, const QRectF& sourceRect, QSize outputPixels, double sigmaPixels);

struct CacheStats { long long hits = 0, misses = 0; size_t bytes = 0; };
CacheStats cacheStats();
void clearCache();
// Replaces cacheIdleSpan (tests shorten it).
void setCacheIdleSpan(std::chrono::milliseconds span);
// Replaces cacheBudgetBytes; what the cache holds beyond it goes at once, the least recently used
// first.
void setCacheBudget(size_t bytes);

}  // namespace kb::view::Effects
