#include "main/themes/DesktopCanvasLayout.h"
#include "main/themes/Presets.h"
#include "main/themes/ThemeApply.h"

#include <gtest/gtest.h>

using namespace kb;
namespace wp = kb::WidgetPlacement;

namespace {

// y up: the menu bar eats the top of the frame.
wp::Screen screen(const QString& id, QRectF frame, double menuBar = 25) {
    return {id, frame, frame.adjusted(0, 0, 0, -menuBar)};
}

WidgetConfig at(WidgetKind kind, QPointF origin, std::optional<QString> display = {}) {
    WidgetConfig c(kind, Skin::glass, WidgetScale::medium, origin);
    c.display = display;
    return c;
}

double maxY(const QRectF& r) { return r.y() + r.height(); }

}  // namespace

TEST(ThemeApply, PresetReplacesTheTargetScreensWidgets) {
    const wp::Screens two{{screen("A", {0, 0, 1440, 900}), screen("B", {1440, 0, 2560, 1440})}, 0};
    const std::vector<WidgetConfig> current = {
        at(WidgetKind::cpu, {100, 100}),                     // lies on A
        at(WidgetKind::clock, {1500, 100}),                  // lies on B
        at(WidgetKind::disk, {1600, 300}, QString("A")),     // shows on B, remembered on A
        at(WidgetKind::memory, {200, 300}),                  // lies on A
    };
    const auto r = ThemeApply::applyPreset(Skin::grove, two, &two.list[1], current);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->screen, "B");
    EXPECT_EQ(r->removed, (std::vector<size_t>{1}));
    const QRectF vf = two.list[1].visibleFrame;
    const auto frames = preset(Skin::grove).frames(Skin::grove, vf.size());
    ASSERT_EQ(r->added.size(), frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        const WidgetConfig& c = r->added[i];
        EXPECT_EQ(c.kind, frames[i].config.kind);
        EXPECT_EQ(c.skin, Skin::grove);
        EXPECT_EQ(c.fit, 1.0);  // a 2560 × 1415 frame holds the preset at its natural size
        // The frame keeps its distance from the visible frame's top-left corner.
        EXPECT_DOUBLE_EQ(c.origin.x() - vf.x(), frames[i].frame.x());
        EXPECT_DOUBLE_EQ(maxY(vf) - (c.origin.y() + c.size().height()), frames[i].frame.y());
    }
    // The others stay in their order, the new ones follow.
    const auto list = ThemeApply::replaced(current, *r);
    ASSERT_EQ(list.size(), 3 + frames.size());
    EXPECT_EQ(list[0].kind, WidgetKind::cpu);
    EXPECT_EQ(list[1].kind, WidgetKind::disk);
    EXPECT_EQ(list[2].kind, WidgetKind::memory);

    // Without a screen argument the main screen is the target; a small one shrinks the preset.
    const wp::Screens small{{screen("S", {0, 0, 1366, 768}), screen("T", {1366, 0, 1920, 1080})}, 0};
    const auto shrunk = ThemeApply::applyPreset(Skin::grove, small, nullptr, current);
    EXPECT_EQ(shrunk->screen, "S");
    EXPECT_DOUBLE_EQ(shrunk->added[0].fit, (743.0 - 60) / 765);
    EXPECT_EQ(shrunk->removed, (std::vector<size_t>{0, 3}));  // the disk remembers a display that is gone

    // One screen: every widget goes, whatever it remembers.
    const wp::Screens one{{screen("A", {0, 0, 1440, 900})}, 0};
    EXPECT_EQ(ThemeApply::applyPreset(Skin::glass, one, nullptr, current)->removed.size(), 4u);
    EXPECT_FALSE(ThemeApply::applyPreset(Skin::glass, wp::Screens{{}, -1}, nullptr, current));
}

// Saving a desktop on one screen and applying it on screens of other sizes keeps each widget's
// relative position; saving again on the new screen gives back the same fractions.
TEST(ThemeApply, FractionsRoundTripAcrossScreenSizes) {
    const wp::Screen source = screen("A", {0, 0, 2560, 1440});
    const wp::Screens one{{source}, 0};
    std::vector<WidgetConfig> current = {
        at(WidgetKind::clock, {20, 1415 - 190}),   // top-left corner
        at(WidgetKind::cpu, {1195, 622.5}),        // centre
        at(WidgetKind::memory, {2560 - 190, 20}),  // bottom-right corner
        at(WidgetKind::weather, {1000, 300}),
    };
    current[1].display = "A";
    current[1].displayOffset = QPointF(1195, 622.5);
    const SavedTheme saved = ThemeApply::snapshot("Desk", Skin::glass, one, nullptr, current);
    ASSERT_EQ(saved.widgets.size(), 4u);
    EXPECT_EQ(saved.wallpaper, Skin::glass);
    EXPECT_DOUBLE_EQ(saved.widgets[1].fx, 0.5);
    EXPECT_DOUBLE_EQ(saved.widgets[1].fy, 0.5);

    const QRectF targets[] = {
        {0, 0, 2560, 1415}, {0, 0, 1366, 743}, {-1920, 200, 1920, 1053}, {2560, 0, 3840, 2135}, {0, 0, 800, 575},
    };
    for (const QRectF& vf : targets) {
        SCOPED_TRACE(vf.width());
        const wp::Screens target{{{"T", vf.adjusted(0, 0, 0, 25), vf}}, 0};
        const auto applied = ThemeApply::applySaved(saved, target, nullptr, {});
        ASSERT_TRUE(applied);
        ASSERT_EQ(applied->added.size(), 4u);
        for (size_t i = 0; i < 4; ++i) {
            const WidgetConfig& c = applied->added[i];
            EXPECT_NE(c.id, current[i].id);
            EXPECT_FALSE(c.display);
            EXPECT_FALSE(c.displayOffset);
            EXPECT_EQ(c.kind, current[i].kind);
            EXPECT_TRUE(vf.contains(QRectF(c.origin, c.size())));
        }
        const SavedTheme again = ThemeApply::snapshot("Again", {}, target, nullptr, applied->added);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_NEAR(again.widgets[i].fx, saved.widgets[i].fx, 1e-12);
            EXPECT_NEAR(again.widgets[i].fy, saved.widgets[i].fy, 1e-12);
        }
    }
    // Back on the source screen every widget returns to its origin.
    const auto home = ThemeApply::applySaved(saved, one, nullptr, current);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(home->added[i].origin.x(), current[i].origin.x(), 1e-9);
        EXPECT_NEAR(home->added[i].origin.y(), current[i].origin.y(), 1e-9);
    }
}

