/*
 * Builds the themes page as a column of header, welcome banner and section, and keeps it in step
 * with the window model. The picker, the chips and the banner's close button write to the model
 * and leave the page alone; follow(), run on the change signals of the model and of the
 * saved-theme store, compares them with the shown... values and rebuilds what differs. Replaced
 * parts are hidden at once and deleted later, since the change may have begun inside one of their
 * own events. Texts, chips and skin lists come from stateless functions.
 */
#include "main/window/ThemesTab.h"

#include "main/core/base/Color.h"
#include "main/settings/AppPalette.h"
#include "main/settings/SettingsGroup.h"
#include "main/themes/DesktopSnapshots.h"
#include "main/themes/ThemeStore.h"
#include "main/widgets/StatusMenu.h"
#include "main/window/CardGrid.h"
#include "main/window/MainTabs.h"
#include "main/window/TabHeader.h"
#include "main/window/ThemeCard.h"
#include "platform/view/Layout.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace kb {

using namespace view;

namespace ThemesTabModel {

// An unset group lets every skin through; a set one keeps the skins whose group matches, in the
// order of allSkins.
std::vector<Skin> skins(std::optional<ThemeGroup> group, bool snapshot) {
    std::vector<Skin> list;
    for (Skin s : allSkins)
        if (!group || kb::group(s) == *group) list.push_back(s);
    // The size test matters because resize also grows: a group of four would be padded with two
    // value-initialised skins.
    if (snapshot && list.size() > 6) list.resize(6);
    return list;
}

std::vector<Chip> chips() {
    // The unset group of this chip is the same value the model and skins() use for "no filter", so
    // choosing it needs no special case.
    std::vector<Chip> list{{QStringLiteral("All"), int(allSkins.size()), std::nullopt}};
    // The kb:: prefix names the catalogue's functions, not those of the same name in this
    // namespace.
    for (ThemeGroup g : allThemeGroups) list.push_back({kb::title(g), int(kb::skins(g).size()), g});
    return list;
}

QString title(ThemesSection section) {
    return section == ThemesSection::themes ? QStringLiteral("Themes") : QStringLiteral("My Themes");
}

QString subtitle(ThemesSection section) {
    return section == ThemesSection::themes
               ? QString::number(allSkins.size()) + QStringLiteral(" designs, each with its own layout, decoration and wallpaper")
               : QStringLiteral("Desktops you've arranged and saved, ready to bring back");
}

QString welcomeText(bool trayIcon) {
    return QStringLiteral("Pick a theme to lay out your desktop, or add single widgets from the Widgets tab. ") +
           (trayIcon ? QStringLiteral("This window lives behind the Kestrelboard icon in the system tray.")
                     : QStringLiteral("To bring this window back, launch Kestrelboard again."));
}

QStringList pickerLabels(size_t savedCount) {
    return {QStringLiteral("All Themes"),
            savedCount == 0 ? QStringLiteral("My Themes") : QStringLiteral("My Themes \u00B7 ") + QString::number(savedCount)};
}

}  // namespace ThemesTabModel

namespace {

// The banner's round close button.
class CloseButton : public ViewControl {
public:
    CloseButton(std::function<void()> action, QWidget* parent)
        : ViewControl(QStringLiteral("Close"), parent), action_(std::move(action)) {}
    // The colour is chosen from the hover state when the view is made, so the button stores no
    // look of its own.
    View look() const override {
        return symbol(QStringLiteral("xmark"))
            .font(uiFont(10, FontWeight::bold))
            .foreground(state().hovered ? AppPalette::text() : AppPalette::secondary())
            .frame(22, 22);
    }

protected:
    void activate() override { action_(); }

private:
    std::function<void()> action_;
};

}  // namespace

// ---- WelcomeBanner ----

WelcomeBanner::WelcomeBanner(std::function<void()> dismiss, QWidget* parent) : QWidget(parent), dismiss_(std::move(dismiss)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    row->addWidget(new ViewLabel(
                       [] {
                           return symbol(QStringLiteral("sparkles"))
                               .font(uiFont(15, FontWeight::semibold))
                               .foreground(AppPalette::ink())
                               .frame(34, 34)
                               .background(AppPalette::accent(), Shape::circle());
                       },
                       this),
                   0, Qt::AlignVCenter);
    auto* texts = new ViewLabel(
        [] {
            // trayIconShown is a callback that may be unset, so it is tested before the call.
            // Unset counts as no tray icon, and the text then says to launch the application
            // again.
            return vstack(HAlign::leading, 2,
                          {text(QStringLiteral("Welcome to Kestrelboard")).font(uiFont(13, FontWeight::semibold)).foreground(AppPalette::text()),
                           text(ThemesTabModel::welcomeText(ShellLinks::shared().trayIconShown && ShellLinks::shared().trayIconShown()))
                               .font(uiFont(11.5))
                               .foreground(AppPalette::secondary())});
        },
        this);
    // Ignoring the width hint lets the text shrink and wrap between the icon and the close button,
    // so it does not force a minimum width on the window.
    texts->setSizePolicy(QSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred));
    row->addWidget(texts, 1, Qt::AlignVCenter);
    // The click goes through dismiss(), so calling that method directly has the same effect as the
    // button.
    row->addWidget(new CloseButton([this] { this->dismiss(); }, this), 0, Qt::AlignVCenter);
}

void WelcomeBanner::dismiss() {
    // An empty callback is allowed and makes closing do nothing.
    if (dismiss_) dismiss_();
}

void WelcomeBanner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    view::render(roundedRectangle(12).fill(AppPalette::panel()).overlay(roundedRectangle(12).strokeBorder(AppPalette::stroke(), 1)), p,
                 QSizeF(size()));
}

