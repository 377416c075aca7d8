#include "main/themes/DesktopCanvasLayout.h"

#include "main/themes/Presets.h"
#include "main/widgets/WidgetPlacement.h"

namespace kb {

DesktopCanvasLayout DesktopCanvasLayout::preset(Skin skin) {
    return {skin, skin, kb::preset(skin).frames(skin, visible().size())};
}

DesktopCanvasLayout DesktopCanvasLayout::saved(const SavedTheme& theme) {
    const Skin dominant = theme.dominantSkin();
    DesktopCanvasLayout layout{theme.wallpaper.value_or(dominant), dominant, {}};
    // The visible area as a y-up frame of the same size: the fractions then give the distance from
    // its top edge, which is the y-down position in the area.
    const QRectF area(QPointF(0, 0), visible().size());
    for (const SavedWidget& w : theme.widgets) {
        const QSizeF size = w.config.size();
        const QPointF origin = WidgetPlacement::apply(area, {w.fx, w.fy}, size);
        const double top = area.height() - origin.y() - size.height();
        layout.widgets.push_back({w.config, QRectF(QPointF(origin.x(), top), size)});
    }
    return layout;
}

}  // namespace kb
