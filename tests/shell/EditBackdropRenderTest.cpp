// The backdrop's picture: dim, grid from the left and bottom edges, and the hint near the bottom;
// where the hint goes when widgets lie there.
#include "main/core/base/Fonts.h"
#include "main/themes/Composition.h"
#include "main/themes/Presets.h"
#include "main/widgets/EditBackdrops.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace kb;

TEST(EditBackdropRender, DimGridAndHint) {
    Fonts::registerBundled();
    const QSize size(1440, 900);
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    // The hint on a screen without widgets.
    const QRectF capsule = EditBackdrops::hintPlace(QRectF(QPointF(0, 0), size), EditHintWindow::capsuleSize(), {});
    {
        QPainter p(&image);
        EditBackdropWindow::paintBackdrop(p, size);
        EditHintWindow::paintHint(p, capsule.topLeft());
    }
    if (qEnvironmentVariableIsSet("KB_SHELL_PICTURES")) image.save(qEnvironmentVariable("KB_SHELL_PICTURES") + "/backdrop.png");

    // Painted with Source: the dim replaces what was there, black at 42 %.
    EXPECT_EQ(image.pixelColor(12, 12), QColor(0, 0, 0, 107));
    // Grid lines on x = 0 and on the bottom row (y = 0 counted upward), then every 24 points.
    EXPECT_GT(image.pixelColor(0, 12).alpha(), 107);
    EXPECT_GT(image.pixelColor(12, size.height() - 1).alpha(), 107);
    EXPECT_GT(image.pixelColor(48, 12).alpha(), 107);
    EXPECT_GT(image.pixelColor(12, size.height() - 1 - 48).alpha(), 107);
    EXPECT_EQ(EditBackdropWindow::gridLines(50), (std::vector<double>{0, 24, 48}));
    EXPECT_EQ(EditBackdropWindow::gridLines(48), (std::vector<double>{0, 24, 48}));

    // The hint is centred, its bottom 110 points above the bottom edge, Done inside it.
    EXPECT_NEAR(capsule.center().x(), size.width() / 2.0, 0.5);
    EXPECT_NEAR(capsule.bottom(), size.height() - 110, 0.5);
    EXPECT_TRUE(QRectF(QPointF(0, 0), capsule.size()).contains(EditHintWindow::doneRect()));
    // Near-black capsule fill, Done in its light fill.
    const QColor fill = image.pixelColor(capsule.left() + capsule.height(), capsule.top() + 3);
    EXPECT_LT(fill.red(), 40);
    const QColor done = image.pixelColor((EditHintWindow::doneRect().center() + QPointF(0, 9) + capsule.topLeft()).toPoint());
    EXPECT_GT(done.red(), 220);
}

