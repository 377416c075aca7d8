#pragma once
// The desktop ornaments of the minimal family: polar's constellation (stars at the widgets'
// corners and along the path through them), mono's rule with the date under the widgets, and the
// crop marks of field and fieldDark. Slate and lumen draw none.
#include "main/core/Skin.h"
#include "main/faces/kit/OrnamentGeometry.h"
#include "main/faces/kit/OrnamentSprites.h"

#include <QColor>
#include <QMarginsF>
#include <QPainter>
#include <QString>
#include <vector>

namespace kb::MinimalSkin {

inline const QColor starMint = QColor::fromRgbF(0.6f, 1.0f, 0.85f);
inline const QColor monoRed = QColor::fromRgbF(1.0f, 0.26f, 0.2f);

// The routine of `skin`, or null for a skin of the family without an ornament.
using OrnamentRoutine = void (*)(QPainter& p, Skin skin, const std::vector<ornament::Item>& items);
OrnamentRoutine ornamentOf(Skin skin);

void polarStars(QPainter& p, Skin skin, const std::vector<ornament::Item>& items);
void monoRule(QPainter& p, Skin skin, const std::vector<ornament::Item>& items);
void fieldMarks(QPainter& p, Skin skin, const std::vector<ornament::Item>& items);
// How far the ornament of `skin` reaches beyond one widget: polar's corner stars with their glow,
// field's crop marks. Polar's line and mint stars run between widgets; mono's rule and date stand
// under the whole group.
QMarginsF reach(Skin skin);

// Mono's date line: today's weekday, day, month and year in the user's locale, upper-cased.
QString monoDate();
// That line as the rule draws it: medium sans at 11 points, tracked, white at 60 %.
ornament::Text monoDateLabel();
// Mono's date line alone (the site export's sprite).
std::vector<ornament::Sprite> monoSprites(Skin skin);
// Field's orange, a touch lighter for fieldDark.
QColor fieldOrange(Skin skin);

}  // namespace kb::MinimalSkin
