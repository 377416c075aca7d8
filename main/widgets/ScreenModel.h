#pragma once
// The attached screens as the placement geometry sees them: global coordinates with y up, the
// primary screen first (it is also the main screen), each with its display identity.
#include "main/widgets/WidgetPlacement.h"

#include <QList>

class QScreen;

namespace kb {

struct ScreenModel {
    WidgetPlacement::Screens screens;
    QList<QScreen*> qt;  // the same screens, same order

    static ScreenModel current();
    QScreen* qtScreen(const WidgetPlacement::Screen* screen) const;
    const WidgetPlacement::Screen* of(const QScreen* screen) const;
};

}  // namespace kb
