#include "main/widgets/StatusMenu.h"

#include "main/core/AppSettings.h"
#include "main/services/FocusTimer.h"
#include "main/widgets/WidgetManager.h"

#include <QApplication>
#include <QTimer>

namespace kb {

namespace {
QuickMenuEntry entry(QString title, QString symbol, QString key, bool checked, QuickAction action) {
    return {false, std::move(title), std::move(symbol), std::move(key), checked, action};
}
QuickMenuEntry separator() { return {true, {}, {}, {}, false, QuickAction::openMainWindow}; }
}  // namespace

std::vector<QuickMenuEntry> quickMenuEntries(const QuickMenuState& s) {
    std::vector<QuickMenuEntry> e;
    if (s.updateVersion) {
        e.push_back(entry(QStringLiteral("Update to Kestrelboard ") + *s.updateVersion, QStringLiteral("arrow.down.circle"),
                          {}, false, QuickAction::installUpdate));
        e.push_back(separator());
    }
    e.push_back(entry(QStringLiteral("Open Kestrelboard"), QStringLiteral("macwindow"), {}, false, QuickAction::openMainWindow));
    e.push_back(entry(QStringLiteral("Themes"), QStringLiteral("rectangle.on.rectangle.angled"), {}, false, QuickAction::showThemes));
    e.push_back(entry(QStringLiteral("Add Widgets"), QStringLiteral("plus.square.on.square"), {}, false, QuickAction::showWidgets));
    e.push_back(separator());
    e.push_back(entry((s.focusRunning ? QStringLiteral("Pause ") : QStringLiteral("Start ")) + s.focusPhaseTitle,
                      QStringLiteral("timer"), {}, false, QuickAction::toggleFocus));
    e.push_back(separator());
    e.push_back(entry(QStringLiteral("Edit & Move Widgets"), QStringLiteral("hand.draw"), {}, s.editing, QuickAction::toggleEditing));
    e.push_back(entry(QStringLiteral("Lock Widget Positions"), {}, {}, s.locked, QuickAction::toggleLocked));
    e.push_back(separator());
    e.push_back(entry(QStringLiteral("Settings\u2026"), QStringLiteral("gearshape"), QStringLiteral(","), false,
                      QuickAction::showSettings));
    if (s.updaterEnabled && !s.updateVersion)
        e.push_back(entry(QStringLiteral("Check for Updates\u2026"), {}, {}, false, QuickAction::checkForUpdates));
    e.push_back(entry(QStringLiteral("Quit Kestrelboard"), {}, QStringLiteral("q"), false, QuickAction::quit));
    return e;
}

QKeySequence quickMenuShortcut(const QuickMenuEntry& entry) {
    if (entry.key.isEmpty()) return {};
    return QKeySequence(QStringLiteral("Ctrl+") + entry.key.toUpper());
}

ShellLinks& ShellLinks::shared() {
    static ShellLinks links;
    return links;
}

QuickMenuState currentQuickMenuState() {
    const ShellLinks& links = ShellLinks::shared();
    const AppSettings& settings = AppSettings::shared();
    const FocusTimer& focus = FocusTimer::shared();
    QuickMenuState s;
    s.updateVersion = links.availableUpdate ? links.availableUpdate() : std::nullopt;
    s.updaterEnabled = links.updaterEnabled && links.updaterEnabled();
    s.focusRunning = focus.isRunning();
    s.focusPhaseTitle = FocusTimer::title(focus.phase());
    s.editing = settings.editing();
    s.locked = settings.locked();
    return s;
}

void performQuickAction(QuickAction action) {
    ShellLinks& links = ShellLinks::shared();
    auto show = [&links](std::optional<QuickMenuTab> tab) {
        if (links.showMainWindow) links.showMainWindow(tab);
    };
    switch (action) {
    case QuickAction::installUpdate:
        if (links.installUpdate) QTimer::singleShot(0, qApp, links.installUpdate);
        break;
    case QuickAction::openMainWindow: show(std::nullopt); break;
    case QuickAction::showThemes: show(QuickMenuTab::themes); break;
    case QuickAction::showWidgets: show(QuickMenuTab::widgets); break;
    case QuickAction::toggleFocus: FocusTimer::shared().toggle(); break;
    case QuickAction::toggleEditing: WidgetManager::shared().setEditing(!AppSettings::shared().editing()); break;
    case QuickAction::toggleLocked: AppSettings::shared().setLocked(!AppSettings::shared().locked()); break;
    case QuickAction::showSettings: show(QuickMenuTab::settings); break;
    case QuickAction::checkForUpdates:
        show(QuickMenuTab::settings);
        if (links.checkForUpdates) QTimer::singleShot(0, qApp, links.checkForUpdates);
        break;
    case QuickAction::quit: QCoreApplication::quit(); break;
    }
}

}  // namespace kb
