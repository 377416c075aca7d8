/*
 * Builds the small views that the cockpit faces are put together from. An Instrument turns its
 * fields into a NeedleGauge with dial, and mounted stacks that gauge, the ring and the readout
 * window; a face with a gauge of its own can call mounted directly. Nothing is kept between calls,
 * so the accent colour is read again whenever a piece is built.
 */
#include "main/skins/cockpit/CockpitPieces.h"

#include "main/skins/cockpit/CockpitPalette.h"

namespace kb::CockpitSkin {

using namespace view;

View Placard::body() const {
    return view::text(shown())
        .font(placard(12))
        .tracking(1.2)
        .foreground(ink)
        .lineLimit(1)
        .id(QStringLiteral("cockpit.placard.text"))
        .padding(EdgeInsets{.top = 2, .leading = 5, .bottom = 0, .trailing = 5})
        .overlay(rectangle().strokeBorder(withOpacity(ink, 0.5), 0.8))
        .id(QStringLiteral("cockpit.placard"));
}

View bezelRing() { return circle().strokeBorder(LinearGradient{.stops = evenStops({grey(0.45), grey(0.08)})}, 3); }

// The order of the modifiers matters: the first id names the bare text, and the padding comes
// before the background so that the window covers the padded area.
View readoutWindow(const QString& value, const Font& font, const QColor& color, double across, double down,
                   const QString& id) {
    return view::text(value)
        .font(font)
        .foreground(color)
        .lineLimit(1)
        .id(id)
        .padding(Edge::horizontal, across)
        .padding(Edge::vertical, down)
        .background(shape(Shape::roundedRect(2, true)).fill(screen))
        .id(id + QStringLiteral(".window"));
}

NeedleGauge Instrument::dial() const {
    NeedleGauge g;
    g.value = value;
    g.start = 135;
    g.sweep = 270;
    g.face = Qt::black;
    g.ink = Qt::white;
    g.needle = Qt::white;
    g.bands = arcs();
    g.majorTicks = 10;
    g.minorTicks = 2;
    g.labels = labels;
    g.title = title;
    g.unit = unit;
    // Below the end figures rather than between them: the substitute DIN is wider than the original.
    g.unitDrop = 0.62;
    g.labelFont = figure(11);
    g.titleFont = placard(12);
    return g;
}

View Instrument::mounted(const NeedleGauge& dial, const QString& readout) {
    // The ring comes second in the stack so that it lies over the dial's edge, and both share one
    // square frame so that their circles coincide.
    return vstack(HAlign::center, 4, {
               zstack({dial.view(), bezelRing()}).frame(size, size).id(QStringLiteral("cockpit.instrument")),
               readoutWindow(readout, figure(12), amber(), 6, 1, QStringLiteral("cockpit.instrument.readout")),
           })
        .frame({.maxWidth = infinity, .maxHeight = infinity});
}

QColor Lamp::textColour() const { return lit ? QColor(Qt::black) : withOpacity(color, darkOpacity); }

View Lamp::body() const {
    const Shape plate = Shape::roundedRect(2, true);
    // The glow is the plate's: a plain shape's shadow is kept in the effects cache.
    View back = shape(plate).fill(lit ? color : screen);
    // Only a lit lamp gets a shadow; a dark one keeps the bare screen plate.
    if (lit) back = back.shadow(withOpacity(color, glowOpacity), glow);
    return content.foreground(textColour()).frame(size.width(), size.height()).background(back).id(QStringLiteral("cockpit.lamp"));
}

}  // namespace kb::CockpitSkin
