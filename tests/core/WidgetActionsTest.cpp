#include "main/core/WidgetActions.h"

#include <QCoreApplication>
#include <set>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>
#include <vector>

using kb::WidgetKind;
namespace wa = kb::WidgetActions;

TEST(WidgetActions, KindsWithoutActionAndSharedTargets) {
    int withAction = 0;
    // Each true adds one. The total has to be updated whenever a kind gains or loses its action,
    // and so does the alert table at the end.
    for (WidgetKind k : kb::allWidgetKinds) withAction += wa::hasAction(k);
    EXPECT_EQ(withAction, 17);
    for (WidgetKind k : {WidgetKind::photo, WidgetKind::focus, WidgetKind::quote}) EXPECT_FALSE(wa::hasAction(k));
    // Network and downloads open the same programs, as do the processor, memory and process
    // widgets, so changing one list without its partners fails here.
    EXPECT_EQ(wa::candidates(WidgetKind::network), wa::candidates(WidgetKind::downloads));
    EXPECT_EQ(wa::candidates(WidgetKind::cpu), wa::candidates(WidgetKind::processes));
    EXPECT_EQ(wa::candidates(WidgetKind::memory), wa::candidates(WidgetKind::processes));
    // Without a clock application, the clock falls back to the date and time settings.
    EXPECT_TRUE(wa::candidates(WidgetKind::clock).contains("gnome-datetime-panel.desktop"));
}

TEST(WidgetActions, NowPlayingOpensTheApplicationThatPlays) {
    QStringList launched;
    // Returning true means the launch succeeded, so the empty failure callback passed below is not
    // needed.
    const wa::Launcher record = [&](const QStringList& ids) { launched = ids; return true; };
    wa::open(WidgetKind::nowPlaying, "Spotify", {}, record);
    EXPECT_TRUE(launched.contains("spotify.desktop"));
    wa::open(WidgetKind::nowPlaying, "Music", {}, record);
    EXPECT_FALSE(launched.contains("spotify.desktop"));
    // The recorder changes the list only when it is called. Clearing it first keeps an earlier
    // result from passing for a new one.
    launched.clear();
    wa::open(WidgetKind::nowPlaying, "", {}, record);
    // Without a player name there is still something to open, taken from a general list of
    // players.
    EXPECT_FALSE(launched.isEmpty());
    launched.clear();
    wa::open(WidgetKind::quote, "", {}, record);
    // A kind without an action doesn't reach the launcher at all, so the cleared list stays empty.
    EXPECT_TRUE(launched.isEmpty());
}

// Nothing to open: the caller hears it once, whether the launcher found nothing or, off the main
// thread, no folder holds any of the entries.
TEST(WidgetActions, NothingToOpenIsToldOnceNamingWhatWasTried) {
    std::vector<wa::Failure> told;
    std::vector<bool> onMainThread;
    // Also notes the thread of each call, because the search for programs may run elsewhere while
    // the answer must come on the main thread. It needs an existing QCoreApplication.
    const wa::Failed tell = [&](const wa::Failure& f) {
        told.push_back(f);
        onMainThread.push_back(QThread::currentThread() == QCoreApplication::instance()->thread());
    };
    wa::open(WidgetKind::battery, "", tell, [](const QStringList&) { return true; });
    // A kind without an action is silent even with a launcher that would fail, since there was
    // nothing to try.
    wa::open(WidgetKind::quote, "", tell, [](const QStringList&) { return false; });  // no action at all
    EXPECT_TRUE(told.empty());

    // With a launcher passed in, the answer comes before open() returns, so it can be checked
    // without waiting.
    wa::open(WidgetKind::battery, "", tell, [](const QStringList&) { return false; });
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].text, "Couldn't open the power settings");
    EXPECT_EQ(told[0], wa::failure(WidgetKind::battery));

    // The system's application folders hold none of them (the data home is the test's own).
    const QTemporaryDir empty;
    // A null result means the variable was not set, which is kept apart from set but empty when it
    // is restored below.
    const QByteArray dataDirs = qgetenv("XDG_DATA_DIRS");
    qputenv("XDG_DATA_DIRS", empty.path().toLocal8Bit());
    told.clear();
    onMainThread.clear();
    // No launcher is given, so the real folders are searched; the variable above now points to an
    // empty one.
    wa::open(WidgetKind::cpu, "", tell);
    // Waiting this way keeps the event loop running, which the answer needs to reach the main
    // thread. It ends as soon as the answer is there, after five seconds at most.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !told.empty(); }, 5000));
    QTest::qWait(100);  // room for a second answer, which must not come
    // Restored before the next assertion, because a failing ASSERT leaves the test at once and
    // would pass the changed folders on to later tests.
    dataDirs.isNull() ? qunsetenv("XDG_DATA_DIRS") : qputenv("XDG_DATA_DIRS", dataDirs);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], wa::failure(WidgetKind::cpu));
    EXPECT_TRUE(onMainThread[0]);
}

