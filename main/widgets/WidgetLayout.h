#pragma once
// Laying several widget bodies out on one screen so that no two overlap, in global coordinates
// (y up, points). Pure rectangle arithmetic.
//
// A screen that cannot show its widgets as the user placed them (a layout made for a larger screen,
// widgets standing in beside the screen's own) shows an arrangement by one least-displacement solve
// per axis (`solved`): the user's order in every row and column, the edges the user aligned, every
// body with what its skin draws around it on the screen; as near as can be to the arrangement moved
// whole (its bodies' margins in the proportion they had as made, then moved only as far as keeps
// what is drawn around the group on the screen), or drawn together by one factor where it does not
// fit. Only where that has no solution:
// 1. Reflowed in rows: a row too wide for the screen continues on a row below it; while the rows
//    are too tall together, the two neighbouring rows that make the narrowest row together become
//    one; stacked in their order, each row's widgets side by side in theirs, as near their wanted
//    places as the order allows (least squares, per axis). Failing that, the widgets in reading
//    order, as many to a row as fit.
// 2. Packed: each in turn at the highest, then leftmost place where it meets no other (reading
//    order, then the tallest first), so short bodies leave no room unused beside tall ones.
//    Either block is then moved to the margins' proportion the group had as made (`sharedMargins`).
// 3. Where the bodies cannot all lie apart: the least covered (`leastCovered`); a cascade
//    (`cascade`) only for a body larger than the screen.
// What a skin draws around a body (`reach`) counts as the body: it stays inside the area and
// clear of the others too, unless only the bare bodies fit.
//
// Widgets that come in beside places that stay find room around them (`around`).
#include <QPointF>
#include <QRectF>
#include <QMarginsF>
#include <QSizeF>
#include <optional>
#include <vector>

