// The Settings tab against recording actions: every row's title, subtitle and choices; each
// control's write and the one follow-up call it makes after storing; the login item's failure
// alert; the city, calendar, update-button and remove-all rules; a picture of the whole tab.
#include "main/settings/SettingsTab.h"

#include "main/core/AppSettings.h"
#include "main/settings/AccentPicker.h"
#include "main/settings/AppPalette.h"
#include "main/settings/Controls.h"
#include "main/settings/SettingsActions.h"
#include "main/settings/SettingsGroup.h"
#include "tests/support/KeptPictures.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace kb;

namespace {

// Records every call with the setting it depends on as stored at that moment, so a call made
// before its store shows the old value.
class FakeActions : public SettingsActions {
public:
    // Keeps a reference, so the settings must outlive the actions; each logged call reads them at
    // that moment.
    explicit FakeActions(AppSettings& s) : s_(s) {}
    // The calls in the order they came. Tests compare the whole list, so an unexpected extra call
    // fails as surely as one that is absent.
    QStringList calls;
    std::vector<EventCalendar> calendarList;
    std::optional<QString> folder;  // set once the service has read the calendars
    WeatherTrouble trouble = WeatherTrouble::none;
    int count = 3;
    UpdaterState state{true, QStringLiteral("1.0"), QStringLiteral("Checks the website for new versions"), std::nullopt, false, false};
    bool loginOn = false;
    bool loginFollows = true;  // false: the desktop leaves the item off whatever we write
    std::optional<QString> loginError;
    QList<AlertRequest> alerts;
    // The index of the button the alert is answered with: 0 is the first one listed. Used when
    // realDialog is off.
    int answer = 0;
    bool realDialog = false;  // the alert shown as the user sees it, `answer` unused

    void applyLayer() override { calls << "applyLayer " + QString(s_.layer() == WidgetLayer::floating ? "floating" : "desktop"); }
    void refreshScene() override { calls << "refreshScene " + QString::number(s_.showScene()); }
    void updateOverlap() override { calls << "updateOverlap " + QString::number(int(s_.overlap())); }
    // Logs both the interval passed and the one stored, so a call that carries the new value
    // before it was stored is noticed.
    void restartMonitor(double interval) override {
        calls << QStringLiteral("restartMonitor %1 stored %2").arg(interval).arg(s_.interval());
    }
    void syncAppearance() override { calls << "syncAppearance " + QString::number(s_.followAppearance()); }
    void focusDurationsChanged() override {
        calls << QStringLiteral("durationsChanged %1/%2/%3").arg(s_.focusMinutes()).arg(s_.breakMinutes()).arg(s_.longBreakMinutes());
    }
    void refreshWeather(bool reusingPlace) override {
        calls << QStringLiteral("refreshWeather %1 city=%2 F=%3").arg(reusingPlace).arg(s_.weatherCity()).arg(s_.useFahrenheit());
    }
    void reloadEvents() override { calls << "reloadEvents " + s_.excludedCalendars().join(','); }
    void shuffleWallpaperNow() override { calls << "shuffle"; }
    void shuffleIntervalChosen() override { calls << "shuffleIntervalChosen " + QString::number(s_.wallpaperShuffleMinutes()); }
    void resetSessionTotals() override { calls << "resetSessionTotals"; }
    void beginEditing() override { calls << "beginEditing"; }
    // Updates the count before announcing the change, so a tab that reads it again on the signal
    // sees 0.
    void removeAllWidgets() override {
        calls << "removeAll";
        count = 0;
        emit changed();
    }
    void checkForUpdates() override { calls << "check"; }
    void installUpdate() override { calls << "install"; }
    void quit() override { calls << "quit"; }
    std::vector<EventCalendar> calendars() const override { return calendarList; }
    std::optional<QString> calendarFolder() const override { return folder; }
    int widgetCount() const override { return count; }
    WeatherTrouble weatherTrouble() const override { return trouble; }
    UpdaterState updater() const override { return state; }
    QString appVersion() const override { return QStringLiteral("2.4"); }
    bool launchesAtLogin() const override { return loginOn; }
    // The item changes only when there is no error and the desktop goes along. With loginFollows
    // off the call reports success while the item stays off, the case in which the switch must not
    // trust the return value.
    std::optional<QString> setLaunchAtLogin(bool on) override {
        calls << "setLaunchAtLogin " + QString::number(on);
        if (!loginError && loginFollows) loginOn = on;
        return loginError;
    }
    int runAlert(const AlertRequest& alert) override {
        alerts << alert;
        // The request is recorded in both modes. The real dialog goes through the base class and
        // waits until it is answered; otherwise the prepared answer comes back at once.
        return realDialog ? SettingsActions::runAlert(alert) : answer;
    }

private:
    AppSettings& s_;
};

// The order of the members matters: settings is built on the scoped store, and actions and tab
// refer to the ones before them. Destruction runs in reverse, so the tab goes first, while
// everything it refers to still exists.
struct Rig {
    test::ScopedDefaults defaults;
    AppSettings settings{&defaults.store()};
    FakeActions actions{settings};
    std::unique_ptr<SettingsTab> tab;
    // Kept apart from construction so that a test can set up settings and actions first and see
    // how the tab starts from them.
    void make() { tab = std::make_unique<SettingsTab>(settings, actions); }

