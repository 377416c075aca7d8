#pragma once
// What a skin's answer to "how far does the ornament draw beyond one widget" is measured against
// (SkinDefinition::ornamentReach): the frames a widget can take, and how far a glow spreads.
// Points, y downwards; a reach is a QMarginsF with `top` above the frame on screen.
#include "main/core/WidgetKinds.h"
#include "platform/view/Effects.h"

#include <QMarginsF>
#include <QSizeF>
#include <algorithm>
#include <array>
#include <cmath>

namespace kb::OrnamentReach {

// Which widget of a screen what a skin draws beyond a body hangs on.
enum class Holder {
    each,   // every widget (a plate, corner marks)
    lead,   // the screen's lead widget: its first clock, else its largest (ornament::hero)
    clock,  // the screen's first clock alone
};

// A widget's frame at a scale the user picks, rounded as WidgetConfig::size rounds it. A preset
// shrunk into a smaller screen (fit below 1) is not counted: it is laid out anew at its own size.
inline QSizeF frame(SizeClass sizeClass, WidgetScale scale) {
    const double e = factor(scale);
    return {std::round(size(sizeClass).width() * e), std::round(size(SizeClass::small).height() * e)};
}

// Every frame a widget can take: an ornament that grows with its widget answers for the one that
// takes the most room.
inline std::array<QSizeF, 2 * allWidgetScales.size()> frames() {
    std::array<QSizeF, 2 * allWidgetScales.size()> out;
    size_t i = 0;
    for (SizeClass c : {SizeClass::small, SizeClass::medium})
        for (WidgetScale s : allWidgetScales) out[i++] = frame(c, s);
    return out;
}

// The most `reachOf` (a frame's reach) gives on each side over every frame a widget can take.
template <typename ReachOf>
QMarginsF most(ReachOf reachOf) {
    QMarginsF out;
    for (const QSizeF& f : frames()) {
        const QMarginsF m = reachOf(f);
        out = {std::max(out.left(), m.left()), std::max(out.top(), m.top()), std::max(out.right(), m.right()),
               std::max(out.bottom(), m.bottom())};
    }
    return out;
}

// The narrowest frame of all, and of a clock (medium in every skin): a figure of fixed size
// centred on a widget overhangs these the most.
inline QSizeF narrowest() { return frame(SizeClass::small, WidgetScale::small); }
inline QSizeF narrowestClock() { return frame(SizeClass::medium, WidgetScale::small); }

// How far a glow or blur of `radius` spreads beyond what it blurs: its layer ends three sigmas out
// (OrnamentGeometry's `blurred` and `shadowed`).
inline double glow(double radius) { return 3 * view::Effects::shadowSigmaPerRadius * radius; }

}  // namespace kb::OrnamentReach