TEST(ThemeApply, OutsideFractionsAndTheWorkedExample) {
    const wp::Screens hd{{{"A", {0, 0, 1920, 1080}, {0, 0, 1920, 1053}}}, 0};
    const std::vector<WidgetConfig> current = {at(WidgetKind::clock, {100, 800}), at(WidgetKind::clock, {1700, 800})};
    const SavedTheme saved = ThemeApply::snapshot("t", {}, hd, nullptr, current);
    EXPECT_DOUBLE_EQ(saved.widgets[0].fx, 100.0 / 1570);
    EXPECT_DOUBLE_EQ(saved.widgets[0].fy, 83.0 / 883);
    EXPECT_GT(saved.widgets[1].fx, 1);  // sticks out: stored as computed

    const wp::Screens qhd{{{"B", {0, 0, 2560, 1440}, {0, 0, 2560, 1413}}}, 0};
    const auto applied = ThemeApply::applySaved(saved, qhd, nullptr, {});
    EXPECT_NEAR(applied->added[0].origin.x(), 140.764, 1e-3);
    EXPECT_NEAR(applied->added[0].origin.y(), 1126.161, 1e-3);
    EXPECT_DOUBLE_EQ(applied->added[1].origin.x(), 2560 - 350);  // pushed back inside

    // The miniature desktop places the same fractions in its visible area.
    const auto canvas = DesktopCanvasLayout::saved(saved);
    EXPECT_NEAR(canvas.widgets[0].frame.x(), 69.43, 1e-2);
    EXPECT_NEAR(canvas.widgets[0].frame.y(), 59.12, 1e-2);
    EXPECT_EQ(DesktopCanvasLayout::onCanvas(canvas.widgets[0].frame).y(), canvas.widgets[0].frame.y() + 25);
    EXPECT_DOUBLE_EQ(canvas.widgets[1].frame.x(), 1440 - 350);

    // Without any screen, saving takes every widget against an empty frame; applying does nothing.
    const wp::Screens none{{}, -1};
    EXPECT_EQ(ThemeApply::snapshot("t", {}, none, nullptr, current).widgets.size(), 2u);
    EXPECT_FALSE(ThemeApply::applySaved(saved, none, nullptr, current));
}

TEST(DesktopCanvasLayout, PresetsAndSavedDesktops) {
    EXPECT_EQ(DesktopCanvasLayout::visible(), QRectF(0, 25, 1440, 799));
    EXPECT_EQ(DesktopCanvasLayout::size(), QSizeF(1440, 900));
    const auto glass = DesktopCanvasLayout::preset(Skin::glass);
    EXPECT_EQ(glass.sceneSkin, Skin::glass);
    EXPECT_EQ(glass.wallpaperSkin, Skin::glass);
    ASSERT_EQ(glass.widgets.size(), 12u);
    EXPECT_EQ(DesktopCanvasLayout::onCanvas(glass.widgets[0].frame), QRectF(56, 69.5, 350, 170));
    for (Skin skin : allSkins)
        for (const auto& w : DesktopCanvasLayout::preset(skin).widgets)
            EXPECT_TRUE(DesktopCanvasLayout::visible().contains(DesktopCanvasLayout::onCanvas(w.frame)))
                << rawValue(skin).toStdString();

    // A desktop without a wallpaper skin shows its dominant skin's wallpaper.
    std::vector<SavedWidget> ws;
    for (Skin s : {Skin::mono, Skin::mono, Skin::paper})
        ws.push_back({WidgetConfig(WidgetKind::cpu, s, WidgetScale::medium, {}), qQNaN(), 7});
    const auto layout = DesktopCanvasLayout::saved(SavedTheme::make("t", {}, ws));
    EXPECT_EQ(layout.wallpaperSkin, Skin::mono);
    EXPECT_EQ(layout.sceneSkin, Skin::mono);
    EXPECT_EQ(layout.widgets[0].frame, QRectF(0, 799 - 170, 170, 170));  // NaN → 0, 7 → 1
    EXPECT_EQ(DesktopCanvasLayout::saved(SavedTheme::make("t", Skin::neon, ws)).wallpaperSkin, Skin::neon);
}
