#include "main/core/WidgetActions.h"

#include <gtest/gtest.h>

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
    wa::open(WidgetKind::nowPlaying, "Spotify", record);
    EXPECT_TRUE(launched.contains("spotify.desktop"));
    wa::open(WidgetKind::nowPlaying, "Music", record);
    EXPECT_FALSE(launched.contains("spotify.desktop"));
    launched.clear();
    wa::open(WidgetKind::nowPlaying, "", record);
    EXPECT_FALSE(launched.isEmpty());
    launched.clear();
    wa::open(WidgetKind::quote, "", record);
    EXPECT_TRUE(launched.isEmpty());
}
