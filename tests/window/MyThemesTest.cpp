// My Themes: the header's count, the proposed name and the name prompt, the card's details, the
// apply matrix, rename, delete, and export and import through theme files.
#include "main/core/AppSettings.h"
#include "main/settings/Alerts.h"
#include "main/settings/AppPalette.h"
#include "main/settings/Controls.h"
#include "main/settings/SettingsTab.h"
#include "main/themes/DesktopSnapshots.h"
#include "main/themes/ThemeStore.h"
#include "main/wallpapers/WallpaperCache.h"
#include "main/window/MyThemesList.h"
#include "main/window/ThemeCard.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"
#include "tests/support/KeptPictures.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace kb {
namespace {

// Runs the saved-desktop code against scripted doubles and reads back the questions asked, the
// store's contents and what the list shows. ScriptedAlerts answers each question in place of a
// dialog, and FakeActions records the applies and supplies screens, snapshots and file paths.
// desktop() builds the themes to compare. The alert presenter and the shared actions belong to the
// whole process, so both have to be put back before the doubles they point into are destroyed. The
// last two tests do without the doubles and answer real file dialogs and real alerts.
SavedTheme desktop(const QString& name, std::optional<Skin> wallpaper, std::vector<std::pair<WidgetKind, Skin>> widgets) {
    std::vector<SavedWidget> list;
    // A test chooses only kind and skin; scale, position and the two numbers after them are the
    // same for each widget.
    for (auto [k, s] : widgets) list.push_back({WidgetConfig(k, s, WidgetScale::medium, QPointF(0, 0)), 0.25, 0.5});
    SavedTheme t = SavedTheme::make(name, wallpaper, std::move(list));
    // Noon UTC falls on 5 March in zones from UTC-12 to just under UTC+12, so a text that shows
    // the local date still reads Mar 5. Midnight would read Mar 4 west of Greenwich.
    t.created = QDateTime(QDate(2024, 3, 5), QTime(12, 0), Qt::UTC);
    return t;
}

// Answers alerts from a script: the index to answer and, for a name prompt, the text to type.
struct ScriptedAlerts {
    // In the order asked: size() counts the questions and back() is the latest one.
    std::vector<AlertRequest> asked;
    // Runs parallel to `asked`, one entry for each alert: the number of items in its combo box, or
    // 0 where the accessory is something else. It is taken while the alert is being answered, so a
    // test need not touch the accessory later.
    std::vector<int> comboCounts;
    // An index into the request's buttons, returned for each alert until a test changes it. -1
    // stands for an alert closed without a choice.
    int answer = 0;
    // None leaves the field as it was, so the proposed name goes through. A blank string does
    // replace it.
    std::optional<QString> typed;
    ScriptedAlerts() {
        // The lambda holds `this`, so the object must stay where it is for as long as the
        // presenter is set.
        Alerts::setPresenter([this](const AlertRequest& r, QWidget*) {
            asked.push_back(r);
            // qobject_cast gives null for a missing accessory as well as for one of another type,
            // so both count as 0.
            comboCounts.push_back(qobject_cast<QComboBox*>(r.accessory) ? qobject_cast<QComboBox*>(r.accessory)->count() : 0);
            // Filled in before the answer is returned, as a user types before pressing a button;
            // the caller then finds the text in its own field.
            if (auto* field = qobject_cast<QLineEdit*>(r.accessory); field && typed) field->setText(*typed);
            return answer;
        });
    }
    // An empty presenter brings back the real dialogs and drops the pointer to this object before
    // its members go.
    ~ScriptedAlerts() { Alerts::setPresenter({}); }
};

// One recorded call of applySaved. It keeps the theme's id, not the theme, and the screen exactly
// as the caller passed it; the pointer is not owned.
struct Applied {
    QUuid id;
    bool withWallpaper;
    QScreen* screen;
};

// The shared actions with the calls recorded and the screens given.
struct FakeActions {
    // The callbacks capture `this`, and so do copies of the set: it may be called only while this
    // object lives and has not moved.
    SavedThemeActions actions;
    std::vector<Applied> applied;
    QList<QScreen*> screenList;
    QString exportTo;
    QStringList importFrom;
    bool widgets = true;  // on the desktop now
    FakeActions() {
        actions.applySaved = [this](const SavedTheme& t, bool w, QScreen* s) {
            applied.push_back({t.id, w, s});
            return true;
        };
        // The snapshot ignores the real desktop: one glass clock under the name asked for, so a
        // save has a known result.
        actions.snapshot = [](const QString& name, QScreen*) { return desktop(name, std::nullopt, {{WidgetKind::clock, Skin::glass}}); };
        // The callbacks read the members when they are called, so a test can set screens, paths
        // and the widget flag after construction.
        actions.screens = [this] { return screenList; };
        // value(0) gives null for an empty list, where indexing would be out of range.
        actions.defaultScreen = [this] { return screenList.value(0); };
        actions.hasWidgets = [this] { return widgets; };
        actions.exportPath = [this](const SavedTheme&, QWidget*) { return exportTo; };
        actions.importPaths = [this](QWidget*) { return importFrom; };
    }
};

TEST(MyThemesModel, CountTextsAndProposedNames) {
    // The edges are 0, which has a text of its own, and 1, the only singular.
    const std::vector<std::pair<size_t, QString>> counts = {
        {0, "Nothing saved yet"}, {1, "1 saved desktop"}, {2, "2 saved desktops"}, {12, "12 saved desktops"}};
    for (const auto& [n, text] : counts) EXPECT_EQ(MyThemesModel::countText(n), text);
    // The number is the count plus one, taken from the count alone and not from the names in use:
    // 0 gives 1, 2 gives 3.
    EXPECT_EQ(MyThemesModel::proposedName(0), "My Theme 1");
    EXPECT_EQ(MyThemesModel::proposedName(2), "My Theme 3");
}

TEST(MyThemesModel, DetailsNameTheDominantSkinAndTheDate) {
    // Fixes the month's name and the order of the date, which would otherwise follow the machine's
    // locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const SavedTheme none = desktop("Empty", std::nullopt, {});
    // With neither widgets nor a recorded wallpaper there is no skin to go by, and glass is the
    // fallback for the text and the preview alike.
    EXPECT_EQ(MyThemesModel::details(none), QString::fromUtf8("0 widgets \u00B7 Glass \u00B7 Mar 5, 2024"));
    EXPECT_EQ(MyThemesModel::previewSkin(none), Skin::glass);
    const SavedTheme one = desktop("One", Skin::paper, {{WidgetKind::cpu, Skin::neon}});
    // The text takes its skin from the widgets, the preview from the wallpaper first. The same
    // theme therefore reads Neon here and previews as paper below.
    EXPECT_EQ(MyThemesModel::details(one), QString::fromUtf8("1 widgets \u00B7 Neon \u00B7 Mar 5, 2024"));
    EXPECT_EQ(MyThemesModel::previewSkin(one), Skin::paper) << "the recorded wallpaper skin wins";
    // Without a recorded wallpaper the preview falls back to the widgets' skin.
    EXPECT_EQ(MyThemesModel::previewSkin(desktop("Two", std::nullopt, {{WidgetKind::cpu, Skin::neon}})), Skin::neon);
}

// Each row applies one theme with one scripted answer. A question is due when there is a wallpaper
// to decide about or more than one screen; otherwise the theme is applied at once. The answer is
// an index into the row's own buttons, so 1 cancels with two buttons but keeps the user's
// wallpaper with three.
TEST(SavedThemeCard, ApplyMatrix) {
    // Offscreen has one screen; the second entry stands for another attached display.
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    struct Case {
        std::optional<Skin> wallpaper;
        int screens;
        int answer;
        QStringList buttons;  // empty: no question
        std::optional<bool> withWallpaper;  // none: nothing applied
        bool widgets = true;                // on the desktop: the question says they will be replaced
    };
    // Cancel is last in both lists: index 2 here, index 1 in the shorter one.
    const QStringList three = {"Apply with Wallpaper", "Keep My Wallpaper", "Cancel"};
    const QStringList two = {"Apply", "Cancel"};
    // A theme without a wallpaper is applied with the flag false, asked or not. In the row with -1
    // a closed alert has to count as Cancel.
    const std::vector<Case> table = {
        {std::nullopt, 1, 0, {}, false},
        {std::nullopt, 2, 0, two, false},
        {std::nullopt, 2, 1, two, std::nullopt},
        {Skin::paper, 1, 0, three, true},
        {Skin::paper, 1, 1, three, false},
        {Skin::paper, 1, 2, three, std::nullopt},
        {Skin::paper, 2, 0, three, true},
        {Skin::paper, 2, 1, three, false},
        {Skin::paper, 2, -1, three, std::nullopt},
        // Nothing on the desktop: still asked for the wallpaper or the display, never at once.
        {std::nullopt, 1, 0, {}, false, false},
        {std::nullopt, 2, 0, two, false, false},
        {Skin::paper, 1, 1, three, false, false},
    };
    for (const auto& c : table) {
        // Made anew for each row, so a size of 1 below means one call in this row.
        FakeActions fake;
        fake.widgets = c.widgets;
        // Two entries are enough to bring up the display choice. Both are the same pointer, so
        // whichever the pop-up picks, the theme must land on `screen`.
        fake.screenList = c.screens == 1 ? QList<QScreen*>{screen} : QList<QScreen*>{screen, screen};
        ScriptedAlerts alerts;
        alerts.answer = c.answer;
        const SavedTheme theme = desktop("Studio", c.wallpaper, {{WidgetKind::clock, Skin::glass}});
        MyThemesActions::apply(theme, nullptr, fake.actions);
        const QString label = QString("wallpaper %1, %2 screens, answer %3, %4 widgets")
                                  .arg(c.wallpaper ? "paper" : "none")
                                  .arg(c.screens)
                                  .arg(c.answer)
                                  .arg(c.widgets ? "with" : "without");
        if (c.buttons.isEmpty()) {
            EXPECT_TRUE(alerts.asked.empty()) << label.toStdString();
        } else {
            // Stops the test here when nothing was asked, since asked[0] would then read past the
            // end of an empty vector.
            ASSERT_EQ(alerts.asked.size(), 1u) << label.toStdString();
            EXPECT_EQ(alerts.asked[0].message, QString::fromUtf8("Apply \u201CStudio\u201D?"));
            EXPECT_EQ(alerts.asked[0].informative, c.widgets ? "Your current widgets will be replaced." : "") << label.toStdString();
            EXPECT_EQ(alerts.asked[0].buttons, c.buttons) << label.toStdString();
            // One item for each screen; 0 means that the request had no combo box at all.
            EXPECT_EQ(alerts.comboCounts[0], c.screens >= 2 ? 2 : 0) << "the display pop-up only with two screens";
        }
        // Tests whether the row expects a call, not the flag itself: an expected false still
        // enters this branch.
        if (c.withWallpaper) {
            ASSERT_EQ(fake.applied.size(), 1u) << label.toStdString();
            EXPECT_EQ(fake.applied[0].id, theme.id);
            EXPECT_EQ(fake.applied[0].withWallpaper, *c.withWallpaper) << label.toStdString();
            // What is passed for a single screen is left open here.
            if (c.screens >= 2) {
                EXPECT_EQ(fake.applied[0].screen, screen);
            }
        } else {
            EXPECT_TRUE(fake.applied.empty()) << label.toStdString();
        }
    }
}

// Takes one store through saving, renaming and deleting, each step building on the one before.
// Nothing tells the list to refresh, so its count and cards have to follow the store's changes by
// themselves.
TEST(MyThemesList, SavingRenamingAndDeletingFollowTheStore) {
    test::ScopedDefaults defaults;
    // Declared before the ThemeStore that gets its address, so it is destroyed after it.
    UserDefaults store(defaults.dir() + "/store.json");
    ThemeStore themes(&store);
    FakeActions fake;
    // The list is given no actions of its own, so the shared set is replaced. The copy's callbacks
    // point into `fake`, and the last line restores the real set before `fake` is destroyed.
    SavedThemeActions saved = SavedThemeActions::shared();
    SavedThemeActions::shared() = fake.actions;

    QWidget root;
    root.resize(1000, 800);
    // `root` owns the list. It is declared after the store, so both are gone before the store is.
    auto* list = new MyThemesList(&themes, &root);
    list->resize(1000, 800);
    EXPECT_EQ(list->countText(), "Nothing saved yet");
    EXPECT_TRUE(list->showsEmptyState());
    ASSERT_NE(list->saveButton(), nullptr);

    ScriptedAlerts alerts;
    alerts.answer = 0;
    alerts.typed = "   Evening desk  ";
    QTest::mouseClick(list->saveButton(), Qt::LeftButton);
    ASSERT_EQ(alerts.asked.size(), 1u);
    EXPECT_EQ(alerts.asked[0].message, "Save Theme");
    EXPECT_EQ(alerts.asked[0].informative, "Name this desktop. It will appear under My Themes.");
    EXPECT_EQ(alerts.asked[0].buttons, QStringList({"Save", "Cancel"}));
    ASSERT_EQ(themes.themes().size(), 1u);
    EXPECT_EQ(themes.themes()[0].name, "Evening desk") << "trimmed";
    EXPECT_EQ(list->countText(), "1 saved desktop");
    EXPECT_FALSE(list->showsEmptyState());
    ASSERT_EQ(list->cards().size(), 1u);

    // A blank name or Cancel saves nothing; the proposal counts the saved desktops.
    alerts.typed = "   ";
    QTest::mouseClick(list->saveButton(), Qt::LeftButton);
    alerts.typed = "Ignored";
    alerts.answer = 1;
    // Answer 1 is Cancel here: the typed name is in the field but must not be used.
    QTest::mouseClick(list->saveButton(), Qt::LeftButton);
    EXPECT_EQ(themes.themes().size(), 1u);
    alerts.answer = 0;
    // With nothing typed the proposal itself is saved: one desktop in the store makes it My Theme
    // 2.
    alerts.typed.reset();
    QTest::mouseClick(list->saveButton(), Qt::LeftButton);
    ASSERT_EQ(themes.themes().size(), 2u);
    EXPECT_EQ(themes.themes()[0].name, "My Theme 2") << "the newest first";
    EXPECT_EQ(list->countText(), "2 saved desktops");
    // The cards keep the store's order, newest first.
    EXPECT_EQ(list->cards()[0]->theme().id, themes.themes()[0].id);

    // Rename keeps the id; delete asks first.
    const SavedTheme first = themes.themes()[1];
    alerts.typed = "Morning desk";
    // `first` is a copy with the old name, so the store has to find its entry by id. The copy
    // keeps that name, which is why the delete question below still says Evening desk.
    MyThemesActions::rename(first, nullptr, themes);
    EXPECT_EQ(themes.themes()[1].name, "Morning desk");
    EXPECT_EQ(themes.themes()[1].id, first.id);
    EXPECT_EQ(alerts.asked.back().message, "Rename Theme");
    EXPECT_TRUE(alerts.asked.back().informative.isEmpty());

    alerts.answer = 1;  // Cancel
    MyThemesActions::remove(first, nullptr, themes);
    EXPECT_EQ(themes.themes().size(), 2u);
    // A reference into the vector, valid only until another alert is recorded, so its checks come
    // before the second remove.
    const AlertRequest& asked = alerts.asked.back();
    EXPECT_EQ(asked.message, QString::fromUtf8("Delete \u201CEvening desk\u201D?"));
    EXPECT_EQ(asked.informative, QString::fromUtf8("This removes the saved desktop. Widgets on your desktop now aren't affected."));
    EXPECT_EQ(asked.buttons, QStringList({"Delete", "Cancel"}));
    EXPECT_TRUE(asked.firstDestructive);
    alerts.answer = 0;
    // The stale copy still deletes the renamed entry, again by id.
    MyThemesActions::remove(first, nullptr, themes);
    ASSERT_EQ(themes.themes().size(), 1u);
    EXPECT_EQ(themes.themes()[0].name, "My Theme 2");

    // The card's menu, in order.
    QMenu menu;
    // Filling the menu only adds its actions, so they can be read without opening it.
    MyThemesActions::fillMenu(menu, themes.themes()[0], nullptr, themes);
    QStringList items;
    for (QAction* a : menu.actions()) items << (a->isSeparator() ? QString("-") : a->text());
    EXPECT_EQ(items, QStringList({QString::fromUtf8("Rename\u2026"), QString::fromUtf8("Export\u2026"), "-", QString::fromUtf8("Delete\u2026")}));
    SavedThemeActions::shared() = saved;
}

// Exports a desktop and imports the file into the store that still holds the original. The import
// must add a second entry with an id and a name of its own, and a bad path beside the good one
// must cost only an alert.
TEST(MyThemesList, ExportedDesktopImportsAgainAsANewOne) {
    test::ScopedDefaults defaults;
    UserDefaults store(defaults.dir() + "/store.json");
    ThemeStore themes(&store);
    // The markup in the name has to come through the file as plain characters, unchanged.
    themes.add(desktop("Studio <b>x</b>", Skin::paper, {{WidgetKind::clock, Skin::paper}, {WidgetKind::cpu, Skin::neon}}));
    FakeActions fake;
    QTemporaryDir dir;
    fake.exportTo = dir.filePath("studio.kestrelboard");
    ScriptedAlerts alerts;
    MyThemesActions::exportTheme(themes.themes()[0], nullptr, fake.actions);
    EXPECT_TRUE(QFileInfo::exists(fake.exportTo));
    // A successful export is silent.
    EXPECT_TRUE(alerts.asked.empty());

    // A write that fails says so.
    fake.exportTo = dir.filePath("missing/folder/x.kestrelboard");
    // The folder in this path was never created and the export does not create it, so the write
    // fails and brings one alert.
    MyThemesActions::exportTheme(themes.themes()[0], nullptr, fake.actions);
    ASSERT_EQ(alerts.asked.size(), 1u);

    fake.importFrom = {dir.filePath("studio.kestrelboard"), dir.filePath("nothing-here.kestrelboard")};
    MyThemesActions::importFiles(nullptr, themes, fake.actions);
    ASSERT_EQ(themes.themes().size(), 2u);
    // The original still has the name, so the import gets a 2 after it.
    EXPECT_EQ(themes.themes()[0].name, "Studio <b>x</b> 2") << "named apart from the one it came from";
    EXPECT_NE(themes.themes()[0].id, themes.themes()[1].id);
    EXPECT_EQ(themes.themes()[0].widgets.size(), 2u);
    // The count runs on from the failed export: one alert there and one for the absent file.
    EXPECT_EQ(alerts.asked.size(), 2u) << "one alert for the file that could not be read";
}

// The export and import dialogs open in home, then where a theme file last went or came from.
TEST(MyThemesList, ThemeFileDialogsOpenInHomeThenWhereTheLastOneWent) {
    test::ScopedDefaults defaults;
    test::ScopedHome home;
    const QString shared = home.path() + "/Shared";
    // The folder has to exist before a dialog can go there.
    ASSERT_TRUE(QDir().mkpath(shared));
    const SavedTheme theme = desktop("Studio", Skin::paper, {{WidgetKind::clock, Skin::paper}});
    // The real set, since its own dialogs are under test.
    const SavedThemeActions& actions = SavedThemeActions::shared();
    QString exported;
    // The first callback blocks inside the dialog while the second answers it. What comes back is
    // the folder the dialog opened in, so the first result is home although the file chosen lies
    // in Shared.
    const QString first = test::answerFileDialog([&] { exported = actions.exportPath(theme, nullptr); }, [&](QFileDialog& d) {
        d.selectFile(shared + "/studio.kestrelboard");
        test::acceptFileDialog(d);
    });
    EXPECT_EQ(first, home.path());
    EXPECT_EQ(exported, shared + "/studio.kestrelboard");
    // Cancelled, so the remembered folder must stay as it is.
    EXPECT_EQ(test::answerFileDialog([&] { actions.exportPath(theme, nullptr); }, [](QFileDialog& d) { d.reject(); }), shared);
    // Import starts where the export went: the two dialogs share one remembered folder.
    EXPECT_EQ(test::answerFileDialog([&] { actions.importPaths(nullptr); }, [](QFileDialog& d) { d.reject(); }), shared);
}

// Return answers each confirmation's default button: Cancel where the answer deletes the user's
// things, the first choice where it applies what the user asked for. The buttons keep their order,
// the first rightmost; the two that delete look alike, their button in the danger colour.
TEST(Alerts, ReturnNeverConfirmsADeletion) {
    const SavedTheme withWallpaper = desktop("Evening desk", Skin::paper, {{WidgetKind::clock, Skin::paper}});
    const SavedTheme plain = desktop("Evening desk", std::nullopt, {{WidgetKind::clock, Skin::paper}});
    struct Case {
        const char* name;
        AlertRequest request;
        // The reverse of the request's own order, as its first button stands rightmost.
        QStringList shown;  // left to right
        QString returnAnswers;
        QString danger;  // the button drawn in the danger colour
    };
    // applyQuestion gives an optional that is empty when there is nothing to ask. Dereferencing is
    // valid in these rows because one has a wallpaper and the other two screens; `plain` on one
    // screen would give none.
    const std::vector<Case> table = {
        {"delete a saved desktop", MyThemesModel::deleteQuestion(plain), {"Cancel", "Delete"}, "Cancel", "Delete"},
        {"remove every widget", SettingsTab::removeAllQuestion(), {"Cancel", "Remove All"}, "Cancel", "Remove All"},
        {"apply a theme", ThemeCardActions::confirmation(Skin::glass, true),
         {"Cancel", "Keep My Wallpaper", "Apply with Wallpaper"}, "Apply with Wallpaper", ""},
        {"apply a theme to an empty desktop", ThemeCardActions::confirmation(Skin::glass, false),
         {"Cancel", "Keep My Wallpaper", "Apply with Wallpaper"}, "Apply with Wallpaper", ""},
        {"apply a saved desktop and its wallpaper", *MyThemesModel::applyQuestion(withWallpaper, 1, true),
         {"Cancel", "Keep My Wallpaper", "Apply with Wallpaper"}, "Apply with Wallpaper", ""},
        {"apply a saved desktop on one of two displays", *MyThemesModel::applyQuestion(plain, 2, true), {"Cancel", "Apply"}, "Apply", ""},
    };
    // Presses Return in the alert `ask` shows, as the user would; the buttons it showed and the one
    // in the danger colour. The alert is kept as `picture` when KB_RENDER_DIR names a folder.
    const auto pressReturn = [](const std::function<void()>& ask, QString* danger = nullptr, const QString& picture = {}) {
        QStringList shown;
        test::answerModal<QDialog>(ask, [&](QDialog& dialog) {
            if (!picture.isEmpty()) test::keep(dialog.grab().toImage(), picture);
            QList<QPushButton*> buttons = dialog.findChildren<QPushButton*>();
            // findChildren follows the object tree, not the screen, so sorting by x gives the
            // order that the user sees.
            std::sort(buttons.begin(), buttons.end(), [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
            for (QPushButton* b : buttons) {
                shown << b->text();
                // Stays empty when no button has the colour, which is what the rows with ""
                // expect.
                if (danger && b->palette().color(QPalette::ButtonText) == AppPalette::danger()) *danger = b->text();
            }
            // Return goes to the widget with the focus, or to the dialog when none has it.
            QTest::keyClick(dialog.focusWidget() ? dialog.focusWidget() : &dialog, Qt::Key_Return);
        });
        return shown;
    };
    for (const Case& c : table) {
        // Neither a button's index nor the -1 of a closed alert, so a run that sets nothing cannot
        // pass for an answer.
        int answer = -2;
        QString danger;
        // "apply a theme" becomes alert-apply-a-theme.png.
        const QString picture = QStringLiteral("alert-%1.png").arg(QString::fromLatin1(c.name).replace(' ', '-'));
        EXPECT_EQ(pressReturn([&] { answer = Alerts::run(c.request, nullptr); }, &danger, picture), c.shown) << c.name;
        // The answer counts in the request's order, not the order on screen: for the deletion
        // Return gives 1, Cancel, though that button stands leftmost. A negative answer gives an
        // empty string, which matches no row.
        EXPECT_EQ(c.request.buttons.value(answer), c.returnAnswers) << c.name;
        EXPECT_EQ(danger, c.danger) << c.name;
    }

    // Through the card's menu: the saved desktop stays.
    test::ScopedDefaults defaults;
    ThemeStore themes(&defaults.store());
    themes.add(plain);
    pressReturn([&] { MyThemesActions::remove(themes.themes()[0], nullptr, themes); });
    EXPECT_EQ(themes.themes().size(), 1u);
}

}  // namespace
}  // namespace kb