// ---- ThemesTab ----

ThemesTab::ThemesTab(MainWindowModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    // The column is filled from the top down, so the header is built first, then the banner, then
    // the section. header_ is still null here, which takes the appending branch.
    rebuildHeader();
    // Closing changes the model only; the banner is hidden by follow().
    banner_ = new WelcomeBanner([this] { model_.setShowWelcome(false); }, this);
    auto* bannerBox = new QHBoxLayout;
    bannerBox->setContentsMargins(24, 0, 24, 16);
    bannerBox->addWidget(banner_);
    column_->addLayout(bannerBox);
    banner_->setVisible(model_.showWelcome());
    rebuildSection();
    // Connected last, so follow() finds the header, the banner and the section already built.
    connect(&model_, &MainWindowModel::themesChanged, this, &ThemesTab::follow);
    connect(&ThemeStore::shared(), &ThemeStore::themesChanged, this, &ThemesTab::follow);
}

void ThemesTab::rebuildHeader() {
    // Records the count the labels are made from; follow() compares it with the store to tell when
    // they are out of date.
    shownSaved_ = ThemeStore::shared().themes().size();
    const QStringList labels = ThemesTabModel::pickerLabels(shownSaved_);
    // The first callback compares the section's integer value with the label index and the second
    // maps index 0 to themes and the rest to mine, so the enumerators must keep the order of the
    // labels.
    picker_ = new PillPicker(
        labels, [this](int i) { return int(model_.themesSection()) == i; },
        [this](int i) { model_.setThemesSection(i == 0 ? ThemesSection::themes : ThemesSection::mine); },
        QStringLiteral("Section"), 28, this);
    picker_->setFixedWidth(250);
    auto* header = new TabHeader(ThemesTabModel::title(model_.themesSection()), ThemesTabModel::subtitle(model_.themesSection()),
                                 picker_, this);
    // A later header takes the old one's place in the column; adding it at the end would put it
    // below the section.
    if (header_) {
        // The old header may be inside its own picker's event: it goes on a later turn.
        delete column_->replaceWidget(header_, header);  // the layout item that held it
        header_->hide();
        header_->deleteLater();
    } else {
        column_->addWidget(header);
    }
    header_ = header;
}

void ThemesTab::rebuildSection() {
    // The old sheet's pictures still waiting are no longer wanted; the new cards ask for theirs.
    DesktopSnapshots::shared().cancelPending();
    // A chip of the old section may be inside its own click: it goes on a later turn.
    if (section_) {
        column_->removeWidget(section_);
        section_->hide();
        section_->deleteLater();
    }
    // These pointers lead into the section that is about to be deleted. They are dropped now
    // because follow() walks chips_ after a rebuild and the accessors hand out the others.
    chips_.clear();
    grid_ = nullptr;
    mine_ = nullptr;
    // What is about to be shown is recorded for follow() to compare. The group is recorded in the
    // mine section too, so a change of group there also counts as a difference.
    shownSection_ = model_.themesSection();
    shownGroup_ = model_.themeGroup();
    if (shownSection_ == ThemesSection::mine) {
        // Here section_ and mine_ are the same widget: one name for replacing it, the other for
        // the accessor.
        section_ = mine_ = MainTabs::makeMyThemes(this);
    } else {
        section_ = new QWidget(this);
        auto* box = new QVBoxLayout(section_);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(0);
        auto* chipRow = new QHBoxLayout;
        chipRow->setContentsMargins(24, 0, 24, 16);
        chipRow->setSpacing(6);
        for (const auto& chip : ThemesTabModel::chips()) {
            const auto group = chip.group;
            // The group is captured by value because the loop's chip is gone by the time of a
            // click. Whether the chip is selected is asked of the model, so a repaint is enough to
            // refresh it.
            auto* c = new FilterChip(
                chip.title, QString(), chip.count, [this, group] { return model_.themeGroup() == group; },
                [this, group] { model_.setThemeGroup(group); }, section_);
            chips_.push_back(c);
            chipRow->addWidget(c);
        }
        chipRow->addStretch(1);
        box->addLayout(chipRow);
        const bool snapshot = isSnapshot(this);
        // Made without a parent, then handed to the scroll wrapper below once its cards are set.
        grid_ = new CardGrid(380, 16, 16, QMargins(24, 0, 24, 24));
        std::vector<Card*> cards;
        for (Skin s : ThemesTabModel::skins(shownGroup_, snapshot)) cards.push_back(new ThemeCard(s, grid_));
        grid_->setCards(cards);
        box->addWidget(new MaybeScroll(grid_, section_), 1);
    }
    // The section is the last item of the column, so appending puts a rebuilt one back in the same
    // place under the banner.
    column_->addWidget(section_, 1);
}

void ThemesTab::follow() {
    // The picker's labels are fixed when it is made: a new count of saved desktops makes a new
    // header; otherwise the texts change in place and the picker slides to its new choice.
    if (shownSaved_ != ThemeStore::shared().themes().size()) {
        rebuildHeader();
    } else {
        header_->setTexts(ThemesTabModel::title(model_.themesSection()), ThemesTabModel::subtitle(model_.themesSection()));
        picker_->update();
    }
    banner_->setVisible(model_.showWelcome());
    // Rebuilding is kept for a real change of section or group. Closing the banner, for example,
    // leaves both equal, and the cards stay as they are.
    if (shownSection_ != model_.themesSection() || shownGroup_ != model_.themeGroup()) rebuildSection();
    for (FilterChip* c : chips_) c->update();
}

}  // namespace kb