// The hint's place among the widgets of a screen: the first spot clear of them all by the gap, else
// the one they cover least (none of it where the screen has room, if not with the gap).
TEST(EditHintPlace, ClearOfTheWidgetsWhereTheScreenHasRoom) {
    Fonts::registerBundled();
    const QSizeF hint = EditHintWindow::capsuleSize();
    const auto preset = [](Skin skin, QSizeF screen) {
        std::vector<QRectF> frames;
        for (const PlacedWidget& p : kb::preset(skin).frames(skin, screen)) frames.push_back(p.frame);
        return frames;
    };
    const auto spot = [&](const QRectF& screen, int index) { return EditBackdrops::hintSpots(screen, hint)[index]; };
    const QRectF laptop(0, 0, 1366, 768), desktop(0, 0, 1920, 1080), second(1920, 0, 1280, 800);
    const double gap = EditBackdrops::kHintGap, first = 1080 - EditBackdrops::kHintBottom;  // the first spot's bottom
    enum Spot { firstSpot, bottomCentre, topCentre, bottomLeft, bottomRight, topLeft, topRight, middleLeft, middleRight };
    struct Case {
        const char* name;
        QRectF screen;
        std::vector<QRectF> widgets;
        int expected;   // the spot
        bool clear;     // of every widget by the gap
        bool covering;  // some widget
    } cases[] = {
        {"no widgets", desktop, {}, firstSpot, true, false},
        // Neon's rows leave 75 points under them on a laptop: the hint goes there, a little nearer
        // than the gap to Now Playing and Quote, but over neither.
        {"neon's preset on a laptop", laptop, preset(Skin::neon, laptop.size()), bottomCentre, false, false},
        {"neon's preset on a desktop", desktop, preset(Skin::neon, desktop.size()), firstSpot, true, false},
        // A widget just beyond the first spot's gap leaves it; one inside the gap does not.
        {"a widget beside the gap", desktop, {QRectF(900, first + gap + 0.5, 100, 20)}, firstSpot, true, false},
        {"a widget in the gap", desktop, {QRectF(900, first + gap - 0.5, 100, 20)}, bottomCentre, true, false},
        // The toolbar strip above a body counts as the body does (the caller gives both).
        {"only the top right corner free", desktop, {QRectF(0, 300, 1920, 780), QRectF(0, 0, 1200, 300)}, topRight, true,
         false},
        // Covered everywhere: the spot with least beneath it, the first of equals.
        {"a screen full of widgets", desktop, {QRectF(0, 0, 1920, 1080)}, firstSpot, false, true},
        {"every spot covered, one corner least", desktop,
         {QRectF(0, 0, 1920, 1050), QRectF(0, 1050, 1300, 30), QRectF(0, 1040, 1300, 40)}, bottomRight, false, true},
        // A second screen's spots lie on it, and the first screen's widgets take none of them.
        {"a second screen", second, preset(Skin::neon, desktop.size()), firstSpot, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QRectF place = EditBackdrops::hintPlace(c.screen, hint, c.widgets);
        EXPECT_EQ(place, spot(c.screen, c.expected));
        EXPECT_TRUE(c.screen.contains(place));
        const QRectF kept = place.adjusted(-gap, -gap, gap, gap);
        const auto any = [&](const QRectF& r) {
            return std::any_of(c.widgets.begin(), c.widgets.end(), [&](const QRectF& w) { return w.intersects(r); });
        };
        EXPECT_EQ(!any(kept), c.clear);
        EXPECT_EQ(any(place), c.covering);
    }
    // Covered everywhere by widgets, and the first spot by a pop-up too: the hint lies over the
    // widgets elsewhere, not under the pop-up.
    const std::vector<QRectF> full{desktop};
    EXPECT_EQ(EditBackdrops::hintPlace(desktop, hint, full, {spot(desktop, firstSpot)}), spot(desktop, bottomCentre));
    // On the laptop the preset takes the place the hint had before it moved off the widgets.
    const std::vector<QRectF> neon = preset(Skin::neon, laptop.size());
    EXPECT_TRUE(std::any_of(neon.begin(), neon.end(), [&](const QRectF& w) { return w.intersects(spot(laptop, firstSpot)); }));
}

// Beside a widget's settings (a pop-up 280 points wide, as tall as the screen) on a small screen,
// a 1920 × 1080 panel at a scale of 2 being 960 × 540 points, the whole hint finds no room: the
// compact one (title and Done) lies clear of the settings. Where the whole one has room it stays.
TEST(EditHintPlace, CompactBesideAWidgetsSettingsOnASmallScreen) {
    Fonts::registerBundled();
    const QSizeF whole = EditHintWindow::capsuleSize(), compact = EditHintWindow::capsuleSize(true);
    ASSERT_LT(compact.width(), whole.width());
    EXPECT_TRUE(QRectF(QPointF(0, 0), compact).contains(EditHintWindow::doneRect(true)));
    const QRectF panel(0, 0, 960, 540), desktop(0, 0, 1920, 1080);
    const auto settings = [](double left, const QRectF& screen) { return QRectF(left, screen.top(), 280, screen.height()); };
    const std::vector<QRectF> clock{QRectF(43, 29, 257, 155)};  // the widget whose settings are open
    struct Case {
        const char* name;
        QRectF screen;
        std::vector<QRectF> over;
        bool compact;
        bool clear;  // of everything over it
    } cases[] = {
        {"nothing open on the panel", panel, {}, false, true},
        {"settings beside a widget at the left of the panel", panel, {settings(308, panel)}, true, true},
        {"settings in the middle of the panel", panel, {settings(340, panel)}, true, true},
        {"settings at the right of the panel, room beside them", panel, {settings(664, panel)}, false, true},
        {"settings on a 1920 x 1080 screen at a scale of 1", desktop, {settings(308, desktop)}, false, true},
        {"a dialog over the whole panel", panel, {panel}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EditBackdrops::HintPlacement placed = EditBackdrops::hintPlacement(c.screen, clock, c.over);
        EXPECT_EQ(placed.compact, c.compact);
        EXPECT_EQ(placed.place.size(), c.compact ? compact : whole);
        EXPECT_TRUE(c.screen.contains(placed.place));
        EXPECT_EQ(std::none_of(c.over.begin(), c.over.end(), [&](const QRectF& o) { return o.intersects(placed.place); }), c.clear);
    }

    if (!qEnvironmentVariableIsSet("KB_SHELL_PICTURES")) return;
    QImage image(panel.size().toSize() * 2, QImage::Format_ARGB32);
    image.setDevicePixelRatio(2);
    image.fill(QColor(90, 110, 140));
    const QRectF open = settings(308, panel);
    const EditBackdrops::HintPlacement placed = EditBackdrops::hintPlacement(panel, clock, {open});
    {
        QPainter p(&image);
        EditBackdropWindow::paintBackdrop(p, panel.size());
        p.fillRect(clock.front(), QColor(200, 200, 210));
        p.fillRect(open, QColor(30, 28, 26));
        EditHintWindow::paintHint(p, placed.place.topLeft(), placed.compact);
    }
    image.save(qEnvironmentVariable("KB_SHELL_PICTURES") + "/backdrop-compact.png");
}
