// The main window's fixed texts: those the application shares with its other platforms stand
// exactly as written there (straight apostrophes), and those that name the user's computer or send
// the user somewhere name what this desktop has. The Settings tab's texts, read off its widgets,
// name no other platform's settings either.
#include "main/core/AppSettings.h"
#include "main/services/EventsService.h"
#include "main/services/RemindersService.h"
#include "main/settings/Controls.h"
#include "main/settings/SettingsActions.h"
#include "main/settings/SettingsGroup.h"
#include "main/settings/SettingsTab.h"
#include "main/themes/SavedTheme.h"
#include "main/themes/ThemeFileFormat.h"
#include "main/window/MyThemesList.h"
#include "main/window/TabHeader.h"
#include "main/window/ThemesTab.h"
#include "main/window/WallpapersTab.h"
#include "main/window/WidgetsTab.h"
#include "tests/support/TestSupport.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace kb {
namespace {

QString headerSubtitle(const QWidget& tab) {
    const auto* header = tab.findChild<TabHeader*>();
    return header && header->subtitle() ? *header->subtitle() : QStringLiteral("<none>");
}

// Words of the other platform: its computer, its top bar, its names for settings and panes.
const QRegularExpression& foreignWords() {
    static const QRegularExpression words(
        QStringLiteral("\\bMac\\b|Macintosh|menu bar|access\u2026|Dark Mode|Light Mode|System Settings|System Preferences|Finder"));
    return words;
}

// Every text a widget of the tab shows or names: group titles, row titles and subtitles, button
// labels and tooltips, picker segments, field placeholders and accessible names.
void collectTexts(const QWidget& w, QStringList& out) {
    out << w.accessibleName() << w.toolTip();
    if (auto* g = qobject_cast<const SettingsGroup*>(&w)) out << g->objectName();
    if (auto* r = qobject_cast<const SettingsRow*>(&w)) out << r->title() << r->subtitle().value_or(QString());
    if (auto* b = qobject_cast<const Button*>(&w)) out << b->label().title;
    if (auto* p = qobject_cast<const PillPicker*>(&w)) out << p->labels();
    if (auto* f = qobject_cast<const QLineEdit*>(&w)) out << f->placeholderText();
    for (const QObject* child : w.children())
        if (auto* cw = qobject_cast<const QWidget*>(child)) collectTexts(*cw, out);
}

TEST(Wording, FixedTextsOfTheMainWindow) {
    test::ScopedDefaults defaults;
    AppSettings::shared().reload();
    QWidget root;
    const WidgetsTab widgets(&root);
    const WallpapersTab wallpapers(&root);
    SavedTheme theme;
    theme.name = QStringLiteral("Desk");
    struct Case {
        const char* where;
        QString shown;
        const char* expected;
    };
    const Case cases[] = {
        {"My Themes subtitle", ThemesTabModel::subtitle(ThemesSection::mine), "Desktops you've arranged and saved, ready to bring back"},
        {"Widgets tab subtitle", headerSubtitle(widgets), "Drag any widget onto your desktop, in any theme's style"},
        {"delete question", MyThemesModel::deleteQuestion(theme).informative,
         "This removes the saved desktop. Widgets on your desktop now aren't affected."},
        {"Wallpapers tab subtitle", headerSubtitle(wallpapers),
         "Each skin is designed against its own wallpaper, generated in full resolution on your computer."},
        {"export message", ThemeFiles::exportMessage(QStringLiteral("Desk")),
         "Export \u201CDesk\u201D to share it or move it to another computer."},
        {"welcome with a tray", ThemesTabModel::welcomeText(true),
         "Pick a theme to lay out your desktop, or add single widgets from the Widgets tab. "
         "This window lives behind the Kestrelboard icon in the system tray."},
        {"welcome without a tray", ThemesTabModel::welcomeText(false),
         "Pick a theme to lay out your desktop, or add single widgets from the Widgets tab. "
         "To bring this window back, launch Kestrelboard again."},
        {"events while reading", EventsService::kRequestingText, "Reading your calendar files\u2026"},
        {"reminders while reading", RemindersService::kRequestingText, "Reading your task files\u2026"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.shown, QString::fromUtf8(c.expected)) << c.where;
        EXPECT_FALSE(c.shown.contains(QChar(0x2019))) << c.where << ": a curly apostrophe";
        EXPECT_FALSE(foreignWords().match(c.shown).hasMatch()) << c.where;
    }
}

// Each file chooser of the main window is titled with what it is for, never Qt's bare "Open".
TEST(Wording, FileChoosersSayWhatTheyAreFor) {
    test::ScopedDefaults defaults;
    test::ScopedHome home;
    SavedTheme theme;
    theme.name = QStringLiteral("Desk");
    struct Case {
        const char* chooser;
        std::function<void()> open;
        QString title, accept;
    };
    const Case cases[] = {
        {"add wallpaper", [] { WallpaperActions::shared().choosePictures(nullptr); }, "Add Wallpaper", "Add"},
        {"export", [&] { SavedThemeActions::shared().exportPath(theme, nullptr); }, ThemeFiles::exportMessage("Desk"), "Export"},
        {"import", [] { SavedThemeActions::shared().importPaths(nullptr); }, ThemeFiles::importMessage, "Import"},
    };
    for (const Case& c : cases) {
        QString title, accept;
        test::answerFileDialog(c.open, [&](QFileDialog& d) {
            title = d.windowTitle();
            accept = d.labelText(QFileDialog::Accept);
            d.reject();
        });
        EXPECT_EQ(title, c.title) << c.chooser;
        EXPECT_EQ(accept, c.accept) << c.chooser;
    }
}

// Read off the tab as built (no calendars, no update feed), with its header's texts.
TEST(Wording, TextsOfTheSettingsTab) {
    test::ScopedDefaults defaults;
    AppSettings settings(&defaults.store());
    SettingsActions actions;
    const SettingsTab tab(settings, actions);
    QStringList texts{SettingsTab::headerTitle(), SettingsTab::headerSubtitle()};
    collectTexts(tab, texts);
    texts.removeAll(QString());
    EXPECT_GT(texts.size(), 40);
    EXPECT_TRUE(texts.contains(QStringLiteral("Match system appearance")));
    for (const QString& shown : texts) {
        EXPECT_FALSE(shown.contains(QChar(0x2019))) << shown.toStdString() << ": a curly apostrophe";
        EXPECT_FALSE(foreignWords().match(shown).hasMatch()) << shown.toStdString();
    }
}

}  // namespace
}  // namespace kb
