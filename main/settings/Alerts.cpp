/*
 * Asks the user a question with a row of buttons and returns the index of the one clicked. The
 * request goes to the presenter when one is set, otherwise to a modal dialog that lives for one
 * call. Periodic work is held for the whole call in both cases.
 */
#include "main/settings/Alerts.h"

#include "main/settings/AppPalette.h"
#include "platform/view/Timeline.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kb::Alerts {

namespace {
Presenter& presenter() {
    // Built on first use, so a presenter can be set at any point in the program's start-up.
    static Presenter p;
    return p;
}

int runDialog(const AlertRequest& request, QWidget* parent) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Kestrelboard"));
    dialog.setModal(true);
    auto* column = new QVBoxLayout(&dialog);
    column->setContentsMargins(20, 20, 20, 16);
    column->setSpacing(8);
    auto* message = new QLabel(request.message, &dialog);
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    QFont bold = message->font();
    bold.setBold(true);
    message->setFont(bold);
    column->addWidget(message);
    if (!request.informative.isEmpty()) {
        auto* info = new QLabel(request.informative, &dialog);
        info->setTextFormat(Qt::PlainText);
        info->setWordWrap(true);
        info->setMinimumWidth(300);
        column->addWidget(info);
    }
    // Adding it to the layout makes it a child of the dialog, which would delete it on return;
    // that is why its parent is taken away after exec.
    if (request.accessory) column->addWidget(request.accessory);
    column->addSpacing(8);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    // Only a click changes this, so Escape leaves -1.
    int answer = -1;
    // The first button sits rightmost; the others follow to its left.
    for (int i = int(request.buttons.size()) - 1; i >= 0; --i) {
        auto* button = new QPushButton(request.buttons[i], &dialog);
        // Push buttons in a dialog are auto-default, and the focused one would then answer Return
        // in place of defaultButton.
        button->setAutoDefault(false);
        if (i == request.defaultButton) button->setDefault(true);
        if (i == 0 && request.firstDestructive) {
            QPalette palette = button->palette();
            palette.setColor(QPalette::ButtonText, AppPalette::danger());
            button->setPalette(palette);
        }
        QObject::connect(button, &QPushButton::clicked, &dialog, [&dialog, &answer, i] {
            answer = i;
            dialog.accept();
        });
        row->addWidget(button);
    }
    column->addLayout(row);
    dialog.exec();
    // The accessory belongs to the caller, who reads it after the alert.
    if (request.accessory) request.accessory->setParent(nullptr);
    return answer;
}
}  // namespace

int run(const AlertRequest& request, QWidget* parent) {
    view::PauseGate::Hold pause;
    if (presenter()) return presenter()(request, parent);
    return runDialog(request, parent);
}

void setPresenter(Presenter p) { presenter() = std::move(p); }

}  // namespace kb::Alerts
