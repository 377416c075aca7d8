// The Widgets tab: the flow's line breaking, tile sizes, the categories, the chips and tiles the
// tab shows, the hover badge and button, and the drag's payload and drop rule.
#include "main/core/AppSettings.h"
#include "main/settings/AppPalette.h"
#include "main/wallpapers/WallpaperCache.h"
#include "main/window/FlowLayout.h"
#include "main/window/WidgetDrag.h"
#include "main/window/WidgetsTab.h"
#include "platform/view/Layout.h"
#include "tests/support/KeptPictures.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QMimeData>
#include <QTest>
#include <gtest/gtest.h>

namespace kb {
namespace {

// The tests go from plain calculations (line breaking, tile sizes, the category table) to the
// drag's data and drop rule, and then to real chips, tiles and the whole tab. Adding a widget goes
// through a single adder set on WidgetDrag, which both a drop and the tile's button reach. Tests
// that need it install a lambda that records into a local vector, and set an empty one before that
// vector goes out of scope. The drawing tests read the text of a laid-out view, and the last one
// also counts how often a tile builds its view. This helper makes items of one height, since line
// breaking depends on widths alone.
std::vector<QSizeF> widths(std::initializer_list<double> list, double height = 150) {
    std::vector<QSizeF> out;
    for (double w : list) out.emplace_back(w, height);
    return out;
}

// Keeps just the item indices of each row, so a whole arrangement can be compared with a nested
// list in the table.
std::vector<std::vector<int>> rowsOf(const std::vector<FlowLayout::Row>& rows) {
    std::vector<std::vector<int>> out;
    for (const auto& r : rows) out.push_back(r.indices);
    return out;
}

TEST(FlowLayout, BreaksLinesWhereTheNextItemWouldPassTheWidth) {
    struct Case {
        const char* name;
        double width;
        std::vector<QSizeF> sizes;
        std::vector<std::vector<int>> rows;
    };
    // Gaps count only between items: three tiles take 3 × 150 + 2 × 10 = 470, so 470 holds them
    // and 469 does not. A fourth would need 630. An item wider than the row is still placed,
    // alone, and never dropped.
    const std::vector<Case> table = {
        {"three of 150 fit 500, the fourth wraps", 500, widths({150, 150, 150, 150}), {{0, 1, 2}, {3}}},
        {"an exact fit stays on one row", 470, widths({150, 150, 150}), {{0, 1, 2}}},
        {"one point less wraps", 469, widths({150, 150, 150}), {{0, 1}, {2}}},
        {"an over-wide item gets its own row", 300, widths({100, 400, 100}), {{0}, {1}, {2}}},
        {"a first item wider than the width still gets a row", 100, widths({400}), {{0}}},
        {"a medium tile takes two small places", 470, widths({150, 310, 150}), {{0, 1}, {2}}},
        {"no items give no rows", 500, {}, {}},
    };
    for (const auto& c : table) EXPECT_EQ(rowsOf(FlowLayout::arrange(c.width, c.sizes, 10)), c.rows) << c.name;

    const auto rows = FlowLayout::arrange(500, widths({150, 150, 150, 150}), 10);
    // A row's width ends at its last item, without a trailing gap: 470 for three tiles and 150 for
    // the one left over.
    EXPECT_DOUBLE_EQ(rows[0].width, 470);
    EXPECT_DOUBLE_EQ(rows[1].width, 150);
}

TEST(FlowLayout, ClaimsTheWholeWidthAndTheRowsHeights) {
    const std::vector<QSizeF> mixed = {{150, 150}, {310, 150.571}, {150, 150}};
    struct Case {
        std::optional<double> width;
        std::vector<QSizeF> sizes;
        QSizeF size;
    };
    // With no width given, or an infinite one, the layout falls back to 1000. A given width is
    // claimed in full even without items. Four tiles at 500 make two rows, 150 + 10 + 150 = 310
    // high.
    const std::vector<Case> table = {
        {std::nullopt, widths({150, 150}), {1000, 150}},
        {std::numeric_limits<double>::infinity(), widths({150}), {1000, 150}},
        {500, {}, {500, 0}},
        {500, widths({150, 150, 150, 150}), {500, 310}},
        {470, mixed, {470, 150.571 + 10 + 150}},  // a row is as tall as its tallest tile
    };
    for (const auto& c : table) {
        const QSizeF s = FlowLayout::fit(c.width, c.sizes, 10);
        EXPECT_DOUBLE_EQ(s.width(), c.size.width());
        // The height is a sum of fractions such as 150.571, so it is compared with a small
        // tolerance.
        EXPECT_NEAR(s.height(), c.size.height(), 1e-9);
    }
}

TEST(WidgetTile, SizesFollowTheSkinsSizeClass) {
    for (Skin skin : allSkins)
        for (WidgetKind kind : allWidgetKinds) {
            // The 150 is the side of a small tile, and the other class is derived from it.
            const TileSize t = tileSize(skin, kind, 150);
            if (sizeClass(skin, kind) == SizeClass::small) {
                EXPECT_DOUBLE_EQ(t.size.width(), 150);
                EXPECT_DOUBLE_EQ(t.size.height(), 150);
                // A small face is 170 wide at its own size, so it is shrunk by 150 / 170 to fill
                // the tile.
                EXPECT_DOUBLE_EQ(t.scale, 150.0 / 170);
            } else {
                // Two small tiles and the gap of 10 between them, 150 + 10 + 150, so medium and
                // small tiles line up in the flow.
                EXPECT_DOUBLE_EQ(t.size.width(), 310);
                // The height follows from the same scale as the width: 170 × 310 / 350 is about
                // 150.571.
                EXPECT_NEAR(t.size.height(), 150.571, 1e-3);
                EXPECT_DOUBLE_EQ(t.scale, 310.0 / 350);
            }
            // The face inside is exactly as wide as the tile.
            EXPECT_DOUBLE_EQ(size(sizeClass(skin, kind)).width() * t.scale, t.size.width());
        }
}

TEST(WidgetCategory, TitlesSymbolsAndKindsInOrder) {
    using K = WidgetKind;
    struct Row {
        const char* raw;
        const char* title;
        const char* shortTitle;
        const char* symbol;
        std::vector<WidgetKind> kinds;
    };
    // The rows stand in the order of allWidgetCategories, which the loop walks by index. A kind
    // may belong to several categories, as countdown does under both time and focus.
    const std::vector<Row> table = {
        {"all", "All widgets", "All", "square.grid.2x2", {allWidgetKinds.begin(), allWidgetKinds.end()}},
        {"time", "Clock & calendar", "Time", "clock", {K::clock, K::calendar, K::countdown}},
        {"system", "System", "System", "cpu", {K::cpu, K::memory, K::disk, K::battery, K::processes, K::activity, K::devices}},
        {"network", "Network", "Network", "arrow.up.arrow.down", {K::network, K::downloads}},
        {"weather", "Weather", "Weather", "cloud.sun", {K::weather, K::sky}},
        {"events", "Events & reminders", "Events", "checklist", {K::events, K::reminders}},
        {"focus", "Focus", "Focus", "timer", {K::focus, K::countdown}},
        {"music", "Music", "Music", "music.note", {K::nowPlaying}},
        {"photo", "Photo & words", "Photo", "photo", {K::photo, K::quote}},
    };
    // Checked before the loop, which reads both lists with the same index.
    ASSERT_EQ(allWidgetCategories.size(), table.size());
    std::set<WidgetKind> listed;
    for (size_t i = 0; i < table.size(); ++i) {
        const WidgetCategory c = allWidgetCategories[i];
        EXPECT_EQ(rawValue(c), table[i].raw);
        EXPECT_EQ(widgetCategoryFromRaw(table[i].raw), c);
        EXPECT_EQ(title(c), QString::fromUtf8(table[i].title));
        EXPECT_EQ(shortTitle(c), table[i].shortTitle);
        EXPECT_EQ(symbol(c), table[i].symbol);
        EXPECT_EQ(kinds(c), table[i].kinds) << table[i].raw;
        // The category all is left out, since it holds every kind and would make the check after
        // the loop pass by itself. The set counts a kind listed twice only once.
        if (c != WidgetCategory::all) listed.insert(table[i].kinds.begin(), table[i].kinds.end());
    }
    EXPECT_EQ(listed.size(), allWidgetKinds.size()) << "every kind has a category besides all";
    // Raw names are matched with their case, so the short title "All" does not stand for "all".
    EXPECT_EQ(widgetCategoryFromRaw("All"), std::nullopt);
}

TEST(WidgetDrag, PayloadIsOneFormatOfSkinDotKind) {
    const auto data = WidgetDrag::mimeData(Skin::fieldDark, WidgetKind::nowPlaying);
    // The whole list is compared, so an added text or image format would fail here as well.
    EXPECT_EQ(data->formats(), QStringList({"com.halvorine.kestrelboard.widget"}));
    // The skin's raw name comes first and the kind's second, joined by a dot.
    EXPECT_EQ(data->data("com.halvorine.kestrelboard.widget"), "fieldDark.nowPlaying");
    EXPECT_EQ(WidgetDrag::payload(Skin::glass, WidgetKind::clock), "glass.clock");
}

TEST(WidgetDrag, DropRuleAddsOnlyOutsideTheWindowsFrame) {
    // Covers x from 100 to 899 and y from 50 to 649, both ends included.
    const QRect frame(100, 50, 800, 600);  // title bar included
    struct Case {
        std::optional<QRect> frame;
        QPoint point;
        bool adds;
    };
    // The points lie on the frame's first and last pixels and just beyond them: (899, 649) is
    // still inside, while x = 900, x = 99 and y = 49 are outside. Without a frame every drop adds.
    const std::vector<Case> table = {
        {frame, {500, 300}, false}, {frame, {100, 50}, false},  {frame, {899, 649}, false},
        {frame, {900, 300}, true},  {frame, {99, 300}, true},   {frame, {500, 49}, true},
        {std::nullopt, {500, 300}, true},
    };
    for (const auto& c : table) EXPECT_EQ(WidgetDrag::dropAdds(c.frame, c.point), c.adds) << c.point.x() << "," << c.point.y();

    std::vector<std::tuple<WidgetKind, Skin, std::optional<QPointF>>> added;
    // The lambda holds a reference to the local vector, so the adder has to be emptied before the
    // test returns.
    WidgetDrag::setAdder([&](WidgetKind k, Skin s, std::optional<QPointF> p) { added.emplace_back(k, s, p); });
    QWidget window;
    window.setGeometry(100, 100, 300, 200);
    // The centre of the window's own frame, so nothing may reach the adder.
    WidgetDrag::dropped(WidgetKind::cpu, Skin::neon, window.frameGeometry().center(), &window);
    EXPECT_TRUE(added.empty());
    // The window covers about 100 to 400 across and 100 to 300 down, so this point is well outside
    // it.
    WidgetDrag::dropped(WidgetKind::cpu, Skin::neon, QPoint(700, 500), &window);
    // The point lies where the window is, but no window is passed, so there is no frame to hold
    // the drop back.
    WidgetDrag::dropped(WidgetKind::sky, Skin::paper, QPoint(150, 150), nullptr);
    WidgetDrag::setAdder({});
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(std::get<0>(added[0]), WidgetKind::cpu);
    EXPECT_EQ(std::get<1>(added[0]), Skin::neon);
    // The position is optional, so it is checked before the next line reads it.
    ASSERT_TRUE(std::get<2>(added[0]));
    EXPECT_DOUBLE_EQ(std::get<2>(added[0])->x(), 700) << "x is the same in both systems";
    EXPECT_EQ(std::get<0>(added[1]), WidgetKind::sky);
}

TEST(WidgetDrag, ImageIsTheWidgetAtItsOwnSize) {
    const QImage small = WidgetDrag::dragImage(WidgetKind::clock, Skin::glass);
    // The image has device pixels, so its size is divided by the pixel ratio: 700 pixels at a
    // ratio of 2 are 350 points.
    const QSizeF logical = QSizeF(small.size()) / small.devicePixelRatio();
    EXPECT_EQ(logical, size(sizeClass(Skin::glass, WidgetKind::clock)));
    EXPECT_FALSE(small.isNull());
}

TEST(WidgetsTab, StartsAtTheDefaultSkinAndAllAndFollowsTheChips) {
    test::ScopedDefaults defaults;
    AppSettings::shared().reload();
    // Set before the tab is made, because the tab takes its starting skin from the settings.
    AppSettings::shared().setDefaultSkin(Skin::neon);
    QWidget root;
    root.resize(1000, 900);
    auto* tab = new WidgetsTab(&root);
    tab->resize(1000, 900);
    EXPECT_EQ(tab->skin(), Skin::neon);
    EXPECT_EQ(tab->category(), WidgetCategory::all);
    ASSERT_EQ(tab->skinChips().size(), 30u);
    // One chip for each category in table order, so index 1 is time, 5 is events, 6 is focus and 7
    // is music.
    ASSERT_EQ(tab->categoryChips().size(), 9u);
    EXPECT_EQ(tab->skinChips()[1]->toolTip(), tagline(Skin::neon));
    EXPECT_EQ(tab->categoryChips()[5]->toolTip(), "Events & reminders");
    EXPECT_EQ(tab->skinChips()[0]->size(), QSize(96, 41));
    std::vector<WidgetKind> shown;
    for (WidgetTile* t : tab->tiles()) shown.push_back(t->kind());
    // Compares the order as well as the set: under all, the tiles follow allWidgetKinds.
    EXPECT_EQ(shown, std::vector<WidgetKind>(allWidgetKinds.begin(), allWidgetKinds.end()));

    QTest::mouseClick(tab->categoryChips()[1], Qt::LeftButton);  // Time
    shown.clear();
    for (WidgetTile* t : tab->tiles()) shown.push_back(t->kind());
    EXPECT_EQ(shown, std::vector<WidgetKind>({WidgetKind::clock, WidgetKind::calendar, WidgetKind::countdown}));
    // Remembered to compare addresses after the skin changes.
    WidgetTile* clock = tab->tiles()[0];

    QTest::mouseClick(tab->skinChips()[11], Qt::LeftButton);  // glass
    EXPECT_EQ(tab->skin(), Skin::glass);
    EXPECT_EQ(tab->category(), WidgetCategory::time) << "the skin keeps the category";
    // Clock stays in the list when only the skin changes, so its tile must be the same object with
    // a new skin, not a new tile.
    EXPECT_EQ(tab->tiles()[0], clock) << "a tile whose kind stays keeps its view";
    for (WidgetTile* t : tab->tiles()) EXPECT_EQ(t->skin(), Skin::glass);

    QTest::mouseClick(tab->categoryChips()[6], Qt::LeftButton);  // Focus
    // Focus holds the kinds focus and countdown. Asserted, because the next line reads the second
    // tile.
    ASSERT_EQ(tab->tiles().size(), 2u);
    EXPECT_EQ(tab->tiles()[1]->kind(), WidgetKind::countdown);
    EXPECT_EQ(tab->skin(), Skin::glass) << "the category keeps the skin";
    QTest::mouseClick(tab->categoryChips()[7], Qt::LeftButton);  // Music
    EXPECT_EQ(tab->tiles().size(), 1u);
}

TEST(WidgetTile, HoverShowsTheBadgeAndToDesktopAddsOnce) {
    EXPECT_EQ(WidgetTile::badgeText(Skin::glass, WidgetKind::clock), QString::fromUtf8("Glass \u00B7 Clock"));
    std::vector<std::tuple<WidgetKind, Skin, std::optional<QPointF>>> added;
    WidgetDrag::setAdder([&](WidgetKind k, Skin s, std::optional<QPointF> p) { added.emplace_back(k, s, p); });
    WidgetTile tile(WidgetKind::clock, Skin::glass, 150);
    // A child counts as visible only while its parents are shown, so without this the button would
    // look hidden even under hover.
    tile.show();
    const QSize expected(310, 151);  // glass draws its clock in the medium class: 310 × 150.571
    ASSERT_EQ(tile.size(), expected);
    EXPECT_FALSE(tile.toDesktop()->isVisible());
    tile.setHovering(true);
    EXPECT_TRUE(tile.toDesktop()->isVisible());
    const QRect button = tile.toDesktop()->geometry();
    // QRect's right() is left plus width minus one, hence the extra 1: with a margin of 10 the
    // last column is 310 - 10 - 1 = 299, and the last row is 151 - 10 - 1 = 140.
    EXPECT_EQ(button.right(), expected.width() - 10 - 1) << "the button sits in the bottom-right corner";
    EXPECT_EQ(button.bottom(), expected.height() - 10 - 1);
    QTest::mouseClick(tile.toDesktop(), Qt::LeftButton);
    tile.setHovering(false);
    EXPECT_FALSE(tile.toDesktop()->isVisible());
    WidgetDrag::setAdder({});
    ASSERT_EQ(added.size(), 1u);
    // The position is empty: a click on the button names no place on the desktop, unlike a drop.
    EXPECT_EQ(added[0], std::make_tuple(WidgetKind::clock, Skin::glass, std::optional<QPointF>()));

    // In a picture the tile takes no hover.
    QWidget root;
    // The mark is set on the parent before the tile is made, so the tile has to take it from the
    // widget above it.
    setSnapshot(&root, true);
    auto* pictured = new WidgetTile(WidgetKind::weather, Skin::paper, 150, {}, &root);
    pictured->setHovering(true);
    EXPECT_FALSE(pictured->hovering());
}

TEST(WordmarkChip, TheNeonTaglineKeepsItsSpacingWhenCut) {
    // The tagline is spaced out letter by letter; on a 96-point chip it is cut, and what is left
    // still reads as two words.
    WordmarkChip chip(Skin::neon, [] { return false; }, [] {}, 96);
    // Laid out at the chip's real size, so the dump holds the text as it is after cutting.
    const view::Layout l = view::layout(chip.look(), QSizeF(chip.size()));
    QString tagline;
    for (const view::DumpEntry& e : l.dump())
        if (e.text.startsWith(QStringLiteral("N I G H T"))) tagline = e.text;
    // Single spaces part the letters and three part the words, so the wider gap has to survive for
    // the D to read as the start of a second word. If no entry matched, the string is empty and
    // this fails too.
    EXPECT_TRUE(tagline.startsWith(QStringLiteral("N I G H T   D"))) << tagline.toStdString();
    test::keep(chip.grab().toImage(), QStringLiteral("chip-neon.png"));
}

// The tile keeps its last picture: whatever it shows anew (hover, another skin, its wallpaper
// arriving) must build its view again, not only repaint the kept one.
TEST(WidgetTile, WhatChangesOnTheTileIsDrawnAnew) {
    WidgetTile tile(WidgetKind::clock, Skin::paper, 150);
    tile.move(400, 400);  // away from the pointer
    tile.show();
    QCoreApplication::processEvents();
    const QString badge = WidgetTile::badgeText(Skin::paper, WidgetKind::clock);
    // Searches the layout the tile last drew, so a state that was changed but not yet drawn does
    // not count.
    const auto shows = [&tile](const QString& text) {
        for (const view::DumpEntry& e : tile.lastLayout().dump())
            if (e.text == text) return true;
        return false;
    };
    // Repaints at once, lets queued events run, then takes a picture. The checks after it
    // therefore see the tile's settled state.
    const auto settle = [&tile] {
        tile.repaint();
        QCoreApplication::processEvents();
        return tile.grab().toImage();
    };
    const QImage rest = settle();
    ASSERT_FALSE(tile.hovering());
    // The badge must be missing at rest, or finding it later would prove nothing about the hover.
    ASSERT_FALSE(shows(badge)) << tile.lastLayout().dumpText().toStdString();

    tile.setHovering(true);
    const QImage hovered = settle();
    EXPECT_TRUE(shows(badge)) << "the badge is in the drawn view";
    test::keep(hovered, QStringLiteral("tile-hovered.png"));
    const QPoint corner(tile.width() / 2, 0);  // on the border, away from the badge
    EXPECT_NE(hovered.pixel(corner), rest.pixel(corner)) << "the border lights up";
    tile.setHovering(false);
    settle();
    EXPECT_FALSE(shows(badge));

    // Another skin of the same tile size.
    ASSERT_EQ(tileSize(Skin::paper, WidgetKind::clock).size, tileSize(Skin::polar, WidgetKind::clock).size);
    // Hover is turned on again because the badge is what names the skin in the drawn view.
    tile.setHovering(true);
    settle();
    tile.setSkin(Skin::polar);
    settle();
    EXPECT_TRUE(shows(WidgetTile::badgeText(Skin::polar, WidgetKind::clock)));

    // The skin's wallpaper thumbnail arrives.
    int builds = tile.buildCount();
    // The signal is sent by hand, so no wallpaper has to be made. The tile now wears polar, and
    // news about glass must leave the count alone.
    emit WallpaperStore::shared().imageStored(Skin::glass);
    settle();
    EXPECT_EQ(tile.buildCount(), builds) << "another skin's wallpaper changes nothing";
    emit WallpaperStore::shared().imageStored(Skin::polar);
    settle();
    // Only an increase is asked for, since the number of builds that one arrival causes is not
    // fixed here.
    EXPECT_GT(tile.buildCount(), builds);
}

}  // namespace
}  // namespace kb
