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
    for (WidgetKind k : kb::allWidgetKinds) withAction += wa::hasAction(k);
    EXPECT_EQ(withAction, 17);
    for (WidgetKind k : {WidgetKind::photo, WidgetKind::focus, WidgetKind::quote}) EXPECT_FALSE(wa::hasAction(k));
    EXPECT_EQ(wa::candidates(WidgetKind::network), wa::candidates(WidgetKind::downloads));
    EXPECT_EQ(wa::candidates(WidgetKind::cpu), wa::candidates(WidgetKind::processes));
    EXPECT_EQ(wa::candidates(WidgetKind::memory), wa::candidates(WidgetKind::processes));
    // Without a clock application, the clock falls back to the date and time settings.
    EXPECT_TRUE(wa::candidates(WidgetKind::clock).contains("gnome-datetime-panel.desktop"));
}

TEST(WidgetActions, NowPlayingOpensTheApplicationThatPlays) {
    QStringList launched;
    const wa::Launcher record = [&](const QStringList& ids) { launched = ids; return true; };
    wa::open(WidgetKind::nowPlaying, "Spotify", {}, record);
    EXPECT_TRUE(launched.contains("spotify.desktop"));
    wa::open(WidgetKind::nowPlaying, "Music", {}, record);
    EXPECT_FALSE(launched.contains("spotify.desktop"));
    launched.clear();
    wa::open(WidgetKind::nowPlaying, "", {}, record);
    EXPECT_FALSE(launched.isEmpty());
    launched.clear();
    wa::open(WidgetKind::quote, "", {}, record);
    EXPECT_TRUE(launched.isEmpty());
}

// Nothing to open: the caller hears it once, naming every entry tried, whether the launcher found
// nothing or, off the main thread, no folder holds any of the entries.
TEST(WidgetActions, NothingToOpenIsToldOnceNamingWhatWasTried) {
    std::vector<wa::Failure> told;
    std::vector<bool> onMainThread;
    const wa::Failed tell = [&](const wa::Failure& f) {
        told.push_back(f);
        onMainThread.push_back(QThread::currentThread() == QCoreApplication::instance()->thread());
    };
    wa::open(WidgetKind::battery, "", tell, [](const QStringList&) { return true; });
    wa::open(WidgetKind::quote, "", tell, [](const QStringList&) { return false; });  // no action at all
    EXPECT_TRUE(told.empty());

    wa::open(WidgetKind::battery, "", tell, [](const QStringList&) { return false; });
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].text, "Couldn't open the power settings");
    EXPECT_EQ(told[0].informativeText,
              "None of these is installed or could be started: gnome-power-panel.desktop, "
              "kcm_powerdevilprofilesconfig.desktop, xfce4-power-manager-settings.desktop.");

    // The system's application folders hold none of them (the data home is the test's own).
    const QTemporaryDir empty;
    const QByteArray dataDirs = qgetenv("XDG_DATA_DIRS");
    qputenv("XDG_DATA_DIRS", empty.path().toLocal8Bit());
    told.clear();
    onMainThread.clear();
    wa::open(WidgetKind::cpu, "", tell);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !told.empty(); }, 5000));
    QTest::qWait(100);  // room for a second answer, which must not come
    dataDirs.isNull() ? qunsetenv("XDG_DATA_DIRS") : qputenv("XDG_DATA_DIRS", dataDirs);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], wa::failure(WidgetKind::cpu));
    EXPECT_TRUE(told[0].informativeText.contains("org.gnome.SystemMonitor.desktop"));
    EXPECT_TRUE(onMainThread[0]);
}

// The alert names what was tried as the user knows it, never the widget.
TEST(WidgetActions, TheAlertNamesWhatWasTried) {
    struct Case {
        WidgetKind kind;
        const char* playing;
        const char* text;
    } cases[] = {
        {WidgetKind::clock, "", "Couldn't open a clock app or the date and time settings"},
        {WidgetKind::calendar, "", "Couldn't open a calendar app"},
        {WidgetKind::events, "", "Couldn't open a calendar app"},
        {WidgetKind::countdown, "", "Couldn't open a calendar app"},
        {WidgetKind::cpu, "", "Couldn't open the system monitor"},
        {WidgetKind::memory, "", "Couldn't open the system monitor"},
        {WidgetKind::processes, "", "Couldn't open the system monitor"},
        {WidgetKind::disk, "", "Couldn't open a disk usage app"},
        {WidgetKind::battery, "", "Couldn't open the power settings"},
        {WidgetKind::network, "", "Couldn't open the network settings"},
        {WidgetKind::downloads, "", "Couldn't open the network settings"},
        {WidgetKind::weather, "", "Couldn't open a weather app"},
        {WidgetKind::sky, "", "Couldn't open a weather app"},
        {WidgetKind::nowPlaying, "", "Couldn't open a music player"},
        {WidgetKind::nowPlaying, "Spotify", "Couldn't open Spotify"},
        {WidgetKind::reminders, "", "Couldn't open a to-do or calendar app"},
        {WidgetKind::activity, "", "Couldn't open the screen time settings"},
        {WidgetKind::devices, "", "Couldn't open the Bluetooth settings"},
    };
    std::set<WidgetKind> covered;
    for (const Case& c : cases) {
        std::vector<wa::Failure> told;
        wa::open(c.kind, c.playing, [&](const wa::Failure& f) { told.push_back(f); },
                 [](const QStringList&) { return false; });
        ASSERT_EQ(told.size(), 1u) << c.text;
        EXPECT_EQ(told[0].text, QString::fromUtf8(c.text));
        EXPECT_EQ(told[0].informativeText, "None of these is installed or could be started: " +
                                               wa::candidates(c.kind, c.playing).join(", ") + ".");
        covered.insert(c.kind);
    }
    for (WidgetKind k : kb::allWidgetKinds) EXPECT_EQ(covered.count(k) == 1, wa::hasAction(k)) << kb::title(k).toStdString();
}