    SettingsRow* row(const QString& title) const {
        // isHidden() is true for rows hidden explicitly, so this works on a tab that is not on
        // screen, where isVisible() would be false for every row.
        for (SettingsRow* r : tab->findChildren<SettingsRow*>())
            if (!r->isHidden() && r->title() == title) return r;
        return nullptr;
    }
    // Finds a control by type and accessible name, leaving out those whose direct parent is
    // hidden. Null when there is none, and most callers use the result unchecked, so a name must
    // match exactly.
    template <typename T> T* control(const QString& name) const {
        for (T* c : tab->findChildren<T*>())
            if (c->accessibleName() == name && !c->parentWidget()->isHidden()) return c;
        return nullptr;
    }
    // Clicks the middle at the current size, which suits switches and buttons; the pickers are
    // driven through choose() instead.
    void click(QWidget* w) const { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2)); }
};

// A row's control as text: pickers with their width and labels, switches, buttons with their
// label, the city field, the accent swatches and the calendar colour dot.
void describe(QWidget* w, QStringList& out) {
    // Known controls are written as one entry and end the descent. A plain container matches none
    // of the branches and falls through to the loop over its children.
    if (auto* p = qobject_cast<PillPicker*>(w)) {
        out << QStringLiteral("picker %1: %2").arg(p->width()).arg(p->labels().join(", "));
        return;
    }
    if (qobject_cast<Switch*>(w)) {
        out << QStringLiteral("switch");
        return;
    }
    if (auto* b = qobject_cast<Button*>(w)) {
        // A button without a title is an icon button and is described by its symbol and tooltip,
        // as in: location.fill "Use current location".
        const QString text = b->label().title.isEmpty() ? b->label().symbol + " \"" + b->toolTip() + "\"" : b->label().title;
        // The ghost style is the ordinary one and gets no prefix, so the other two stand out in
        // the expected lines.
        out << (b->style() == ButtonStyle::ghostDestructive ? "destructive " : b->style() == ButtonStyle::accent ? "accent " : "") +
                   QStringLiteral("button ") + text;
        return;
    }
    if (auto* f = qobject_cast<QLineEdit*>(w)) {
        out << QStringLiteral("field \"%1\" %2x%3").arg(f->placeholderText()).arg(f->width()).arg(f->height());
        return;
    }
    if (qobject_cast<AccentPicker*>(w)) {
        out << QStringLiteral("accent swatches");
        return;
    }
    // Tells the calendar dot from other labels by its lack of an object name; a label with a name
    // goes on to the children instead.
    if (qobject_cast<ViewLabel*>(w) && w->objectName().isEmpty()) {
        out << QStringLiteral("dot %1x%2").arg(w->sizeHint().width()).arg(w->sizeHint().height());
        return;
    }
    // Children come in the order they were added and hidden ones are skipped. The two pickers of
    // the Breaks row become two entries this way.
    for (QObject* child : w->children())
        if (auto* cw = qobject_cast<QWidget*>(child); cw && !cw->isHidden()) describe(cw, out);
}

// Writes the tab as text: a "# name" line per group, then "title | subtitle | controls" per shown
// row, with "-" for a part that is absent. A row without a divider ends in "| last".
QStringList dump(const SettingsTab& tab) {
    QStringList lines;
    for (SettingsGroup* g : tab.groups()) {
        lines << "# " + g->objectName();
        for (QObject* child : g->card()->children()) {
            auto* r = qobject_cast<SettingsRow*>(child);
            // The card may have children that aren't rows, such as its layout; the cast gives null
            // for those.
            if (!r || r->isHidden()) continue;
            QStringList controls;
            // A row may have no control at all, like the one that explains where calendars come
            // from.
            if (r->trailing()) describe(r->trailing(), controls);
            lines << QStringLiteral("%1 | %2 | %3%4")
                         .arg(r->title(), r->subtitle().value_or("-"), controls.isEmpty() ? "-" : controls.join("; "),
                              r->hasDivider() ? "" : " | last");
        }
    }
    return lines;
}

}  // namespace

