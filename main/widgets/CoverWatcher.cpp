#include "main/widgets/CoverWatcher.h"

#include "main/core/AppSettings.h"
#include "main/widgets/OverlapRules.h"
#include "main/widgets/WidgetManager.h"
#include "platform/x11/DesktopChanges.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

namespace kb {

CoverWatcher& CoverWatcher::shared() {
    static auto* instance = new CoverWatcher(WidgetManager::shared());
    return *instance;
}

CoverWatcher::CoverWatcher(WidgetManager& manager, QObject* parent)
    : QObject(parent), windowSource(&WindowList::onScreen), manager_(manager) {
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    settle_.setTimerType(Qt::CoarseTimer);
    connect(&settle_, &QTimer::timeout, this, &CoverWatcher::check);
}

void CoverWatcher::install() {
    CoverWatcher& w = shared();
    auto& hook = WidgetManager::shared().hooks.updateOverlap;
    hook = [previous = hook] {
        if (previous) previous();
        shared().schedule();
    };
    DesktopChanges& x = DesktopChanges::shared();
    connect(&x, &DesktopChanges::windowsChanged, &w, &CoverWatcher::schedule);
    connect(&x, &DesktopChanges::screenBlankChanged, &w, &CoverWatcher::setScreenBlank);
    w.blank_ = x.screenBlank();
    w.schedule();
}

void CoverWatcher::setScreenBlank(bool blank) {
    blank_ = blank;
    check();
}

void CoverWatcher::check() {
    settle_.stop();
    const auto& list = manager_.controllers();
    if (list.empty()) return;
    std::vector<QRectF> hiding;
    if (!blank_) {
        const QScreen* primary = QGuiApplication::primaryScreen();
        hiding = OverlapRules::hidingWindows(windowSource ? windowSource() : QVector<WindowInfo>{},
                                             QCoreApplication::applicationPid(),
                                             primary ? QRectF(primary->geometry()) : QRectF());
    }
    const AppSettings& s = AppSettings::shared();
    for (const auto& c : list) {
        const bool floats = c->config().pinned || s.editing() || s.layer() == WidgetLayer::floating;
        c->setCovered(blank_ || OverlapRules::isHidden(c->widgetFrame(), floats, hiding));
    }
}

}  // namespace kb
