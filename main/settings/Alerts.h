#pragma once
// The main window's confirmation alerts: a message, an informative text, buttons in the order
// given (the first rightmost; Return answers the default one, Escape none), and an optional
// accessory widget under the texts. Every text is shown as plain text: names of saved desktops,
// files and screens come from outside. Tests answer alerts through a presenter instead of a dialog.
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace kb {

struct AlertRequest {
    QString message;
    QString informative;
    QStringList buttons;
    QWidget* accessory = nullptr;  // stays owned by the caller
    bool firstDestructive = false;  // the first button's label in the danger colour
    int defaultButton = 0;          // the one Return answers: never one that deletes
};

namespace Alerts {

// The index of the button chosen, or -1 for Escape or a closed dialog.
using Presenter = std::function<int(const AlertRequest& request, QWidget* parent)>;

// Runs the alert modally (periodic work rests meanwhile) and returns the answer.
int run(const AlertRequest& request, QWidget* parent);
// Replaces the dialog (tests); an empty presenter restores it.
void setPresenter(Presenter presenter);

}  // namespace Alerts
}  // namespace kb
