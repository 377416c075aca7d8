/*
 * Draws the dialog window as four rounded rectangles stacked from back to front, and gives the
 * window's rectangle within a tile.
 */
#include "main/skins/quest/QuestChrome.h"

#include "main/skins/quest/QuestPalette.h"

namespace kb::QuestSkin {

using namespace view;

QRectF DialogWindow::frame(QSizeF size) {
    // A 170 × 170 tile gives a 160 × 160 window at (5, 5). body() reaches the same rectangle
    // through its outer padding, so both have to use `margin`.
    return QRectF(margin, margin, size.width() - 2 * margin, size.height() - 2 * margin);
}

View DialogWindow::body() const {
    return zstack({
               roundedRectangle(corner).fill(LinearGradient{.stops = {{0, top}, {1, bottom}}}),
               roundedRectangle(corner).strokeBorder(ink, frameWidth).id(QStringLiteral("quest.window.frame")),
               roundedRectangle(innerCorner).strokeBorder(grey(0.55), innerWidth).id(QStringLiteral("quest.window.inner"))
                   .padding(innerInset),
               // Just outside the white frame.
               roundedRectangle(corner).strokeBorder(black(0.7), 1).id(QStringLiteral("quest.window.rim")).padding(-1),
           })
        .id(QStringLiteral("quest.window"))
        .padding(margin);
}

}  // namespace kb::QuestSkin
