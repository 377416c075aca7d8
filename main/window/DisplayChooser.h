#pragma once
// The display pop-up a confirmation alert carries while two or more screens are attached, and the
// display the main window's direct actions use. The screen list is taken once, when the chooser
// is made; screens attached or removed while the alert is open are not seen.
#include "main/settings/Alerts.h"

#include <QList>
#include <memory>

class QComboBox;
class QScreen;

namespace kb {

class DisplayChooser {
public:
    // With two or more `screens`, sets a pop-up of "Display: <name>" items as the alert's
    // accessory, with `preselected` chosen when it is one of them.
    DisplayChooser(AlertRequest& alert, QList<QScreen*> screens, QScreen* preselected);
    // The attached screens and the default display.
    explicit DisplayChooser(AlertRequest& alert);
    ~DisplayChooser();

    // The screen picked; none without a pop-up or without a selection.
    QScreen* screen() const;
    QComboBox* popup() const { return popup_.get(); }
    const QList<QScreen*>& screens() const { return screens_; }

    // The screen the visible main window is on, else the primary screen (none without screens).
    static QScreen* defaultScreen();
    // A screen's name as the user knows it: its model, else its output name.
    static QString displayName(const QScreen* screen);

private:
    QList<QScreen*> screens_;
    std::unique_ptr<QComboBox> popup_;
};

}  // namespace kb
