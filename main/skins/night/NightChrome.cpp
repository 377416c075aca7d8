/*
 * Builds the background behind a night tile: Panel::body picks one recipe by the look's panel
 * value, tags the result and insets it. A recipe is a function that returns a stack, later entries
 * lying over earlier ones, and a drop shadow is applied to the finished stack where there is one.
 * Midnight, prism and carbon take colours from the look, pulse depends on the widget kind alone,
 * and velvet and obsidian have fixed colours.
 */
#include "main/skins/night/NightChrome.h"

#include "main/core/base/Color.h"
#include "main/skins/night/NightSkins.h"
#include "main/skins/night/NightPieces.h"

namespace kb::NightSkin {

using namespace view;

namespace {

View midnight(const NightLook& look) {
    const Shape card = Shape::roundedRect(10, true);
    const QColor deep = srgb(0.045, 0.055, 0.11);
    // A port is filled with the card's own deep colour, so it hides the rim line it sits on. It is
    // 10 across: the 5-point offsets below put its centre on the card's edge, and 8 down plus a
    // radius of 5 gives the 13 below the top.
    auto port = [deep](const QColor& c) {
        return circle().fill(deep).overlay(circle().strokeBorder(c, 2)).frame(10, 10).shadow(c, 4)
            .id(QStringLiteral("night.panel.port"));
    };
    const LinearGradient band{.stops = {{0, kb::withOpacity(look.accent, 0.32)}, {1, kb::withOpacity(look.accent2, 0.22)}},
                              .start = UnitPoint::leading,
                              .end = UnitPoint::trailing};
    return zstack({
               shape(card).fill(kb::withOpacity(deep, 0.95)),
               // Only the band's top corners are rounded: clipping the whole card's area does that.
               zstack(Alignment::top, {rectangle().fill(band).frame(std::nullopt, 26).id(QStringLiteral("night.panel.band"))})
                   .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::top})
                   .clipShape(card),
               shape(card).strokeBorder(grey(1, 0.09), 1),
               zstack(Alignment::topLeading, {port(look.accent).offset(-5, 8)})
                   .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading}),
               zstack(Alignment::topTrailing, {port(look.accent2).offset(5, 8)})
                   .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topTrailing}),
           })
        .shadow(srgb(0.2, 0.3, 1, 0.2), 18, 0, 6);
}

View pulse(std::optional<WidgetKind> kind) {
    // A panel without a kind gets the card; the test for a kind has to come before the
    // dereference.
    const Shape s = kind && circular().contains(*kind) ? Shape::circle() : Shape::roundedRect(28, true);
    return shape(s).fill(grey(0, 0.88)).overlay(shape(s).strokeBorder(grey(1, 0.06), 1));
}

View prism(const NightLook& look, bool isPicture) {
    const Shape card = Shape::roundedRect(look.corner, true);
    // Without a blur behind the window (X11 has none to ask for), the live panel stands its dark
    // tint in for the blurred backdrop, under the same black veil.
    View fill = isPicture ? shape(card).fill(srgb(0.08, 0.06, 0.12, 0.62))
                          : zstack({shape(card).fill(srgb(0.08, 0.06, 0.12, 0.62)), shape(card).fill(grey(0, 0.3))});
    // The first colour is repeated at the end so that the sweep closes without a seam where 360
    // meets 0: a, b, c becomes a, b, c, a. The look's gradient must hold at least one colour, as
    // front() of an empty vector is undefined.
    std::vector<QColor> ring = look.gradient();
    ring.push_back(ring.front());
    const AngularGradient rim{.stops = evenStops(ring), .startAngle = 0, .endAngle = 360};
    return zstack({fill, shape(card).strokeBorder(rim, 1.2).opacity(0.55)});
}

View carbon(const NightLook& look) {
    const Shape chamfer = Chamfer{}.shape();
    const LinearGradient sheen{.stops = evenStops({grey(1, 0.1), QColor(Qt::transparent), grey(0, 0.3)}),
                               .start = UnitPoint::topLeading,
                               .end = UnitPoint::bottomTrailing};
    // The weave is cut to the chamfer, but the strip is not clipped: its vertical padding alone
    // keeps it out of the corner cuts.
    return zstack(Alignment::leading, {
               carbonWeave().clipShape(chamfer),
               shape(chamfer).fill(sheen),
               shape(chamfer).stroke(grey(1, 0.12), 1),
               rectangle().fill(look.accent).frame(3, std::nullopt).id(QStringLiteral("night.panel.strip"))
                   .padding(Edge::vertical, 22),
           })
        .shadow(grey(0, 0.55), 10, 0, 6);
}

