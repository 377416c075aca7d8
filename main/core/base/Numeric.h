#pragma once
// Number helpers that every layer shares: saturating conversions (NaN and infinities never reach
// a cast) and locale-independent formatting for machine formats.
#include <QString>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>

namespace kb {

// Converts a double to an integer type, rounding toward zero and clamping to the type's range;
// NaN gives `nanValue`.
template <std::integral T = int>
constexpr T saturatingCast(double value, T nanValue = T{0}) {
    if (std::isnan(value)) return nanValue;
    constexpr double lo = static_cast<double>(std::numeric_limits<T>::min());
    // The largest double that is still below the type's maximum + 1.
    constexpr double hi = static_cast<double>(std::numeric_limits<T>::max());
    if (value <= lo) return std::numeric_limits<T>::min();
    if (value >= hi) return std::numeric_limits<T>::max();
    return static_cast<T>(value);
}

// Rounds half away from zero, then saturates.
template <std::integral T = int>
constexpr T saturatingRound(double value, T nanValue = T{0}) {
    return std::isnan(value) ? nanValue : saturatingCast<T>(std::round(value), nanValue);
}

// The value clamped to [lo, hi]; NaN gives `fallback`.
constexpr double clampFinite(double value, double lo, double hi, double fallback) {
    if (std::isnan(value)) return fallback;
    return value < lo ? lo : (value > hi ? hi : value);
}

// "%.Nf" as C's printf, C locale: an exact half to the even neighbour (Qt's asprintf goes up); "-0.0" is "0.0".
QString formatFixed(double value, int decimals);
// The shortest text that reads back as the same double, C locale ("2", "0.5", "1e+300").
QString formatShortest(double value);
// Parses a C-locale decimal number (the whole text, no blanks); nullopt-like: ok=false on failure.
double parseDouble(const QString& text, bool* ok);

}  // namespace kb
