/*
 * Builds the paper behind a cork tile and turns the finished tile. Paper::body looks up the scrap
 * for the widget kind, draws its sheet inset by padding, then lays tape or a pin over it and gives
 * the whole stack one shadow. turned is a separate step for the tile with its face already on the
 * paper, so that both tilt together.
 */
#include "main/skins/cork/CorkChrome.h"

#include "main/skins/cork/CorkPieces.h"

namespace kb::CorkSkin {

using namespace view;

namespace {

const QColor grey18 = srgb(0.18, 0.18, 0.18);

// The sheet of each scrap, before its padding.
View sheet(const Scrap& s) {
    switch (s.kind) {
    case Scrap::sticky:
        return zstack(Alignment::bottomTrailing, {
            rectangle().fill(LinearGradient{evenStops({s.color, withOpacity(s.color, 0.88)})}),
            // The curl of the note.
            rectangle()
                .fill(LinearGradient{evenStops({black(0), black(0.12)}), UnitPoint::topLeading, UnitPoint::bottomTrailing})
                .frame(40, 40),
        });
    case Scrap::index: return rectangle().fill(card).overlay(IndexRuling{}.body());
    case Scrap::page: {
        Views holes;
        // Eight holes of 4 points with seven gaps of 22 make a row 186 points long, centred on the
        // dark strip.
        for (int i = 0; i < 8; ++i) holes.push_back(circle().fill(srgb(0.75, 0.75, 0.75)).frame(4, 4));
        return vstack(HAlign::center, 0, {
            rectangle().fill(grey18).frame(std::nullopt, 12).overlay(hstack(VAlign::center, 22, std::move(holes))),
            rectangle().fill(card),
        });
    }
    case Scrap::polaroid: return rectangle().fill(srgb(0.97, 0.97, 0.97));
    case Scrap::receipt: return shape(ReceiptShape::shape()).fill(srgb(0.98, 0.97, 0.94));
    case Scrap::ticket:
        return shape(TicketShape::shape())
            .fill(LinearGradient{evenStops({srgb(0.98, 0.88, 0.62), srgb(0.96, 0.78, 0.48)}), UnitPoint::leading,
                                 UnitPoint::trailing});
    case Scrap::graph: return rectangle().fill(card).overlay(GraphGrid{}.body());
    case Scrap::clipping: return rectangle().fill(srgb(0.93, 0.92, 0.88));
    }
    return {};
}

}  // namespace

// The insets run top, leading, bottom, trailing, so a receipt stands in 24 points at the sides and
// only 6 above and below, which makes it a narrow slip.
EdgeInsets Paper::padding(Scrap::Kind scrap) {
    switch (scrap) {
    case Scrap::sticky: case Scrap::ticket: return {10, 10, 10, 10};
    case Scrap::receipt: return {6, 24, 6, 24};
    default: return {8, 8, 8, 8};
    }
}

std::optional<Paper::PinPlace> Paper::pin(Scrap::Kind scrap) {
    switch (scrap) {
    case Scrap::sticky: return PinPlace{red(), 0, 4};
    case Scrap::index: return PinPlace{srgb(0.15, 0.45, 0.85), 0, 2};
    case Scrap::receipt: return PinPlace{srgb(0.2, 0.6, 0.3), 0, 2};
    // The negative offset moves the ticket's pin 110 points towards the left, away from the middle
    // of the top edge.
    case Scrap::ticket: return PinPlace{red(), -110, 4};
    case Scrap::graph: return PinPlace{srgb(0.95, 0.75, 0.1), 0, 2};
    case Scrap::clipping: return PinPlace{red(), 0, 2};
    case Scrap::page: case Scrap::polaroid: return std::nullopt;
    }
    return std::nullopt;
}

View Paper::body() const {
    const Scrap s = scrap(kind);
    // The id is set before the padding, so it names the paper itself and not the tile round it.
    Views layers{sheet(s).id(QStringLiteral("cork.scrap")).padding(padding(s.kind))};
    if (s.kind == Scrap::polaroid)
        layers.push_back(hstack(VAlign::center, std::nullopt, {
                             Tape{}.body().rotation(-30),
                             spacer(),
                             Tape{}.body().rotation(30),
                         })
                             .padding(Edge::horizontal, 4));
    if (const auto p = pin(s.kind)) layers.push_back(Pin{p->color}.body().offset(p->dx, p->dy));
    // Top alignment makes the tile's top edge the origin for the pin's offsets, whatever the
    // sheet's padding.
    return zstack(Alignment::top, std::move(layers)).shadow(black(0.4), 4, 2, 3);
}

View turned(const View& tile, std::optional<WidgetKind> kind) {
    // Drawn upright and turned as one picture: turned text and hairlines cost several times more.
    return tilt(kind) != 0 ? tile.drawingGroup().rotation(tilt(kind)) : tile;
}

}  // namespace kb::CorkSkin
