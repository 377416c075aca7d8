/*
 * Adds a screen picker to an alert when there is a choice to make, and reports the screen picked.
 * The pop-up's items follow the order of the stored screen list, so its current index leads
 * straight back to a screen.
 */
#include "main/window/DisplayChooser.h"

#include "main/window/MainWindowController.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>

namespace kb {

DisplayChooser::DisplayChooser(AlertRequest& alert, QList<QScreen*> screens, QScreen* preselected)
    : screens_(std::move(screens)) {
    if (screens_.size() < 2) return;
    popup_ = std::make_unique<QComboBox>();
    popup_->setFixedSize(260, 26);
    for (QScreen* s : screens_) popup_->addItem(QStringLiteral("Display: ") + displayName(s));
    const qsizetype at = screens_.indexOf(preselected);
    // A null or unlisted preselection falls back to the first screen.
    popup_->setCurrentIndex(preselected && at >= 0 ? int(at) : 0);
    // The chooser keeps ownership, so it has to outlive the alert's use of the pop-up.
    alert.accessory = popup_.get();
}

DisplayChooser::DisplayChooser(AlertRequest& alert) : DisplayChooser(alert, QGuiApplication::screens(), defaultScreen()) {}

// Defined here because unique_ptr needs the complete QComboBox to delete it.
DisplayChooser::~DisplayChooser() = default;

QScreen* DisplayChooser::screen() const {
    if (!popup_) return nullptr;
    const int i = popup_->currentIndex();
    return i >= 0 && i < screens_.size() ? screens_[i] : nullptr;
}

QScreen* DisplayChooser::defaultScreen() {
    // The controller knows its window; a title search could find a dialog of the same name.
    const MainWindowController& controller = MainWindowController::shared();
    if (controller.window() && controller.window()->isVisible())
        if (QScreen* s = controller.window()->screen()) return s;
    return QGuiApplication::primaryScreen();
}

QString DisplayChooser::displayName(const QScreen* screen) {
    if (!screen) return {};
    const QString model = screen->model().trimmed();
    return model.isEmpty() ? screen->name() : model;
}

}  // namespace kb
