#include "main/core/WidgetKinds.h"

#include <gtest/gtest.h>

using namespace kb;

TEST(WidgetKinds, KindTableInCaseOrder) {
    struct Row { const char* raw; const char* title; const char* symbol; bool shared; };
    const Row rows[] = {
        {"clock", "Clock", "clock", false},
        {"calendar", "Calendar", "calendar", false},
        {"cpu", "CPU", "cpu", false},
        {"memory", "Memory", "memorychip", false},
        {"disk", "Storage", "internaldrive", false},
        {"battery", "Battery", "battery.75percent", false},
        {"network", "Network Speed", "arrow.up.arrow.down", false},
        {"downloads", "Total Downloaded", "arrow.down.circle", false},
        {"processes", "App Stats", "chart.bar", false},
        {"weather", "Weather", "cloud.sun", false},
        {"events", "Events", "calendar.badge.clock", false},
        {"nowPlaying", "Now Playing", "music.note", false},
        {"photo", "Photo", "photo", false},
        {"focus", "Focus Timer", "timer", true},
        {"reminders", "Reminders", "checklist", true},
        {"countdown", "Countdown", "hourglass", true},
        {"sky", "Moon & Sun", "moon.stars", true},
        {"activity", "Activity", "figure.walk.motion", true},
        {"quote", "Quote of the Day", "quote.opening", true},
        {"devices", "Devices", "headphones", true},
    };
    ASSERT_EQ(std::size(rows), allWidgetKinds.size());
    for (std::size_t i = 0; i < allWidgetKinds.size(); ++i) {
        const WidgetKind k = allWidgetKinds[i];
        EXPECT_EQ(static_cast<std::size_t>(k), i);
        EXPECT_EQ(rawValue(k), rows[i].raw);
        EXPECT_EQ(title(k), QString::fromUtf8(rows[i].title));
        EXPECT_EQ(symbol(k), rows[i].symbol);
        EXPECT_EQ(isShared(k), rows[i].shared) << rows[i].raw;
        EXPECT_EQ(fromRaw<WidgetKind>(rows[i].raw), k);
    }
}

TEST(WidgetKinds, RawValuesMatchExactly) {
    EXPECT_EQ(fromRaw<WidgetKind>("nowPlaying"), WidgetKind::nowPlaying);
    for (const char* bad : {"NowPlaying", "now Playing", "", "nowplaying", " nowPlaying"})
        EXPECT_FALSE(fromRaw<WidgetKind>(bad)) << bad;
    EXPECT_FALSE(fromRaw<Backdrop>("Dim"));
    EXPECT_FALSE(fromRaw<Backdrop>("None"));
    EXPECT_EQ(fromRaw<Backdrop>("glass"), Backdrop::glass);
    EXPECT_EQ(fromRaw<WidgetLayer>("desktop"), WidgetLayer::desktop);
    EXPECT_EQ(fromRaw<WidgetLayer>("floating"), WidgetLayer::floating);
    EXPECT_FALSE(fromRaw<WidgetLayer>("Floating"));
    EXPECT_FALSE(fromRaw<WidgetLayer>("above"));
    EXPECT_EQ(fromRaw<WidgetScale>("double"), WidgetScale::double_);
    EXPECT_FALSE(fromRaw<WidgetScale>("double_"));
    EXPECT_EQ(fromRaw<OverlapBehavior>("hide"), OverlapBehavior::hide);
    EXPECT_FALSE(fromRaw<OverlapBehavior>("dim"));
    // Every case reads back from its own raw value.
    for (auto v : allWidgetScales) EXPECT_EQ(fromRaw<WidgetScale>(rawValue(v)), v);
    for (auto v : allBackdrops) EXPECT_EQ(fromRaw<Backdrop>(rawValue(v)), v);
    for (auto v : allWidgetLayers) EXPECT_EQ(fromRaw<WidgetLayer>(rawValue(v)), v);
    for (auto v : allOverlapBehaviors) EXPECT_EQ(fromRaw<OverlapBehavior>(rawValue(v)), v);
}

TEST(WidgetKinds, ScalesStepAndWrap) {
    struct Row { WidgetScale scale; const char* raw; double factor; const char* title; WidgetScale next; };
    const Row rows[] = {
        {WidgetScale::small, "small", 0.75, "75%", WidgetScale::medium},
        {WidgetScale::medium, "medium", 1.0, "100%", WidgetScale::large},
        {WidgetScale::large, "large", 1.25, "125%", WidgetScale::huge},
        {WidgetScale::huge, "huge", 1.5, "150%", WidgetScale::double_},
        {WidgetScale::double_, "double", 350.0 / 170.0, "2\u00D7", WidgetScale::small},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(rawValue(r.scale), r.raw);
        EXPECT_DOUBLE_EQ(factor(r.scale), r.factor);
        EXPECT_EQ(title(r.scale), QString::fromUtf8(r.title));
        EXPECT_EQ(next(r.scale), r.next);
    }
    EXPECT_NEAR(factor(WidgetScale::double_) * 170.0, 350.0, 1e-9);
    EXPECT_NE(factor(WidgetScale::double_), 2.0);
    EXPECT_EQ(title(WidgetScale::double_).at(1).unicode(), 0x00D7);  // the multiplication sign, not x
}

TEST(WidgetKinds, SizesAndTitles) {
    EXPECT_EQ(size(SizeClass::small), QSizeF(170, 170));
    EXPECT_EQ(size(SizeClass::medium), QSizeF(350, 170));
    EXPECT_EQ(title(Backdrop::none), "None");
    EXPECT_EQ(title(Backdrop::dim), "Dim");
    EXPECT_EQ(title(Backdrop::glass), "Glass");
    EXPECT_EQ(title(WidgetLayer::desktop), "On Desktop (behind windows)");
    EXPECT_EQ(title(WidgetLayer::floating), "Floating (above windows)");
}