TEST(SettingsTab, EveryRowAsItReads) {
    Rig rig;
    // Two calendars, so that the dump shows both a row with a divider and the last one without.
    rig.actions.calendarList = {{"home", "Home", QColor(Qt::red)}, {"work", "Work", QColor(Qt::blue)}};
    rig.make();
    rig.tab->resize(640, 2400);
    const QStringList expected = {
        "# General",
        "Launch at login | Start Kestrelboard when you log in | switch",
        "Widget layer | Where widgets sit relative to your windows | picker 170: Desktop, On top",
        "Theme ornaments | Rings, rules and frames that tie a theme's widgets together | switch",
        "Lock widget positions | Prevent accidental dragging | switch",
        "Click to open | A click on CPU opens the system monitor, Weather opens Weather, and so on | switch",
        "Ambient animation | Radar sweeps, flickering tubes and dancing needles. Pauses while widgets are covered | switch",
        "When a window is under a raised widget | For pinned widgets and the On top layer. Show Desktop brings them back | "
        "picker 190: Show, Fade, Hide",
        "Refresh frequency | - | picker 170: 1 s, 2 s, 5 s | last",
        "# Appearance",
        "Accent for Glass | Recolours the theme's highlight on every widget | accent swatches",
        "Match system appearance | Field, Lumen and Paper switch to Field Dark, Slate and Mono in the desktop's dark style, and back | switch | last",
        "# Focus timer",
        "Focus session | - | picker 230: 15 m, 25 m, 45 m, 50 m",
        "Breaks | Short break, and a long one after every fourth session | picker 110: 5 m, 10 m; picker 160: 15 m, 20 m, 30 m",
        "Chime when a session ends | - | switch | last",
        "# Weather",
        "Location | Using your current location | field \"City\" 130x28; button Set; button location.fill \"Use current location\"",
        "Units | - | picker 110: °C, °F | last",
        "# Events",
        "Home | - | dot 9x9; switch",
        "Work | - | dot 9x9; switch | last",
        "# Wallpaper",
        "Shuffle wallpaper | Rotate between theme wallpapers and your own | picker 200: Off, 15 m, 1 h, 1 d; "
        "button shuffle \"Shuffle now\" | last",
        "# Widgets",
        "On your desktop | 3 widgets | button Edit & Move",
        "Total downloaded counter | Restart the count automatically | picker 200: Never, 1 h, 4 h, 1 d; button Reset",
        "Remove all widgets | - | destructive button Remove All | last",
        "# Updates",
        "Kestrelboard 1.0 | Checks the website for new versions | button Check Now",
        "Check for updates automatically | Looks for a new version twice a day | switch",
        "Install updates automatically | Kestrelboard restarts by itself while you're not using it, and your widgets come "
        "straight back | switch | last",
        "# About",
        "Kestrelboard 2.4 | Desktop widgets in 30 themes. Weather by Open-Meteo. | destructive button Quit | last",
    };
    const QStringList got = dump(*rig.tab);
    // On a failure the whole dump is printed, which makes a changed text easy to find and to copy
    // into the list.
    EXPECT_EQ(got, expected) << got.join('\n').toStdString();
    EXPECT_EQ(SettingsTab::headerTitle(), "Settings");
    EXPECT_EQ(SettingsTab::headerSubtitle(), "How widgets behave, look and update");
}

TEST(SettingsTab, GroupsShownWithAndWithoutAnUpdateFeed) {
    Rig rig;
    // Set before the tab is built, so this first half covers a tab that starts without the Updates
    // group.
    rig.actions.state.enabled = false;
    rig.make();
    // Asks the tab for its groups each time it is called, so the same lambda shows the state
    // before and after the signal.
    auto titles = [&] {
        QStringList t;
        for (SettingsGroup* g : rig.tab->groups()) t << g->objectName();
        return t;
    };
    EXPECT_EQ(titles(), (QStringList{"General", "Appearance", "Focus timer", "Weather", "Events", "Wallpaper", "Widgets", "About"}));
    // Without calendars the Events group has its one explaining row.
    EXPECT_EQ(dump(*rig.tab).filter("Calendars"),
              QStringList{"Calendars | Add an Events widget, which reads your calendar files, to choose calendars | - | last"});
    rig.actions.state.enabled = true;
    emit rig.actions.changed();
    // The group appears in the running tab, in its place between Widgets and About rather than at
    // the end.
    EXPECT_EQ(titles(), (QStringList{"General", "Appearance", "Focus timer", "Weather", "Events", "Wallpaper", "Widgets",
                                     "Updates", "About"}));
}

TEST(SettingsTab, EventsGroupSaysWhereCalendarFilesGoWhenNoneWasFound) {
    // The first folder is built from the real home path, so the expected "~" holds for whoever
    // runs the test.
    const QString home = QDir::homePath();
    struct Case {
        const char* what;
        std::optional<QString> folder;
        std::vector<EventCalendar> calendars;
        QStringList rows;
    } cases[] = {
        {"not read yet (no Events widget)", std::nullopt, {},
         {"Calendars | Add an Events widget, which reads your calendar files, to choose calendars | - | last"}},
        {"read, none found", home + "/.local/share/kestrelboard/calendars", {},
         {"Calendars | No calendar files found. Kestrelboard reads the .ics files in ~/.local/share/kestrelboard/calendars "
          "and Evolution's local calendars. | - | last"}},
        {"read, none found, outside the home folder", QString("/srv/calendars"), {},
         {"Calendars | No calendar files found. Kestrelboard reads the .ics files in /srv/calendars and Evolution's local "
          "calendars. | - | last"}},
        {"read, one found", QString("/srv/calendars"), {{"a", "Home", QColor(Qt::red)}}, {}},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.actions.folder = c.folder;
        rig.actions.calendarList = c.calendars;
        rig.make();
        // filter() keeps the lines that contain the word, so the case with a calendar expects an
        // empty list: the explaining row has to be gone.
        EXPECT_EQ(dump(*rig.tab).filter("Calendars"), c.rows) << c.what;
        EXPECT_EQ(bool(rig.row("Home")), !c.calendars.empty()) << c.what;
    }

    // The row follows the service: it has read the calendars and found none.
    Rig rig;
    // Built while the folder is still unset, so the tab starts with the advice to add an Events
    // widget and has to replace it.
    rig.make();
    rig.actions.folder = QString("/srv/calendars");
    emit rig.actions.changed();
    // Carries out deletions put off to the event loop, which does not run by itself here, so that
    // replaced rows are gone before the tree is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(dump(*rig.tab).filter("Calendars"),
              QStringList{"Calendars | No calendar files found. Kestrelboard reads the .ics files in /srv/calendars and "
                          "Evolution's local calendars. | - | last"});
}

