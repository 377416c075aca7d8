#pragma once
// The neon skin's recurring pieces: the flickering script sign, the chrome number, the glowing
// history trace, the striped retro sun, the sign-board gauge of the cpu and memory faces and the
// cassette of the player. Sizes in points.
#include "main/skins/neon/NeonPalette.h"
#include "platform/view/View.h"

#include <QColor>
#include <QPainterPath>
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace kb::NeonSkin {

// One line of glowing script text that stutters for a moment every `period` seconds. Layout id
// "neon.sign" (the text itself).
struct Sign {
    QString text;
    double size = 30;
    QColor color = pink();  // taken when the sign is made
    // Degrees the lettering leans about its centre; the glows are drawn round it on the screen's
    // grid, so a leaning sign costs what an upright one does.
    double tilt = 0;
    // Lines the lettering may wrap to where the sign has the room; a sign is one line unless a
    // face gives it more (a status line longer than the face is wide).
    int lines = 1;
    // How far the lettering may narrow before it is cut (1: not at all), for a word wider than
    // the face gives the sign.
    double minimumScale = 1;

    static constexpr double period = 11;
    // The script face we ship sets its lines 1.45 em apart, a quarter more than a sign painter's
    // hand; the sign takes 1.2 em of the layout (trims per point of size) and draws past it.
    static constexpr double lineTrimTop = 0.17, lineTrimBottom = 0.08;
    // The flicker's seed: the number of characters the reader sees, so longer words stutter later.
    static double seed(const QString& text);
    // The light of a sign of `text` at t seconds since the reference date (1 steady, else 0.35 or 0.9).
    static double opacity(const QString& text, double t);
    view::View body() const;
};

// A big number in chrome lettering with a pink glow; shrinks to 60 % before it is cut. Layout id
// "neon.chrome".
struct ChromeNumber {
    QString text;
    double size = 44;
    view::View body() const;
};

// A glowing line of the newest 30 values over a zero baseline, filling the frame it is given.
struct Trace {
    std::vector<double> values;
    std::optional<double> maxValue = std::nullopt;  // absent: the largest drawn value
    QColor color = cyan;

    static constexpr size_t shown = 30;
    view::View body() const;
};

// The synthwave sun: a disc as large as the smaller side of its frame, solid above 0.52 of its
// height, then horizontal bands that thin as their gaps widen towards the bottom.
struct RetroSun {
    struct Band { double top = 0, bottom = 0; };  // in units of the side, from the top of the square
    static constexpr double solidPart = 0.52;
    static constexpr int bandCount = 6;
    static std::array<Band, bandCount> bands();
    // The square the disc is inscribed in, centred in `size`.
    static QRectF square(QSizeF size);
    // What is lit of a disc of diameter `s`: the solid top and the bands, within the circle.
    static QPainterPath path(double s);
    view::View body() const;
};

// The sign board of the cpu and memory faces: sign, chrome figure with its unit, caption in
// capitals and, at the bottom, the trace of the history when there is one.
struct Gauge {
    QString label;
    QString figure;
    QString unit = QStringLiteral("%");
    QString caption;
    std::optional<std::vector<double>> values = std::nullopt;
    std::optional<double> maxValue = 1.0;
    QColor color = pink();
    view::View body() const;
};

// How many rows of `rowHeight`, `spacing` apart, fit a height whole: at most `most`. The shipped
// script and caps faces set their lines wider apart than the faces were drawn for, so lists show
// as many of their rows as fit rather than spill out of the tile.
size_t rowsThatFit(double height, double rowHeight, double spacing, size_t most);

// A small neon cassette, 98 × 64: reels whose spokes stand at `angle` degrees and whose sizes
// show how much of the tape has wound from the left reel onto the right one.
struct Cassette {
    double angle = 0;
    double progress = 0;

    static constexpr double width = 98, height = 64;
    static double supplyRadius(double progress);  // left reel
    static double takeUpRadius(double progress);  // right reel
    // The three spokes' angles in degrees (each a bar through the hub).
    static std::array<double, 3> spokes(double angle);
    view::View body() const;
};

}  // namespace kb::NeonSkin
