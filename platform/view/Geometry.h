#pragma once
// Value types of the view kit's layout: axes, alignments, unit points, edge insets and the size
// proposal. Lengths are in points (one point = one logical pixel), y grows downwards.
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <cmath>
#include <limits>
#include <optional>

namespace kb::view {

inline constexpr double infinity = std::numeric_limits<double>::infinity();

enum class Axis : unsigned char { horizontal, vertical };
inline Axis other(Axis a) { return a == Axis::horizontal ? Axis::vertical : Axis::horizontal; }

enum class HAlign : unsigned char { leading, center, trailing };
enum class VAlign : unsigned char { top, center, bottom, firstTextBaseline, lastTextBaseline };

// A two-dimensional alignment (a ZStack's, a frame's, an overlay's).
struct Alignment {
    HAlign h = HAlign::center;
    VAlign v = VAlign::center;
    bool operator==(const Alignment&) const = default;

    static const Alignment center, leading, trailing, top, bottom, topLeading, topTrailing,
        bottomLeading, bottomTrailing;
};
inline constexpr Alignment Alignment::center{HAlign::center, VAlign::center};
inline constexpr Alignment Alignment::leading{HAlign::leading, VAlign::center};
inline constexpr Alignment Alignment::trailing{HAlign::trailing, VAlign::center};
inline constexpr Alignment Alignment::top{HAlign::center, VAlign::top};
inline constexpr Alignment Alignment::bottom{HAlign::center, VAlign::bottom};
inline constexpr Alignment Alignment::topLeading{HAlign::leading, VAlign::top};
inline constexpr Alignment Alignment::topTrailing{HAlign::trailing, VAlign::top};
inline constexpr Alignment Alignment::bottomLeading{HAlign::leading, VAlign::bottom};
inline constexpr Alignment Alignment::bottomTrailing{HAlign::trailing, VAlign::bottom};

// Fraction of the way along an axis for an alignment (leading 0, centre 0.5, trailing 1).
// Baseline alignments have no fraction of their own; where a container cannot honour them they
// act as top.
inline double fraction(HAlign a) { return a == HAlign::leading ? 0.0 : a == HAlign::center ? 0.5 : 1.0; }
inline double fraction(VAlign a) {
    switch (a) {
    case VAlign::center: return 0.5;
    case VAlign::bottom: return 1.0;
    default: return 0.0;
    }
}

// A point in a rectangle's unit square: (0, 0) top-leading, (1, 1) bottom-trailing.
struct UnitPoint {
    double x = 0.5, y = 0.5;
    bool operator==(const UnitPoint&) const = default;
    QPointF in(const QRectF& r) const { return {r.x() + x * r.width(), r.y() + y * r.height()}; }

    static const UnitPoint center, leading, trailing, top, bottom, topLeading, topTrailing,
        bottomLeading, bottomTrailing;
};
inline constexpr UnitPoint UnitPoint::center{0.5, 0.5};
inline constexpr UnitPoint UnitPoint::leading{0, 0.5};
inline constexpr UnitPoint UnitPoint::trailing{1, 0.5};
inline constexpr UnitPoint UnitPoint::top{0.5, 0};
inline constexpr UnitPoint UnitPoint::bottom{0.5, 1};
inline constexpr UnitPoint UnitPoint::topLeading{0, 0};
inline constexpr UnitPoint UnitPoint::topTrailing{1, 0};
inline constexpr UnitPoint UnitPoint::bottomLeading{0, 1};
inline constexpr UnitPoint UnitPoint::bottomTrailing{1, 1};

// Edge sets for padding: Edge::top | Edge::leading …
struct Edges {
    unsigned char bits = 0;
    constexpr Edges operator|(Edges o) const { return {static_cast<unsigned char>(bits | o.bits)}; }
    constexpr bool has(Edges o) const { return (bits & o.bits) != 0; }
};
struct Edge {
    static constexpr Edges top{1}, leading{2}, bottom{4}, trailing{8}, horizontal{10}, vertical{5}, all{15};
};

struct EdgeInsets {
    double top = 0, leading = 0, bottom = 0, trailing = 0;
    bool operator==(const EdgeInsets&) const = default;
    double along(Axis a) const { return a == Axis::horizontal ? leading + trailing : top + bottom; }
};

// A proposal: per axis, unspecified (nullopt: "your ideal size"), zero ("your minimum"),
// infinity ("your maximum") or a finite length (a suggestion the view may ignore).
struct Proposal {
    std::optional<double> width, height;
    bool operator==(const Proposal&) const = default;

    static Proposal unspecified() { return {}; }
    static Proposal zero() { return {0.0, 0.0}; }
    static Proposal infinite() { return {infinity, infinity}; }
    static Proposal of(QSizeF s) { return {s.width(), s.height()}; }

    std::optional<double> along(Axis a) const { return a == Axis::horizontal ? width : height; }
    void set(Axis a, std::optional<double> v) { (a == Axis::horizontal ? width : height) = v; }
    static Proposal make(Axis mainAxis, std::optional<double> mainLength, std::optional<double> crossLength) {
        Proposal p;
        p.set(mainAxis, mainLength);
        p.set(other(mainAxis), crossLength);
        return p;
    }
    // Unspecified axes replaced by `fallback` (10 points each, as shapes and colours answer).
    QSizeF replacingUnspecified(QSizeF fallback = QSizeF(10, 10)) const {
        return {width.value_or(fallback.width()), height.value_or(fallback.height())};
    }
};

inline double along(QSizeF s, Axis a) { return a == Axis::horizontal ? s.width() : s.height(); }
inline QSizeF makeSize(Axis mainAxis, double main, double cross) {
    return mainAxis == Axis::horizontal ? QSizeF(main, cross) : QSizeF(cross, main);
}

// Origin of a box of `size` aligned inside `in`.
inline QPointF alignedOrigin(QSizeF size, const QRectF& in, Alignment a) {
    return {in.x() + (in.width() - size.width()) * fraction(a.h),
            in.y() + (in.height() - size.height()) * fraction(a.v)};
}

}  // namespace kb::view
