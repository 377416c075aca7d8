#pragma once
// The classic skin's desktop ornament: the space around its widgets becomes a one-bit desktop, with
// a white menu bar (our mark, four menu titles, the time) above them and the disk and trash icons to
// their right. Drawn under the decoration's inverse clip.
#include "main/core/Skin.h"
#include "main/faces/kit/OrnamentGeometry.h"
#include "main/faces/kit/OrnamentSprites.h"

#include <QDateTime>
#include <QPainter>
#include <QStringList>
#include <array>
#include <vector>

namespace kb::ClassicSkin::Desk {

// "File", "Edit", "View", "Special".
QStringList menus();
// The mark and the menu titles, in black, along the centre line `y` of a bar whose left edge is
// at `x` (the mark 18 points in, the first title 40).
void menuTitles(QPainter& p, double x, double y);
// A desktop icon centred on `c`: the symbol in black with a white edge offset down and right, over
// its label on a white box.
void icon(QPainter& p, const QString& symbol, const QString& label, QPointF c);
// The disk icon's label, "Hard Disk": the desktop and its loose picture name it alike.
QString diskLabel();
// The menu bar's time: the short time of `now` in the user's locale, in Silom 12.
ornament::Text time(const QDateTime& now);

// Where everything goes for a group of widgets (at least one item), in canvas points.
struct Layout {
    QRectF menuBar;                 // 22 high, 12 wider than the group on each side, 22 above it
    QRectF rule;                    // 1 high under the bar
    QPointF mark;                   // the mark's centre
    std::array<QPointF, 4> menus;   // the leading-edge centre of each title
    QPointF time;                   // the time's trailing-edge centre
    QPointF disk, trash;            // the icons' centres
};
Layout layout(const std::vector<ornament::Item>& items);

// The desktop for `items` as of `now`.
void draw(QPainter& p, const std::vector<ornament::Item>& items, const QDateTime& now);

}  // namespace kb::ClassicSkin::Desk

namespace kb::ClassicSkin {

// The definition's ornament routine: the desktop as of the shared clock's moment.
void desktop(QPainter& p, Skin skin, const std::vector<ornament::Item>& items);
// The menu titles, the time and the two icons one by one (the site export's sprites).
std::vector<ornament::Sprite> sprites(Skin skin);

inline constexpr ornament::Clip ornamentClip{4, 14};

}  // namespace kb::ClassicSkin
