#include "main/skins/abyss/AbyssPieces.h"

#include "main/core/base/Color.h"
#include "main/skins/abyss/AbyssPalette.h"

#include <cmath>

namespace kb::AbyssSkin {

using namespace view;

View Nameplate::body() const {
    return view::text(shown())
        .font(engraved(11))
        .tracking(1.4)
        .foreground(engraving)
        .lineLimit(1)
        .id(QStringLiteral("abyss.plate.text"))
        .padding(Edge::horizontal, 8)
        .frame(std::nullopt, height)
        .background(capsule().fill(brassFill))
        .overlay(capsule().strokeBorder(grey(0, 0.4), 0.8))
        .id(QStringLiteral("abyss.plate"));
}

NeedleGauge BrassGauge::dial() const {
    const bool fullTurn = sweep >= 360;
    NeedleGauge g;
    g.value = value;
    g.start = start;
    g.sweep = sweep;
    g.face = cream;
    g.ink = dialInk;
    g.needle = dialInk;
    if (!fullTurn) g.bands = {{0.82, 1.0, red}};
    g.majorTicks = fullTurn ? 12 : 5;
    g.minorTicks = 4;
    g.labels = labels;
    g.title = title;
    g.unit = unit;
    // Baskerville's "CPU %" is as wide as the gap between the "0" and "100" beside it.
    if (!fullTurn) g.unitDrop = 0.66;
    g.labelFont = serif(11);
    g.titleFont = engraved(10.5);
    return g;
}

View BrassGauge::body() const {
    // The whole gauge is an opaque disc, so the brass disc's shadow is the gauge's, and a plain
    // shape's shadow is found in the cache instead of being blurred again every frame.
    return zstack({
               circle().fill(brassFill).shadow(grey(0, 0.5), 4, 0, 2),
               dial().view().id(QStringLiteral("abyss.gauge.dial")).padding(rim),
               circle().strokeBorder(grey(0, 0.4), 1),
               circle().fill(LinearGradient{.stops = {{0, grey(1, 0.28)}, {1, grey(1, 0)}},
                                            .start = UnitPoint::topLeading,
                                            .end = UnitPoint::center})
                   .padding(6),
           })
        .id(QStringLiteral("abyss.gauge"));
}

}  // namespace kb::AbyssSkin
