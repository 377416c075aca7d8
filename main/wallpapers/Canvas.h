#pragma once
// The painters' drawing surface: canvas units with the origin at the bottom-left corner and y
// growing upward, over a QPainter. It keeps the fill and stroke state the painters set (colours,
// line width and cap, shadow), and knows the QPainter pitfalls so that painters do not have to:
// non-zero winding for every fill, flat caps and miter joins for strokes, images and text drawn
// upright, gradients interpolated per component and limited to their extent when not extended.
#include "main/core/base/Fonts.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <functional>
#include <vector>

namespace kb {

struct GradientStop {
    double location;
    QColor color;
};

class Canvas {
public:
    // A canvas of `size` units painted into `painter`; `base` maps canvas units (y up) to the
    // painter's coordinates. `image` is the painter's device when it is a QImage painted at one
    // unit per pixel, which lets whole-canvas layers write pixels directly.
    Canvas(QPainter& painter, QSizeF size, const QTransform& base, QImage* image = nullptr);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // The base transform for a bitmap of that height at one unit per pixel, origin at its
    // bottom-left corner; the canvas size may exceed the bitmap by less than a pixel
    // (fractional sizes are cut for the bitmap, not for the painting).
    static QTransform flipFor(double deviceHeight);

    // A path that shares no data with `path`: QPainterPath builds caches lazily, so one path
    // must not be drawn from several threads at once.
    static QPainterPath ownCopy(const QPainterPath& path);

    // The pen every stroke uses: flat caps and miter joins unless a cap is given.
    static QPen pen(const QColor& color, double width, Qt::PenCapStyle cap = Qt::FlatCap);

    QSizeF size() const { return size_; }
    double width() const { return size_.width(); }
    double height() const { return size_.height(); }
    QPainter& painter() { return painter_; }

    void save();
    void restore();
    void translate(double x, double y);
    void rotate(double radians);  // counter-clockwise on the canvas, as y is up
    void scale(double sx, double sy);
    void setAlpha(double alpha);

    void setFill(const QColor& color) { state_.fill = color; }
    void setStroke(const QColor& color) { state_.stroke = color; }
    void setLineWidth(double width) { state_.lineWidth = width; }
    void setLineCap(Qt::PenCapStyle cap) { state_.cap = cap; }
    // A shadow under every later fill and stroke until cleared: offset in canvas units (y up),
    // blur as a radius in canvas units.
    void setShadow(QPointF offset, double blur, const QColor& color);
    void clearShadow() { state_.shadow = false; }

    void fillRect(const QRectF& rect);
    void fillEllipse(const QRectF& rect);
    void fillPath(QPainterPath path);
    void strokePath(const QPainterPath& path);

    void clip(QPainterPath path);
    void clipRect(const QRectF& rect);

    // A linear gradient from p0 to p1 over the current clip; without extension nothing is drawn
    // before p0 or after p1 (measured along the gradient's direction).
    void linearGradient(const std::vector<GradientStop>& stops, QPointF p0, QPointF p1,
                        bool extendBefore, bool extendAfter);
    // A radial gradient between two circles at one centre, from radius 0 to `radius`; without
    // extension after the end nothing is drawn outside the radius.
    void radialGradient(QPointF centre, double radius, const std::vector<GradientStop>& stops,
                        bool extendAfter);

    // Draws an image upright into `rect` (canvas units), smoothly or with sharp pixels.
    void drawImage(const QImage& image, const QRectF& rect, bool smooth);
    // Text with its line box's lower-left corner at `point` (the baseline sits one descent above).
    void drawText(const QString& text, QPointF point, const Font& font, const QColor& color);

    // Runs `draw` once per horizontal band of the device, in parallel, each time with a painter
    // limited to that band and set up like this canvas (y up, antialiased); `band` is the band's
    // extent in canvas units, for skipping what lies outside. Only for many independent shapes
    // that Qt rasterises slowly (long, thin, nearly horizontal strokes): every band draws the
    // shapes in the same order, so the result does not depend on the thread count. Falls back
    // to one call on this canvas's painter when the canvas is not plain pixels.
    void paintBanded(const std::function<void(QPainter& painter, const QRectF& band)>& draw);

    // The device image when the canvas paints one unit per pixel with no transform, clip, alpha
    // or shadow in effect; else null. Whole-canvas layers may then write pixels directly.
    QImage* plainPixels();

private:
    struct State {
        QColor fill = Qt::black;
        QColor stroke = Qt::black;
        double lineWidth = 1;
        Qt::PenCapStyle cap = Qt::FlatCap;
        bool shadow = false;
        QPointF shadowOffset;
        double shadowBlur = 0;
        QColor shadowColor;
        int depth = 0;  // transform/clip changes since the base
        bool clipped = false;
        double alpha = 1;
    };
    QPen pen() const;
    // Draws with the current shadow (if any) under the drawing; `bounds` holds the drawing in
    // the current coordinates. `draw` may run on several threads, each with its own painter;
    // a large `fill` on plain pixels is drawn in bands.
    void paintShape(const QRectF& bounds, const std::function<void(QPainter&)>& draw, bool fill = true);
    // Runs `draw` on the bands of device rows [rowBegin, rowEnd) as paintBanded does; false
    // (nothing drawn) when the canvas is not plain pixels.
    bool drawRows(int rowBegin, int rowEnd, const std::function<void(QPainter&, const QRectF&)>& draw);
    // The painter's device area in the current coordinates, for fills that cover "everything".
    QRectF coverRect() const;

    QPainter& painter_;
    QSizeF size_;
    QImage* image_;
    QTransform base_;
    double unitScale_;
    State state_;
    std::vector<State> stack_;
};

// A premultiplied ARGB32 bitmap for a canvas or a full-size layer of one, every pixel `fill`;
// null when the memory is not there. Large ones get memory that takes few page faults and are
// filled on several threads.
QImage filledBitmap(QSize size, QRgb fill);

// Blurs an alpha plane of width × height values (rows one after the other) in place with three
// box passes approximating a Gaussian of `sigma`.
void blurAlpha(float* alpha, int width, int height, double sigma);

}  // namespace kb
