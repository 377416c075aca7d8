// The quick menu's entries as a function of the state it opens in, and what its entries do.
#include "main/core/AppSettings.h"
#include "main/widgets/StatusMenu.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace kb;

namespace {

// Titles in order, separators as "-", checked entries marked with a leading "*".
QStringList render(const std::vector<QuickMenuEntry>& entries) {
    QStringList out;
    for (const QuickMenuEntry& e : entries) {
        if (e.separator) out << QStringLiteral("-");
        else out << (e.checked ? QStringLiteral("*") : QString()) + e.title;
    }
    return out;
}

}  // namespace

TEST(QuickMenu, EntriesFollowTheStateTheMenuOpensIn) {
    struct Case {
        const char* name;
        QuickMenuState state;
        QStringList expected;
    };
    QuickMenuState idle;
    idle.focusPhaseTitle = "Focus";
    QuickMenuState withFeed = idle;
    withFeed.updaterEnabled = true;
    QuickMenuState update = withFeed;
    update.updateVersion = "1.2.3";
    QuickMenuState running;
    running.focusRunning = true;
    running.focusPhaseTitle = "Long break";
    running.editing = true;
    running.locked = true;

    const QStringList body = {"Open Kestrelboard", "Themes", "Add Widgets", "-"};
    const std::vector<Case> cases = {
        {"no feed: Settings is followed by Quit", idle,
         body + QStringList{"Start Focus", "-", "Edit & Move Widgets", "Lock Widget Positions", "-", "Settings\u2026",
                            "Quit Kestrelboard"}},
        {"feed without update offers the check", withFeed,
         body + QStringList{"Start Focus", "-", "Edit & Move Widgets", "Lock Widget Positions", "-", "Settings\u2026",
                            "Check for Updates\u2026", "Quit Kestrelboard"}},
        {"update first, no check", update,
         QStringList{"Update to Kestrelboard 1.2.3", "-"} + body +
             QStringList{"Start Focus", "-", "Edit & Move Widgets", "Lock Widget Positions", "-", "Settings\u2026",
                         "Quit Kestrelboard"}},
        {"running timer, edit mode, locked", running,
         body + QStringList{"Pause Long break", "-", "*Edit & Move Widgets", "*Lock Widget Positions", "-",
                            "Settings\u2026", "Quit Kestrelboard"}},
    };
    for (const Case& c : cases) EXPECT_EQ(render(quickMenuEntries(c.state)), c.expected) << c.name;

    // Symbols and key equivalents of the fixed entries.
    const auto entries = quickMenuEntries(update);
    EXPECT_EQ(entries[0].symbol, "arrow.down.circle");
    QStringList symbols, keys;
    for (const auto& e : entries) {
        if (e.separator) continue;
        symbols << e.symbol;
        keys << e.key;
    }
    EXPECT_EQ(symbols, (QStringList{"arrow.down.circle", "macwindow", "rectangle.on.rectangle.angled",
                                    "plus.square.on.square", "timer", "hand.draw", "", "gearshape", ""}));
    EXPECT_EQ(keys, (QStringList{"", "", "", "", "", "", "", ",", "q"}));
}

TEST(QuickMenu, ActionsReachTheirTargets) {
    test::ScopedDefaults defaults;
    AppSettings::shared().reload();
    ShellLinks& links = ShellLinks::shared();
    QStringList calls;
    links.showMainWindow = [&](std::optional<QuickMenuTab> tab) {
        calls << (tab ? QString("show %1").arg(static_cast<int>(*tab)) : QString("show last"));
    };
    links.checkForUpdates = [&] { calls << "check"; };
    links.installUpdate = [&] { calls << "install"; };

    performQuickAction(QuickAction::openMainWindow);
    performQuickAction(QuickAction::showThemes);
    performQuickAction(QuickAction::showWidgets);
    // The check first brings the Settings tab into view, then starts its work.
    performQuickAction(QuickAction::checkForUpdates);
    EXPECT_EQ(calls, (QStringList{"show last", "show 0", "show 1", "show 2"}));
    QCoreApplication::processEvents();
    EXPECT_EQ(calls.last(), "check");

    performQuickAction(QuickAction::toggleLocked);
    EXPECT_TRUE(AppSettings::shared().locked());
    EXPECT_TRUE(currentQuickMenuState().locked);
    performQuickAction(QuickAction::toggleLocked);
    EXPECT_FALSE(AppSettings::shared().locked());

    // Without an updater the menu offers neither update entry.
    const auto state = currentQuickMenuState();
    EXPECT_FALSE(state.updateVersion);
    EXPECT_FALSE(state.updaterEnabled);
    links = ShellLinks{};
}
