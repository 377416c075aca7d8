#pragma once
// The view kit: a declarative layout and drawing vocabulary over QPainter.
//
// A View is a cheap immutable handle. Faces build a fresh tree for every redraw from factory
// functions named after what they make (vstack, hstack, zstack, spacer, text, rectangle, circle,
// canvas …) and postfix modifiers (.frame, .padding, .background, .overlay, .offset, .opacity,
// .shadow, .font …) in the order the face reads; the order matters: each wraps what came before.
//
//     vstack(HAlign::leading, 4, {
//         text(weekday).font(look.label).foreground(look.soft),
//         hstack(VAlign::firstTextBaseline, 8, {
//             text(time).font(number.withSize(72)).monospacedDigit().lineLimit(1).minimumScaleFactor(0.6),
//             text(seconds).font(number.withSize(22)).foreground(look.accent),
//         }),
//         spacer(),
//     }).padding(Edge::horizontal, 22)
//
// Units are points (logical pixels), y down. Layout and painting are in Layout.h.
#include "platform/view/Environment.h"
#include "platform/view/Geometry.h"
#include "platform/view/Paint.h"
#include "platform/view/Timeline.h"

#include <QImage>
#include <QPainter>
#include <QString>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

namespace kb::view {

class Node;

// Constants a layout needs when a face gives none, chosen once.
inline constexpr double defaultSpacing = 8;        // between stack children when none is given
inline constexpr double defaultPadding = 16;       // .padding() without a length
inline constexpr double defaultSpacerLength = 8;   // Spacer() minimum length

enum class ContentMode { fit, fill };

// A flexible frame: minimum, ideal and maximum width and height, each optional.
struct FlexFrame {
    std::optional<double> minWidth = std::nullopt, idealWidth = std::nullopt, maxWidth = std::nullopt;
    std::optional<double> minHeight = std::nullopt, idealHeight = std::nullopt, maxHeight = std::nullopt;
    Alignment alignment = Alignment::center;
};

// A fixed frame by name, for one axis: .frame({.width = 30}).
struct FixedFrame {
    std::optional<double> width = std::nullopt, height = std::nullopt;
    Alignment alignment = Alignment::center;
};

class View {
public:
    View() = default;  // nothing: containers skip it (no slot, no spacing)
    explicit View(std::shared_ptr<const Node> node) : node_(std::move(node)) {}
    bool isEmpty() const { return !node_; }
    const Node* node() const { return node_.get(); }
    const std::shared_ptr<const Node>& shared() const { return node_; }

    // Layout.
    View frame(std::optional<double> width, std::optional<double> height, Alignment a = Alignment::center) const;
    View frame(const FlexFrame& f) const;
    View frame(const FixedFrame& f) const { return frame(f.width, f.height, f.alignment); }
    View padding(double length = defaultPadding) const { return padding(Edge::all, length); }
    View padding(Edges edges, double length = defaultPadding) const;
    View padding(EdgeInsets insets) const;
    View fixedSize(bool horizontal = true, bool vertical = true) const;
    View layoutPriority(double priority) const;
    View background(View v, Alignment a = Alignment::center) const;
    View background(const Paint& paint) const;
    View background(const Paint& paint, const Shape& shape) const;
    View overlay(View v, Alignment a = Alignment::center) const;
    View overlay(const Paint& paint, const Shape& shape) const;

    // Drawing only (no effect on layout).
    View offset(double x, double y) const;
    View rotation(double degrees, UnitPoint anchor = UnitPoint::center) const;
    View scaleEffect(double sx, double sy, UnitPoint anchor = UnitPoint::center) const;
    View scaleEffect(double s, UnitPoint anchor = UnitPoint::center) const { return scaleEffect(s, s, anchor); }
    View opacity(double a) const;
    View clip(bool antialiased = true) const { return clipShape(Shape::rect(), antialiased); }
    View clipShape(const Shape& s, bool antialiased = true) const;
    View mask(View v, Alignment a = Alignment::center) const;
    // A shadow (or glow, with no offset) of everything the view draws: alpha blurred with a Gaussian
    // of sigma = radius × shadowSigmaPerRadius, tinted with `color`, offset by (x, y). Stackable.
    View shadow(const QColor& color, double radius, double x = 0, double y = 0) const;
    View blur(double radius) const;
    // Everything the view draws, flattened into one picture before it goes on (a drawing
    // group): under a rotation the content is drawn upright and the picture turned, which
    // costs the rasteriser far less than turned text and shapes, at the price of filtered edges.
    // On an upright pixel grid it draws as the view alone would.
    View drawingGroup() const;

