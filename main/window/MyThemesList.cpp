/*
 * Builds the list of saved desktops and runs the dialogs behind its buttons. MyThemesModel
 * composes texts and alerts without showing them; MyThemesActions shows them, reads the answer by
 * button index, and acts on the theme store or through the replaceable calls of SavedThemeActions.
 * When the store emits themesChanged, MyThemesList throws its whole body away and builds new
 * cards, so no card is ever updated in place. Each card keeps its own copy of a theme and repaints
 * when its preview or wallpaper image arrives.
 */
#include "main/window/MyThemesList.h"

#include "main/core/DateText.h"
#include "main/core/base/Color.h"
#include "main/core/base/OutsideText.h"
#include "main/settings/AppPalette.h"
#include "main/settings/Controls.h"
#include "main/settings/SettingsGroup.h"
#include "main/themes/DesktopSnapshots.h"
#include "main/themes/ThemeStore.h"
#include "main/themes/Themes.h"
#include "main/wallpapers/WallpaperCache.h"
#include "main/window/DesktopPreview.h"
#include "main/window/DisplayChooser.h"
#include "platform/ChooserFolders.h"
#include "platform/view/Layout.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

namespace kb {

using namespace view;

std::optional<QString> prompt(const QString& title, const QString& message, const QString& defaultValue, QWidget* parent) {
    QLineEdit field(defaultValue);
    // The limit also applies to text already in the field: a longer default value is cut to
    // kNameMaxLength.
    field.setMaxLength(kNameMaxLength);
    field.setFixedSize(260, 24);
    field.selectAll();
    const AlertRequest request{.message = title, .informative = message, .buttons = {QStringLiteral("Save"), QStringLiteral("Cancel")},
                               .accessory = &field};
    // The answer is an index into the buttons, so 0 is "Save" and anything else counts as
    // cancelled. The field lives on this stack frame, so its text has to be read before returning.
    if (Alerts::run(request, parent) != 0) return std::nullopt;
    // "  Desk " is returned as "Desk"; a name of spaces only becomes empty and ends like a cancel,
    // so callers never get a blank name.
    const QString name = field.text().trimmed();
    if (name.isEmpty()) return std::nullopt;
    return name;
}

SavedThemeActions& SavedThemeActions::shared() {
    // Built on the first call and handed out as a mutable reference: a call replaced here stays
    // replaced for later users, including the functions that take shared() as their default
    // argument.
    static SavedThemeActions actions{
        .applySaved = [](const SavedTheme& theme, bool withWallpaper, QScreen* screen) { return Themes::applySaved(theme, withWallpaper, screen); },
        .snapshot = [](const QString& name, QScreen* screen) { return Themes::snapshot(name, screen); },
        .screens = [] { return QGuiApplication::screens(); },
        .defaultScreen = [] { return DisplayChooser::defaultScreen(); },
        .hasWidgets = [] { return Themes::hasWidgets(); },
        .exportPath =
            [](const SavedTheme& theme, QWidget* parent) {
                QFileDialog dialog(parent, ThemeFiles::exportMessage(theme.name));
                dialog.setAcceptMode(QFileDialog::AcceptSave);
                dialog.setFileMode(QFileDialog::AnyFile);
                dialog.setNameFilter(QStringLiteral("Kestrelboard themes (*.") + ThemeFiles::fileExtension + QLatin1Char(')'));
                // Qt adds this suffix when the user types a name without one.
                dialog.setDefaultSuffix(ThemeFiles::fileExtension);
                dialog.setLabelText(QFileDialog::Accept, ThemeFiles::exportPrompt);
                dialog.setDirectory(ChooserFolders::start(ChooserFolders::Chooser::themeFiles));
                dialog.selectFile(ThemeFiles::proposedFileName(theme.name));
                // The empty string is the sign for "cancelled" that exportTheme tests for.
                if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
                const QString path = dialog.selectedFiles().constFirst();
                // Stored only after the user has confirmed, so a cancelled dialog leaves the
                // remembered folder as it was. Import and export use the same chooser key and so
                // share one folder.
                ChooserFolders::remember(ChooserFolders::Chooser::themeFiles, QFileInfo(path).absolutePath());
                return path;
            },
        .importPaths =
            [](QWidget* parent) {
                QFileDialog dialog(parent, ThemeFiles::importMessage);
                // Lets the user pick several files at once; importFiles then reports on them one
                // by one.
                dialog.setFileMode(QFileDialog::ExistingFiles);
                dialog.setNameFilter(QStringLiteral("Kestrelboard themes (*.") + ThemeFiles::fileExtension + QLatin1Char(')'));
                dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Import"));
                dialog.setDirectory(ChooserFolders::start(ChooserFolders::Chooser::themeFiles));
                if (dialog.exec() != QDialog::Accepted) return QStringList();
                const QStringList paths = dialog.selectedFiles();
                // constFirst needs a list that isn't empty. The first file's folder stands for the
                // whole selection.
                if (!paths.isEmpty()) ChooserFolders::remember(ChooserFolders::Chooser::themeFiles, QFileInfo(paths.constFirst()).absolutePath());
                return paths;
            },
    };
    return actions;
}

namespace MyThemesModel {

QString countText(size_t count) {
    if (count == 0) return QStringLiteral("Nothing saved yet");
    return QString::number(count) + QStringLiteral(" saved ") + (count == 1 ? QStringLiteral("desktop") : QStringLiteral("desktops"));
}

// Goes by the number of themes, not by their names: with 3 saved it offers "My Theme 4", which the
// user can still edit in the prompt.
QString proposedName(size_t count) { return QStringLiteral("My Theme ") + QString::number(count + 1); }

QString details(const SavedTheme& theme) {
    // The time is made local before the date is taken, so the day is the user's own: a desktop
    // saved at 23:30 UTC shows the next day in a zone two hours ahead.
    return QString::number(theme.widgets.size()) + QStringLiteral(" widgets \u00B7 ") + title(theme.dominantSkin()) +
           QStringLiteral(" \u00B7 ") + DateText::format(theme.created.toLocalTime().date(), QStringLiteral("yMMMd"));
}

Skin previewSkin(const SavedTheme& theme) { return theme.wallpaper.value_or(theme.dominantSkin()); }

std::optional<AlertRequest> applyQuestion(const SavedTheme& theme, int screenCount, bool replacesWidgets) {
    // A question is needed if there is a wallpaper to decide on or a display to choose. One screen
    // and no wallpaper leaves neither, while two screens without a wallpaper still ask.
    if (!theme.wallpaper && screenCount < 2) return std::nullopt;
    // An empty desktop loses nothing; the question is then about the wallpaper or the display only.
    AlertRequest r{.message = QStringLiteral("Apply \u201C") + theme.name + QStringLiteral("\u201D?"),
                   .informative = replacesWidgets ? QStringLiteral("Your current widgets will be replaced.") : QString(),
                   .buttons = {}};
    // The order matters, because apply reads the answer as an index: 0 applies in both lists, but
    // 1 is "Keep My Wallpaper" in the first and "Cancel" in the second.
    r.buttons = theme.wallpaper ? QStringList{QStringLiteral("Apply with Wallpaper"), QStringLiteral("Keep My Wallpaper"), QStringLiteral("Cancel")}
                                : QStringList{QStringLiteral("Apply"), QStringLiteral("Cancel")};
    return r;
}

// The default button is index 1, "Cancel", so deleting takes a deliberate choice. remove relies on
// "Delete" staying at index 0.
AlertRequest deleteQuestion(const SavedTheme& theme) {
    return {.message = QStringLiteral("Delete \u201C") + theme.name + QStringLiteral("\u201D?"),
            .informative = QStringLiteral("This removes the saved desktop. Widgets on your desktop now aren't affected."),
            .buttons = {QStringLiteral("Delete"), QStringLiteral("Cancel")},
            .firstDestructive = true,
            .defaultButton = 1};
}

// Used for a failed save as well as a failed rename. With a single button, the callers have no
// answer to look at.
AlertRequest fullAlert(const QString& name) {
    return {.message = QStringLiteral("Couldn't save \u201C") + name + QStringLiteral("\u201D"),
            .informative = ThemeStore::fullText,
            .buttons = {QStringLiteral("OK")}};
}

}  // namespace MyThemesModel

namespace MyThemesActions {

// The snapshot is taken after the prompt has closed, so it holds the desktop as it is when the
// name is confirmed, and a cancelled prompt takes none.
void saveCurrent(QWidget* parent, ThemeStore& store, const SavedThemeActions& actions) {
    const auto name = prompt(QStringLiteral("Save Theme"), QStringLiteral("Name this desktop. It will appear under My Themes."),
                             MyThemesModel::proposedName(store.themes().size()), parent);
    if (!name) return;
    if (!store.add(actions.snapshot(*name, actions.defaultScreen()))) Alerts::run(MyThemesModel::fullAlert(*name), parent);
}

void importFiles(QWidget* parent, ThemeStore& store, const SavedThemeActions& actions) {
    const QStringList paths = actions.importPaths(parent);
    // The import runs once, before the loop starts; the alerts then follow one after another for
    // the results that carry one.
    for (const ThemeFiles::ImportResult& r : ThemeFiles::importFiles(paths, store))
        if (r.alert) Alerts::run({.message = r.alert->text, .informative = r.alert->informativeText, .buttons = {QStringLiteral("OK")}}, parent);
}

void apply(const SavedTheme& theme, QWidget* parent, const SavedThemeActions& actions) {
    // The same list gives the screen count for the question and the choices for the chooser, so
    // both agree on the displays.
    const QList<QScreen*> screens = actions.screens();
    std::optional<AlertRequest> question = MyThemesModel::applyQuestion(theme, int(screens.size()), actions.hasWidgets());
    if (!question) {
        // Without a question there is no recorded wallpaper to apply and no display was chosen,
        // hence false and a null screen.
        actions.applySaved(theme, false, nullptr);
        return;
    }
    // Has to be built before the alert runs, since it is given the question, and has to stay in
    // scope afterwards, since the chosen screen is read from it once the user has answered.
    const DisplayChooser chooser(*question, screens, actions.defaultScreen());
    const int answer = Alerts::run(*question, parent);
    // With a wallpaper, 0 applies it and 1 applies the widgets alone. Without one, 0 passes false
    // and 1 is "Cancel", which is why the second branch checks the wallpaper again. Every other
    // answer changes nothing.
    if (answer == 0) actions.applySaved(theme, theme.wallpaper.has_value(), chooser.screen());
    else if (answer == 1 && theme.wallpaper) actions.applySaved(theme, false, chooser.screen());
}

void rename(const SavedTheme& theme, QWidget* parent, ThemeStore& store) {
    // A failed rename is reported as a lack of room only while a theme with this id is still in
    // the store. If it was removed while the prompt was open, the function ends without an alert.
    if (const auto name = prompt(QStringLiteral("Rename Theme"), QString(), theme.name, parent))
        if (!store.rename(theme.id, *name) && std::any_of(store.themes().begin(), store.themes().end(),
                                                          [&](const SavedTheme& t) { return t.id == theme.id; }))
            Alerts::run(MyThemesModel::fullAlert(*name), parent);
}

void exportTheme(const SavedTheme& theme, QWidget* parent, const SavedThemeActions& actions) {
    const QString path = actions.exportPath(theme, parent);
    if (path.isEmpty()) return;
    const ThemeFiles::ExportResult r = ThemeFiles::exportTo(theme, path);
    if (!r.ok)
        Alerts::run({.message = QStringLiteral("The theme could not be exported."), .informative = r.error, .buttons = {QStringLiteral("OK")}},
                    parent);
}

void remove(const SavedTheme& theme, QWidget* parent, ThemeStore& store) {
    if (Alerts::run(MyThemesModel::deleteQuestion(theme), parent) == 0) store.remove(theme.id);
}

// The connections have no context object, so nothing disconnects them when the parent or the store
// goes: both must still exist when an entry is triggered.
void fillMenu(QMenu& menu, const SavedTheme& theme, QWidget* parent, ThemeStore& store) {
    // The actions run after the menu has closed, on a copy: the card may go with the store's change.
    QObject::connect(menu.addAction(QStringLiteral("Rename\u2026")), &QAction::triggered, [theme, parent, &store] { rename(theme, parent, store); });
    QObject::connect(menu.addAction(QStringLiteral("Export\u2026")), &QAction::triggered, [theme, parent] { exportTheme(theme, parent); });
    menu.addSeparator();
    QObject::connect(menu.addAction(QStringLiteral("Delete\u2026")), &QAction::triggered, [theme, parent, &store] { remove(theme, parent, store); });
}

}  // namespace MyThemesActions

// ---- SavedThemeCard ----

SavedThemeCard::SavedThemeCard(SavedTheme theme, ThemeStore& store, QWidget* parent) : PreviewCard(parent), theme_(std::move(theme)) {

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Keeps the top of the card free of widgets; paintEvent draws the desktop preview there, and
    // the bar with name and buttons comes below it.
    column->addSpacing(int(DesktopPreview::height));
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(16, 14, 16, 14);
    bar->setSpacing(8);
    auto* names = new ViewLabel(
        [this] {
            return vstack(HAlign::leading, 4,
                          {text(theme_.name).font(uiFont(15, FontWeight::bold)).foreground(AppPalette::text()).lineLimit(1),
                           text(MyThemesModel::details(theme_)).font(uiFont(11.5)).foreground(AppPalette::secondary()).lineLimit(1)})
                .frame(FlexFrame{.maxWidth = 1e6, .alignment = Alignment::leading});
        },
        this);
    // Ignored drops the label's own width from the layout, so a long name is cut to its one line
    // instead of widening the card.
    names->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    bar->addWidget(names, 1, Qt::AlignVCenter);
    // The lambda outlives this constructor, so it holds a copied pointer to the store, which must
    // outlive the card.
    ThemeStore* s = &store;
    // window() is asked when the menu is filled, not now, because the card may not be placed in
    // its window yet. "Apply" below does the same.
    bar->addWidget(new MoreMenu([this, s](QMenu& menu) { MyThemesActions::fillMenu(menu, theme_, window(), *s); },
                                QStringLiteral("Rename, export or delete"), this),
                   0, Qt::AlignVCenter);
    apply_ = new Button({QStringLiteral("Apply"), {}}, ButtonStyle::accent, [this] { MyThemesActions::apply(theme_, window()); }, this);
    bar->addWidget(apply_, 0, Qt::AlignVCenter);
    column->addLayout(bar);

    const QString key = DesktopSnapshots::savedKey(theme_.id);
    // The signal reports images for other desktops too, so the key is compared to repaint this
    // card only. With the card as context, the connection ends when a rebuild deletes it.
    connect(&DesktopSnapshots::shared(), &DesktopSnapshots::imageChanged, this, [this, key](const QString& k) {
        if (k == key) update();
    });
    // Matches by skin rather than by theme: cards with the same preview skin all repaint when that
    // wallpaper arrives.
    connect(&WallpaperStore::shared(), &WallpaperStore::imageStored, this, [this](Skin skin) {
        if (skin == MyThemesModel::previewSkin(theme_)) update();
    });
}

void SavedThemeCard::paintEvent(QPaintEvent*) {
    const QImage wallpaper = WallpaperStore::shared().image(MyThemesModel::previewSkin(theme_));
    const QImage preview = DesktopSnapshots::shared().image(theme_);  // queues the render when missing
    const double lift = this->lift();
    // Falls back in steps: the rendered desktop, else the bare wallpaper scaled to fill the
    // screen, else a plain panel colour. The imageChanged and imageStored connections repaint the
    // card once something better is there.
    View screen = preview.isNull() ? (wallpaper.isNull() ? color(AppPalette::panel()) : image(wallpaper).scaledToFill())
                                   : image(preview).resizable();
    // The panel colour fills what is left under the preview and forms the background of the bar,
    // whose widgets paint on top of it.
    View content = vstack(HAlign::center, 0, {DesktopPreview{wallpaper, screen, lift}.view(), color(AppPalette::panel())});
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    view::render(cardChrome(content, false, hoverProgress()), p, QSizeF(size()));
}

// ---- MyThemesList ----

namespace {

// Only the drawn part of the empty state; the button under it is a real widget that rebuild adds.
View emptyState() {
    return vstack(HAlign::center, 10,
                  {symbol(QStringLiteral("square.stack.3d.up.fill"))
                       .font(uiFont(22, FontWeight::medium))
                       .foreground(AppPalette::ink())
                       .frame(56, 56)
                       .background(AppPalette::accent(), Shape::circle())
                       .padding(Edge::bottom, 4),
                   text(QStringLiteral("Save your first desktop")).font(uiFont(15, FontWeight::semibold)).foreground(AppPalette::text()),
                   text(QStringLiteral("Arrange your widgets the way you like, then save the layout here. Bring it back any time, or export it to share."))
                       .font(uiFont(12))
                       .foreground(AppPalette::secondary())
                       .multilineTextAlignment(HAlign::center)
                       .frame(FlexFrame{.maxWidth = 380})});
}

// The dashed panel behind the empty state.
class EmptyPanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        StrokeStyle dash;
        dash.lineWidth = 1.5;
        dash.dash = {6, 5};
        dash.miterLimit = 10;
        // Fill and border use the same corner radius, 16, so the dashes follow the panel's edge.
        view::render(roundedRectangle(16).fill(Paint(withOpacity(AppPalette::panel(), 0.55)))
                         .overlay(roundedRectangle(16).strokeBorder(Paint(srgb(1, 1, 1, 0.1)), dash)),
                     p, QSizeF(size()));
    }
};

}  // namespace