LinearGradient gold() {
    return {.stops = evenStops({srgb(0.98, 0.86, 0.6), srgb(0.62, 0.45, 0.24), srgb(0.95, 0.8, 0.52)}),
            .start = UnitPoint::topLeading,
            .end = UnitPoint::bottomTrailing};
}

View velvet() {
    const LinearGradient plum{.stops = {{0, srgb(0.17, 0.06, 0.16)}, {1, srgb(0.07, 0.025, 0.08)}},
                              .start = UnitPoint::topLeading,
                              .end = UnitPoint::bottomTrailing};
    // The studs need the tile's final size, hence the reader. Bit 0 of i picks left or right and i
    // < 2 picks the top, with centres 8 in from both edges, on the inner rule. The 3.5 is half a
    // stud: in a 200 by 100 tile the last one is centred on (192, 92) and so offset by (188.5,
    // 88.5).
    const View studs = geometryReader([](QSizeF size) {
        Views four;
        for (int i = 0; i < 4; ++i) {
            const double x = i % 2 == 0 ? 8 : size.width() - 8, y = i < 2 ? 8 : size.height() - 8;
            four.push_back(rectangle().fill(gold()).frame(7, 7).rotation(45).offset(x - 3.5, y - 3.5)
                               .id(QStringLiteral("night.panel.stud")));
        }
        return zstack(Alignment::topLeading, std::move(four));
    });
    return zstack({
               rectangle().fill(plum).opacity(0.93),
               rectangle().strokeBorder(gold(), 3),
               rectangle().strokeBorder(Paint(gold()).withOpacity(0.55), 0.8).padding(8),
               studs,
           })
        .shadow(grey(0, 0.55), 14, 0, 10);
}

View obsidian() {
    const Shape shard = Shard{}.shape();
    const LinearGradient body{.stops = {{0, grey(0.075)}, {1, grey(0.012)}},
                              .start = UnitPoint::topLeading,
                              .end = UnitPoint::bottomTrailing};
    // The sheen has faded out near the middle of the shard, which leaves the lower right with the
    // body gradient alone.
    const LinearGradient sheen{.stops = {{0, grey(1, 0.09)}, {1, QColor(Qt::transparent)}},
                               .start = UnitPoint::topLeading,
                               .end = UnitPoint{0.55, 0.45}};
    // The rim keeps its fixed colours whatever accent the user picks.
    const AngularGradient rim{
        .stops = evenStops({NightLook::teal, NightLook::violet, NightLook::rose, srgb(1, 0.82, 0.5), NightLook::teal}),
        .startAngle = 0,
        .endAngle = 360};
    return zstack({
               shape(shard).fill(body).opacity(0.93),
               shape(shard).fill(sheen),
               shape(shard).strokeBorder(rim, 1).opacity(0.75),
           })
        .shadow(grey(0, 0.6), 14, 0, 8);
}

}  // namespace

void drawCarbonWeave(QPainter& p, QSizeF size) {
    p.fillRect(QRectF(QPointF(0, 0), size), grey(0.075));
    // The division truncates, so one extra column covers the partial cell and one is spare: a
    // width of 100 gives 16 + 2 = 18 columns, or 108 points. Cells can therefore reach past the
    // size, and callers that need a sharp edge clip the result. A negative size counts as 0.
    const int columns = static_cast<int>(std::max(0.0, size.width()) / 6) + 2;
    const int rows = static_cast<int>(std::max(0.0, size.height()) / 6) + 2;
    const QColor light = grey(0.13), dark = grey(0.1);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // Half of the cells stay at the ground colour, like one colour of a chessboard.
            if ((r + c) % 2 != 0) continue;
            // Halving the indices makes the shade constant along each diagonal that runs down to
            // the right: (0,0), (1,1) and (2,2) are light, while (0,2), (1,3) and (2,4) are dark.
            // That gives the twill its slant.
            p.fillRect(QRectF(6.0 * c, 6.0 * r, 6, 6), ((r / 2) + (c / 2)) % 2 == 0 ? light : dark);
        }
}

View carbonWeave() {
    return canvas([](QPainter& p, QSizeF size) { drawCarbonWeave(p, size); });
}

View Panel::body() const {
    View v;
    switch (look.panel) {
    case NightLook::Panel::card: v = midnight(look); break;
    case NightLook::Panel::pill: v = pulse(kind); break;
    case NightLook::Panel::tint: v = prism(look, isPicture); break;
    case NightLook::Panel::chamfer: v = carbon(look); break;
    case NightLook::Panel::frame: v = velvet(); break;
    case NightLook::Panel::shard: v = obsidian(); break;
    }
    // The id goes on before the padding, so it names the drawn panel without the inset around it.
    // A panel value with no case above would leave an empty view here.
    return v.id(QStringLiteral("night.panel")).padding(look.panelInset);
}

}  // namespace kb::NightSkin