TEST(SettingsTab, EachControlStoresThenMakesItsCall) {
    // One use of one control: what is done, how to read the setting afterwards, its expected text
    // and the exact calls. An empty call list says that storing is all the control does.
    struct Case {
        const char* what;
        std::function<void(Rig&)> act;
        std::function<QString(const AppSettings&)> stored;
        QString expectedStore;
        QStringList expectedCalls;
    };
    // Goes through the picker's own choose() with an option index, so the test depends neither on
    // the widths nor on where the segments lie.
    auto pick = [](const char* name, int index) {
        return [=](Rig& r) { r.control<PillPicker>(name)->choose(index); };
    };
    auto flip = [](const char* name) { return [=](Rig& r) { r.click(r.control<Switch>(name)); }; };
    // Looks the button up by its visible title and clicks the first match; without a match the
    // case fails by name instead of doing nothing.
    auto press = [](const char* title) {
        return [=](Rig& r) {
            for (Button* b : r.tab->findChildren<Button*>())
                if (b->label().title == title) return r.click(b);
            FAIL() << title;
        };
    };
    auto num = [](double v) { return QString::number(v); };
    // The logged calls carry the setting as stored, so "applyLayer floating" also proves the
    // order: a call made too early would log the old layer. The minutes follow from the option:
    // index 2 of Off, 15 m, 1 h, 1 d stores 60, and index 2 of Never, 1 h, 4 h, 1 d stores 240.
    // The duration rows show that a change to one length leaves the others at 25, 5 and 15.
    const Case cases[] = {
        {"layer on top", pick("Widget layer", 1), [](auto& s) { return QString::number(int(s.layer())); }, "1", {"applyLayer floating"}},
        {"layer desktop again", pick("Widget layer", 0), [](auto& s) { return QString::number(int(s.layer())); }, "0",
         {"applyLayer desktop"}},
        {"scene off", flip("Theme ornaments"), [](auto& s) { return QString::number(s.showScene()); }, "0", {"refreshScene 0"}},
        {"lock", flip("Lock widget positions"), [](auto& s) { return QString::number(s.locked()); }, "1", {}},
        {"click to open off", flip("Click to open"), [](auto& s) { return QString::number(s.clickToOpen()); }, "0", {}},
        {"animations off", flip("Ambient animation"), [](auto& s) { return QString::number(s.animations()); }, "0", {}},
        {"overlap hide", pick("When a window is under a raised widget", 2), [](auto& s) { return QString::number(int(s.overlap())); },
         "2", {"updateOverlap 2"}},
        {"interval 5 s", pick("Refresh frequency", 2), [&](auto& s) { return num(s.interval()); }, "5", {"restartMonitor 5 stored 5"}},
        // The selected pill again: stored again and the call made again.
        {"interval 2 s, already chosen", pick("Refresh frequency", 1), [&](auto& s) { return num(s.interval()); }, "2",
         {"restartMonitor 2 stored 2"}},
        {"match appearance", flip("Match system appearance"), [](auto& s) { return QString::number(s.followAppearance()); }, "1",
         {"syncAppearance 1"}},
        {"focus 45", pick("Focus session", 2), [](auto& s) { return QString::number(s.focusMinutes()); }, "45",
         {"durationsChanged 45/5/15"}},
        {"short break 10", pick("Short break", 1), [](auto& s) { return QString::number(s.breakMinutes()); }, "10",
         {"durationsChanged 25/10/15"}},
        {"long break 30", pick("Long break", 2), [](auto& s) { return QString::number(s.longBreakMinutes()); }, "30",
         {"durationsChanged 25/5/30"}},
        {"chime off", flip("Chime when a session ends"), [](auto& s) { return QString::number(s.focusSound()); }, "0", {}},
        {"fahrenheit", pick("Units", 1), [](auto& s) { return QString::number(s.useFahrenheit()); }, "1",
         {"refreshWeather 1 city= F=1"}},
        {"shuffle every hour", pick("Shuffle wallpaper", 2), [](auto& s) { return QString::number(s.wallpaperShuffleMinutes()); },
         "60", {"shuffleIntervalChosen 60"}},
        {"shuffle off", pick("Shuffle wallpaper", 0), [](auto& s) { return QString::number(s.wallpaperShuffleMinutes()); },
         "0", {"shuffleIntervalChosen 0"}},
        {"shuffle now while off", [](Rig& r) { r.click(r.control<Button>("Shuffle now")); },
         [](auto& s) { return QString::number(s.wallpaperShuffleMinutes()); }, "0", {"shuffle"}},
        {"counter every 4 h", pick("Total downloaded counter", 2), [](auto& s) { return QString::number(s.downloadResetMinutes()); },
         "240", {}},
        {"reset with never", press("Reset"), [](auto& s) { return QString::number(s.downloadResetMinutes()); }, "0",
         {"resetSessionTotals"}},
        {"edit and move", press("Edit & Move"), [](auto& s) { return QString::number(s.editing()); }, "0", {"beginEditing"}},
        {"check automatically off", flip("Check for updates automatically"),
         [](auto& s) { return QString::number(s.checkForUpdates()); }, "0", {}},
        {"install automatically off", flip("Install updates automatically"),
         [](auto& s) { return QString::number(s.installUpdates()); }, "0", {}},
        {"quit", press("Quit"), [](auto&) { return QString(); }, "", {"quit"}},
    };
    for (const Case& c : cases) {
        // A new rig for each case, so each starts from the defaults and no stored value or logged
        // call carries over.
        Rig rig;
        // Fixes the starting unit, so that choosing °F is a change and the log must read F=1.
        rig.settings.setUseFahrenheit(false);
        rig.make();
        c.act(rig);
        EXPECT_EQ(c.stored(rig.settings), c.expectedStore) << c.what;
        EXPECT_EQ(rig.actions.calls, c.expectedCalls) << c.what;
    }
}

