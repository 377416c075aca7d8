#pragma once
// Allocation-free field splitting and number parsing for the kernel's text formats (/proc, /sys).
// Everything here is locale-independent and never throws.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kb::textfields {

inline bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Calls `f(line)` for every line of `text` (without the line feed), empty ones included.
template <typename F> void forEachLine(std::string_view text, F&& f) {
    while (!text.empty()) {
        const auto nl = text.find('\n');
        f(text.substr(0, nl));
        if (nl == std::string_view::npos) break;
        text.remove_prefix(nl + 1);
    }
}

// The next blank-separated field of `rest`, which is advanced past it; empty at the end.
inline std::string_view nextField(std::string_view& rest) {
    std::size_t i = 0;
    while (i < rest.size() && isBlank(rest[i])) ++i;
    std::size_t j = i;
    while (j < rest.size() && !isBlank(rest[j])) ++j;
    const auto field = rest.substr(i, j - i);
    rest.remove_prefix(j);
    return field;
}

inline std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (isBlank(s.front()) || s.front() == '\n' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (isBlank(s.back()) || s.back() == '\n' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// A whole field as an unsigned decimal; nullopt for anything else (sign, blanks, overflow).
inline std::optional<std::uint64_t> toU64(std::string_view s) {
    std::uint64_t v = 0;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || p != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

inline std::optional<std::int64_t> toI64(std::string_view s) {
    std::int64_t v = 0;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || p != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

// A whole field as a finite decimal number ("0.52"); nullopt for NaN, infinities and junk.
inline std::optional<double> toDouble(std::string_view s) {
    double v = 0;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::fixed);
    if (ec != std::errc{} || p != s.data() + s.size() || s.empty() || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace kb::textfields
