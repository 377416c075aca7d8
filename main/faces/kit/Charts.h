#pragma once
// The history charts every skin's system faces draw with, so that scaling, insets, smoothing and
// the choice of which samples fit are the same everywhere; skins choose only colours, widths and
// options. Both charts take the whole size they are offered; the caller sets their frame.
//
// Samples that are not numbers count as no reading: they are left out of the automatic range and
// drawn at its bottom (a line) or as the smallest bar. Infinite samples are clamped to the range.
#include "platform/view/View.h"

#include <QColor>
#include <QPainterPath>
#include <optional>
#include <vector>

namespace kb {

namespace Curves {
// Straight segments through the points; empty for no points.
QPainterPath polyline(const std::vector<QPointF>& points);
// A uniform Catmull-Rom spline as cubic Bézier segments (control points p(i) + (p(i+1) − p(i−1)) / 6
// and p(i+1) − (p(i+2) − p(i)) / 6, indices clamped to the ends). One point: a move only.
QPainterPath smooth(const std::vector<QPointF>& points);
}  // namespace Curves

// The newest `n` samples, oldest first (all of them when there are fewer).
std::vector<double> lastValues(const std::vector<double>& values, size_t n);
// The top the download and upload charts share, in bytes per second: the larger finite peak of
// the two histories, never below 50,000 (a quiet link draws low instead of filling the chart).
double networkCeiling(const std::vector<double>& down, const std::vector<double>& up);

// A sampled history as a line, optionally smoothed, glowing, with end dots and an area under it.
struct LineChart {
    std::vector<double> values{};           // oldest first
    std::optional<double> maxValue{};       // drawn at the top inset; absent: the largest sample
    std::optional<double> minValue{};       // drawn at the bottom inset; absent: the smallest sample
    QColor color = Qt::white;
    double lineWidth = 1.2;
    bool smooth = true;
    double glow = 0;                      // blur radius; 0 or less: none
    double startDot = 0;                  // diameters; 0 or less: none
    double endDot = 0;
    std::optional<std::vector<QColor>> fill{};  // vertical gradient under the line; absent or empty: no area

    struct Range { double lo = 0, top = 1e-6; };
    // lo and top of the plot (top is at least lo + 0.000001, so a flat history stays finite).
    Range range() const;
    // The inset kept on every side: lineWidth + max(startDot, endDot) / 2 (guarded widths).
    double pad() const;
    // Where each sample is drawn in a frame of `size`.
    std::vector<QPointF> points(QSizeF size) const;

    view::View view() const;
    operator view::View() const { return view(); }
};

// The newest samples as thin bars, as many as fit, right-aligned.
struct BarChart {
    std::vector<double> values{};         // oldest first
    std::optional<double> maxValue{};     // fills the full height; absent: the largest shown sample
    QColor color = Qt::white;
    double barWidth = 2;
    double spacing = 3;
    double minHeight = 2;               // also for zero, negative and missing samples
    bool centered = false;              // grow from the vertical centre
    bool rounded = true;                // capsule bars

    // How many bars fit in `width`: ⌊(width + spacing) / (spacing + barWidth)⌋, at least 1; 0 when
    // the bar and gap lengths cannot be laid out (not finite, or a non-positive bar or step).
    int capacity(double width) const;
    // The samples shown in a frame `width` wide: the newest capacity(width).
    std::vector<double> shown(double width) const;
    // The bar heights for a frame of `size`, oldest shown first.
    std::vector<double> heights(QSizeF size) const;

    view::View view() const;
    operator view::View() const { return view(); }
};

}  // namespace kb