namespace kb::WidgetLayout {

inline constexpr double gap = 10;          // between widgets laid out together
inline constexpr double cascadeStep = 24;  // between the places of a cascade
inline constexpr double edgeInset = 16;    // kept from a screen's edge, as a drop snaps to it

// `body` (y up) grown by what a skin draws around it (`reach.top()` above it on the screen).
QRectF withReach(const QRectF& body, const QMarginsF& reach);

// Whether two rectangles share an area (touching edges do not).
bool overlaps(const QRectF& a, const QRectF& b);

// `f` moved by the least amount that puts it inside `area` (its bottom-left corner when larger).
QPointF keptInside(const QRectF& f, const QRectF& area);

// The origin nearest `wanted` inside `area` where a body of `size` meets none of `others`, among
// `wanted` itself, the area's edges and the places beside each other body (`gap` apart, or aligned
// with it); nullopt when there is none.
std::optional<QPointF> freePlaceNear(const QPointF& wanted, const QSizeF& size, const QRectF& area,
                                     const std::vector<QRectF>& others);

// A place on a screen with no room left: from `wanted`, down and to the right in steps of
// `cascadeStep`, wrapping round inside `area`, the first where no other body has its corner.
QPointF cascade(const QPointF& wanted, const QSizeF& size, const QRectF& area, const std::vector<QRectF>& others);

// One widget to lay out.
struct Item {
    QSizeF size;
    QPointF wanted;   // the origin it would take, inside the area
    QRectF layout;    // where it lies in the user's arrangement: decides its row and its order
    QMarginsF reach;  // what its skin draws beyond the body; `top` is above it on the screen
};

// Origins for all `items` reflowed in rows (rule 1); nullopt when the rows cannot fit into `area`.
std::optional<std::vector<QPointF>> inRows(const std::vector<Item>& items, const QRectF& area);

// Origins for all `items` packed (rule 2), clear of `fixed` by `gap`: each in turn at the highest,
// then leftmost place. Orders are tried from the reading order and the largest first on, then
// others in a fixed sequence, within a bounded amount of work; nullopt when none finds room for all.
std::optional<std::vector<QPointF>> packed(const std::vector<Item>& items, const QRectF& area,
                                           const std::vector<QRectF>& fixed = {});

// Origins for all `items` reflowed or packed, with what their skins draw around them or bare,
// checked to be inside `area`, apart and clear of `fixed`; nullopt when neither places them all.
std::optional<std::vector<QPointF>> reflowed(const std::vector<Item>& items, const QRectF& area,
                                             const std::vector<QRectF>& fixed, bool withReach);

// `origins` of bodies of `sizes` moved together so that the block's margins in `area` take the
// proportions `share` gives (per axis, the share of the left and the bottom margin: as the group was
// made), then as little further as keeps what is painted around the block (`drawn`, at `origins`;
// none: each body's `reach`) on the area; where that is longer than the area, the bodies keep
// `edgeInset` from its edges and it goes over both ends alike as far as they allow. Each body stays
// inside `area` and off `fixed`; where a move along an axis would meet one, the block stays along
// that axis.
std::vector<QPointF> sharedMargins(std::vector<QPointF> origins, const std::vector<QSizeF>& sizes,
                                   const std::vector<QMarginsF>& reach, const QPointF& share, const QRectF& area,
                                   const std::optional<QRectF>& drawn, const std::vector<QRectF>& fixed = {});

// One body of an arrangement where the user placed it, and what its skin draws around it.
struct Piece {
    QRectF body;
    QMarginsF reach;  // `top` is above it on the screen
};

// One arrangement, made on a screen whose visible frame was `was` (none: not known), shown on
// `area`: the bodies' origins from one least-displacement solve (a linear program) per axis. Kept:
// - every body with its reach inside `area`;
// - the order of two widgets that share a row (along x) or a column (along y), their gap shrinking
//   to no less than `gap` (kept when smaller) and to no less than what either draws towards the
//   other; two apart along both axes stay apart where the solve would bring them together;
// - every aligned left, right, top, bottom or centre edge (given up only where nothing can keep
//   them, at a high price each); two bodies the user put onto each other keep their offset.
// What is drawn around a body goes over the screen's edge only where nothing else keeps it all
// (the ends sharing the overhang), and over a neighbour's body only where `keep` allows it.
// Wanted: the arrangement moved whole, its margins in the proportions they had on `was` (even when
// not known), with `drawn` (what the skin draws around the whole group, same coordinates) while
// there is room for it; where the group is longer than the area along an axis, its bodies' centres
// drawn together about the same place by one factor. An arrangement that fits comes out moved
// whole. nullopt when nothing keeps the bodies so.
enum class Drawn { clearOfNeighbours, overNeighbours };
std::optional<std::vector<QPointF>> solved(const std::vector<Piece>& pieces, const std::optional<QRectF>& was,
                                           const QRectF& area, const std::optional<QRectF>& drawn = std::nullopt,
                                           Drawn keep = Drawn::clearOfNeighbours);

// Where not every body fits apart: origins for `bodies` (where the user placed them, in stacking
// order, the later above) drawn together onto the whole of `area`, each as little under another as
// can be, its title row (`titleRow` at its top) in sight and a part of its width beside a window
// over it; its order in every row and column kept. nullopt when a body is larger than the area.
inline constexpr double titleRow = 24;
std::optional<std::vector<QPointF>> leastCovered(const std::vector<QRectF>& bodies, const QRectF& area);

// Origins for `items` that come onto a screen beside bodies that stay (`fixed`): each at its wanted
// place while that is free, else at the free place nearest it; failing that, all packed around
// the fixed ones (`packed`). Each with its reach first, then bare. nullopt when there is no room.
std::optional<std::vector<QPointF>> around(const std::vector<Item>& items, const QRectF& area,
                                           const std::vector<QRectF>& fixed);

// The order a reader takes the items in: by the tops of their layout, then from the left.
std::vector<size_t> readingOrder(const std::vector<Item>& items);

}  // namespace kb::WidgetLayout
