#pragma once
// The bauhaus skin's recurring marks: the numbered heading, the yellow clock dial and the standard
// layout of a one-number face (the triangle is the drawing kit's, Arcs.h). Sizes in points; angles in degrees, clockwise on
// screen from twelve o'clock.
#include "main/faces/kit/Arcs.h"
#include "main/skins/bauhaus/BauhausPalette.h"
#include "platform/view/View.h"

#include <QPainterPath>
#include <QString>
#include <QTime>

namespace kb::BauhausSkin {

// "03", a short ink bar and the text in capitals, in 11-point heavy with 1.2 points of tracking on
// one line; the number in the accent.
struct Label {
    int number = 0;
    QString text;

    static QString numeral(int number);  // two digits at least: "03", "123"
    view::View body() const;
    operator view::View() const { return body(); }
};

// The analog dial, 128 points across: a yellow disc, twelve ink ticks (the quarters long), ink
// hour and minute hands, the red second hand stepping once a second and a red cap.
struct Face {
    QTime time;

    static constexpr double diameter = 128;
    struct Hands {
        double hour, minute, second;  // angles
        bool operator==(const Hands&) const = default;
    };
    // The hands at `t`: the hour and minute move on with the minutes and seconds, the second hand
    // stands on whole seconds.
    static Hands hands(const QTime& t);
    // The disc and ticks: what stays while the hands turn.
    static view::View dial();
    // The three hands and the cap at `t`, on a frame as large as the dial.
    static view::View handsAt(const QTime& t);
    view::View body() const;
    operator view::View() const { return body(); }
};

// The standard one-number face: heading, the figure and its unit at the bottom with a 50-point
// glyph at the right, and a caption in capitals under them. Padded like every face.
struct Figure {
    int number = 0;
    QString label;
    QString figure;  // 48-point display, shrinking to half its size before it is cut
    QString unit;
    QString caption;
    view::View glyph{};

    static constexpr double glyphSize = 50;
    // The substitute for the condensed display face is wider than the face it stands for: a
    // three-digit figure beside its unit and glyph needs more than 70 % to stay whole.
    static constexpr double minimumScale = 0.5;
    view::View body() const;
    operator view::View() const { return body(); }
};

}  // namespace kb::BauhausSkin
