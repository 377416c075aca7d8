/*
 * Draws a theme's card and carries out the ways of applying that theme. The alert and the menu act
 * through a ThemeActions table, so the widget itself holds no applying logic. The active state
 * goes through follow(), which runs at the end of construction and again when the default skin or
 * the widget controllers change. Painting pulls the wallpaper and the desktop preview from shared
 * stores and copes with either being absent; their arrival signals name a skin or key, and the
 * card repaints when it is its own.
 */
#include "main/window/ThemeCard.h"

#include "main/core/AppSettings.h"
#include "main/core/base/Color.h"
#include "main/settings/AppPalette.h"
#include "main/settings/Controls.h"
#include "main/themes/DesktopSnapshots.h"
#include "main/themes/Themes.h"
#include "main/wallpapers/WallpaperCache.h"
#include "main/widgets/WidgetManager.h"
#include "main/window/DesktopPreview.h"
#include "main/window/DisplayChooser.h"
#include "main/window/SkinWordmark.h"
#include "platform/view/Layout.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

namespace kb {

using namespace view;

// The table is built on first use and the same object is returned from then on. It is handed out
// by mutable reference, so a replaced entry also reaches menu items made earlier, which hold a
// reference to the table and not a copy.
ThemeActions& ThemeActions::shared() {
    static ThemeActions actions{
        .applyPreset = [](Skin skin, bool withWallpaper, QScreen* screen) { return Themes::applyPreset(skin, withWallpaper, screen); },
        .setWallpaperOnly = [](Skin skin) { Themes::setWallpaper(skin, {}); },
        .screens = [] { return QGuiApplication::screens(); },
        .defaultScreen = [] { return DisplayChooser::defaultScreen(); },
        .hasWidgets = [] { return Themes::hasWidgets(); },
    };
    return actions;
}

namespace ThemeCardActions {

// The order of the buttons is a contract with confirmAndApply, which reads the answer as an index
// into them: 0 applies with the wallpaper, 1 without it, and other answers do nothing.
AlertRequest confirmation(Skin skin, bool replacesWidgets) {
    return {
        .message = QStringLiteral("Apply ") + title(skin) + QStringLiteral("?"),
        // An empty desktop loses nothing; the question is then about the wallpaper only.
        .informative = replacesWidgets ? QStringLiteral("Your current widgets will be replaced with the ") + title(skin) +
                                             QStringLiteral(" layout. You can save the current desktop first under My Themes.")
                                       : QString(),
        .buttons = {QStringLiteral("Apply with Wallpaper"), QStringLiteral("Keep My Wallpaper"), QStringLiteral("Cancel")},
    };
}

// The chooser is handed the alert before it runs and has to live past it, because the chosen
// screen is read once the answer is in.
void confirmAndApply(Skin skin, QWidget* parent, const ThemeActions& actions) {
    AlertRequest alert = confirmation(skin, actions.hasWidgets());
    const DisplayChooser chooser(alert, actions.screens(), actions.defaultScreen());
    const int answer = Alerts::run(alert, parent);
    // The second test doubles as the wallpaper flag: answer 0 passes true, answer 1 passes false.
    if (answer == 0 || answer == 1) actions.applyPreset(skin, answer == 0, chooser.screen());
}

// The handlers keep the table by reference, so a table passed in must outlive the menu; the shared
// one does. The default display is looked up when an item is triggered, so a change of displays
// after filling is still seen.
void fillMenu(QMenu& menu, Skin skin, const ThemeActions& actions) {
    QObject::connect(menu.addAction(QStringLiteral("Apply with Wallpaper")), &QAction::triggered,
                     [skin, &actions] { actions.applyPreset(skin, true, actions.defaultScreen()); });
    QObject::connect(menu.addAction(QStringLiteral("Apply, Keep My Wallpaper")), &QAction::triggered,
                     [skin, &actions] { actions.applyPreset(skin, false, actions.defaultScreen()); });
    menu.addSeparator();
    QObject::connect(menu.addAction(QStringLiteral("Set Wallpaper Only")), &QAction::triggered,
                     [skin, &actions] { actions.setWallpaperOnly(skin); });
}

// A matching default skin is not enough by itself: with no widgets on the desktop the card stays
// inactive and offers "Apply".
bool isActive(Skin skin) {
    return AppSettings::shared().defaultSkin() == skin && Themes::hasWidgets();
}

}  // namespace ThemeCardActions

namespace {

View activeBadge() {
    return hstack(VAlign::center, 4,
                  {symbol(QStringLiteral("checkmark")), text(QStringLiteral("Active"))})
        .font(uiFont(10.5, FontWeight::bold))
        .foreground(AppPalette::ink())
        .padding(Edge::horizontal, 9)
        .frame(std::nullopt, 22)
        .background(AppPalette::accent(), Shape::capsule())
        .shadow(srgb(0, 0, 0, 0.35), 4, 0, 2);
}

}  // namespace

ThemeCard::ThemeCard(Skin skin, QWidget* parent) : PreviewCard(parent), skin_(skin) {

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Room for the laptop preview, which paintEvent draws on the card itself; the child widgets
    // start below it.
    column->addSpacing(int(DesktopPreview::height));

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(16, 12, 16, 12);
    bar->setSpacing(8);
    auto* names = new QVBoxLayout;
    names->setSpacing(5);
    auto* mark = new ViewLabel([skin] { return skinWordmark(skin, 20).frame(view::FlexFrame{.minHeight = 34, .maxHeight = 34, .alignment = Alignment::leading}); }, this);
    // Held to the same 34 as the view's frame, so taglines start level whatever the shape of the
    // wordmark.
    mark->setFixedHeight(34);
    names->addWidget(mark);
    // Whole on the narrowest card, beside "Re-apply" too: a second line where one does not hold it.
    auto* tag = new ViewLabel([skin] { return text(tagline(skin)).font(uiFont(11.5)).foreground(AppPalette::secondary()).lineLimit(2); }, this);
    tag->setObjectName(QStringLiteral("tagline"));
    // The tagline's own width hint is ignored: it takes what the row leaves and wraps there, where
    // a long one would otherwise widen the card.
    tag->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    names->addWidget(tag);
    // In a row with a card whose description takes two lines, the names keep to the top of the
    // taller bar and the buttons stay level with that card's.
    names->addStretch(1);
    bar->addLayout(names, 1);
    auto* more = new MoreMenu([skin](QMenu& menu) { ThemeCardActions::fillMenu(menu, skin); },
                              QStringLiteral("More ways to apply ") + title(skin), this);
    bar->addWidget(more, 0, Qt::AlignVCenter);
    // Both buttons share this closure. The window is looked up at the click, so the alert gets the
    // window that holds the card at that time.
    const auto confirm = [this] { ThemeCardActions::confirmAndApply(skin_, window()); };
    apply_ = new Button({QStringLiteral("Apply"), {}}, ButtonStyle::accent, confirm, this);
    reapply_ = new Button({QStringLiteral("Re-apply"), {}}, ButtonStyle::accent, confirm, this);
    bar->addWidget(apply_, 0, Qt::AlignVCenter);
    bar->addWidget(reapply_, 0, Qt::AlignVCenter);
    column->addLayout(bar);

    // The signal also fires for other keys; the comparison keeps this card from repainting for
    // another skin's picture.
    connect(&DesktopSnapshots::shared(), &DesktopSnapshots::imageChanged, this, [this](const QString& key) {
        if (key == DesktopSnapshots::presetKey(skin_)) update();
    });
    connect(&WallpaperStore::shared(), &WallpaperStore::imageStored, this, [this](Skin s) {
        if (s == skin_) update();
    });
    // isActive() depends on the default skin and on the presence of widgets, so the card listens
    // for both this and the controllers' change below.
    connect(&AppSettings::shared(), &AppSettings::changed, this, [this](AppSettings::Key key) {
        if (key == AppSettings::Key::defaultSkin) follow();
    });
    connect(&WidgetManager::shared(), &WidgetManager::controllersChanged, this, &ThemeCard::follow);
    // Has to come after both buttons exist. It hides one of them, so the two are not shown side by
    // side at first.
    follow();
}

Button* ThemeCard::applyButton() const { return active_ ? reapply_ : apply_; }

// Visibility is set on each call, but a repaint is asked for only when the state flips. Adding a
// second widget to an active theme, for example, leaves now equal to active_ and repaints nothing.
void ThemeCard::follow() {
    const bool now = ThemeCardActions::isActive(skin_);
    apply_->setVisible(!now);
    reapply_->setVisible(now);
    if (now != active_) {
        active_ = now;
        update();
    }
}

void ThemeCard::paintEvent(QPaintEvent*) {
    const QImage wallpaper = WallpaperStore::shared().image(skin_);  // starts the thumbnail when missing
    const QImage preview = DesktopSnapshots::shared().image(skin_);  // queues the render when missing
    const double lift = this->lift();
    // A null preview means the render is still to come; the wallpaper stands in through
    // pendingScreen until imageChanged brings a repaint.
    View screen = preview.isNull() ? pendingScreen(wallpaper) : image(preview).resizable();
    View well = DesktopPreview{wallpaper, screen, lift}.view();
    if (active_) well = well.overlay(activeBadge().padding(EdgeInsets{12, 12, 0, 0}), Alignment::topLeading);
    // The panel colour lies behind the name bar, whose child widgets Qt paints after their parent.
    View content = vstack(HAlign::center, 0, {well, color(AppPalette::panel())});
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    view::render(cardChrome(content, active_, hoverProgress()), p, QSizeF(size()));
}

}  // namespace kb
