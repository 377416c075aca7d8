#pragma once
// A skin's designed arrangement of widgets (its preset) and its placement inside an area.
//
// Design space: points, y down, no fixed origin; only the spots' positions relative to each other
// matter, because placement centres the whole arrangement. A spot gives a widget's top-left corner;
// its extent follows from the kind, the skin's size class and the scale.
//
// Placement keeps 56 points free at the left and right and 30 at the top and bottom, and shrinks the
// arrangement uniformly (never enlarges it) when it does not fit. The shrink factor is stored in
// every placed record's `fit`, so the widgets stay shrunk wherever their size is computed later.
#include "main/core/Skin.h"
#include "main/core/WidgetConfig.h"
#include "main/core/WidgetKinds.h"

#include <QRectF>
#include <QSizeF>
#include <vector>

namespace kb {

struct Spot {
    WidgetKind kind;
    double x = 0;  // left edge, design points
    double y = 0;  // top edge, design points, y down
    WidgetScale scale = WidgetScale::medium;
    bool operator==(const Spot&) const = default;
};

// One placed widget: a new record (origin still (0, 0), `fit` the shrink factor) and its frame in
// the area, top-left origin, y down. Frame sizes are whole points; positions are not rounded.
struct PlacedWidget {
    WidgetConfig config;
    QRectF frame;
};

struct Composition {
    std::vector<Spot> spots;  // creation order, and the order of the placement result

    static constexpr double marginX = 56;
    static constexpr double marginY = 30;
    // An area no larger than the margins would give a zero or negative factor; the factor never
    // goes below this, so every widget keeps a positive size.
    static constexpr double minimumFit = 0.1;
    // Grid pitch of `tiled`.
    static constexpr double cellPitch = 180;

    struct Cell {
        WidgetKind kind;
        int column = 0;
        int row = 0;
    };
    // One medium spot per cell at (180 × column, 180 × row), in cell order.
    static Composition tiled(const std::vector<Cell>& cells);

    // The shrink factor for an area of `area` points: min(1, (W − 112) / U.width, (H − 60) / U.height)
    // with U the union of the natural rectangles, kept at or above `minimumFit`. 1 for an empty
    // composition.
    double fitFactor(Skin skin, const QSizeF& area) const;

    // New records of `skin`, one per spot in spot order, laid out in an area of `area` points:
    // centred, shrunk by the fit factor. Empty for an empty composition or a non-finite area.
    // Each call makes records with fresh identities.
    std::vector<PlacedWidget> frames(Skin skin, const QSizeF& area) const;

    bool operator==(const Composition&) const = default;
};

}  // namespace kb
