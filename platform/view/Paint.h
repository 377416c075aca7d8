#pragma once
// What shapes and text are filled and stroked with: solid colours and linear, radial and angular
// gradients (unit points, radii in points, angles in degrees clockwise from 3 o'clock), stroke
// styles (dash lengths in points), and shapes as path makers.
#include "main/core/base/Color.h"
#include "platform/view/Geometry.h"

#include <QBrush>
#include <QByteArray>
#include <QColor>
#include <QPainterPath>
#include <QPen>
#include <functional>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

namespace kb::view {

struct GradientStop {
    double location = 0;  // 0 … 1
    QColor color;
    bool operator==(const GradientStop&) const = default;
};
using Stops = std::vector<GradientStop>;
// Colours spread evenly from 0 to 1.
Stops evenStops(const std::vector<QColor>& colors);

struct LinearGradient {
    Stops stops;
    UnitPoint start = UnitPoint::top, end = UnitPoint::bottom;
    bool operator==(const LinearGradient&) const = default;
};
struct RadialGradient {
    Stops stops;
    UnitPoint center = UnitPoint::center;
    double startRadius = 0, endRadius = 10;  // points
    bool operator==(const RadialGradient&) const = default;
};
struct AngularGradient {
    Stops stops;
    UnitPoint center = UnitPoint::center;
    double startAngle = 0, endAngle = 360;  // degrees, clockwise on screen from 3 o'clock
    bool operator==(const AngularGradient&) const = default;
};

// A fill: a colour or a gradient laid over a box.
class Paint {
public:
    Paint() : value_(QColor(Qt::black)) {}
    Paint(QColor c) : value_(std::move(c)) {}
    Paint(Qt::GlobalColor c) : value_(QColor(c)) {}
    Paint(LinearGradient g) : value_(std::move(g)) {}
    Paint(RadialGradient g) : value_(std::move(g)) {}
    Paint(AngularGradient g) : value_(std::move(g)) {}
    bool operator==(const Paint&) const = default;

    bool isColor() const { return std::holds_alternative<QColor>(value_); }
    // The colour, or a gradient's first stop (for tinting symbols).
    QColor representativeColor() const;
    // The paint multiplied by an opacity.
    Paint withOpacity(double opacity) const;
    // A brush for filling inside `box` (gradient geometry resolved against it).
    QBrush brush(const QRectF& box) const;

    const auto& value() const { return value_; }

private:
    std::variant<QColor, LinearGradient, RadialGradient, AngularGradient> value_;
};


struct StrokeStyle {
    double lineWidth = 1;
    Qt::PenCapStyle cap = Qt::FlatCap;
    Qt::PenJoinStyle join = Qt::MiterJoin;
    double miterLimit = 10;
    std::vector<double> dash;  // points, alternating on and off
    double dashPhase = 0;      // points
    bool operator==(const StrokeStyle&) const = default;

    QPen pen(const QBrush& brush) const;
};

// A shape: a path for any rectangle. Paths use the non-zero winding rule unless `evenOdd`.
class Shape {
public:
    using PathFn = std::function<QPainterPath(const QRectF&)>;
    Shape() = default;
    explicit Shape(PathFn fn, bool evenOdd = false) : fn_(std::make_shared<PathFn>(std::move(fn))), evenOdd_(evenOdd) {}

    static Shape rect();
    // Corner radius in points; `continuous` uses the squircle corner.
    static Shape roundedRect(double radius, bool continuous = true);
    static Shape roundedRect(QSizeF radii);  // elliptical circular corners
    static Shape capsule();
    static Shape circle();  // centred, radius half the smaller side
    static Shape ellipse();
    static Shape custom(PathFn fn, bool evenOdd = false) { return Shape(std::move(fn), evenOdd); }

    // The shape inset on every side (negative grows it).
    Shape inset(double amount) const;

    QPainterPath path(const QRectF& r) const;
    bool isNull() const { return !fn_; }
    // Whether every path of the shape is convex (the built-in shapes are; a custom one may not be).
    bool convex() const { return convex_; }
    // What the shape is, exactly, for a built-in shape (its kind and measures, insets included): two
    // shapes with equal identities draw the same path in every rectangle, so content keys and a rim's
    // holes need not build the path. Empty for a custom shape.
    const QByteArray& identity() const { return identity_; }

private:
    static Shape convexShape(PathFn fn, std::initializer_list<double> identity);
    std::shared_ptr<const PathFn> fn_;
    bool evenOdd_ = false;
    bool convex_ = false;
    QByteArray identity_;
};

// The part of `path` between fractions `from` and `to` of its length (a trim).
QPainterPath trimmedPath(const QPainterPath& path, double from, double to);

}  // namespace kb::view
