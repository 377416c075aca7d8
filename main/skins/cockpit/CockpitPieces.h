#pragma once
// The cockpit skin's recurring pieces: the stencilled placard most faces open with, the bevelled
// ring over every dial, the near-black readout window, the round panel instrument of the processor,
// memory and network faces, and the lamp of the annunciators. Sizes in points.
#include "main/core/base/Fonts.h"
#include "main/faces/kit/NeedleGauge.h"
#include "platform/view/View.h"

#include <QColor>
#include <QString>
#include <QStringList>

namespace kb::CockpitSkin {

// The caption in capitals, tracked 1.2, in a 0.8-point frame of ink at half opacity drawn inside
// its bounds; 5 points of padding either side and 2 above, none below, no fill. Layout ids
// "cockpit.placard" (the frame) and "cockpit.placard.text".
struct Placard {
    QString text;

    QString shown() const { return text.toUpper(); }
    view::View body() const;
    operator view::View() const { return body(); }
};

// The ring over a dial: a circle filling what it is offered, 3 points wide inside its edge, from
// grey 0.45 at the top to grey 0.08 at the bottom.
view::View bezelRing();

// `value` verbatim on a near-black window of radius 2, padded `across` points left and right and
// `down` above and below. Layout ids `id` (the text) and `id` + ".window".
view::View readoutWindow(const QString& value, const Font& font, const QColor& color, double across, double down,
                         const QString& id);

// A black 112-point dial with white ticks and figures, the green, amber and red arcs and a white
// pointer under the ring, over an amber readout window 4 points below. Layout ids
// "cockpit.instrument" (the dial) and "cockpit.instrument.readout" (its text; ".window" the window).
struct Instrument {
    QString title;
    double value = 0;  // the pointer, a fraction of the scale
    QString readout;
    QStringList labels = {QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("4"),
                          QStringLiteral("6"), QStringLiteral("8"), QStringLiteral("10")};
    QString unit = QStringLiteral("\u00d710 %");

    static constexpr double size = 112;
    // 270 degrees clockwise from lower left, ten long ticks with a short one between.
    NeedleGauge dial() const;
    // Any dial in the instrument's frame under its ring, over the amber readout window.
    static view::View mounted(const NeedleGauge& dial, const QString& readout);
    view::View body() const { return mounted(dial(), readout); }
    operator view::View() const { return body(); }
};

// A warning lamp of `size` with radius 2: lit, its content black on a plate of `color` glowing
// with `color` at `glowOpacity` (blur `glow`); dark, its content in `color` at `darkOpacity` on the
// near-black screen. Layout id "cockpit.lamp".
struct Lamp {
    view::View content;
    QColor color;
    bool lit = false;
    QSizeF size;
    double glow = 4;
    double glowOpacity = 0.7;
    double darkOpacity = 0.35;

    QColor textColour() const;
    view::View body() const;
    operator view::View() const { return body(); }
};

}  // namespace kb::CockpitSkin