TEST(SettingsTab, LoginSwitchShowsTheItemAsItIs) {
    // The item can be written, refused with an error, or accepted and still left off by the
    // desktop. The last one raises no alert, yet the switch has to show off.
    struct Case {
        const char* what;
        std::optional<QString> error;
        bool follows;
        bool shownAfter;
        int alerts;
    } cases[] = {
        {"written", std::nullopt, true, true, 0},
        {"refused", QStringLiteral("The folder /x/autostart could not be made."), true, false, 1},
        {"left off by the desktop", std::nullopt, false, false, 0},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.actions.loginError = c.error;
        rig.actions.loginFollows = c.follows;
        rig.make();
        Switch* sw = rig.control<Switch>("Launch at login");
        rig.click(sw);
        // One attempt to turn the item on in every case; a failure is not followed by a second
        // call to turn it off again.
        EXPECT_EQ(rig.actions.calls, QStringList{"setLaunchAtLogin 1"}) << c.what;
        // Stops the test if the number is wrong, since the lines below read the first alert.
        ASSERT_EQ(rig.actions.alerts.size(), c.alerts) << c.what;
        if (c.alerts) {
            EXPECT_EQ(rig.actions.alerts[0].message, "Couldn't change the login item");
            // The reason given by the failed attempt is passed on to the user word for word.
            EXPECT_EQ(rig.actions.alerts[0].informative, *c.error);
        }
        // The switch reads what the item reports after the attempt.
        sw->grab();
        // The grab above paints the switch, and painting is when it takes up the value of its
        // binding.
        EXPECT_EQ(sw->property("kb.on").toBool(), c.shownAfter) << c.what;
    }
}

TEST(SettingsTab, CityIsStoredTrimmedOnlyWhenSubmitted) {
    Rig rig;
    rig.make();
    auto* field = rig.tab->findChild<QLineEdit*>("city");
    ASSERT_TRUE(field);
    SettingsRow* location = rig.row("Location");
    struct Step {
        // A null submit means that the text is typed and nothing else happens.
        const char* what;
        QString typed;  // typed into the field first
        std::function<void(Rig&)> submit;
        QString stored, fieldAfter, subtitle;
        QStringList calls;
    };
    auto ret = [](Rig& r) { QTest::keyClick(r.tab->findChild<QLineEdit*>("city"), Qt::Key_Return); };
    auto setButton = [](Rig& r) {
        for (Button* b : r.tab->findChildren<Button*>())
            if (b->label().title == "Set") r.click(b);
    };
    auto here = [](Rig& r) { r.click(r.control<Button>("Use current location")); };
    // The steps share one tab, and the stored city carries over: spaces only, coming after Oslo,
    // trims to an empty text and so goes back to the current location. Trimming applies to what is
    // stored and not to the field, which keeps "  Oslo  " as typed. The location button drops the
    // typed "Lima" and empties the field.
    const Step steps[] = {
        {"typing alone", "Oslo", nullptr, "", "Oslo", "Using your current location", {}},
        {"return", "  Oslo  ", ret, "Oslo", "  Oslo  ", "Using Oslo", {"refreshWeather 0 city=Oslo F=0"}},
        {"set with spaces only", "   ", setButton, "", "   ", "Using your current location", {"refreshWeather 0 city= F=0"}},
        {"set", "Rio de Janeiro", setButton, "Rio de Janeiro", "Rio de Janeiro", "Using Rio de Janeiro",
         {"refreshWeather 0 city=Rio de Janeiro F=0"}},
        {"current location", "Lima", here, "", "", "Using your current location", {"refreshWeather 0 city= F=0"}},
    };
    // Fixes the unit, so the F=0 in the expected calls holds.
    rig.settings.setUseFahrenheit(false);
    for (const Step& s : steps) {
        // Cleared before each step, so the comparison covers that step's own calls. The 0 logged
        // after refreshWeather says the old place must not be reused, in contrast to a change of
        // units, which passes 1.
        rig.actions.calls.clear();
        field->setText(s.typed);
        if (s.submit) s.submit(rig);
        EXPECT_EQ(rig.settings.weatherCity(), s.stored) << s.what;
        EXPECT_EQ(field->text(), s.fieldAfter) << s.what;
        EXPECT_EQ(location->subtitle(), s.subtitle) << s.what;
        EXPECT_EQ(rig.actions.calls, s.calls) << s.what;
    }
}

