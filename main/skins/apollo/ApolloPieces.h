#pragma once
// The console's recurring marks: the black label plate that names a reading, the rectangular
// annunciator lamp, the dark display window around digits or text, the seven-segment readout that
// keeps every digit of a long register, and the register text itself. Sizes in points.
#include "main/faces/kit/SevenSegment.h"
#include "main/skins/apollo/ApolloPalette.h"
#include "platform/view/View.h"

#include <QString>

namespace kb::ApolloSkin {

// The label upper-cased in white on a black plate 16 points high and 12 wider than its lettering.
// Layout id "apollo.plate".
struct LabelPlate {
    QString text;

    static constexpr double height = 16;
    view::View body() const;
    operator view::View() const { return body(); }
};

// A 58 × 26 lamp with its legend upper-cased (two lines at most, shrinking to 0.8 before it is
// cut): lit, it fills with its colour, letters in black and glows 5 points around; dark, it is
// the same grey whatever its colour. Layout id "apollo.lamp" (lit: "apollo.lamp.lit").
struct Lamp {
    QString text;
    bool lit = false;
    QColor color = caution;

    static constexpr QSizeF size{58, 26};
    static constexpr double glow = 5;
    view::View body() const;
    operator view::View() const { return body(); }
};

// The computer-activity lamp ("Comp acty" in `color`), lit while sin(2.1 t + 1) + sin(5.3 t) is
// above 0.9: it flickers irregularly. Its frames are composed by the widget window itself, 8 a
// second; with motion off it shows t = 0, dark. Takes a lamp's 58 × 26 and glows 5 points beyond.
// Layout id "apollo.activity".
struct ActivityLamp {
    QColor color;

    static constexpr double fps = 8;
    static inline const QString legend = QStringLiteral("Comp acty");
    static bool lit(double t);
    view::View body() const;
    operator view::View() const { return body(); }
};

// The content on the dark display face, 8 points of it left and right and 6 above and below,
// with a black border. Sets no font or colour of its own.
struct Window {
    view::View content;

    static constexpr double padH = 8, padV = 6;
    view::View body() const;
    operator view::View() const { return body(); }
};

// A seven-segment readout of `text` at `height`, lowered so that it is never wider than `maxWidth`
// (a register keeps every digit; a huge reading draws smaller, never cut).
struct Readout {
    QString text;
    double height = 26;
    QColor color;
    double maxWidth = 1e9;

    // The height drawn: `height`, or less where the text would be wider than `maxWidth`.
    double fittedHeight() const;
    view::View body() const;
    operator view::View() const { return body(); }
};

// The register text of `value`: rounded half away from zero, "+" or "-" (zero is "+"), the
// magnitude padded with zeros to at least `digits` digits and never cut. A value that is not a
// number reads as dashes; one beyond what 64 bits hold, or infinite, as nines in its sign.
QString registerText(double value, int digits = 5);

}  // namespace kb::ApolloSkin
