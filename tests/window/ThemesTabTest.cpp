// The Themes tab: chips and their counts, the grid's column rule and skins, the sections and the
// welcome banner, and the calls the theme card's alert and menu make.
#include "main/core/AppSettings.h"
#include "main/settings/AppPalette.h"
#include "main/widgets/WidgetManager.h"
#include "main/settings/Controls.h"
#include "main/settings/Alerts.h"
#include "main/window/CardGrid.h"
#include "main/window/MainTabs.h"
#include "main/window/MainView.h"
#include "main/window/ThemeCard.h"
#include "main/window/TabHeader.h"
#include "main/window/ThemesTab.h"
#include "platform/view/DrawnTextLog.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLayout>
#include <QTest>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>
#include <cmath>
#include <limits>

namespace kb {
namespace {

// Checks the Themes tab from its lists and column arithmetic up to live cards, and the questions
// and calls that a card makes. Clicks on chips and the picker change a MainWindowModel, and the
// tests read back both the model and the grid the tab then shows. Calls records what the card's
// actions ask for without touching the desktop, while a presenter set for the moment answers the
// alerts. Settings and the widget manager are shared by the process, so the tests that change them
// end with glass as the default skin and no widgets.
QStringList names(const std::vector<Skin>& skins) {
    QStringList out;
    for (Skin s : skins) out << rawValue(s);
    return out;
}

std::vector<Skin> cardSkins(const CardGrid* grid) {
    std::vector<Skin> out;
    // The cast holds only for a grid filled with theme cards, as the ones here are.
    for (const Card* c : grid->cards()) out.push_back(static_cast<const ThemeCard*>(c)->skin());
    return out;
}

TEST(ThemesTabModel, ChipsCountEveryGroupInOrder) {
    const auto chips = ThemesTabModel::chips();
    // Checked first because the loop uses the same index for `expected`, which has four entries.
    ASSERT_EQ(chips.size(), 4u);
    // The groups add up to All: 17 + 7 + 6 = 30. A skin added to one group therefore changes two
    // of these rows.
    const std::vector<std::tuple<QString, int, std::optional<ThemeGroup>>> expected = {
        {"All", 30, std::nullopt}, {"Concept", 17, ThemeGroup::concept_}, {"Minimal", 7, ThemeGroup::minimal}, {"Modern", 6, ThemeGroup::modern}};
    for (size_t i = 0; i < chips.size(); ++i) {
        EXPECT_EQ(chips[i].title, std::get<0>(expected[i]));
        EXPECT_EQ(chips[i].count, std::get<1>(expected[i]));
        EXPECT_EQ(chips[i].group, std::get<2>(expected[i]));
    }
}

TEST(ThemesTabModel, GridSkinsFollowTheGroupAndPicturesKeepSix) {
    EXPECT_EQ(names(ThemesTabModel::skins(ThemeGroup::minimal, false)),
              QStringList({"glass", "polar", "mono", "slate", "lumen", "field", "fieldDark"}));
    EXPECT_EQ(ThemesTabModel::skins(std::nullopt, false).size(), 30u);
    // The second argument asks for the short list of a picture. All drops from 30 to six, while
    // Modern has just six and loses none.
    EXPECT_EQ(names(ThemesTabModel::skins(std::nullopt, true)), QStringList({"paper", "neon", "bauhaus", "grove", "aero", "classic"}));
    EXPECT_EQ(names(ThemesTabModel::skins(ThemeGroup::modern, true)),
              QStringList({"obsidian", "midnight", "pulse", "prism", "carbon", "velvet"}));
}

TEST(ThemesTabModel, HeaderTexts) {
    EXPECT_EQ(ThemesTabModel::title(ThemesSection::themes), "Themes");
    EXPECT_EQ(ThemesTabModel::title(ThemesSection::mine), "My Themes");
    EXPECT_EQ(ThemesTabModel::subtitle(ThemesSection::themes), "30 designs, each with its own layout, decoration and wallpaper");
    // A count of 0 is left out of the label; from 1 on it follows the dot.
    EXPECT_EQ(ThemesTabModel::pickerLabels(0), QStringList({"All Themes", "My Themes"}));
    EXPECT_EQ(ThemesTabModel::pickerLabels(1), QStringList({"All Themes", QString::fromUtf8("My Themes \u00B7 1")}));
    EXPECT_EQ(ThemesTabModel::pickerLabels(12).value(1), QString::fromUtf8("My Themes \u00B7 12"));
}

TEST(CardGrid, ColumnsOfAtLeastTheMinimumShareTheWidth) {
    struct Case {
        double width;
        int count;
        double column;
    };
    // n columns need 380n + 16(n - 1), so two fit from 776 and three from 1172. What is left after
    // the gaps is shared: 1171 gives (1171 - 16) / 2 = 577.5. One column always remains, even
    // below the minimum, so 300 gives a single column of 300.
    const std::vector<Case> table = {
        {776, 2, 380}, {775, 1, 775}, {1172, 3, 380}, {1171, 2, 577.5}, {300, 1, 300}, {0, 1, 0}, {1000, 2, 492},
    };
    for (const auto& c : table) {
        const GridColumns g = GridColumns::fit(c.width, 380, 16);
        EXPECT_EQ(g.count, c.count) << c.width;
        EXPECT_DOUBLE_EQ(g.width, c.column) << c.width;
    }
    // Converting infinity or NaN to an integer is undefined in C++, so these widths have to end at
    // one column without such a conversion.
    EXPECT_EQ(GridColumns::fit(std::numeric_limits<double>::infinity(), 380, 16).count, 1);
    EXPECT_EQ(GridColumns::fit(std::nan(""), 380, 16).count, 1);
}

TEST(ThemesTab, ChipsFilterTheCardsAndTheFilterOutlivesTheSection) {
    test::ScopedDefaults defaults;
    MainWindowModel model;
    ThemesTab tab(model);
    tab.resize(900, 700);
    ASSERT_EQ(tab.chips().size(), 4u);
    ASSERT_NE(tab.grid(), nullptr);
    EXPECT_EQ(tab.grid()->cards().size(), 30u);

    QTest::mouseClick(tab.chips()[2], Qt::LeftButton);  // Minimal
    EXPECT_EQ(model.themeGroup(), ThemeGroup::minimal);
    EXPECT_EQ(names(cardSkins(tab.grid())), QStringList({"glass", "polar", "mono", "slate", "lumen", "field", "fieldDark"}));

    int madeMine = 0;
    // The maker holds a reference to the counter, so it is cleared at the end of the test, before
    // the counter goes.
    MainTabs::setMyThemesMaker([&madeMine](QWidget* parent) {
        ++madeMine;
        return new QLabel(QStringLiteral("saved desktops"), parent);
    });
    tab.picker()->choose(1);
    EXPECT_EQ(model.themesSection(), ThemesSection::mine);
    EXPECT_EQ(madeMine, 1);
    // grid() is null while My Themes shows, so it has to be asked for again after each switch and
    // checked before use.
    EXPECT_EQ(tab.grid(), nullptr);
    EXPECT_TRUE(tab.chips().empty()) << "no chips above My Themes";
    EXPECT_EQ(tab.header()->title(), "My Themes");
    EXPECT_EQ(tab.header()->subtitle(), QString::fromUtf8("Desktops you've arranged and saved, ready to bring back"));

    tab.picker()->choose(0);
    ASSERT_NE(tab.grid(), nullptr);
    // The group is kept in the model, not in the chips, which went away with the section: 7 is
    // Minimal's count.
    EXPECT_EQ(tab.grid()->cards().size(), 7u) << "the group chosen before";
    QTest::mouseClick(tab.chips()[0], Qt::LeftButton);  // All
    EXPECT_EQ(model.themeGroup(), std::nullopt);
    EXPECT_EQ(tab.grid()->cards().size(), 30u);
    MainTabs::setMyThemesMaker({});
}

TEST(ThemesTab, WelcomeBannerShowsInBothSectionsUntilDismissed) {
    test::ScopedDefaults defaults;
    MainWindowModel model;
    ThemesTab tab(model);
    // The tab itself is never shown, so isVisible() would be false throughout; isVisibleTo() asks
    // whether the banner would show along with the tab.
    EXPECT_FALSE(tab.banner()->isVisibleTo(&tab));
    model.setShowWelcome(true);
    EXPECT_TRUE(tab.banner()->isVisibleTo(&tab));
    model.setThemesSection(ThemesSection::mine);
    EXPECT_TRUE(tab.banner()->isVisibleTo(&tab));
    // Dismissing goes through the model: its flag is cleared too, so the banner does not come back
    // with the next section.
    tab.banner()->dismiss();
    EXPECT_FALSE(model.showWelcome());
    EXPECT_FALSE(tab.banner()->isVisibleTo(&tab));
}

TEST(ThemesTab, APictureHoldsSixCards) {
    test::ScopedDefaults defaults;
    MainWindowModel model;
    QWidget root;
    // Set on the parent before the tab is built under it, so the mark is there when the tab first
    // fills its grid.
    setSnapshot(&root, true);
    ThemesTab tab(model, &root);
    ASSERT_NE(tab.grid(), nullptr);
    EXPECT_EQ(tab.grid()->cards().size(), 6u);
}

TEST(CardGrid, TwoColumnsPlaceCardsSideBySide) {
    test::ScopedDefaults defaults;
    // The insets are left, top, right and bottom: none at the top, 24 on the other sides.
    CardGrid grid(380, 16, 16, QMargins(24, 0, 24, 24));
    std::vector<Card*> cards;
    for (Skin s : {Skin::glass, Skin::polar, Skin::mono}) cards.push_back(new ThemeCard(s));
    grid.setCards(cards);
    grid.resize(824, grid.heightForWidth(824));  // 776 inside the insets: two columns
    // A hidden widget gets its resize only when shown, so the cards' places are read after this.
    grid.show();
    const QRect a = cards[0]->geometry(), b = cards[1]->geometry(), c = cards[2]->geometry();
    EXPECT_EQ(a.topLeft(), QPoint(24, 0));
    EXPECT_EQ(a.width(), 380);
    // Left inset, first card and gap: the second column begins at 420.
    EXPECT_EQ(b.left(), 24 + 380 + 16);
    EXPECT_EQ(b.top(), a.top());
    EXPECT_EQ(c.left(), 24);
    // QRect::bottom() is the last row inside the rectangle, top + height - 1, hence the 1 before
    // the gap of 16.
    EXPECT_EQ(c.top(), a.bottom() + 1 + 16);
    EXPECT_EQ(grid.height(), c.bottom() + 1 + 24);
    // Glass's description takes two lines at this width, polar's one: the row is as tall as glass's
    // card, and polar's takes that height, its names at the top and its button level with glass's.
    EXPECT_GT(a.height(), c.height());
    EXPECT_EQ(b.height(), a.height());
    // These positions are relative to each card. They can be compared because the two cards start
    // at the same height.
    const auto top = [](Card* card, const char* name) { return card->findChild<QWidget*>(name)->geometry().top(); };
    EXPECT_EQ(top(cards[1], "tagline"), top(cards[0], "tagline"));
    const auto apply = [](Card* card) { return static_cast<ThemeCard*>(card)->applyButton()->geometry(); };
    EXPECT_EQ(apply(cards[1]).top(), apply(cards[0]).top());
}

// What the card's actions called.
struct Calls {
    std::vector<std::tuple<Skin, bool, QScreen*>> applied;
    std::vector<Skin> wallpapers;
    bool widgets = true;  // on the desktop now
    // The callbacks capture `this`, so the Calls object must outlive the set it returns. The named
    // initializers have to follow the order in which ThemeActions declares its members.
    ThemeActions actions() {
        return {
            .applyPreset = [this](Skin s, bool w, QScreen* screen) {
                applied.emplace_back(s, w, screen);
                return true;
            },
            .setWallpaperOnly = [this](Skin s) { wallpapers.push_back(s); },
            .screens = [] { return QList<QScreen*>{QGuiApplication::primaryScreen()}; },
            .defaultScreen = [] { return QGuiApplication::primaryScreen(); },
            .hasWidgets = [this] { return widgets; },
        };
    }
};

// Goes through the four ways out of the alert, each with and without widgets on the desktop. The
// widgets change only the text: the buttons and the call that follows stay the same.
TEST(ThemeCard, TheAlertAsksAndItsAnswerDecidesTheCall) {
    struct Case {
        const char* name;
        int answer;
        std::optional<bool> withWallpaper;  // none: no call
    };
    const std::vector<Case> table = {
        {"Apply with Wallpaper", 0, true},
        {"Keep My Wallpaper", 1, false},
        {"Cancel", 2, std::nullopt},
        {"Escape", -1, std::nullopt},
    };
    for (const auto& c : table) {
        for (bool widgets : {true, false}) {
            Calls calls;
            calls.widgets = widgets;
            const ThemeActions actions = calls.actions();
            AlertRequest seen;
            // The presenter refers to locals of this round, so it is cleared right after the call,
            // before they go. The request is copied into `seen` to be read afterwards.
            Alerts::setPresenter([&](const AlertRequest& r, QWidget*) {
                seen = r;
                return c.answer;
            });
            ThemeCardActions::confirmAndApply(Skin::glass, nullptr, actions);
            Alerts::setPresenter({});
            EXPECT_EQ(seen.message, "Apply Glass?") << c.name;
            // With no widget on the desktop nothing is replaced: it asks about the wallpaper alone.
            EXPECT_EQ(seen.informative,
                      widgets ? "Your current widgets will be replaced with the Glass layout. You can save the current desktop first under My Themes."
                              : "")
                << c.name << (widgets ? "" : ", no widgets");
            EXPECT_EQ(seen.buttons, QStringList({"Apply with Wallpaper", "Keep My Wallpaper", "Cancel"}));
            EXPECT_EQ(seen.accessory, nullptr) << "one screen: no display pop-up";
            if (c.withWallpaper) {
                ASSERT_EQ(calls.applied.size(), 1u) << c.name;
                EXPECT_EQ(std::get<0>(calls.applied[0]), Skin::glass);
                EXPECT_EQ(std::get<1>(calls.applied[0]), *c.withWallpaper) << c.name;
                // Null leaves the choice of screen to the receiver, whereas the menu's items in
                // the next test pass the default screen themselves.
                EXPECT_EQ(std::get<2>(calls.applied[0]), nullptr) << "one screen: the manager picks the main screen";
            } else {
                EXPECT_TRUE(calls.applied.empty()) << c.name;
            }
            // The alert's answers go through applyPreset, even the one with the wallpaper;
            // setWallpaperOnly belongs to the menu.
            EXPECT_TRUE(calls.wallpapers.empty());
        }
    }
}

TEST(ThemeCard, MenuItemsActAtOnceOnTheDefaultDisplay) {
    Calls calls;
    const ThemeActions actions = calls.actions();
    bool asked = false;
    // An unwanted alert is noted and also refused, so it would show up in the recorded calls as
    // well.
    Alerts::setPresenter([&](const AlertRequest&, QWidget*) {
        asked = true;
        return -1;
    });
    QMenu menu;
    ThemeCardActions::fillMenu(menu, Skin::velvet, actions);
    QStringList titles;
    for (QAction* a : menu.actions()) titles << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(titles, QStringList({"Apply with Wallpaper", "Apply, Keep My Wallpaper", "-", "Set Wallpaper Only"}));
    // Index 2 is the separator, so the three items are 0, 1 and 3.
    menu.actions()[0]->trigger();
    menu.actions()[1]->trigger();
    menu.actions()[3]->trigger();
    Alerts::setPresenter({});
    EXPECT_FALSE(asked) << "no alert for the menu's items";
    ASSERT_EQ(calls.applied.size(), 2u);
    EXPECT_EQ(calls.applied[0], std::make_tuple(Skin::velvet, true, QGuiApplication::primaryScreen()));
    EXPECT_EQ(calls.applied[1], std::make_tuple(Skin::velvet, false, QGuiApplication::primaryScreen()));
    EXPECT_EQ(calls.wallpapers, std::vector<Skin>{Skin::velvet}) << "the wallpaper alone, widgets untouched";
}

TEST(ThemeCard, ApplyButtonRunsTheAlertForItsSkin) {
    test::ScopedDefaults defaults;
    AlertRequest seen;
    // This card has the real actions, so the answer is -1: the question is recorded and nothing is
    // applied.
    Alerts::setPresenter([&](const AlertRequest& r, QWidget*) {
        seen = r;
        return -1;
    });
    ThemeCard card(Skin::fieldDark);
    card.resize(400, 300);
    ASSERT_NE(card.applyButton(), nullptr);
    QTest::mouseClick(card.applyButton(), Qt::LeftButton);
    Alerts::setPresenter({});
    EXPECT_EQ(seen.message, "Apply Field Dark?");
}

// A card is active only when two things hold together: its skin is the default and at least one
// widget is open. The steps change one of them at a time.
TEST(ThemeCard, ActiveWhileItsSkinIsTheDefaultAndWidgetsAreOpen) {
    test::ScopedDefaults defaults;
    AppSettings::shared().reload();
    WidgetManager& manager = WidgetManager::shared();
    // The manager is shared and may still hold widgets from another test.
    manager.removeAll();
    AppSettings::shared().setDefaultSkin(Skin::glass);
    // Made before the steps, so the cards have to follow each change without being rebuilt.
    ThemeCard glass(Skin::glass), mono(Skin::mono);
    struct Step {
        const char* name;
        std::function<void()> act;
        bool glassActive, monoActive;
    };
    // The steps run in order and build on each other. In the third the glass clock is still open,
    // yet mono becomes active: the default skin decides, not the skin of the open widgets.
    const std::vector<Step> steps = {
        {"no widgets: nothing is active", [] {}, false, false},
        {"a widget opens", [&] { manager.add(WidgetKind::clock, Skin::glass); }, true, false},
        {"the default skin changes", [] { AppSettings::shared().setDefaultSkin(Skin::mono); }, false, true},
        {"every widget is removed", [&] { manager.removeAll(); }, false, false},
    };
    for (const auto& step : steps) {
        step.act();
        EXPECT_EQ(glass.active(), step.glassActive) << step.name;
        EXPECT_EQ(mono.active(), step.monoActive) << step.name;
        EXPECT_EQ(ThemeCardActions::isActive(Skin::mono), step.monoActive) << step.name;
        // The button reads "Re-apply" on the active card.
        EXPECT_EQ(glass.applyButton()->accessibleName(), step.glassActive ? "Re-apply" : "Apply") << step.name;
    }
    AppSettings::shared().setDefaultSkin(Skin::glass);
}

// Every skin's tagline reads whole on the narrowest card the grid gives, beside "Apply" and beside
// "Re-apply": on a second line where one does not hold it, the card growing for it.
TEST(ThemeCard, TheTaglineReadsWholeOnTheNarrowestCard) {
    test::ScopedDefaults defaults;
    AppSettings::shared().reload();
    WidgetManager& manager = WidgetManager::shared();
    manager.removeAll();
    MainWindowModel model;
    ThemesTab tab(model);
    ASSERT_NE(tab.grid(), nullptr);
    // From the tab on a 1366 x 768 panel at a scale of 2 (its window 681 wide, less the sidebar) up.
    double narrowest = std::numeric_limits<double>::infinity();
    // Columns are narrowest just when one more fits, so the widths are tried one by one; the
    // first, 480, holds a single wide column. Rounded down, as a card takes whole pixels.
    for (int width = 480; width <= 2560; ++width) narrowest = std::min(narrowest, std::floor(tab.grid()->columns(width).width));
    ASSERT_EQ(narrowest, 380);
    const int width = int(narrowest);
    for (const bool active : {false, true}) {
        // Without widgets no card is active, so the first pass has "Apply". One widget, added
        // once, is enough for the second: each skin becomes active as it is made the default
        // below.
        if (active) manager.add(WidgetKind::clock, Skin::glass);
        for (Skin skin : allSkins) {
            AppSettings::shared().setDefaultSkin(skin);
            ThemeCard card(skin);
            ASSERT_EQ(card.active(), active);
            // The height must come from the same width, or there would be no room for a tagline on
            // two lines.
            card.resize(width, card.heightForWidth(width));
            // The card is not shown, so its children are laid out by hand before their geometry is
            // read.
            card.layout()->activate();
            const QString name = rawValue(skin) + (active ? " beside Re-apply" : " beside Apply");
            auto* tag = card.findChild<ViewLabel*>(QStringLiteral("tagline"));
            ASSERT_NE(tag, nullptr);
            // Opened after the layout and before the grab. Only the label is grabbed, so exactly
            // one text is expected.
            view::DrawnTextLog log;
            (void)tag->grab();
            ASSERT_EQ(log.texts().size(), 1) << name.toStdString();
            const QString drawn = log.texts()[0];
            // A tagline cut short would differ from the full text; one wrapped onto a second line
            // matches once its break is a space.
            EXPECT_EQ(QString(drawn).replace(QLatin1Char('\n'), QLatin1Char(' ')), tagline(skin)) << name.toStdString();
            // One break at most, which means two lines.
            EXPECT_LE(drawn.count(QLatin1Char('\n')), 1) << name.toStdString();
            // A label that ran past the card's edge could log its text in full and still be
            // clipped on screen.
            EXPECT_TRUE(card.rect().contains(tag->geometry())) << name.toStdString();
        }
    }
    manager.removeAll();
    AppSettings::shared().setDefaultSkin(Skin::glass);
}

TEST(Alerts, OutsideTextStaysPlain) {
    // A saved desktop's name from a theme file must never be read as markup.
    AlertRequest r{.message = "<b>Rename</b> <img src=x>", .informative = "<i>file</i>.kestrelboard", .buttons = {"OK", "Cancel"}};
    QStringList formats;
    // Alerts::run blocks until the dialog closes, so the timer is set beforehand and fires inside
    // the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        // run() hands out no pointer to its dialog, so it is looked for among the top-level
        // widgets.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) {
                for (QLabel* l : d->findChildren<QLabel*>()) formats << QString(l->textFormat() == Qt::PlainText ? "plain:" : "other:") + l->text();
                // Closes the dialog without a button; without this run() would never return.
                d->reject();
            }
    });
    EXPECT_EQ(Alerts::run(r, nullptr), -1) << "closed without a button is no answer";
    // The message comes first, then the informative text, each with its tags still in it as
    // characters.
    EXPECT_EQ(formats, QStringList({"plain:<b>Rename</b> <img src=x>", "plain:<i>file</i>.kestrelboard"}));
}

}  // namespace
}  // namespace kb
