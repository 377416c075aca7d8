/*
 * Passes the panel's reads and changes on to a live controller, held by a pointer that turns null
 * when the controller is destroyed. A copy of the configuration, renewed at each change signal,
 * answers reads from then on.
 */
#include "main/settings/WidgetSettingsTarget.h"

#include "main/widgets/WidgetController.h"
#include "main/widgets/WidgetManager.h"

namespace kb {

ControllerSettingsTarget::ControllerSettingsTarget(WidgetController& controller)
    : controller_(&controller), last_(controller.config()) {
    connect(&controller, &WidgetController::configChanged, this, [this] {
        // The copy is renewed before the signal goes out, so listeners and last_ agree.
        if (controller_) last_ = controller_->config();
        emit configChanged();
    });
}

const WidgetConfig& ControllerSettingsTarget::config() const { return controller_ ? controller_->config() : last_; }

void ControllerSettingsTarget::setSkin(Skin skin) {
    if (controller_) controller_->setSkin(skin);
}

void ControllerSettingsTarget::setScale(WidgetScale scale) {
    if (controller_) controller_->setScale(scale);
}

void ControllerSettingsTarget::update(const std::function<void(WidgetConfig&)>& change) {
    if (controller_) controller_->update(change);
}

void ControllerSettingsTarget::remove() {
    if (!controller_) return;
    // Taken before the removal, after which the controller may no longer be there to ask.
    last_ = controller_->config();
    // The manager that owns the widget (tests make their own), else the shared one.
    WidgetManager* manager = qobject_cast<WidgetManager*>(controller_->parent());
    (manager ? *manager : WidgetManager::shared()).remove(controller_.data());
}

}  // namespace kb
