#include "main/widgets/OverlapWatcher.h"

#include "main/core/AppSettings.h"
#include "main/widgets/OverlapRules.h"
#include "main/widgets/WidgetManager.h"
#include "platform/view/Timeline.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace kb {

namespace {
bool floats(const WidgetController& c) {
    return c.config().pinned || AppSettings::shared().layer() == WidgetLayer::floating;
}
}  // namespace

OverlapWatcher& OverlapWatcher::shared() {
    static auto* instance = new OverlapWatcher(WidgetManager::shared());
    return *instance;
}

OverlapWatcher::OverlapWatcher(WidgetManager& manager, QObject* parent)
    : QObject(parent), windowSource(&WindowList::onScreen), manager_(manager) {
    timer_.setInterval(kIntervalMs);
    timer_.setTimerType(Qt::CoarseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (!view::PauseGate::shared().paused()) check();
    });
}

void OverlapWatcher::install() {
    WidgetManager::shared().hooks.updateOverlap = [] { shared().update(); };
}

bool OverlapWatcher::shouldRun() const {
    const AppSettings& s = AppSettings::shared();
    if (s.overlap() == OverlapBehavior::show || s.editing()) return false;
    const auto& list = manager_.controllers();
    return std::any_of(list.begin(), list.end(), [](const auto& c) { return floats(*c); });
}

void OverlapWatcher::update() {
    if (shouldRun()) {
        if (timer_.isActive()) return;
        timer_.start();
        check();
        return;
    }
    timer_.stop();
    for (const auto& c : manager_.controllers()) c->setFaded(false, false);
}

void OverlapWatcher::check() {
    const QScreen* primary = QGuiApplication::primaryScreen();
    const QRectF primaryQt = primary ? QRectF(primary->geometry()) : QRectF();
    const std::vector<QRectF> obstacles = OverlapRules::obstacles(
        windowSource ? windowSource() : QVector<WindowInfo>{}, QCoreApplication::applicationPid(), primaryQt);
    const bool hide = AppSettings::shared().overlap() == OverlapBehavior::hide;
    for (const auto& c : manager_.controllers())
        c->setFaded(OverlapRules::isCovered(c->widgetFrame(), floats(*c), obstacles), hide);
}

}  // namespace kb
