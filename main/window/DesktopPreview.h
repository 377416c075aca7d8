#pragma once
// The pieces the theme cards and saved-desktop cards share: a laptop drawn around a miniature
// desktop, the preview well it stands in (the skin's wallpaper, a shade towards the bottom, the
// laptop rising on hover), and the card's outline, border and shadow.
#include "platform/view/View.h"

#include <QImage>
#include <QSizeF>

namespace kb {

// A laptop of overall width W (the width of its base): a dark-bezelled display of width 0.86 W
// showing its screen in the 16:10 proportion of the desktop canvas, on a grey base with a notch.
struct LaptopFrame {
    double width = 300;
    view::View screen;

    double displayWidth() const { return 0.86 * width; }
    QSizeF screenSize() const;   // (D − 8) × (D − 8) × 0.625
    QSizeF bezelSize() const;    // the screen plus 4 points on every side
    QSizeF baseSize() const;     // W × 0.03 W
    QSizeF notchSize() const;    // 0.14 W × 0.011 W
    view::View view() const;
    operator view::View() const { return view(); }
};

// The well of a card, 210 points high and as wide as the card: the wallpaper thumbnail filling it,
// a shade from clear at the centre to black at 0.45 at the bottom, and a 300-point laptop around
// `screen`, moved down by 14 points and, as `lift` goes from 0 to 1, grown by 3 % about its bottom
// centre and raised by 4 points.
struct DesktopPreview {
    static constexpr double height = 210;
    static constexpr double laptopWidth = 300;
    QImage wallpaper;  // null: the panel colour while the thumbnail loads
    view::View screen;
    double lift = 0;

    view::View view() const;
    operator view::View() const { return view(); }
};

// The screen of a preview whose picture is not rendered yet: the wallpaper with a small spinner.
view::View pendingScreen(const QImage& wallpaper);

// A card's chrome at hover progress `hover` (0 … 1): the content clipped to a 14-point rounded
// rectangle and a border inside it (the accent at 0.85 and 1.5 wide when highlighted, else cream
// at 0.08 to 0.18, 1 wide).
view::View cardChrome(const view::View& content, bool highlighted, double hover);
// The card's shadow, drawn by the grid under the card because it falls outside the card: black
// from (0.22, radius 8, 4 down) to (0.4, 14, 8 down) with the hover progress.
view::View cardShadow(double hover);

}  // namespace kb
