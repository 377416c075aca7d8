#pragma once
// Guards for the numbers the drawing kit turns into sizes, counts and angles, so that a hostile
// or broken reading never draws garbage, loops for ever or hands QPainter a non-finite value.
#include <algorithm>
#include <cmath>

namespace kb::kit {

// Widths, diameters, radii and heights: finite and in 0 … maxLength points; anything else is 0
// (the element draws nothing of that part).
inline constexpr double maxLength = 4096;
inline double length(double v) { return std::isfinite(v) && v > 0 ? std::min(v, maxLength) : 0; }

// Blur radii of glows and shadows: like a length, but at most maxBlurRadius points (an offscreen
// blur costs with the square of its reach; a wider glow would not read as one anyway).
inline constexpr double maxBlurRadius = 64;
inline double blurRadius(double v) { return std::min(length(v), maxBlurRadius); }

// A fraction of a sweep or a track clamped to lo … hi; NaN gives `fallback`.
inline double fraction(double v, double lo, double hi, double fallback) {
    if (std::isnan(v)) return fallback;
    return std::clamp(v, lo, hi);
}

// An angle in degrees that QPainter can use: finite, else 0.
inline double degrees(double v) { return std::isfinite(v) ? v : 0; }

}  // namespace kb::kit
