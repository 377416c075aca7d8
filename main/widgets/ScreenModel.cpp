#include "main/widgets/ScreenModel.h"

#include "platform/DisplayID.h"
#include "platform/ScreenCoordinates.h"

#include <QScreen>

namespace kb {

ScreenModel ScreenModel::current() {
    ScreenModel m;
    m.qt = DisplayID::screens();
    const QRectF primary = ScreenCoordinates::primaryQt();
    for (QScreen* s : m.qt)
        m.screens.list.push_back({DisplayID::of(s), ScreenCoordinates::fromQt(QRectF(s->geometry()), primary),
                                  ScreenCoordinates::fromQt(QRectF(s->availableGeometry()), primary)});
    m.screens.main = m.qt.isEmpty() ? -1 : 0;
    return m;
}

QScreen* ScreenModel::qtScreen(const WidgetPlacement::Screen* screen) const {
    if (!screen || screens.list.empty()) return nullptr;
    const auto i = screen - screens.list.data();
    return i >= 0 && i < qt.size() ? qt[i] : nullptr;
}

const WidgetPlacement::Screen* ScreenModel::of(const QScreen* screen) const {
    const auto i = qt.indexOf(const_cast<QScreen*>(screen));
    return i >= 0 && static_cast<size_t>(i) < screens.list.size() ? &screens.list[i] : nullptr;
}

}  // namespace kb