// The Location row says what the weather faces show: the place used, or, in the faces' words, why
// there is no weather for it; a trouble of the other kind of place is from before the setting.
TEST(SettingsTab, LocationSaysWhatTheWeatherFacesShow) {
    // The two sentences come from the service itself, so the table checks that the row uses its
    // words; the exact text of the first is checked after the table.
    const QString off = WeatherService::troubleSentence(WeatherTrouble::locationOff);
    const QString failed = WeatherService::troubleSentence(WeatherTrouble::locationFailed);
    struct Case {
        QString city;
        WeatherTrouble trouble;
        QString expected;
    };
    // A trouble counts only if it fits the setting: cityNotFound is ignored without a city, and
    // locationOff is ignored with one. The troubles of the service itself show whatever the city
    // is.
    const Case table[] = {
        {"", WeatherTrouble::none, "Using your current location"},
        {"", WeatherTrouble::locationOff, off + " Set a city to see its weather."},
        {"", WeatherTrouble::locationFailed, failed + " Set a city to see its weather."},
        {"", WeatherTrouble::cityNotFound, "Using your current location"},
        {"Oslo", WeatherTrouble::none, "Using Oslo"},
        {"Oslo", WeatherTrouble::cityNotFound, QString::fromUtf8("Couldn't find \u201COslo\u201D. Try another name.")},
        {"Oslo", WeatherTrouble::locationOff, "Using Oslo"},
        // A failing service fails every place: the faces' words, never "Using".
        {"Oslo", WeatherTrouble::unreachable, "Weather unavailable: The weather service can't be reached."},
        {"", WeatherTrouble::unreachable, "Weather unavailable: The weather service can't be reached."},
        {"Oslo", WeatherTrouble::serviceFailed, "Weather unavailable: The weather service answered with an error."},
    };
    for (const Case& c : table)
        EXPECT_EQ(SettingsTab::locationText(c.city, c.trouble), c.expected) << c.city.toStdString() << " " << int(c.trouble);
    EXPECT_EQ(off, "Location access is off.");
    // The longer text opens with the same sentence, so both places give the same reason.
    EXPECT_TRUE(WeatherService::locationOffText().startsWith(off));

    // The row follows the service as it changes.
    Rig rig;
    rig.make();
    SettingsRow* location = rig.row("Location");
    EXPECT_EQ(location->subtitle(), "Using your current location");
    rig.actions.trouble = WeatherTrouble::locationOff;
    // The same row object is read before and after the signal: its subtitle changes in place.
    emit rig.actions.changed();
    EXPECT_EQ(location->subtitle(), "Location access is off. Set a city to see its weather.");
}

TEST(SettingsTab, CalendarSwitchesEditTheExcludedList) {
    Rig rig;
    rig.actions.calendarList = {{"a", "Home", QColor(Qt::red)}, {"b", "Work", QColor(Qt::blue)}};
    // The list starts out awkward on purpose: "b" is in it twice, and "x" belongs to no calendar
    // on show.
    rig.settings.setExcludedCalendars({"b", "x", "b"});
    rig.make();
    EXPECT_TRUE(rig.row("Home")->hasDivider());
    EXPECT_FALSE(rig.row("Work")->hasDivider());
    rig.click(rig.control<Switch>("Home"));  // on → off: appended
    // The new id goes to the end; the repeated "b" and the unknown "x" are left as they were.
    EXPECT_EQ(rig.settings.excludedCalendars(), (QStringList{"b", "x", "b", "a"}));
    rig.click(rig.control<Switch>("Work"));  // off → on: every occurrence removed, the others keep their order
    EXPECT_EQ(rig.settings.excludedCalendars(), (QStringList{"x", "a"}));
    // Each reload logged the list as already stored, so both edits were saved before the events
    // were read again.
    EXPECT_EQ(rig.actions.calls, (QStringList{"reloadEvents b,x,b,a", "reloadEvents x,a"}));

    // The rows follow the calendars the service publishes.
    rig.actions.calendarList = {{"c", "Trips", QColor(Qt::green)}};
    emit rig.actions.changed();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The colour dot appears in calendar rows alone, so filtering on it gives exactly those: one
    // row, which is now also the last.
    EXPECT_EQ(dump(*rig.tab).filter("dot"), QStringList{"Trips | - | dot 9x9; switch | last"});
    rig.actions.calendarList.clear();
    emit rig.actions.changed();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // With the last calendar gone the group is not left empty; its explaining row comes back.
    EXPECT_TRUE(rig.row("Calendars"));
    EXPECT_FALSE(rig.row("Trips"));
}

