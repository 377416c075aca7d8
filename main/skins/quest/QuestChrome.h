#pragma once
// The quest skin's panel: a blue dialog window with a white double frame and a dark rim, 5 in from
// the tile's edges. Sizes in points, y downwards.
#include "platform/view/View.h"

#include <QRectF>

namespace kb::QuestSkin {

// Behind every quest face. Layout ids "quest.window", "quest.window.frame", "quest.window.inner",
// "quest.window.rim".
struct DialogWindow {
    static constexpr double margin = 5;
    static constexpr double corner = 7, innerCorner = 5;
    static constexpr double frameWidth = 3, innerWidth = 1.5, innerInset = 3;
    // The window's rectangle in a tile of `size`.
    static QRectF frame(QSizeF size);
    view::View body() const;
};

}  // namespace kb::QuestSkin
