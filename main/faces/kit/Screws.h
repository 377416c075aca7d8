#pragma once
// Cross-head screws for the corners of instrument panels.
#include "platform/view/View.h"

#include <QColor>
#include <vector>

namespace kb {

inline std::vector<QColor> defaultScrewMetal() { return {QColor::fromRgbF(0.75f, 0.75f, 0.75f), QColor::fromRgbF(0.35f, 0.35f, 0.35f)}; }

// A metal disc (gradient from the top-leading to the bottom-trailing corner) with a cross slot.
struct ScrewHead {
    double size = 7;
    std::vector<QColor> metal = defaultScrewMetal();

    view::View view() const;
    operator view::View() const { return view(); }
};

// Four screws centred `inset` points in from each corner of the space offered, in the order
// top-leading, top-trailing, bottom-leading, bottom-trailing.
struct CornerScrews {
    double inset = 9;
    double size = 7;
    std::vector<QColor> metal = defaultScrewMetal();

    static std::vector<QPointF> centres(QSizeF space, double inset);
    view::View view() const;
    operator view::View() const { return view(); }
};

}  // namespace kb
