#pragma once
// The aero skin's recurring pieces: the glass orb that holds a symbol, a day or nothing, the gel
// bar with its shine and travelling sheen, and the meter that makes a whole single-reading face.
// Sizes in points.
#include "main/skins/aero/AeroPalette.h"
#include "platform/view/ComposedMotion.h"
#include "platform/view/View.h"

#include <QColor>
#include <QString>
#include <memory>

namespace kb::AeroSkin {

// The soft deep-blue shadow under every text and mark of a face (0.55, radius 1.5, 1 down). The
// dispatch lays it under whole faces; a face with gels or big orbs lays it under each part instead,
// so the window can compose the gels' sheens itself and an orb is not drawn again for it.
view::View lift(const view::View& v);

// A glass sphere of `color` filling the square it is given: a radial body from `color` at 0.75
// through `color` to deep (centred three quarters down, 60 points out whatever the orb's size),
// a white rim inside its edge, the content, and a highlight over the top; the whole casts a deep
// shadow 3 points down. Layout id "aero.orb".
struct Orb {
    QColor color = aqua;
    view::View content{};

    static constexpr double gradientReach = 60;
    // The highlight for an orb of `side` points: the orb inset 3 on every side, then 0.72 of that
    // wide and 0.46 high, hanging from its top centre.
    static QRectF highlight(double side);
    view::View body() const;
    operator view::View() const { return body(); }
};

// A capsule track filled to `value` (held to 0 … 1) with a glossy fill never narrower than round,
// a shine along its top, and a band of light that crosses the fill every 2.6 seconds while motion
// runs. The band is composed by the window itself, over everything else of the gel. Layout ids
// "aero.gel" (the whole), "aero.gel.fill", "aero.gel.shine" and "aero.gel.sheen".
struct Gel {
    double value = 0;
    QColor color = aqua;
    double height = 14;

    // How the fill grows with time: `value` at `since` (seconds since the reference date), then
    // `rate` of the track a second, held to 0 … 1. A gel whose fill stands still has rate 0.
    struct Growth {
        double value = 0;
        double since = 0;
        double rate = 0;
        double at(double t) const;
        bool operator==(const Growth&) const = default;
    };

    static constexpr double fps = 15;
    static constexpr double period = 2.6;
    static constexpr double band = 26;
    // The fill's width in a track `width` wide: max(width × v, height), v held to 0 … 1.
    static double fillWidth(double value, double width, double height);
    // Where the sheen's left edge lies at t, from the fill's left end: it enters at −26 and leaves
    // past the fill's end once a period; −26 (nothing shown) at t = 0.
    static double sheenX(double t, double fill);
    // The sheen composed over a track of the gel's height: its fill follows `growth`.
    static view::View sheen(const Growth& growth);
    // Track and fill alone, with nothing moving.
    view::View still() const;
    // The whole gel; `lifted` lays the face's soft shadow under its still parts (not under the sheen).
    view::View body(bool lifted = false) const;
    operator view::View() const { return body(); }
};

// A whole single-reading face: an orb with a symbol and the label, the figure and its unit, a gel
// pushed to the foot, and one line of caption. Each part carries the face's shadow itself. Layout
// ids "aero.meter.label", "aero.meter.symbol", "aero.meter.figure", "aero.meter.unit",
// "aero.meter.caption".
struct Meter {
    QString label;
    QString symbol;
    QString figure;
    QString unit = QStringLiteral("%");
    double value = 0;
    QColor color = aqua;
    QString caption;

    bool operator==(const Meter&) const = default;
    view::View body() const;
    operator view::View() const { return body(); }
};

// A header of a face: an orb of `color` framed 20 × 20 holding `symbol` at 9 points in `weight`,
// beside `title` in lucida 13 bold.
view::View header(const QString& symbol, const QString& title, const QColor& color, FontWeight weight);

}  // namespace kb::AeroSkin
