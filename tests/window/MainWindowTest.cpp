// The main window's controller and model, the sidebar and the tab host, offscreen.
#include "main/widgets/StatusMenu.h"
#include "main/window/MainTabs.h"
#include "main/window/MainView.h"
#include "main/window/MainWindowController.h"
#include "main/window/ThemesTab.h"
#include "main/settings/Controls.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QJsonObject>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace kb {
namespace {

// Runs the event loop until the deferred teardown of a closed window has happened.
void settle() {
    // With no event loop running, processEvents() leaves deleteLater() deletions pending, so they
    // are asked for by their event type. Further rounds pick up events that the deletions of an
    // earlier round posted.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

struct Fixture {
    test::ScopedDefaults defaults;
    MainWindowModel model;
    // The controller holds on to the model and the store, so both are declared before it and
    // destroyed after it.
    MainWindowController controller{model, &defaults.store()};
    ~Fixture() {
        // The destructor's body runs before any member is destroyed, so the window is torn down
        // while model, store and controller still exist. There is no window if the test never
        // showed one or has already closed and settled it.
        if (controller.window()) controller.window()->close();
        settle();
    }
};

TEST(MainTab, RawValuesTitlesAndOrder) {
    const std::vector<std::tuple<MainTab, QString, QString>> table = {
        {MainTab::themes, "themes", "Themes"},
        {MainTab::widgets, "widgets", "Widgets"},
        {MainTab::wallpapers, "wallpapers", "Wallpapers"},
        {MainTab::settings, "settings", "Settings"},
    };
    // The loop uses one index for both lists, so their lengths have to agree first; a new tab
    // needs a row in the table.
    ASSERT_EQ(allMainTabs.size(), table.size());
    for (size_t i = 0; i < table.size(); ++i) {
        const auto& [tab, raw, name] = table[i];
        EXPECT_EQ(allMainTabs[i], tab);
        EXPECT_EQ(rawValue(tab), raw);
        EXPECT_EQ(title(tab), name);
        EXPECT_EQ(mainTabFromRaw(raw), tab);
    }
    // Only the exact raw value is accepted: a capital letter, a missing letter, an empty string
    // and a leading space each give no tab.
    for (const char* wrong : {"Themes", "theme", "", " themes"}) EXPECT_FALSE(mainTabFromRaw(wrong)) << wrong;
}

TEST(MainWindowController, ShowMakesOneWindowAndSwitchesTabs) {
    Fixture f;
    EXPECT_FALSE(f.controller.isVisible());
    f.controller.show();
    ASSERT_NE(f.controller.window(), nullptr);
    EXPECT_TRUE(f.controller.isVisible());
    // Calling show() without a tab leaves the model's tab alone, which for a new model is Themes.
    EXPECT_EQ(f.model.tab(), MainTab::themes);
    EXPECT_EQ(f.controller.window()->windowTitle(), QStringLiteral("Kestrelboard"));
    MainWindow* first = f.controller.window();
    auto* view = first->findChild<MainView*>();
    ASSERT_NE(view, nullptr);
    EXPECT_NE(qobject_cast<ThemesTab*>(view->tabView()), nullptr);

    f.controller.show(MainTab::settings);
    EXPECT_EQ(f.controller.window(), first) << "no second window";
    EXPECT_EQ(f.model.tab(), MainTab::settings);
    // The view found before the switch is still in use; only its page has changed, so the cast to
    // ThemesTab now fails.
    EXPECT_EQ(qobject_cast<ThemesTab*>(view->tabView()), nullptr);
}

TEST(MainWindowController, FirstFrameAndMinimum) {
    Fixture f;
    f.controller.show();
    MainWindow* w = f.controller.window();
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();  // offscreen: smaller than it
    EXPECT_EQ(w->size(), MainWindowController::firstSize.boundedTo(screen)) << "the first size, as much of it as the screen holds";
    EXPECT_EQ(w->minimumSize(), QSize(780, 560));
    // Qt holds a resize to the window's minimum, so 500 x 400 ends up as 780 x 560.
    w->resize(500, 400);
    EXPECT_EQ(w->size(), QSize(780, 560));
}

// A new window takes the kept frame. A frame the program gives the window is only shown: closing
// keeps nothing of it (only the user's moves through the window manager are kept), and the next
// window takes the kept frame again.
TEST(MainWindowController, CloseDropsTheWindowAndTheNextShowTakesTheKeptFrame) {
    Fixture f;
    // Just above the 780 x 560 minimum, so the frame is not grown, and small enough to be taken
    // without being moved or shrunk.
    const QJsonObject kept{{"x", 10}, {"y", 20}, {"width", 785}, {"height", 570}};
    f.defaults.store().set(MainWindowController::frameKey, kept);
    f.controller.show(MainTab::wallpapers);
    // A QPointer turns null when the window is deleted, which is what the check after settle()
    // relies on; a plain pointer would dangle.
    QPointer<MainWindow> first = f.controller.window();
    EXPECT_EQ(first->geometry(), QRect(10, 20, 785, 570));  // on the offscreen screen
    first->setGeometry(30, 40, 790, 580);
    first->close();
    // Closing takes effect in two steps: the controller reports the window as not visible at once,
    // while the object itself is deleted only when settle() delivers the deferred deletion.
    EXPECT_FALSE(f.controller.isVisible()) << "not visible at once, before the teardown";
    settle();
    EXPECT_EQ(f.controller.window(), nullptr);
    EXPECT_TRUE(first.isNull()) << "the window and its view tree are gone";
    EXPECT_EQ(f.defaults.store().value(MainWindowController::frameKey).toObject(), kept);

    // With no window left, toggle() makes a new one. It is given no tab, so the page comes from
    // the model.
    f.controller.toggle();
    ASSERT_NE(f.controller.window(), nullptr);
    EXPECT_EQ(f.controller.window()->geometry(), QRect(10, 20, 785, 570));
    EXPECT_EQ(f.model.tab(), MainTab::wallpapers) << "the model outlives the window";
}

TEST(MainWindowController, AMinimisedWindowIsNotVisibleAndToggleBringsItBack) {
    Fixture f;
    f.controller.show();
    MainWindow* w = f.controller.window();
    w->setWindowState(Qt::WindowMinimized);
    // A minimised window counts as not visible, so toggle() takes the showing path and restores it
    // instead of closing it.
    EXPECT_FALSE(f.controller.isVisible());
    f.controller.toggle();
    EXPECT_EQ(f.controller.window(), w) << "the same window comes back";
    EXPECT_TRUE(f.controller.isVisible());
}

TEST(MainWindowController, ToggleClosesOnlyTheWindowOfTheActiveApplication) {
    Fixture f;
    f.controller.show(MainTab::widgets);  // an empty page: no card starts background work
    MainWindow* w = f.controller.window();
    QApplication::setActiveWindow(w);
    QCoreApplication::processEvents();
    // toggle() closes the window only when the application is active, so the rest has no meaning
    // where the platform refuses activation. Skipping returns from the test, and the fixture still
    // closes the window.
    if (QGuiApplication::applicationState() != Qt::ApplicationActive) GTEST_SKIP() << "the platform keeps the application inactive";
    f.controller.toggle();
    EXPECT_FALSE(f.controller.isVisible());
    settle();
    EXPECT_EQ(f.controller.window(), nullptr);
}

TEST(MainWindowController, PlacementKeepsAFrameThatIsOnAScreen) {
    // Side by side: the second screen starts at x = 1920 and ends at 3200, so a frame at x = 5000
    // touches neither.
    const QList<QRect> screens = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    struct Case {
        const char* name;
        std::optional<QRect> stored;
        QRect expected;
    };
    // No window frame is passed here. Centring the first size gives x = (1920 - 1120) / 2 = 400
    // and y = (1080 - 820) / 2 = 130. A frame that is too small keeps its top left corner and
    // grows to 780 x 560, while an empty one counts as nothing stored.
    const std::vector<Case> table = {
        {"nothing stored: first size, centred on the first screen", std::nullopt, QRect(400, 130, 1120, 820)},
        {"stored on the second screen", QRect(2000, 100, 900, 700), QRect(2000, 100, 900, 700)},
        {"stored where no screen is any more", QRect(5000, 100, 900, 700), QRect(400, 130, 1120, 820)},
        {"stored smaller than the minimum grows", QRect(10, 10, 300, 200), QRect(10, 10, 780, 560)},
        {"an empty stored frame", QRect(10, 10, 0, 0), QRect(400, 130, 1120, 820)},
    };
    for (const auto& c : table) EXPECT_EQ(MainWindowController::placement(c.stored, screens), c.expected) << c.name;
}

TEST(MainWindowController, ADamagedStoredFrameIsIgnored) {
    Fixture f;
    // Only x is of the wrong type. The usable width and height are not taken either: one bad value
    // discards the whole frame, and 790 x 570 would show in the size if it did not.
    f.defaults.store().set(MainWindowController::frameKey, QJsonObject{{"x", "left"}, {"y", 0}, {"width", 790}, {"height", 570}});
    f.controller.show();
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    EXPECT_EQ(f.controller.window()->size(), MainWindowController::firstSize.boundedTo(screen)) << "the first size";
}

// With the window manager's frame (left, top, right, bottom) around it, the window lies within
// one screen's available area: a first size as big as that holds, a stored frame moved onto the
// screen it mostly lies on, and on a screen smaller than the minimum, the whole screen.
TEST(MainWindowController, PlacementFitsTheWindowWithItsFrameOnOneScreen) {
    const QMargins titleBar(1, 22, 1, 1);
    const QList<QRect> monitorAndSide = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    struct Case {
        const char* name;
        QList<QRect> screens;
        QMargins frame;
        std::optional<QRect> stored;
        QRect expected;
    };
    // The window must fit what is left of the screen inside the margins. On 1366 x 768 that is
    // 1364 x 745, so the height is cut to 745 and x = 1 + (1364 - 1120) / 2 = 123. A stored frame
    // moves only as far as needed: on 1280 x 720 the rightmost x is 1280 - 1 - 1120 = 159. Of the
    // frame across two screens, 220 points of width lie on the first and 680 on the second, so it
    // goes to the second, at 1920 + 1.
    const std::vector<Case> table = {
        {"first launch on 1920 x 1080: centred with its frame", {QRect(0, 0, 1920, 1080)}, titleBar, std::nullopt,
         QRect(400, 140, 1120, 820)},
        {"first launch on 1366 x 768: as tall as the screen holds", {QRect(0, 0, 1366, 768)}, titleBar, std::nullopt,
         QRect(123, 22, 1120, 745)},
        {"first launch on 1280 x 720", {QRect(0, 0, 1280, 720)}, titleBar, std::nullopt, QRect(80, 22, 1120, 697)},
        {"first launch under a 27-point panel", {QRect(0, 27, 1366, 741)}, titleBar, std::nullopt, QRect(123, 49, 1120, 718)},
        {"first launch on a 1920 x 1080 panel at a scale of 2: the whole screen, below the minimum",
         {QRect(0, 0, 960, 540)}, QMargins(1, 11, 1, 1), std::nullopt, QRect(1, 11, 958, 528)},
        {"first launch, the frame not known yet", {QRect(0, 0, 1366, 768)}, QMargins(), std::nullopt, QRect(123, 0, 1120, 768)},
        {"stored on 1920 x 1080, shown on 1280 x 720: moved and shrunk onto it", {QRect(0, 0, 1280, 720)}, titleBar,
         QRect(400, 130, 1120, 820), QRect(159, 22, 1120, 697)},
        {"stored with its title bar above the screen", monitorAndSide, titleBar, QRect(300, -10, 900, 700), QRect(300, 22, 900, 700)},
        {"stored on a corner of the screen, mostly off it", {QRect(0, 0, 1920, 1080)}, titleBar, QRect(1915, 1075, 900, 700),
         QRect(1019, 379, 900, 700)},
        {"stored across two screens, mostly on the second", monitorAndSide, titleBar, QRect(1700, 100, 900, 700),
         QRect(1921, 100, 900, 700)},
        {"stored bigger than the screen it lies on", monitorAndSide, titleBar, QRect(2000, 0, 1500, 1200),
         QRect(1921, 22, 1278, 1001)},
        {"stored smaller than the minimum grows, on the screen", {QRect(0, 0, 1920, 1080)}, titleBar, QRect(1500, 900, 300, 200),
         QRect(1139, 519, 780, 560)},
        {"stored, shown on a screen smaller than the minimum", {QRect(0, 0, 960, 540)}, QMargins(1, 11, 1, 1),
         QRect(100, 50, 1120, 820), QRect(1, 11, 958, 528)},
        {"stored where no screen is any more: first launch's place", {QRect(0, 0, 1920, 1080)}, titleBar,
         QRect(5000, 100, 900, 700), QRect(400, 140, 1120, 820)},
    };
    for (const auto& c : table) {
        const QRect placed = MainWindowController::placement(c.stored, c.screens, c.frame);
        EXPECT_EQ(placed, c.expected) << c.name;
        // Checked apart from the expected values: with the margins added back, the window has to
        // lie wholly inside a single screen, so one spanning two neighbours fails.
        const QRect outer = placed.marginsAdded(c.frame);
        EXPECT_TRUE(std::any_of(c.screens.begin(), c.screens.end(), [&](const QRect& s) { return s.contains(outer); })) << c.name;
    }
}

// On a screen smaller than its minimum the window lays its content out as small as that allows,
// every sidebar control on view, and scrolls to each only below that. Ctrl+W closes the window.
TEST(MainWindow, TakesASmallScreenWithEveryControlInReachAndCtrlWCloses) {
    MainWindowModel model;
    model.setTab(MainTab::settings);  // an empty page: no card starts background work
    MainWindow window(model);
    window.show();
    auto* scroll = window.findChild<QScrollArea*>();
    auto* view = window.findChild<MainView*>();
    ASSERT_TRUE(scroll && view);
    struct Case {
        const char* name;
        QSize size;
        // Whether the content is taller than the window, so that the sidebar can only be reached
        // in full by scrolling.
        bool scrolls;
    };
    // The two scaled sizes are what a window frame leaves of the screen: 1920 x 1080 at 2 is 960 x
    // 540, less 2 and 12 gives 958 x 528; 1366 x 768 at 2 is 683 x 384, which gives 681 x 372.
    const Case cases[] = {
        {"the first size", {1120, 820}, false},
        {"the minimum", {780, 560}, false},
        {"a 1920 x 1080 panel at a scale of 2", {958, 528}, false},
        {"a 1366 x 768 screen at a scale of 2", {681, 372}, false},
        {"lower than the sidebar's controls", {500, 250}, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Unlike resize(), which stops at the minimum, place() also takes sizes below 780 x 560.
        // The last check on the minimum makes sure that this does not stick.
        window.place(QRect(QPoint(0, 0), k.size));
        QCoreApplication::processEvents();
        EXPECT_EQ(window.size(), k.size);
        EXPECT_EQ(scroll->verticalScrollBar()->maximum() > 0, k.scrolls);
        // Without scrolling the view fills the window exactly, with no room lost to a scroll bar.
        if (!k.scrolls) {
            EXPECT_EQ(view->size(), k.size);
            EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0);
        }
        const auto controls = view->sidebar()->findChildren<ViewControl*>();
        EXPECT_EQ(std::count_if(controls.begin(), controls.end(), [&](ViewControl* c) { return c->isVisibleTo(view); }),
                  qsizetype(allMainTabs.size() + 2))
            << "a row per tab, Edit & Move and More";
        for (ViewControl* c : controls) {
            if (!c->isVisibleTo(view)) continue;
            // Only the case that scrolls gets this help; in the others each control must lie
            // wholly inside the viewport as the window stands.
            if (k.scrolls) scroll->ensureWidgetVisible(c, 0, 0);
            QCoreApplication::processEvents();
            EXPECT_TRUE(scroll->viewport()->rect().contains(QRect(c->mapTo(scroll->viewport(), QPoint(0, 0)), c->size())))
                << c->accessibleName().toStdString();
        }
    }
    window.place(QRect(0, 0, 1120, 820));
    EXPECT_EQ(window.minimumSize(), QSize(780, 560)) << "the usual minimum back on a screen that holds it";
    QTest::keyClick(&window, Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(window.isVisible()) << "Ctrl+W closes it";
}

TEST(MainWindowController, ShellLinksOpenTheWindowWhereTheyAsk) {
    test::ScopedDefaults defaults;
    // Installing the links replaces hooks shared by the whole process, so a copy is kept and put
    // back at the end. Model and controller are the shared ones too, not a fixture's.
    const ShellLinks saved = ShellLinks::shared();
    MainWindowController::installShellLinks();
    MainWindowModel& model = MainWindowModel::shared();
    MainWindowController& controller = MainWindowController::shared();
    struct Case {
        const char* name;
        std::function<void()> call;
        MainTab tab;
        ThemesSection section;
    };
    // The rows run in order on the same model, and the order matters. The second passes no tab and
    // expects Settings because the first left it there; the last one changes the section, which
    // the rows before it expect to be still at themes.
    const std::vector<Case> table = {
        {"quick menu: Settings", [] { ShellLinks::shared().showMainWindow(QuickMenuTab::settings); }, MainTab::settings, ThemesSection::themes},
        {"reopen: the tab shown last", [] { ShellLinks::shared().showMainWindow(std::nullopt); }, MainTab::settings, ThemesSection::themes},
        {"quick menu: Add Widgets", [] { ShellLinks::shared().showMainWindow(QuickMenuTab::widgets); }, MainTab::widgets, ThemesSection::themes},
        {"a theme file imported: My Themes", [] { ShellLinks::shared().showMyThemes(); }, MainTab::themes, ThemesSection::mine},
    };
    for (const auto& c : table) {
        c.call();
        EXPECT_TRUE(controller.isVisible()) << c.name;
        EXPECT_EQ(model.tab(), c.tab) << c.name;
        EXPECT_EQ(model.themesSection(), c.section) << c.name;
    }
    ShellLinks::shared().showWelcome();
    EXPECT_TRUE(model.showWelcome());
    controller.window()->close();
    settle();
    // The shared model outlives this test, so the welcome flag and the section go back to what
    // later tests start from. The tab is already Themes after the last row.
    model.setShowWelcome(false);
    model.setThemesSection(ThemesSection::themes);
    ShellLinks::shared() = saved;
}

// Ctrl+, in the main window opens the Settings tab, as the quick menu's item that shows it does
// (Ctrl+Q, which ends the process, is tried on the program itself: tests/x11/MainWindowKeysTest).
TEST(MainWindowController, CtrlCommaInTheWindowOpensSettings) {
    test::ScopedDefaults defaults;
    const ShellLinks saved = ShellLinks::shared();
    MainWindowController::installShellLinks();
    MainWindowModel& model = MainWindowModel::shared();
    MainWindowController& controller = MainWindowController::shared();
    controller.show(MainTab::themes);
    MainWindow* window = controller.window();
    ASSERT_NE(window, nullptr);
    window->activateWindow();
    // Qt matches a window's shortcuts only while that window is active, so the key waits for the
    // activation to arrive.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, Qt::Key_Comma, Qt::ControlModifier);
    EXPECT_EQ(model.tab(), MainTab::settings);
    EXPECT_EQ(controller.window(), window);
    EXPECT_TRUE(controller.isVisible());
    window->close();
    settle();
    // The key press has left the shared model on Settings.
    model.setTab(MainTab::themes);
    ShellLinks::shared() = saved;
}

TEST(Sidebar, RowsInOrderAndAClickSelectsItsTab) {
    MainWindowModel model;
    MainView view(model);
    view.resize(1120, 820);
    const auto rows = view.sidebar()->rows();
    ASSERT_EQ(rows.size(), 4u);
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i]->tab(), allMainTabs[i]);
    EXPECT_EQ(view.sidebar()->width(), 200);
    // The view is never shown in this test, so isVisible() would be false whatever the pill's
    // state; isVisibleTo() tells whether it would appear along with the view.
    EXPECT_FALSE(view.sidebar()->updatePill()->isVisibleTo(&view)) << "no release known";

    // The page's pointer tells a rebuilt page from one that was kept.
    QWidget* themes = view.tabView();
    QTest::mouseClick(rows[1], Qt::LeftButton);
    EXPECT_EQ(model.tab(), MainTab::widgets);
    EXPECT_NE(view.tabView(), themes) << "the new tab's view replaces the old one";
    QWidget* widgets = view.tabView();
    QTest::mouseClick(rows[1], Qt::LeftButton);
    EXPECT_EQ(model.tab(), MainTab::widgets);
    EXPECT_EQ(view.tabView(), widgets) << "clicking the selected row keeps its view";
}

TEST(MainTabs, MakersFillTheirTabsAndAMissingOneLeavesAnEmptyPage) {
    int made = 0;
    // The maker is kept for the whole process but refers to a local counter, so it has to be
    // cleared before this test returns.
    MainTabs::setMaker(MainTab::wallpapers, [&made](QWidget* parent) {
        ++made;
        auto* label = new QLabel(QStringLiteral("wallpapers here"), parent);
        label->setObjectName(QStringLiteral("made"));
        return label;
    });
    MainWindowModel model;
    model.setTab(MainTab::wallpapers);
    MainView view(model);
    // The tab was chosen before the view existed, so this one call comes from the view's
    // constructor.
    EXPECT_EQ(made, 1);
    EXPECT_EQ(view.tabView()->objectName(), QStringLiteral("made"));
    model.setTab(MainTab::widgets);
    ASSERT_NE(view.tabView(), nullptr);
    EXPECT_TRUE(view.tabView()->children().isEmpty()) << "an empty page";
    // The page made first was not kept while Widgets was showing, so coming back calls the maker
    // again.
    model.setTab(MainTab::wallpapers);
    EXPECT_EQ(made, 2) << "each showing builds the tab afresh";
    MainTabs::setMaker(MainTab::wallpapers, {});
}

TEST(MainView, MinimumSizeLeavesTheTabTheRestOfTheWidth) {
    MainWindowModel model;
    model.setTab(MainTab::settings);  // an empty page: no card starts background work
    MainView view(model);
    view.resize(780, 560);
    view.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(view.minimumSize(), QSize(780, 560));
    EXPECT_EQ(view.sidebar()->width(), 200);
    // The sidebar takes 200 of the 780, which leaves 580; the tab gets all of it but one point.
    EXPECT_EQ(view.tabView()->width(), 579);
}

}  // namespace
}  // namespace kb
