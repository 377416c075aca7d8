#pragma once
// Laying several widget bodies out on one screen so that no two overlap, in global coordinates
// (y up, points). Pure rectangle arithmetic.
//
// The rule for a screen that cannot show its widgets as the user placed them (a layout made for a
// larger screen, widgets standing in beside the screen's own), tried in this order:
// 1. In the user's rows and columns: the widgets are grouped into rows as they lie in the user's
//    arrangement (tops within half a body's height of each other). A row stays below every row
//    holding a widget above one of its own (a column), the widgets of a row keep their steps below
//    its top, and two widgets that come to one height stay in their left-to-right order, `gap`
//    apart; each as near its wanted place as that order allows, all inside the area.
// 2. Reflowed in rows: a row too wide for the screen continues on a row below it; while the rows
//    are too tall together, the two neighbouring rows that make the narrowest row together become
//    one; stacked in their order, each row's widgets side by side in theirs, as near their wanted
//    places as the order allows (least squares, per axis). Failing that, the widgets in reading
//    order, as many to a row as fit.
// 3. Packed: each in turn at the highest, then leftmost place where it meets no other (reading
//    order, then the tallest first), so short bodies leave no room unused beside tall ones.
// 4. When none fits them all, the caller cascades (`cascade`).
// What a skin draws around a body (`reach`) counts as the body: it stays inside the area and
// clear of the others too, unless only the bare bodies fit. The user's rows and columns with the
// bare bodies come before any reflow or packing.
//
// Before all of these, one arrangement (the places made on one screen) is shown whole where it can
// be (`arranged`), and widgets that come in beside places that stay find room around them
// (`around`).
#include <QPointF>
#include <QRectF>
#include <QMarginsF>
#include <QSizeF>
#include <optional>
#include <vector>

namespace kb::WidgetLayout {

inline constexpr double gap = 10;          // between widgets laid out together
inline constexpr double cascadeStep = 24;  // between the places of a cascade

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

// Origins for all `items` in the user's rows and columns (rule 1); nullopt when they cannot fit into
// `area` so. Bodies only: `together` grows them by their reach.
std::optional<std::vector<QPointF>> inOrder(const std::vector<Item>& items, const QRectF& area);

// Origins for all `items` reflowed in rows (rule 2); nullopt when the rows cannot fit into `area`.
std::optional<std::vector<QPointF>> inRows(const std::vector<Item>& items, const QRectF& area);

// Origins for all `items` packed (rule 3), clear of `fixed` by `gap`: each in turn at the highest,
// then leftmost place. Orders are tried from the reading order and the largest first on, then
// others in a fixed sequence, within a bounded amount of work; nullopt when none finds room for all.
std::optional<std::vector<QPointF>> packed(const std::vector<Item>& items, const QRectF& area,
                                           const std::vector<QRectF>& fixed = {});

// Origins for all `items` by the rules above, checked to be inside `area`, apart and clear of
// `fixed`; nullopt when none places them all.
std::optional<std::vector<QPointF>> together(const std::vector<Item>& items, const QRectF& area,
                                             const std::vector<QRectF>& fixed);

// One arrangement shown on `area`: each of `extents` (a body with what its skin draws around it)
// made on a screen whose visible frame was `was` (none: not known). Along each axis on its own:
// - when the group fits, it moves whole, its margins in the proportions they had on `was` (even
//   when that is not known), so that a centred group stays centred;
// - otherwise the room between the bodies shrinks by one factor, margins alike, a gap of `gap` or
//   less keeping its length: what the bodies cover keeps its length, so bodies aligned in the
//   arrangement stay aligned and none comes onto another.
// `drawn` is what the skin draws around the whole group (a wordmark, cords, marks), in the same
// coordinates: along an axis with room for it, the group moves with it, so it stays in sight.
// The new origins of the extents; nullopt when the bodies cover more than the area along an axis.
std::optional<std::vector<QPointF>> arranged(const std::vector<QRectF>& extents, const std::optional<QRectF>& was,
                                             const QRectF& area, const std::optional<QRectF>& drawn = std::nullopt);

// Origins for `items` that come onto a screen beside bodies that stay (`fixed`): each at its wanted
// place while that is free, else at the free place nearest it; failing that, all packed around
// the fixed ones (`packed`). Each with its reach first, then bare. nullopt when there is no room.
std::optional<std::vector<QPointF>> around(const std::vector<Item>& items, const QRectF& area,
                                           const std::vector<QRectF>& fixed);

// Origins for all `items` in the user's rows and columns alone (rule 1), with what their skins draw
// around them (`withReach`) or bare, checked as `together` checks; nullopt when they do not fit so.
std::optional<std::vector<QPointF>> inTheirOrder(const std::vector<Item>& items, const QRectF& area,
                                                 const std::vector<QRectF>& fixed, bool withReach);

// The order a reader takes the items in: by the tops of their layout, then from the left.
std::vector<size_t> readingOrder(const std::vector<Item>& items);

}  // namespace kb::WidgetLayout
