#include "main/scene/SceneController.h"

#include "main/core/AppSettings.h"
#include "main/widgets/ScreenModel.h"
#include "main/widgets/WidgetManager.h"
#include "platform/x11/DesktopChanges.h"
#include "platform/x11/WindowLevels.h"
#include "platform/x11/X11.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <algorithm>

namespace kb {

namespace {

std::vector<SceneModel::Widget> managerWidgets() {
    std::vector<SceneModel::Widget> list;
    for (const auto& c : WidgetManager::shared().controllers())
        list.push_back({c->config().skin, c->config().kind, c->widgetFrame(), c->detached()});
    return list;
}

}  // namespace

SceneController& SceneController::shared() {
    static SceneController* instance = new SceneController;  // kept until the process ends
    return *instance;
}

namespace {
// A burst of window changes (a theme's windows mapped one after another) is looked at once.
constexpr int settleMs = 30;
// Looks in a row that may find the order wrong before the waits start doubling.
constexpr int quickLooks = 8;
constexpr int longestWaitMs = 4000;
}  // namespace

SceneController::SceneController() : widgets(managerWidgets) {
    DesktopChanges& desktop = DesktopChanges::shared();
    recheck_ = new QTimer(&desktop);
    recheck_->setSingleShot(true);
    QObject::connect(recheck_, &QTimer::timeout, &desktop, [this] { keepBelow(); });
    QObject::connect(&desktop, &DesktopChanges::windowsChanged, &desktop, [this] { lookSoon(); });
    QObject::connect(&desktop, &DesktopChanges::compositorChanged, &desktop, [this] { refreshSoon(); });
}

QList<QWidget*> SceneController::shownWindows() const {
    QList<QWidget*> shown;
    for (const auto& w : windows_)
        if (w->isVisible()) shown.push_back(w.get());
    return shown;
}

bool SceneController::watching() const {
    const WidgetManager& manager = WidgetManager::shared();
    return !shownWindows().isEmpty() || !manager.editBackdropWindows().isEmpty() || !manager.dialogWindows().isEmpty();
}

void SceneController::lookSoon() {
    if (!watching()) return;
    // Past the quick looks a change no longer hastens the next one: a window manager that puts the
    // decoration back up at each restack is answered at the doubling waits, not in a loop.
    if (recheck_->isActive() && (misses_ >= quickLooks || recheck_->remainingTime() <= settleMs)) return;
    recheck_->start(settleMs);
}

// Whatever the window manager reports and however late: in order, nothing more is done; out of
// order, the widgets are restacked above the decoration and the order looked at again; a window
// not listed yet is looked at again once it is (the list's change is reported) or on the timer.
void SceneController::keepBelow() {
    using S = WindowLevels::Stacking;
    if (!watching()) {
        misses_ = 0;
        return;
    }
    const QList<QWidget*> order = WidgetManager::shared().stackingOrder(shownWindows());
    const S found = WindowLevels::stacking(order);
    const LookStep step = lookStep(found, misses_);
    misses_ = step.misses;
    if (step.restack) WindowLevels::restack(order);
    if (step.lookAgainMs) recheck_->start(*step.lookAgainMs);
}

SceneController::LookStep SceneController::lookStep(WindowLevels::Stacking found, int misses) {
    if (found == WindowLevels::Stacking::inOrder) return {false, std::nullopt, 0};
    const int next = std::min(misses + 1, 1000);
    const int doublings = std::clamp(next - quickLooks, 0, 8);
    return {found == WindowLevels::Stacking::outOfOrder, std::min(longestWaitMs, (settleMs * 2) << doublings), next};
}

void SceneController::refreshSoon() {
    if (refreshPending_) return;
    refreshPending_ = true;
    QTimer::singleShot(0, [this] {
        if (!refreshPending_) return;
        refresh();
    });
}

void SceneController::refresh() {
    refreshPending_ = false;
    const ScreenModel screens = ScreenModel::current();
    const size_t count = screens.screens.list.size();
    if (windows_.size() != count) {
        for (const auto& w : windows_) w->withdraw();
        windows_.clear();
        models_.clear();
        for (size_t i = 0; i < count; ++i) {
            windows_.push_back(std::make_unique<SceneWindow>());
            models_.emplace_back();
        }
    }
    if (count == 0) return;
    const AppSettings& settings = AppSettings::shared();
    const std::vector<SceneModel::Widget> list = widgets ? widgets() : std::vector<SceneModel::Widget>{};
    // Off X (offscreen tests) there is nothing to black out.
    const bool composited = !x11::connection() || x11::compositorRunning();
    for (size_t i = 0; i < count; ++i) {
        const QRectF frame = screens.screens.list[i].frame;
        Model& model = models_[i];
        model.skin = SceneModel::dominantSkin(list, frame, settings.defaultSkin());
        model.items = settings.showScene() ? SceneModel::items(list, frame, model.skin) : std::vector<ornament::Item>{};
        const QRect geometry = i < static_cast<size_t>(screens.qt.size()) && screens.qt[static_cast<int>(i)]
                                   ? screens.qt[static_cast<int>(i)]->geometry()
                                   : QRect();
        windows_[i]->present(model.skin, model.items, geometry, composited);
    }
    // Our widgets above the decoration, in their own order; a window mapped just now is stacked
    // again once the window manager has placed it (keepBelow).
    misses_ = 0;
    WidgetManager::shared().restack(shownWindows());
    lookSoon();
}

}  // namespace kb
