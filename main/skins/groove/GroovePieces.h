#pragma once
// The marks every groove face is made of: the three-layer display lettering, the rainbow half-ring
// gauge and the gauge face built on it, the history drawn as a three-stripe ribbon, the sunburst
// and the record whose label the widget window turns itself (platform/view/ComposedMotion.h).
// Sizes in points; angles in degrees from the positive x axis towards positive y (clockwise on
// screen); times in seconds since 2001-01-01 00:00:00 UTC.
#include "main/services/NowPlayingService.h"
#include "main/skins/groove/GroovePalette.h"
#include "platform/view/View.h"

#include <QImage>
#include <QString>
#include <array>
#include <vector>

namespace kb::GrooveSkin {

// `text` three times on one line, back to front: rust shifted right and down by 0.07 × size,
// orange by 0.035 × size, cream in place; slab at `size` (never below 10.5 points), shrinking to
// `minimumScale` of it to fit. The shifts follow `size`, not the floored font, and do not change
// the size the view asks for. Layout ids "groove.groovy" and its layers "groove.groovy.back",
// ".middle", ".front".
struct Groovy {
    QString text;
    double size = 40;
    // Rates and amounts run to ten digits: those figures shrink further rather than lose one.
    double minimumScale = 0.7;
    static constexpr double longFigureScale = 0.35;
    static double backShift(double size) { return 0.07 * size; }
    static double middleShift(double size) { return 0.035 * size; }
    view::View body() const;
    operator view::View() const { return body(); }
};

// Three concentric half rings (orange outside, mustard, rust inside) filled from their left ends
// by `value`, on faint tracks, with round caps, centred on the middle of the bottom edge of what
// it is offered. Layout id "groove.rainbow".
struct Rainbow {
    double value = 0;
    static constexpr double lineWidth = 7;
    static constexpr double ringGap = 9;
    // Where the readings end: 181.8° at or below 0.01 (a cap still shows; NaN too), else
    // 180° + 180° × min(value, 1).
    static double endAngle(double value);
    // The rings' radii in a frame `width` wide: w / 2 − 4, then 9 less each.
    static std::array<double, 3> radii(double width);
    view::View body() const;
    operator view::View() const { return body(); }
};

// The processor and storage faces: the title, a big figure and its unit, the rainbow and a
// caption, padded for a small tile. Layout ids "groove.gauge.*".
struct Gauge {
    QString title;
    QString figure;
    QString unit = QStringLiteral("%");
    double value = 0;
    QString caption;
    view::View body() const;
    operator view::View() const { return body(); }
};

// A history as one smoothed line drawn three times, orange, mustard and rust, each 3 points wide
// and 4 points lower than the one before (the last may reach 8 points below the frame), from 0 at
// the bottom to `peak` at the top. Layout id "groove.chart".
struct StripeChart {
    std::vector<double> values;  // oldest first
    double peak = 1;
    static constexpr size_t shown = 30;
    static constexpr double step = 4;
    view::View body() const;
    operator view::View() const { return body(); }
};

// A fixed sunburst 96 × 96: twelve capsule rays 7 × 18 on a circle of radius 38, orange and rust
// by turns from twelve o'clock, under a mustard disc 52 across. Layout id "groove.sun".
struct Sun {
    static constexpr double side = 96;
    static constexpr double rayRadius = 38;
    // Ray i's centre in the 96 × 96 frame: turned i × 30° clockwise from twelve o'clock.
    static QPointF rayCentre(int i);
    view::View body() const;
    operator view::View() const { return body(); }
};

// The record of the player, 106 × 106: a vinyl disc with four faint grooves, and the label (the
// cover, 58 across, or the printed "SIDE A" label, 44 across) with the spindle hole, turned by
// position × 20° (a turn every 18 seconds played). The disc looks the same at every angle, so only
// the label turns, a motion the window composes by turning the label, drawn once, into its picture.
// Layout ids "groove.record", "groove.record.label".
struct Record {
    std::optional<NowPlaying> track;
    QImage cover;  // null: the printed label

    static constexpr double side = 106;
    static constexpr double degreesPerSecond = 20;
    static double labelSide(bool hasCover) { return hasCover ? 58 : 44; }
    // The angle at an instant: position × 20, in [0, 360); 0 without a track.
    static double angle(const std::optional<NowPlaying>& track, const QDateTime& instant);
    // The printed label, unturned, filling a 44 × 44 frame.
    static view::View printedLabel();
    // The disc and grooves, which never change with the angle.
    static view::View disc();
    // The label turned to where it stands at `instant`: a composed motion's frame.
    view::View label(const QDateTime& instant) const;
    // The label on the frames of the one-second grid while the track plays, else standing.
    view::View turningLabel() const;
    view::View at(const QDateTime& instant) const;
    view::View body() const;
};

}  // namespace kb::GrooveSkin