MyThemesList::MyThemesList(ThemeStore* store, QWidget* parent)
    : QWidget(parent), store_(store ? *store : ThemeStore::shared()) {
    // The layout has to exist before rebuild is called, because rebuild adds the body to it.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    rebuild();
    connect(&store_, &ThemeStore::themesChanged, this, &MyThemesList::rebuild);
}

QString MyThemesList::countText() const { return MyThemesModel::countText(store_.themes().size()); }

std::vector<SavedThemeCard*> MyThemesList::cards() const {
    std::vector<SavedThemeCard*> list;
    // grid_ is null in the empty state, which gives an empty list. The cast below holds because
    // rebuild puts nothing but SavedThemeCard objects into the grid.
    if (grid_)
        for (Card* c : grid_->cards()) list.push_back(static_cast<SavedThemeCard*>(c));
    return list;
}

void MyThemesList::rebuild() {
    // The old body may be inside one of its own buttons' actions: it goes on a later turn.
    if (body_) {
        // Taken out of the layout and hidden at once, so the old body takes no space beside the
        // new one while it waits for its deletion.
        layout()->removeWidget(body_);
        body_->hide();
        body_->deleteLater();
    }
    // Both pointed into the old body. Just one of them is set again below, and showsEmptyState and
    // cards tell the two states apart by that.
    empty_ = nullptr;
    grid_ = nullptr;
    body_ = new QWidget(this);
    auto* column = new QVBoxLayout(body_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    const size_t count = store_.themes().size();
    auto* header = new QHBoxLayout;
    header->setContentsMargins(24, 0, 24, 16);
    header->setSpacing(8);
    // The text is fixed when the label is made; a changed count reaches it through a new body.
    header->addWidget(new ViewLabel(
        [text = MyThemesModel::countText(count)] { return view::text(text).font(uiFont(12, FontWeight::medium)).foreground(AppPalette::secondary()); },
        body_));
    header->addStretch(1);
    ThemeStore* store = &store_;
    import_ = new Button({QStringLiteral("Import\u2026"), QStringLiteral("square.and.arrow.down")}, ButtonStyle::ghost,
                         [this, store] { MyThemesActions::importFiles(window(), *store); }, body_);
    header->addWidget(import_);
    const auto save = [this, store] { MyThemesActions::saveCurrent(window(), *store); };
    // The save button is made in one of two places: in the header when there are cards, or inside
    // the empty panel. Either way save_ is set when rebuild returns, and both buttons run the same
    // lambda.
    save_ = nullptr;
    if (count > 0) {
        save_ = new Button({QStringLiteral("Save Current Desktop"), QStringLiteral("plus")}, ButtonStyle::accent, save, body_);
        header->addWidget(save_);
    }
    column->addLayout(header);

    QWidget* content = nullptr;
    if (count == 0) {
        content = new QWidget;
        auto* pad = new QVBoxLayout(content);
        // The same 24 at the sides and bottom as the grid's margins, so the content keeps its
        // edges when the first desktop is saved.
        pad->setContentsMargins(24, 0, 24, 24);
        auto* panel = new EmptyPanel(content);
        empty_ = panel;
        auto* inner = new QVBoxLayout(panel);
        inner->setContentsMargins(16, 60, 16, 60);
        inner->setSpacing(8);
        auto* label = new ViewLabel(emptyState, panel);
        inner->addWidget(label, 0, Qt::AlignHCenter);
        save_ = new Button({QStringLiteral("Save Current Desktop"), QStringLiteral("plus")}, ButtonStyle::accent, save, panel);
        inner->addWidget(save_, 0, Qt::AlignHCenter);
        pad->addWidget(panel);
        // Takes up the spare height, so the panel stays at the top.
        pad->addStretch(1);
    } else {
        grid_ = new CardGrid(380, 16, 16, QMargins(24, 0, 24, 24));
        std::vector<Card*> list;
        // The card gets a copy of the theme, so it doesn't depend on the store's list staying in
        // place. The cards follow the order of that list.
        for (const SavedTheme& t : store_.themes()) list.push_back(new SavedThemeCard(t, store_, grid_));
        grid_->setCards(list);
        content = grid_;
    }
    // Stretch 1 gives the content all the height the header leaves.
    column->addWidget(new MaybeScroll(content, body_), 1);
    layout()->addWidget(body_);
}

}  // namespace kb
