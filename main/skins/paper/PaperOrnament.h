#pragma once
// The paper skin's desktop ornament: the front page around its widgets. A masthead above them, a
// dateline between a heavy and a light rule, a thin column rule left of every widget that does
// not stand on the group's left edge, and a closing rule below. Drawn without a clip.
#include "main/core/Skin.h"
#include "main/faces/kit/OrnamentGeometry.h"
#include "main/faces/kit/OrnamentSprites.h"

#include <QDate>
#include <QLineF>
#include <QMarginsF>
#include <QPainter>
#include <vector>

namespace kb::PaperSkin::Front {

// The texts of the page, built afresh for `today`.
ornament::Text masthead();                      // "The Desktop Daily"
ornament::Text issue(const QDate& today);       // "VOL. I · NO. 42" on the 42nd day of the year
ornament::Text dateline(const QDate& today);    // "SATURDAY, MARCH 14, 2026" in US English
ornament::Text edition();                       // "LATE CITY EDITION", in the accent

// A column rule stands this far left of its widget, drawn this wide.
inline constexpr double columnGap = 10;
inline constexpr double columnRuleWidth = 0.75;

// Where everything goes for a group of widgets (at least one item), in canvas points.
struct Page {
    QPointF masthead;      // the middle of its top edge
    QRectF heavyRule;      // 2 points, 48 above the group
    QPointF issue;         // top-left corner
    QPointF date;          // the middle of its top edge
    QPointF edition;       // top-right corner
    QRectF lightRule;      // 0.75 points, 24 above the group
    std::vector<QLineF> columnRules;
    QRectF closingRule;    // 0.75 points, 12 below the group
};
Page page(const std::vector<ornament::Item>& items);

// The page for `items` as of `today`.
void draw(QPainter& p, const std::vector<ornament::Item>& items, const QDate& today);

}  // namespace kb::PaperSkin::Front

namespace kb::PaperSkin {

// The definition's ornament routine: the page as of the shared clock's today.
void frontPage(QPainter& p, Skin skin, const std::vector<ornament::Item>& items);
// How far the page reaches beyond one widget: its column rule on the left. The masthead, the
// dateline and the closing rule stand around the whole group.
QMarginsF reach(Skin skin);
// The page's four texts one by one (the site export's sprites), as of the shared clock's today.
std::vector<ornament::Sprite> sprites(Skin skin);

}  // namespace kb::PaperSkin
