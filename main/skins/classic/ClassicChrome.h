#pragma once
// The classic skin's panel: a one-bit window with a hard drop shadow, a striped title bar, a close
// box and the window's title. Sizes in points, y downwards.
#include "main/core/WidgetKinds.h"
#include "platform/view/View.h"

#include <QRectF>
#include <QString>
#include <array>
#include <optional>

namespace kb::ClassicSkin {

// The title of the window around a widget of `kind`; "Untitled" without a kind.
QString title(std::optional<WidgetKind> kind);

// Behind every classic face. Layout ids "classic.window", "classic.window.close",
// "classic.window.title".
struct Window {
    QString title;

    // The window stands 3 in from the top and leading edges and 5 from the others, which leaves
    // room for its 2-point shadow.
    static constexpr double marginTop = 3, marginLeading = 3, marginBottom = 5, marginTrailing = 5;
    static constexpr double shadowOffset = 2;
    // The title bar's six stripes, from its top.
    static constexpr std::array<double, 6> stripes{4, 6.5, 9, 11.5, 14, 16.5};

    // The window's rectangle in a tile of `size`.
    static QRectF frame(QSizeF size);

    view::View body() const;
};

}  // namespace kb::ClassicSkin
