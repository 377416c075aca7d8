#pragma once
// What each screen's decoration shows, as pure functions of the widgets and the screen: the
// dominant skin (the most widgets; the default skin wins every tie it takes part in, other ties go
// to the skin first in catalogue order) and the items of that skin's widgets in screen-local,
// top-left coordinates.
//
// Frames here are global with y pointing up, as the widget model keeps them.
#include "main/core/Skin.h"
#include "main/core/WidgetKinds.h"
#include "main/faces/kit/OrnamentGeometry.h"

#include <QRectF>
#include <vector>

namespace kb::SceneModel {

struct Widget {
    Skin skin;
    WidgetKind kind;
    QRectF frame;
    bool detached = false;
};

// Counts the widgets that are not detached and meet the screen.
Skin dominantSkin(const std::vector<Widget>& widgets, const QRectF& screen, Skin defaultSkin);
// Every widget of `skin` meeting the screen, in list order; a widget reaching beyond the screen
// keeps its whole frame. A detached widget waits hidden for its display: nothing is drawn for it.
std::vector<ornament::Item> items(const std::vector<Widget>& widgets, const QRectF& screen, Skin skin);
// A global, y-up frame relative to the screen's top-left corner, y down.
QRectF local(const QRectF& frame, const QRectF& screen);

}  // namespace kb::SceneModel