TEST(SettingsTab, UpdateButtonPerUpdaterState) {
    // The label goes by what is known. A newer version wins: "Update to 1.1" when idle and
    // "Updating…" when busy, even while checking. Without one, a check under way reads
    // "Checking…". The accent style and the last flag go with a known newer version, and the
    // button can be pressed whenever the updater is not busy.
    struct Case {
        const char* phase;
        std::optional<QString> available;
        bool busy, checking;
        SettingsTab::UpdateButton button;
    } cases[] = {
        {"idle", std::nullopt, false, false, {"Check Now", ButtonStyle::ghost, true, false}},
        {"checking", std::nullopt, true, true, {"Checking\u2026", ButtonStyle::ghost, false, false}},
        {"checking, newer known", "1.1", true, true, {"Updating\u2026", ButtonStyle::accent, false, true}},
        {"up to date", std::nullopt, false, false, {"Check Now", ButtonStyle::ghost, true, false}},
        {"available", "1.1", false, false, {"Update to 1.1", ButtonStyle::accent, true, true}},
        {"downloading", "1.1", true, false, {"Updating\u2026", ButtonStyle::accent, false, true}},
        {"installing", "1.1", true, false, {"Updating\u2026", ButtonStyle::accent, false, true}},
        {"failed, newer known", "1.1", false, false, {"Update to 1.1", ButtonStyle::accent, true, true}},
        {"failed", std::nullopt, false, false, {"Check Now", ButtonStyle::ghost, true, false}},
    };
    for (const Case& c : cases) {
        UpdaterState s;
        s.enabled = true;
        s.available = c.available;
        s.busy = c.busy;
        s.checking = c.checking;
        // The button is worked out from the state alone, so the table needs no tab.
        EXPECT_EQ(SettingsTab::updateButton(s), c.button) << c.phase;
    }

    // The row follows the updater, and a click checks or installs.
    Rig rig;
    rig.make();
    // Found by its object name, because its label changes during the test.
    auto* button = rig.tab->findChild<Button*>("update");
    rig.click(button);
    rig.actions.state.available = "1.1";
    rig.actions.state.status = "Version 1.1 is available";
    emit rig.actions.changed();
    EXPECT_EQ(button->label().title, "Update to 1.1");
    EXPECT_EQ(rig.row("Kestrelboard 1.0")->subtitle(), "Version 1.1 is available");
    // The same button as before, but with a newer version known the click installs instead of
    // checking.
    rig.click(button);
    rig.actions.state.busy = true;
    emit rig.actions.changed();
    EXPECT_FALSE(button->isEnabled());
    rig.click(button);  // disabled: nothing
    // Three clicks but two calls: the one made while the updater was busy left no trace.
    EXPECT_EQ(rig.actions.calls, (QStringList{"check", "install"}));
}

TEST(SettingsTab, RemoveAllAsksFirst) {
    // The answers are Cancel, an index that matches neither button, and Remove All. Anything but 0
    // has to leave the widgets alone.
    for (int answer : {1, -1, 0}) {
        Rig rig;
        rig.actions.answer = answer;
        rig.make();
        EXPECT_EQ(rig.row("On your desktop")->subtitle(), "3 widgets");
        rig.click(rig.control<Button>("Remove All"));
        ASSERT_EQ(rig.actions.alerts.size(), 1);
        const AlertRequest& a = rig.actions.alerts[0];
        EXPECT_EQ(a.message, "Remove all widgets?");
        EXPECT_EQ(a.informative, "You can add them back from Themes or Widgets at any time.");
        EXPECT_EQ(a.buttons, (QStringList{"Remove All", "Cancel"}));
        EXPECT_EQ(rig.actions.calls, answer == 0 ? QStringList{"removeAll"} : QStringList{}) << answer;
        // The subtitle is read straight after the click: the fake announces its new count, and the
        // row follows without being asked.
        EXPECT_EQ(rig.row("On your desktop")->subtitle(), answer == 0 ? "0 widgets" : "3 widgets");
    }
    Rig one;
    one.actions.count = 1;
    one.make();
    EXPECT_EQ(one.row("On your desktop")->subtitle(), "1 widgets");  // no singular form
}

// With no widget on the desktop there is nothing to remove: the button is off and a click asks
// nothing. It follows the widgets as they come and go.
TEST(SettingsTab, RemoveAllIsOffWithoutWidgets) {
    Rig rig;
    // Set before the tab is built, so the button has to start out disabled and not wait for a
    // first change.
    rig.actions.count = 0;
    rig.make();
    Button* button = rig.control<Button>("Remove All");
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isEnabled());
    rig.click(button);
    EXPECT_TRUE(rig.actions.alerts.isEmpty());

    rig.actions.count = 2;
    emit rig.actions.changed();
    EXPECT_TRUE(button->isEnabled());
    // The rig's answer was left at 0, the index of Remove All.
    rig.click(button);  // answered Remove All: the widgets go, and the button with them
    // One alert in total, so the earlier click on the disabled button has still not asked
    // anything.
    EXPECT_EQ(rig.actions.alerts.size(), 1);
    EXPECT_EQ(rig.actions.calls, QStringList{"removeAll"});
    EXPECT_FALSE(button->isEnabled());
}

