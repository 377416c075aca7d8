#pragma once
// Guards for the numbers the drawing kit turns into sizes, counts and angles, so that a hostile
// or broken reading never draws garbage, loops for ever or hands QPainter a non-finite value.
#include <algorithm>
#include <cmath>
#include <cstddef>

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

// How many entries of `entry` points each fit whole, one under the other, in `room` points: at most
// `count`, and none when either measure is not a positive number.
inline std::size_t entriesThatFit(std::size_t count, double entry, double room) {
    if (!(entry > 0) || !(room > 0)) return 0;
    std::size_t n = 0;
    while (n < count && (n + 1) * entry <= room + 1e-9) ++n;
    return n;
}

}  // namespace kb::kit