    // Environment (text style and foreground for the whole subtree; the nearest setting wins).
    View font(const Font& f) const;
    View foreground(const Paint& p) const;
    // A palette for symbols: `primary` is also the foreground of everything else.
    View foreground(const Paint& primary, const QColor& secondary, std::optional<QColor> tertiary = std::nullopt) const;
    View lineLimit(std::optional<int> lines) const;
    View minimumScaleFactor(double f) const;
    View tracking(double points) const;
    View monospacedDigit(bool on = true) const;
    View textCase(TextCase c) const;
    View uppercased() const { return textCase(TextCase::upper); }
    View strikethrough(std::optional<QColor> color) const;
    View multilineTextAlignment(HAlign a) const;
    View motionActive(bool on) const;

    // Shapes (on views made by a shape factory; other views are returned unchanged).
    View fill(const Paint& p) const;
    View stroke(const Paint& p, double lineWidth = 1) const;
    View stroke(const Paint& p, const StrokeStyle& style) const;
    View strokeBorder(const Paint& p, double lineWidth = 1) const;
    View strokeBorder(const Paint& p, const StrokeStyle& style) const;
    View trim(double from, double to) const;

    // Images and symbols.
    View symbolRenderingMode(SymbolRenderingMode mode) const;
    View resizable() const;
    View aspectRatio(ContentMode mode) const;
    View scaledToFit() const { return resizable().aspectRatio(ContentMode::fit); }
    View scaledToFill() const { return resizable().aspectRatio(ContentMode::fill); }
    View grayscale(double amount) const;
    View contrast(double amount) const;

    // Identity and interaction.
    View id(const QString& identifier) const;
    View contentShape(const Shape& s) const;
    View onTap(std::function<void()> action) const;
    // Called with true when the pointer enters the view (its content shape, else its rectangle)
    // and false when it leaves; the face keeps the state and asks its host to redraw.
    View onHover(std::function<void(bool)> action) const;
    // A tooltip shown by the host while the pointer rests on the view (plain text).
    View help(const QString& text) const;

private:
    std::shared_ptr<const Node> node_;
};

using Views = std::vector<View>;

// Containers.
View vstack(HAlign alignment, std::optional<double> spacing, Views children);
inline View vstack(HAlign alignment, Views children) { return vstack(alignment, std::nullopt, std::move(children)); }
inline View vstack(double spacing, Views children) { return vstack(HAlign::center, spacing, std::move(children)); }
inline View vstack(Views children) { return vstack(HAlign::center, std::nullopt, std::move(children)); }
View hstack(VAlign alignment, std::optional<double> spacing, Views children);
inline View hstack(VAlign alignment, Views children) { return hstack(alignment, std::nullopt, std::move(children)); }
inline View hstack(double spacing, Views children) { return hstack(VAlign::center, spacing, std::move(children)); }
inline View hstack(Views children) { return hstack(VAlign::center, std::nullopt, std::move(children)); }
View zstack(Alignment alignment, Views children);
inline View zstack(Views children) { return zstack(Alignment::center, std::move(children)); }
View spacer(std::optional<double> minLength = std::nullopt);

// Leaves.
View text(const QString& s);
View shape(const Shape& s);
inline View rectangle() { return shape(Shape::rect()); }
inline View roundedRectangle(double radius, bool continuous = true) { return shape(Shape::roundedRect(radius, continuous)); }
inline View capsule() { return shape(Shape::capsule()); }
inline View circle() { return shape(Shape::circle()); }
inline View ellipse() { return shape(Shape::ellipse()); }
inline View path(Shape::PathFn fn, bool evenOdd = false) { return shape(Shape::custom(std::move(fn), evenOdd)); }
View color(const Paint& p);  // fills whatever it is offered
View canvas(std::function<void(QPainter&, QSizeF)> draw);
// A canvas that draws only inside `ink(size)` (its own coordinates, antialiased edges included):
// a step that changes it redraws that part alone.
View canvas(std::function<void(QPainter&, QSizeF)> draw, std::function<QRectF(QSizeF)> ink);
View image(const QImage& img);
View symbol(const QString& name);  // sized by the environment's font
View geometryReader(std::function<View(QSizeF)> content);
View timeline(const Schedule& schedule, std::function<View(const QDateTime&)> content);

}  // namespace kb::view
