// The General, Appearance and Focus timer groups of the Settings tab.
#include "main/core/AppSettings.h"
#include "main/settings/AccentPicker.h"
#include "main/settings/Controls.h"
#include "main/settings/SettingsActions.h"
#include "main/settings/SettingsGroup.h"
#include "main/settings/SettingsTab.h"
#include "main/settings/SettingsTabPieces.h"
#include "main/skins/SkinRegistry.h"


namespace kb {

using settingsTab::controls;
using settingsTab::picker;

namespace {
// The switch gets no value of its own here: get supplies the state to show and set receives the
// new one. The name repeats the row's title at each call.
Switch* toggle(std::function<bool()> get, std::function<void(bool)> set, const QString& name) {
    return new Switch(std::move(get), std::move(set), name);
}
}  // namespace

// Each row pairs a getter with a setter that stores the value at once; some setters then make a
// follow-up call on the actions. The last row passes false for the divider, so a row added after
// it must take over that false and give this one its line back.
void SettingsTab::buildGeneral() {
    SettingsGroup* g = addGroup(QStringLiteral("General"));
    AppSettings& s = settings_;
    SettingsActions& a = actions_;
    // Reads the cached launchAtLogin_ instead of asking the actions at every paint; the
    // constructor and setLaunchAtLogin() are what fill the cache.
    addRow(g, new SettingsRow(QStringLiteral("Launch at login"), QStringLiteral("Start Kestrelboard when you log in"),
                              toggle([this] { return launchAtLogin_; }, [this](bool on) { setLaunchAtLogin(on); },
                                     QStringLiteral("Launch at login"))));
    addRow(g, new SettingsRow(QStringLiteral("Widget layer"), QStringLiteral("Where widgets sit relative to your windows"),
                              picker<WidgetLayer>([&s] { return s.layer(); },
                                                  [&s, &a](const WidgetLayer& v) {
                                                      // Stored first, because applyLayer() is given no
                                                      // value and has to find the new layer in the
                                                      // settings.
                                                      s.setLayer(v);
                                                      a.applyLayer();
                                                  },
                                                  {{WidgetLayer::desktop, QStringLiteral("Desktop")},
                                                   {WidgetLayer::floating, QStringLiteral("On top")}},
                                                  QStringLiteral("Widget layer"), 170)));
    addRow(g, new SettingsRow(QStringLiteral("Theme ornaments"),
                              QStringLiteral("Rings, rules and frames that tie a theme's widgets together"),
                              toggle([&s] { return s.showScene(); },
                                     [&s, &a](bool on) {
                                         // The same order as for the layer: refreshScene() takes
                                         // no argument, so the setting must already hold the new
                                         // value.
                                         s.setShowScene(on);
                                         a.refreshScene();
                                     },
                                     QStringLiteral("Theme ornaments"))));
    // Storing is all this switch does itself; the same goes for the two switches after it.
    addRow(g, new SettingsRow(QStringLiteral("Lock widget positions"), QStringLiteral("Prevent accidental dragging"),
                              toggle([&s] { return s.locked(); }, [&s](bool on) { s.setLocked(on); },
                                     QStringLiteral("Lock widget positions"))));
    addRow(g, new SettingsRow(QStringLiteral("Click to open"),
                              QStringLiteral("A click on CPU opens the system monitor, Weather opens Weather, and so on"),
                              toggle([&s] { return s.clickToOpen(); }, [&s](bool on) { s.setClickToOpen(on); },
                                     QStringLiteral("Click to open"))));
    addRow(g, new SettingsRow(QStringLiteral("Ambient animation"),
                              QStringLiteral("Radar sweeps, flickering tubes and dancing needles. Pauses while widgets are covered"),
                              toggle([&s] { return s.animations(); }, [&s](bool on) { s.setAnimations(on); },
                                     QStringLiteral("Ambient animation"))));
    addRow(g, new SettingsRow(QStringLiteral("When a window is under a raised widget"),
                              QStringLiteral("For pinned widgets and the On top layer. Show Desktop brings them back"),
                              picker<OverlapBehavior>([&s] { return s.overlap(); },
                                                      [&s, &a](const OverlapBehavior& v) {
                                                          // The behaviour is stored before updateOverlap() is
                                                          // called, which is not told the new value.
                                                          s.setOverlap(v);
                                                          a.updateOverlap();
                                                      },
                                                      {{OverlapBehavior::show, QStringLiteral("Show")},
                                                       {OverlapBehavior::fade, QStringLiteral("Fade")},
                                                       {OverlapBehavior::hide, QStringLiteral("Hide")}},
                                                      QStringLiteral("When a window is under a raised widget"), 190)));
    addRow(g, new SettingsRow(QStringLiteral("Refresh frequency"), std::nullopt,
                              picker<double>([&s] { return s.interval(); },
                                             [&s, &a](const double& v) {
                                                 s.setInterval(v);
                                                 // Unlike the other follow-ups this one is handed the
                                                 // value, in seconds: choosing "2 s" stores 2.0 and
                                                 // passes 2.0 on.
                                                 a.restartMonitor(v);
                                             },
                                             {{1.0, QStringLiteral("1 s")}, {2.0, QStringLiteral("2 s")}, {5.0, QStringLiteral("5 s")}},
                                             QStringLiteral("Refresh frequency"), 170),
                              false));
}

// Asks for the change, then shows what really came of it. If turning it on fails, the alert gives
// the returned error, launchesAtLogin() still answers false, and the refresh puts the switch back
// to off. The result is empty on success, so no alert appears then.
void SettingsTab::setLaunchAtLogin(bool on) {
    if (const auto error = actions_.setLaunchAtLogin(on))
        actions_.runAlert({.message = QStringLiteral("Couldn't change the login item"), .informative = *error, .buttons = {QStringLiteral("OK")}});
    // The switch always ends showing the entry as it is: back where it was after a failure.
    launchAtLogin_ = actions_.launchesAtLogin();
    // launchAtLogin_ is a plain member and announces nothing when it changes, so the repaint has
    // to be asked for here.
    refresh();
}

// Makes the row for the current default skin only: the title, subtitle and picker are fixed when
// it is made. Another skin therefore needs another row, which the refresher in buildAppearance()
// provides. A skin without accent support gets a row with no control.
SettingsRow* SettingsTab::makeAccentRow() {
    const Skin skin = settings_.defaultSkin();
    const bool accent = supportsAccent(skin);
    auto* row = new SettingsRow(QStringLiteral("Accent for ") + title(skin),
                                accent ? QStringLiteral("Recolours the theme's highlight on every widget")
                                       : QStringLiteral("This theme keeps its own colours"),
                                accent ? new AccentPicker(skin) : nullptr);
    // Remembers which skin the row was made for; the refresher compares this with the current
    // default skin.
    row->setProperty("kb.skin", rawValue(skin));
    return row;
}

void SettingsTab::buildAppearance() {
    SettingsGroup* g = appearance_ = addGroup(QStringLiteral("Appearance"));
    AppSettings& s = settings_;
    SettingsActions& a = actions_;
    accentRow_ = addRow(g, makeAccentRow());
    // The row follows the default skin when a theme is applied or the appearance swaps it.
    refreshers_.push_back([this] {
        // Refreshes come with every settings change, so the row is left alone unless the skin
        // differs; rebuilding it each time would throw away a picker in use.
        if (accentRow_->property("kb.skin").toString() == rawValue(settings_.defaultSkin())) return;
        // Read while the old row is still in the layout, as it gives the place for the new one.
        // With the old row at 0, the new row goes in at 0 and the hidden one moves to 1 until it
        // is deleted.
        const int index = appearance_->rowIndex(accentRow_);
        // deleteLater() acts only once control is back in the event loop, so without hiding it the
        // old row could show beside its replacement. The delay also keeps the widget alive for a
        // handler that may still be running in it.
        accentRow_->hide();
        accentRow_->deleteLater();
        accentRow_ = makeAccentRow();
        appearance_->insertRow(index, accentRow_);
    });
    addRow(g, new SettingsRow(QStringLiteral("Match system appearance"),
                              QStringLiteral("Field, Lumen and Paper switch to Field Dark, Slate and Mono in the desktop's dark style, and back"),
                              toggle([&s] { return s.followAppearance(); },
                                     [&s, &a](bool on) {
                                         // syncAppearance() is called after the store for the same
                                         // reason as elsewhere: it receives no value. If it swaps
                                         // the default skin, the accent row above is replaced at
                                         // the next refresh.
                                         s.setFollowAppearance(on);
                                         a.syncAppearance();
                                     },
                                     QStringLiteral("Match system appearance")),
                              false));
}

void SettingsTab::buildFocusTimer() {
    SettingsGroup* g = addGroup(QStringLiteral("Focus timer"));
    AppSettings& s = settings_;
    SettingsActions& a = actions_;
    // Makes the setter for a duration picker from a pointer to the AppSettings method that stores
    // it. For the focus session, choosing "25 m" calls setFocusMinutes(25) and then
    // focusDurationsChanged(), so the three pickers share one follow-up and differ only in the
    // method. The pointer is captured by value because the parameter is gone once this returns.
    auto minutes = [&a](void (AppSettings::*store)(int), AppSettings& settings) {
        return [&a, &settings, store](const int& v) {
            (settings.*store)(v);
            a.focusDurationsChanged();
        };
    };
    addRow(g, new SettingsRow(QStringLiteral("Focus session"), std::nullopt,
                              picker<int>([&s] { return s.focusMinutes(); }, minutes(&AppSettings::setFocusMinutes, s),
                                          {{15, QStringLiteral("15 m")}, {25, QStringLiteral("25 m")},
                                           {45, QStringLiteral("45 m")}, {50, QStringLiteral("50 m")}},
                                          QStringLiteral("Focus session"), 230)));
    // Two pickers share the row's single control slot. With the default spacing they take 110 + 6
    // + 160 = 276 points, which is what the title and subtitle have to leave free.
    QWidget* breaks = controls(
        {picker<int>([&s] { return s.breakMinutes(); }, minutes(&AppSettings::setBreakMinutes, s),
                     {{5, QStringLiteral("5 m")}, {10, QStringLiteral("10 m")}}, QStringLiteral("Short break"), 110),
         picker<int>([&s] { return s.longBreakMinutes(); }, minutes(&AppSettings::setLongBreakMinutes, s),
                     {{15, QStringLiteral("15 m")}, {20, QStringLiteral("20 m")}, {30, QStringLiteral("30 m")}},
                     QStringLiteral("Long break"), 160)});
    addRow(g, new SettingsRow(QStringLiteral("Breaks"), QStringLiteral("Short break, and a long one after every fourth session"),
                              breaks));
    // Last row of the group, hence no divider; the sound setting is stored without telling the
    // actions, as no duration changes.
    addRow(g, new SettingsRow(QStringLiteral("Chime when a session ends"), std::nullopt,
                              toggle([&s] { return s.focusSound(); }, [&s](bool on) { s.setFocusSound(on); },
                                     QStringLiteral("Chime when a session ends")),
                              false));
}

}  // namespace kb