// Return in the real alert answers its default button, Cancel: a stray Return removes nothing.
TEST(SettingsTab, ReturnInRemoveAllKeepsTheWidgets) {
    Rig rig;
    // Uses the alert as the user sees it, since the default button and the handling of Return
    // belong to the real dialog and a prepared answer would bypass them.
    rig.actions.realDialog = true;
    rig.make();
    QString defaultButton;
    // The click waits inside the alert until it is answered, so the answering code is handed over
    // together with it and runs while the dialog is open.
    const bool shown = test::answerModal<QDialog>([&] { rig.click(rig.control<Button>("Remove All")); }, [&](QDialog& dialog) {
        for (QPushButton* b : dialog.findChildren<QPushButton*>())
            if (b->isDefault()) defaultButton = b->text();
        // Return goes to the widget that has focus, as a real key press would, or to the dialog
        // itself when nothing in it has focus.
        QTest::keyClick(dialog.focusWidget() ? dialog.focusWidget() : &dialog, Qt::Key_Return);
    });
    EXPECT_TRUE(shown) << "the alert showed";
    EXPECT_EQ(defaultButton, "Cancel");
    // The log is completely empty: the alert closed without a call of any kind.
    EXPECT_EQ(rig.actions.calls, QStringList{});
    EXPECT_EQ(rig.row("On your desktop")->subtitle(), "3 widgets");
}

TEST(SettingsTab, AccentRowFollowsTheDefaultSkin) {
    struct Case {
        Skin skin;
        QString title, subtitle;
        bool swatches;
    } cases[] = {
        {Skin::glass, "Accent for Glass", "Recolours the theme's highlight on every widget", true},
        {Skin::aero, "Accent for Aero", "This theme keeps its own colours", false},
        {Skin::classic, "Accent for Classic", "This theme keeps its own colours", false},
        {Skin::fieldDark, "Accent for Field Dark", "Recolours the theme's highlight on every widget", true},
    };
    // One tab serves all the cases, so each skin has to replace the row left by the one before,
    // including going from no swatches back to swatches.
    Rig rig;
    rig.make();
    for (const Case& c : cases) {
        // Changed directly in the settings, not through a control, so the tab has to notice it by
        // itself.
        rig.settings.setDefaultSkin(c.skin);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Looked up again for each skin by its new title; the row of the previous skin may no
        // longer exist.
        SettingsRow* row = rig.row(c.title);
        ASSERT_TRUE(row) << c.title.toStdString();
        EXPECT_EQ(row->subtitle(), c.subtitle);
        auto* picker = row->findChild<AccentPicker*>();
        EXPECT_EQ(picker != nullptr, c.swatches) << c.title.toStdString();
        if (picker) {
            // The swatches must also work on the new skin, or a click would store the accent for
            // the previous one.
            EXPECT_EQ(picker->skin(), c.skin);
        }
    }
    // Following the default skin is the tab's own affair and asks nothing of the actions.
    EXPECT_TRUE(rig.actions.calls.isEmpty());
}

TEST(SettingsTab, PictureOfTheTab) {
    Rig rig;
    rig.actions.calendarList = {{"home", "Home", QColor(52, 120, 246)}, {"work", "Work", QColor(255, 149, 0)}};
    rig.settings.setWeatherCity("Oslo");
    rig.make();
    QWidget window;
    // The mark on the window also holds for the widgets below it, so the tab counts as part of a
    // snapshot once it is placed inside.
    setSnapshot(&window, true);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    rig.tab->setParent(&window);
    layout->addWidget(rig.tab.get());
    // Without this the window would not paint the palette colour set below as its background.
    window.setAutoFillBackground(true);
    QPalette pal = window.palette();
    pal.setColor(QPalette::Window, AppPalette::window());
    window.setPalette(pal);
    // A long subtitle wraps, so the height follows the width.
    ASSERT_TRUE(window.hasHeightForWidth());
    // Takes the height the wrapped texts need at this width; a fixed guess would cut off the end
    // or leave a gap.
    window.resize(640, window.heightForWidth(640));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QImage image = window.grab().toImage();
    test::keep(image, "settings_tab.png");
    // The whole tab in one picture: every group, none cut off.
    EXPECT_GT(image.height(), 1500);
    SettingsGroup* about = rig.tab->groups().back();
    // About is the last group. If its bottom edge, mapped to the window, lies inside, the groups
    // above it fit as well.
    EXPECT_LE(about->mapTo(&window, QPoint(0, about->height())).y(), window.height());
    // No text is cut short: every label has the height its text needs at its width.
    for (ViewLabel* label : rig.tab->findChildren<ViewLabel*>()) {
        // Labels that are not shown have no settled size, so comparing their height would say
        // nothing.
        if (label->isVisible()) {
            EXPECT_GE(label->height(), label->heightForWidth(label->width())) << label->objectName().toStdString();
        }
    }
    // More than 20 points is more than one line of this text, so the long subtitle did wrap and
    // the check above covered a wrapped label.
    EXPECT_GT(rig.row("When a window is under a raised widget")->findChild<ViewLabel*>("subtitle")->height(), 20);
    // The rows keep their controls inside the card.
    for (SettingsRow* r : rig.tab->findChildren<SettingsRow*>()) {
        if (r->trailing()) {
            // Leaves the 14 points at the right edge free, the same inset the divider has on the
            // left.
            EXPECT_LE(r->trailing()->geometry().right(), r->width() - 14) << r->title().toStdString();
        }
    }
    // The window is declared after the rig, so it is destroyed first and deletes the tab as its
    // child, while the settings and actions still exist. If the rig kept its pointer, the tab
    // would be deleted a second time.
    rig.tab.release();  // the window owns it now
}
