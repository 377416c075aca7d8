#pragma once
// The look of the six modern skins (obsidian, midnight, pulse, prism, carbon, velvet): one value
// record that every night face, piece and panel draws from, so the faces never ask which skin they
// draw. Only the accent follows the user's override. Measures are in points; the defaults are the
// values most of the six share.
#include "main/core/base/Fonts.h"
#include "main/core/Skin.h"
#include "main/core/SkinStyle.h"

#include <QColor>
#include <cstddef>
#include <vector>

namespace kb {

struct NightLook {
    // The tile background (NightChrome.h has the recipes).
    enum class Panel { shard, card, pill, tint, chamfer, frame };
    // Where the look's gradient takes its colours from.
    enum class Blend { own, accents, accentsReversed, accentOnly };
    // The clock's layout: a large time (obsidian, prism, velvet), three rings (pulse), fifteen
    // shift lights (carbon) or the time beside a date tile (midnight).
    enum class ClockLayout { large, rings, lights, dateTile };
    // The mark behind today in the calendar.
    enum class TodayMark { gradientRing, gradientPill, disc, block, glowRing };
    // How the network face draws its histories.
    enum class Trace { smooth, sharp, bars };

    Skin skin = Skin::obsidian;  // the ornament and wordmark tables look it up
    QColor ink;
    QColor soft;
    QColor faint;
    QColor accent;
    QColor accent2;
    QColor accent3;
    QColor up;      // the style's up colour
    QColor upload;  // the network face's upload line
    double corner = 16;  // points
    double inset = 18;   // base padding of the faces, points
    FontMaker number;
    FontMaker label;
    FontMaker body;
    bool uppercaseLabels = true;
    double tracking = 1.6;  // letter spacing of captions, points
    double titleGap = 0;    // the style's gap under the shared faces' titles

    Panel panel = Panel::shard;
    double panelInset = 4;  // keeps the panel clear of the tile's edge
    Blend blend = Blend::own;
    std::vector<QColor> ownGradient;  // the gradient when `blend` is own

    // Captions.
    double captionSize = 10.5;
    double captionGap = 0;       // below every caption
    bool captionTick = false;    // a slanted accent tick before the caption
    bool tintedCaptions = false;  // stat and network captions take their reading's colour; the ring's is centred

    // Gauges.
    bool rings = true;  // the stat faces draw rings rather than bars or charts
    double ringWidth = 2.5;
    bool ringGradient = false;    // the arc runs through the closed gradient rather than one colour
    bool tintedTrack = false;     // the ring's track is its own colour faded rather than the faint ink
    double ringGlow = 0.5;        // opacity of the arc's glow
    double ringGlowRadius = 3;
    double ringFigure = 26;       // the number inside a stat ring
    bool chevrons = false;        // bars are ten slanted segments, 12 high, rather than a 6-high capsule
    double statChartGlow = 0;     // the line under the bar-style cpu and downloads faces

    // Faces.
    double faceMarginX = 0;    // left and right of every face but the round gauges
    double faceMarginY = 0;    // above and below every face but the round gauges
    double faceTop = 0;        // added above every face but the photo (negative lifts it)
    double faceBottom = 0;     // added below every face but the photo
    ClockLayout clock = ClockLayout::large;
    double clockSize = 76;     // the large layout's time
    bool clockSheen = false;   // the large time in a white-to-rose gradient
    bool serifDate = false;    // the large layout's date in italic serif and the accent
    double secondsBar = 4;     // the large layout's seconds bar
    double secondsBarOpacity = 1;
    TodayMark today = TodayMark::glowRing;
    bool compactCalendar = false;  // rows 14 high without spacing, the grid at the top
    Trace trace = Trace::smooth;
    double traceGlow = 3;
    size_t processRows = 4;
    double processBar = 3;
    double eventSpacing = 7;
    double coverSide = 104;
    double coverGlow = 0.35;   // opacity of the accent shadow under the cover
    bool coverAtBottom = false;  // the player's text column aligns with the cover's bottom
    double progressBar = 4;

    // The look's gradient colours, never fewer than two.
    std::vector<QColor> gradient() const;
    // Whether the stat faces draw rings (obsidian, pulse, velvet) rather than bars.
    bool usesRings() const { return rings; }
    // Whether today's mark is filled, so its number is drawn in black.
    bool filledToday() const;

    static const QColor teal;
    static const QColor violet;
    static const QColor rose;

    // The look to draw with: the table's look with the user's accent override applied.
    static NightLook of(Skin skin);
    // The table's look, whatever override is set. A skin outside the six gets the obsidian values.
    static NightLook original(Skin skin);

    SkinStyle style() const;
};

}  // namespace kb
