#pragma once
// The shared vocabulary of the desktop ornaments: the rectangle around the widgets, the widget that
// plays the lead, the serpentine path through them, points spaced along it, where a line leaves a
// widget, and the drawing shorthands every ornament routine uses (dots, labels, glows, the inverse
// clip). It lives in the drawing kit because each skin folder keeps its own ornament routine.
//
// Coordinates are those of the drawing surface: points, origin top-left, y downwards. Angles are
// radians from the positive x axis toward positive y (clockwise on screen). Nothing is cached.
//
// Glows and blurs draw into an offscreen layer that never reaches beyond the painter's visible
// area, so a frame far off the surface costs no more than one on it.
#include "main/core/WidgetKinds.h"
#include "main/core/base/Fonts.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <functional>
#include <vector>

namespace kb::ornament {

// One widget as the decoration sees it.
struct Item {
    WidgetKind kind;
    QRectF frame;
    bool operator==(const Item&) const = default;
};

// The inverse clip a skin's ornament is drawn under: every frame inset by `inset`, continuous
// corners of `corner` points; drawing stays possible only outside their union.
struct Clip {
    double inset;
    double corner;
    bool operator==(const Clip&) const = default;
};

// A point on a path with the direction of travel there.
struct Sample {
    QPointF point;
    double angle;
};

// The most samples one call hands out, whatever the spacing.
inline constexpr size_t maxSamples = 100000;
// Rows of the serpentine path: a frame joins a row while its centre is less than this far below
// the row's first frame.
inline constexpr double snakeRowReach = 110;

// The items whose frames are finite numbers; others would break the sorts and the layers.
std::vector<Item> finiteItems(const std::vector<Item>& items);

// The smallest rectangle holding every frame. Needs at least one item.
QRectF bounds(const std::vector<Item>& items);
// The first clock's frame, else the largest frame (the earliest among equal areas). Needs an item.
QRectF hero(const std::vector<Item>& items);
// Every frame except those equal to the hero, in item order.
std::vector<QRectF> satellites(const std::vector<Item>& items);
// The frames in rows by centre height: sorted by centre height (item order kept among equal
// heights), a frame joins the last row while its centre is less than snakeRowReach from the centre
// of that row's first frame, else it starts a new one. Frames that are not finite are left out.
std::vector<std::vector<QRectF>> rows(const std::vector<Item>& items);
// The frame centres in serpentine reading order: rows by centre height, left to right, then right
// to left on every second row.
std::vector<QPointF> snake(const std::vector<Item>& items);
// The frames in snake order (two items with the same centre both give the earlier frame).
std::vector<QRectF> snakeFrames(const std::vector<Item>& items);
// Points at arc lengths spacing, 2 × spacing, … along the smooth curve Curves::smooth draws
// through `points` (flattened into 24 pieces a segment). Empty for fewer than two points or a
// spacing that is not a positive number.
std::vector<Sample> samples(const std::vector<QPointF>& points, double spacing);
// Where the ray from the rectangle's centre toward `toward` leaves the rectangle, pushed `gap`
// further out.
QPointF edge(const QRectF& rect, QPointF toward, double gap);
// One straight segment.
QPainterPath line(QPointF a, QPointF b);

// A filled circle; with a glow above 0, a halo of its own colour of that shadow radius.
void dot(QPainter& p, QPointF centre, double radius, const QColor& color, double glow = 0);

// A text drawn as one line in a font, colour and tracking.
struct Text {
    QString string;
    Font font;
    QColor color = Qt::white;
    double tracking = 0;
};
enum class Anchor { topLeading, top, topTrailing, centre };
// The text's natural box (advance × ascent + descent) placed so its anchor lies on `at`.
QRectF labelBox(const Text& text, QPointF at, Anchor anchor = Anchor::topLeading);
void label(QPainter& p, const Text& text, QPointF at, Anchor anchor = Anchor::topLeading);

// Clips `p` so that drawing stays possible only outside the union of the frames inset by `inset`
// with continuous corners of `corner`, intersected with any clip already set. Callers that want
// the clip for a part only save and restore the painter around it.
void clipOutside(QPainter& p, const std::vector<Item>& items, double inset, double corner);
// The area of the painter's surface in its current coordinates, within its clip.
QRectF visibleArea(const QPainter& p);

// A copy of the painter with a blur filter: what `draw` paints (within `reach`) is blurred by a
// Gaussian of the given radius (sigma = radius / 2) and composited through the painter's clip.
void blurred(QPainter& p, double radius, const QRectF& reach, const std::function<void(QPainter&)>& draw);
// A copy with a shadow filter: what `draw` paints gets a halo of `color` of the given radius
// (offset 0, 0) under it, and is drawn crisply on top.
void shadowed(QPainter& p, const QColor& color, double radius, const QRectF& reach,
              const std::function<void(QPainter&)>& draw);
// A glowing stroke: the path stroked with `glowWidth` on a blurred copy, then with `pen` itself.
void glowStroke(QPainter& p, const QPainterPath& path, const QBrush& brush, double blur, double glowWidth,
                const QPen& pen);

// A linear gradient over evenly spaced stops from `from` to `to`.
QLinearGradient evenGradient(const std::vector<QColor>& colors, QPointF from, QPointF to);

}  // namespace kb::ornament
