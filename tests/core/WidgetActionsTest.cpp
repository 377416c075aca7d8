#include "main/core/WidgetActions.h"

#include <QCoreApplication>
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
    EXPECT_EQ(told[0].text, "Couldn't open the Battery app");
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
    EXPECT_EQ(told[0], wa::failure(WidgetKind::cpu, wa::candidates(WidgetKind::cpu)));
    EXPECT_TRUE(told[0].informativeText.contains("org.gnome.SystemMonitor.desktop"));
    EXPECT_TRUE(onMainThread[0]);
}