// The alert names what was wanted and each program tried as the user knows it: never the widget,
// never a desktop entry's file name; a program two entries start is named once.
TEST(WidgetActions, TheAlertNamesWhatWasTried) {
    // The playing name goes to open() as it stands. A null tried list marks the case of a single
    // named program, which has a sentence of its own instead of a list.
    struct Case {
        WidgetKind kind;
        const char* playing;
        const char* text;
        const char* tried;
    } cases[] = {
        {WidgetKind::clock, "", "Couldn't open a clock app or the date and time settings",
         "Clocks, KClock, Date & Time (GNOME Settings), Date & Time (KDE System Settings), Date and Time (Xfce)"},
        {WidgetKind::calendar, "", "Couldn't open a calendar app", "GNOME Calendar, Merkuro Calendar, KOrganizer, Thunderbird"},
        {WidgetKind::events, "", "Couldn't open a calendar app", "GNOME Calendar, Merkuro Calendar, KOrganizer, Thunderbird"},
        {WidgetKind::countdown, "", "Couldn't open a calendar app", "GNOME Calendar, Merkuro Calendar, KOrganizer, Thunderbird"},
        {WidgetKind::cpu, "", "Couldn't open the system monitor",
         "GNOME System Monitor, Plasma System Monitor, KSysGuard, Xfce Task Manager, LXTask"},
        {WidgetKind::memory, "", "Couldn't open the system monitor",
         "GNOME System Monitor, Plasma System Monitor, KSysGuard, Xfce Task Manager, LXTask"},
        {WidgetKind::processes, "", "Couldn't open the system monitor",
         "GNOME System Monitor, Plasma System Monitor, KSysGuard, Xfce Task Manager, LXTask"},
        {WidgetKind::disk, "", "Couldn't open a disk usage app", "Disk Usage Analyzer, Filelight, Disks"},
        {WidgetKind::battery, "", "Couldn't open the power settings",
         "Power (GNOME Settings), Energy Saving (KDE System Settings), Power Manager (Xfce)"},
        {WidgetKind::network, "", "Couldn't open the network settings",
         "Network (GNOME Settings), Wi-Fi (GNOME Settings), Connections (KDE System Settings), Network Connections"},
        {WidgetKind::downloads, "", "Couldn't open the network settings",
         "Network (GNOME Settings), Wi-Fi (GNOME Settings), Connections (KDE System Settings), Network Connections"},
        {WidgetKind::weather, "", "Couldn't open a weather app", "GNOME Weather, KWeather"},
        {WidgetKind::sky, "", "Couldn't open a weather app", "GNOME Weather, KWeather"},
        {WidgetKind::nowPlaying, "", "Couldn't open a music player", "GNOME Music, Rhythmbox, Elisa, Amberol, Lollypop"},
        {WidgetKind::nowPlaying, "Spotify", "Couldn't open Spotify", nullptr},  // one program, named alone
        {WidgetKind::reminders, "", "Couldn't open a to-do or calendar app", "Endeavour, GNOME Calendar, KOrganizer"},
        {WidgetKind::activity, "", "Couldn't open the screen time settings", "Wellbeing (GNOME Settings), GNOME Usage"},
        {WidgetKind::devices, "", "Couldn't open the Bluetooth settings",
         "Bluetooth (GNOME Settings), Bluetooth (KDE System Settings), Blueman"},
    };
    // A set, because nowPlaying has two rows, one with and one without a player name.
    std::set<WidgetKind> covered;
    for (const Case& c : cases) {
        std::vector<wa::Failure> told;
        wa::open(c.kind, c.playing, [&](const wa::Failure& f) { told.push_back(f); },
                 [](const QStringList&) { return false; });
        // Stops before told[0] is read if no failure arrived, and also catches one that is told
        // twice.
        ASSERT_EQ(told.size(), 1u) << c.text;
        EXPECT_EQ(told[0].text, QString::fromUtf8(c.text));
        // The list is wrapped in a fixed sentence with a full stop; for Spotify the name itself
        // opens the sentence.
        EXPECT_EQ(told[0].informativeText,
                  c.tried ? "None of these is installed or could be started: " + QString::fromUtf8(c.tried) + "."
                          : QString("Spotify isn't installed or couldn't be started."));
        covered.insert(c.kind);
    }
    // Works both ways: a kind with an action but no row fails, and so does a row for a kind that
    // has no action.
    for (WidgetKind k : kb::allWidgetKinds) EXPECT_EQ(covered.count(k) == 1, wa::hasAction(k)) << kb::title(k).toStdString();
}
