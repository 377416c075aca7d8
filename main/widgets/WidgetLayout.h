#pragma once
// Laying several widget bodies out on one screen so that no two overlap, in global coordinates
// (y up, points). Pure rectangle arithmetic.
//
// The rule when a widget that must move finds no free place near its own (a layout made for a
// larger screen, widgets standing in beside the screen's own):
// 1. In rows: the widgets are grouped into rows as they lie in the user's arrangement (tops within
//    half a body's height of each other), each row in its left-to-right order. A row too wide for
//    the screen continues on a row below it; while the rows are too tall together, the two
//    neighbouring rows that make the narrowest row together become one. The rows are stacked in
//    their order and each row's widgets set side by side in theirs, `gap` apart, all inside the
//    area, each as near its wanted place as the order allows (least squares, per axis).
// 2. When no rows fit, one by one in the same order: each at the free place nearest its own.
// 3. When neither fits them all, the caller cascades (`cascade`).
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <optional>
#include <vector>

namespace kb::WidgetLayout {

inline constexpr double gap = 10;          // between widgets laid out together
inline constexpr double cascadeStep = 24;  // between the places of a cascade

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
    QPointF wanted;  // the origin it would take, inside the area
    QRectF layout;   // where it lies in the user's arrangement: decides its row and its order
};

// Origins for all `items` in rows (rule 1); nullopt when the rows cannot fit into `area`.
std::optional<std::vector<QPointF>> inRows(const std::vector<Item>& items, const QRectF& area);

// Origins for all `items` one by one (rule 2), clear of `fixed` too; nullopt when one finds no room.
std::optional<std::vector<QPointF>> oneByOne(const std::vector<Item>& items, const QRectF& area,
                                             const std::vector<QRectF>& fixed);

// Origins for all `items` by rule 1, else rule 2, checked to be inside `area`, apart and clear of
// `fixed`; nullopt when neither places them all.
std::optional<std::vector<QPointF>> together(const std::vector<Item>& items, const QRectF& area,
                                             const std::vector<QRectF>& fixed);

}  // namespace kb::WidgetLayout
