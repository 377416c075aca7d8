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

// A fraction of a sweep or a track clamped to lo … hi; NaN gives `fallback`.
inline double fraction(double v, double lo, double hi, double fallback) {
    if (std::isnan(v)) return fallback;
    return std::clamp(v, lo, hi);
}

// An angle in degrees that QPainter can use: finite, else 0.
inline double degrees(double v) { return std::isfinite(v) ? v : 0; }

}  // namespace kb::kit
