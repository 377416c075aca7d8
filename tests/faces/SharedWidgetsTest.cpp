/*
 * Checks the widget faces that skins share instead of drawing their own: which kinds they cover,
 * that they stay within the tile and render repeatably, and that their services trigger redraws. A
 * face reads its data from services reached through shared(), so tests that load data into them
 * first set up scoped defaults. The view is then wrapped by TileChrome::skinTile and handed to
 * layout() and renderImage().
 */
#include "main/faces/SharedWidgets.h"
#include "main/skins/SkinRegistry.h"
#include "main/skins/SkinChrome.h"
#include "main/services/ActivityTracker.h"
#include "main/services/DevicesService.h"
#include "main/services/FocusTimer.h"
#include "main/services/RemindersService.h"
#include "main/services/SystemMonitor.h"
#include "main/services/WeatherService.h"
#include "platform/view/Layout.h"
#include "../services/ServiceTestSupport.h"
#include "../support/TestSupport.h"

#include "tests/support/FaceStates.h"
#include "tests/support/LayoutSupport.h"

#include <gtest/gtest.h>

using namespace kb;
using namespace kb::view;

TEST(SharedWidgets, OwnKindsGiveAnEmptyView) {
    for (WidgetKind k : allWidgetKinds) {
        const bool shared = SharedWidgets::isShared(k);
        // Shared kinds are recognised by their place in the enum, from focus onwards. A new kind
        // inserted on the wrong side of focus fails here.
        EXPECT_EQ(shared, int(k) >= int(WidgetKind::focus)) << rawValue(k).toStdString();
        if (!shared) {
            EXPECT_TRUE(SharedWidgets::view(k, style(Skin::paper), DialFlavor::ring, FaceEnvironment{}).isEmpty());
        }
    }
}

// Every shared face in every skin, with sample data, a fixed clock and motion at rest: it lays
// out inside its tile and renders the same pixels twice.
TEST(SharedWidgets, EveryFaceInEverySkinRendersDeterministically) {
    kb::test::ScopedDefaults defaults;
    // Set before the local time below is used: 14:20 names the same instant on every computer only
    // once the zone is fixed.
    kb::test::ScopedTimeZone tz("UTC");
    const QDateTime now(QDate(2025, 12, 11), QTime(14, 20, 0), Qt::LocalTime);
    kb::test::ScopedClock clock(now);
    kb::test::loadSharedSamples();
    FaceEnvironment env;
    env.showsSampleContent = true;
    LayoutOptions options = kb::test::at(now);
    options.environment.motionActive = false;
    for (Skin skin : allSkins)
        for (WidgetKind kind : allWidgetKinds) {
            if (!SharedWidgets::isShared(kind)) continue;
            const QSizeF size = kind == WidgetKind::quote ? QSizeF(350, 170) : QSizeF(170, 170);
            // The view gets a pointer to this state, so it has to outlive the layout and both
            // renders. A fresh one per face keeps anything left by the previous kind or skin out
            // of the pictures.
            SharedWidgets::State state;
            const View tile = TileChrome::skinTile(SharedWidgets::view(kind, style(skin), dial(skin), env, &state).frame(size.width(), size.height()), skin, kind);
            const Layout l = layout(tile, size, options);
            // Only the left and right edges of texts are checked, with half a point of tolerance.
            // Cork is left out because it turns its tiles, which can carry a text's upright bounds
            // past the edge.
            for (const DumpEntry& e : l.dump())
                if (e.kind == "Text" && skin != Skin::cork) {
                    EXPECT_GE(e.rect.left(), -0.5) << rawValue(skin).toStdString() << " " << rawValue(kind).toStdString() << " " << e.text.toStdString();
                    EXPECT_LE(e.rect.right(), size.width() + 0.5) << rawValue(skin).toStdString() << " " << rawValue(kind).toStdString() << " " << e.text.toStdString();
                }
            const QImage a = renderImage(tile, size, 1, options), b = renderImage(tile, size, 1, options);
            EXPECT_EQ(a, b) << rawValue(skin).toStdString() << " " << rawValue(kind).toStdString();
        }
}

// A published change of a face's service asks its host to redraw; other kinds listen to nothing.
TEST(SharedWidgets, ObserveConnectsTheFacesServices) {
    kb::test::ScopedDefaults defaults;
    QObject host;
    int redraws = 0;
    const auto focus = SharedWidgets::observe(WidgetKind::focus, &host, [&] { ++redraws; });
    EXPECT_EQ(focus.size(), 1u);
    FocusTimer::shared().loadPreviewData();
    // More than zero rather than an exact count: one load may publish several changes.
    EXPECT_GT(redraws, 0);
    // The focus connection stays in place and adds to the same counter, so the reminders check
    // compares with the count reached so far.
    const int before = redraws;
    EXPECT_EQ(SharedWidgets::observe(WidgetKind::reminders, &host, [&] { ++redraws; }).size(), 3u);
    RemindersService::shared().loadPreviewData();
    EXPECT_GT(redraws, before);
    // Only the number of connections matters from here on, so the callback is empty.
    EXPECT_EQ(SharedWidgets::observe(WidgetKind::devices, &host, [] {}).size(), 2u);
    EXPECT_TRUE(SharedWidgets::observe(WidgetKind::clock, &host, [] {}).empty());
    EXPECT_TRUE(SharedWidgets::observe(WidgetKind::countdown, &host, [] {}).empty());
}
