// The Widgets, Updates and About groups of the Settings tab.
#include "main/core/AppSettings.h"
#include "main/core/Skin.h"
#include "main/settings/Controls.h"
#include "main/settings/SettingsActions.h"
#include "main/settings/SettingsGroup.h"
#include "main/settings/SettingsTab.h"
#include "main/settings/SettingsTabPieces.h"


namespace kb {

// The functions given to the rows outlive this call. They capture s and a by reference, which
// binds to the settings and actions objects themselves and not to the local names, so they stay
// valid after the return.
void SettingsTab::buildWidgets() {
    SettingsGroup* g = addGroup(QStringLiteral("Widgets"));
    AppSettings& s = settings_;
    SettingsActions& a = actions_;
    addRow(g, new SettingsRow([] { return QStringLiteral("On your desktop"); },
                              [&a]() -> std::optional<QString> { return QString::number(a.widgetCount()) + QStringLiteral(" widgets"); },
                              new Button({QStringLiteral("Edit & Move"), {}}, ButtonStyle::ghost, [&a] { a.beginEditing(); })));
    // The values are minutes, so 240 reads as 4 h and 1440 as 1 d; 0 stands for no automatic
    // restart.
    PillPicker* every = settingsTab::picker<int>(
        [&s] { return s.downloadResetMinutes(); }, [&s](const int& v) { s.setDownloadResetMinutes(v); },
        {{0, QStringLiteral("Never")}, {60, QStringLiteral("1 h")}, {240, QStringLiteral("4 h")}, {1440, QStringLiteral("1 d")}},
        QStringLiteral("Total downloaded counter"), 200);
    // A row takes a single trailing widget, so the picker and the manual reset are packed into
    // one.
    QWidget* counter = settingsTab::controls(
        {every, new Button({QStringLiteral("Reset"), {}}, ButtonStyle::ghost, [&a] { a.resetSessionTotals(); })});
    addRow(g, new SettingsRow(QStringLiteral("Total downloaded counter"), QStringLiteral("Restart the count automatically"), counter));
    // Kept in a variable because the refresher below enables and disables it. The button is a
    // descendant of the tab, so the pointer holds for as long as refresh() can run.
    auto* removeAll = new Button({QStringLiteral("Remove All"), {}}, ButtonStyle::ghostDestructive, [this] { confirmRemoveAll(); });
    addRow(g, new SettingsRow(QStringLiteral("Remove all widgets"), std::nullopt, removeAll, false));
    // With no widget there is nothing to ask about.
    refreshers_.push_back([&a, removeAll] { removeAll->setEnabled(a.widgetCount() > 0); });
}

// The order of the buttons matters: confirmRemoveAll() compares the answer with index 0, Remove
// All, while the default button is index 1, Cancel. Reordering them means changing
// firstDestructive, defaultButton and that comparison together.
AlertRequest SettingsTab::removeAllQuestion() {
    return {.message = QStringLiteral("Remove all widgets?"),
            .informative = QStringLiteral("You can add them back from Themes or Widgets at any time."),
            .buttons = {QStringLiteral("Remove All"), QStringLiteral("Cancel")},
            .firstDestructive = true,
            .defaultButton = 1};
}

void SettingsTab::confirmRemoveAll() {
    // Only the index of the first button removes anything; every other result leaves the widgets
    // alone.
    if (actions_.runAlert(removeAllQuestion()) == 0) actions_.removeAllWidgets();
}

// A known release wins over a running check. With available "2.1" and busy false the button reads
// "Update to 2.1", is enabled and installs; once busy is true it reads "Updating…" and is
// disabled. With no release and both checking and busy true it reads "Checking…", disabled, and
// installs stays false.
SettingsTab::UpdateButton SettingsTab::updateButton(const UpdaterState& u) {
    if (u.available)
        return {u.busy ? QStringLiteral("Updating\u2026") : QStringLiteral("Update to ") + *u.available, ButtonStyle::accent, !u.busy, true};
    return {u.checking ? QStringLiteral("Checking\u2026") : QStringLiteral("Check Now"), ButtonStyle::ghost, !u.busy, false};
}

void SettingsTab::buildUpdates() {
    SettingsGroup* g = updates_ = addGroup(QStringLiteral("Updates"));
    AppSettings& s = settings_;
    SettingsActions& a = actions_;
    auto* button = new Button({QStringLiteral("Check Now"), {}}, ButtonStyle::ghost, [&a] {
        // The click only starts the work; progress comes back through the updater's changes.
        if (updateButton(a.updater()).installs) a.installUpdate();
        else a.checkForUpdates();
    });
    button->setObjectName(QStringLiteral("update"));
    // Both texts are functions, so the version and the status are read again on each refresh()
    // without rebuilding the row.
    addRow(g, new SettingsRow([&a] { return QStringLiteral("Kestrelboard ") + a.updater().currentVersion; },
                              [&a]() -> std::optional<QString> { return a.updater().status; }, button));
    addRow(g, new SettingsRow(QStringLiteral("Check for updates automatically"), QStringLiteral("Looks for a new version twice a day"),
                              new Switch([&s] { return s.checkForUpdates(); }, [&s](bool on) { s.setCheckForUpdates(on); },
                                         QStringLiteral("Check for updates automatically"))));
    addRow(g, new SettingsRow(QStringLiteral("Install updates automatically"),
                              QStringLiteral("Kestrelboard restarts by itself while you're not using it, and your widgets come straight back"),
                              new Switch([&s] { return s.installUpdates(); }, [&s](bool on) { s.setInstallUpdates(on); },
                                         QStringLiteral("Install updates automatically")),
                              false));
    // Puts the updater's state into the group and its button. It runs at the end of the
    // constructor too, so the "Check Now" given when the button is made is just a starting label.
    refreshers_.push_back([this, button] {
        // One copy serves the visibility, the label and the enabled state, so all three describe
        // the same moment.
        const UpdaterState state = actions_.updater();
        // Only while an update feed is configured; otherwise About follows Widgets directly.
        updates_->setVisible(state.enabled);
        const UpdateButton b = updateButton(state);
        button->setLabel({b.label, {}}, b.style);
        button->setEnabled(b.enabled);
    });
}

void SettingsTab::buildAbout() {
    SettingsGroup* g = addGroup(QStringLiteral("About"));
    SettingsActions& a = actions_;
    addRow(g, new SettingsRow([&a] { return QStringLiteral("Kestrelboard ") + a.appVersion(); },
                              []() -> std::optional<QString> {
                                  // The number comes from the size of allSkins, so the sentence
                                  // follows the list when a theme is added or removed.
                                  return QStringLiteral("Desktop widgets in ") + QString::number(allSkins.size()) +
                                         QStringLiteral(" themes. Weather by Open-Meteo.");
                              },
                              new Button({QStringLiteral("Quit"), {}}, ButtonStyle::ghostDestructive, [&a] { a.quit(); }), false));
}

}  // namespace kb
