/*
 * Builds the window's content and keeps it in step with the model and the updater. A sidebar row
 * does not mark itself when clicked: it sets the tab on the model, whose tabChanged signal
 * repaints the rows and makes MainView swap the tab's view. The controls describe themselves in
 * look() from the state of the moment, so a change needs only update(). A layout sizes the tab's
 * view in a live window, while in a snapshot MainView sets its geometry by hand. The model and the
 * updater are held by reference and must outlive these widgets.
 */
#include "main/window/MainView.h"

#include "main/core/AppSettings.h"
#include "main/core/base/Color.h"
#include "main/settings/AppPalette.h"
#include "main/update/Updater.h"
#include "main/widgets/WidgetManager.h"
#include "main/window/MainTabs.h"
#include "main/window/TabHeader.h"
#include "main/window/ThemesTab.h"
#include "platform/view/Layout.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

namespace kb {

using namespace view;

namespace {

// The application's mark: the accent tile with the widget grid on it.
View appIcon() {
    return zstack({roundedRectangle(8).fill(LinearGradient{evenStops({AppPalette::accent(), grey(0.72)}), UnitPoint::top,
                                                           UnitPoint::bottom}),
                   symbol(QStringLiteral("square.grid.2x2.fill")).font(uiFont(17, FontWeight::semibold)).foreground(AppPalette::ink())})
        .frame(32, 32);
}

// A one-point vertical rule in the stroke colour.
class Rule : public QWidget {
public:
    explicit Rule(QWidget* parent) : QWidget(parent) { setFixedWidth(1); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), AppPalette::stroke()); }
};
}  // namespace

// ---- SidebarRow ----

SidebarRow::SidebarRow(MainTab tab, std::function<bool()> selected, std::function<void()> action, QWidget* parent)
    : ViewControl(title(tab), parent), tab_(tab), selected_(std::move(selected)), action_(std::move(action)) {
    setFixedHeight(34);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

View SidebarRow::look() const {
    // Asked anew at each look, so the row holds no copy of the selection that could go stale.
    // `selected_` must hold a function, as calling an empty one throws; only the action may be
    // empty.
    const bool selected = selected_();
    const ControlState s = state();
    View label = hstack(VAlign::center, 10,
                        {symbol(symbolName(tab_))
                             .font(uiFont(13.5, FontWeight::semibold))
                             .foreground(selected ? AppPalette::cream() : AppPalette::secondary())
                             .frame(22, std::nullopt),
                         text(title(tab_))
                             .font(uiFont(13, selected ? FontWeight::semibold : FontWeight::medium))
                             .foreground(selected ? AppPalette::text() : withOpacity(AppPalette::text(), 0.72)),
                         spacer(0)})
                     .padding(Edge::horizontal, 10)
                     .frame(std::nullopt, 34);
    // Selection outranks hover: a selected row looks the same under the pointer. Any other row
    // keeps its fill at opacity 0 and goes to 0.045 when hovered.
    View back = selected ? roundedRectangle(8)
                               .fill(withOpacity(AppPalette::cream(), 0.09))
                               .overlay(roundedRectangle(8).strokeBorder(withOpacity(AppPalette::cream(), 0.08), 1))
                         : roundedRectangle(8).fill(srgb(1, 1, 1, s.hovered ? 0.045 : 0));
    // Laid over whichever background was chosen, so keyboard focus shows on selected and
    // unselected rows alike.
    if (s.focused) back = back.overlay(roundedRectangle(8).strokeBorder(withOpacity(AppPalette::cream(), 0.6), 1.5));
    return label.background(back);
}

void SidebarRow::activate() {
    if (action_) action_();
}

// ---- UpdatePill ----

UpdatePill::UpdatePill(Updater& updater, QWidget* parent)
    : ViewControl(QStringLiteral("Update available"), parent), updater_(updater) {
    setFixedHeight(40);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(&updater_, &Updater::changed, this, &UpdatePill::follow);
    // The signal tells only of later changes; this call takes up what the updater already knows.
    follow();
}

void UpdatePill::follow() {
    setVisible(updater_.available().has_value());
    setEnabled(!updater_.isBusy());
    // The text can change while visibility and enabling stay as they are, for instance when one
    // version replaces another, so a repaint is asked for explicitly.
    update();
}

View UpdatePill::look() const {
    const auto release = updater_.available();
    const bool busy = updater_.isBusy();
    // With no release known the version is empty, as reading an empty optional is not allowed.
    const QString version = release ? release->version : QString();
    // The unbounded maximum width lets the pill fill the sidebar's column; equal minimum and
    // maximum heights pin it to the 40 set in the constructor.
    view::FlexFrame wide;
    wide.maxWidth = infinity;
    wide.minHeight = 40;
    wide.maxHeight = 40;
    return hstack(VAlign::center, 8,
                  {symbol(busy ? QStringLiteral("arrow.down.circle") : QStringLiteral("arrow.down.circle.fill")).font(uiFont(15)),
                   vstack(HAlign::leading, 0,
                          {text(busy ? QStringLiteral("Updating\u2026") : QStringLiteral("Update available"))
                               .font(uiFont(11.5, FontWeight::semibold)),
                           text(QStringLiteral("Version ") + version).font(uiFont(10)).opacity(0.7)}),
                   spacer(0)})
        .foreground(AppPalette::ink())
        .padding(Edge::horizontal, 10)
        .frame(wide)
        .background(AppPalette::accent(), Shape::roundedRect(9));
}

void UpdatePill::activate() {
    // The enabled state follows the updater's signal, so the updater itself is asked again before
    // an install starts.
    if (!updater_.isBusy()) updater_.install();
}

// ---- Sidebar ----

Sidebar::Sidebar(MainWindowModel& model, Updater& updater, QWidget* parent) : QWidget(parent) {
    setFixedWidth(200);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 0, 12, 0);
    column->setSpacing(2);
    column->addSpacing(50);  // clear of the title bar's buttons

    // Read once and copied into the closure, so the header needs no reference to the updater
    // afterwards.
    const QString version = updater.currentVersion();
    auto* header = new ViewLabel(
        [version] {
            return hstack(VAlign::center, 10,
                          {appIcon(),
                           vstack(HAlign::leading, 1,
                                  {text(QStringLiteral("Kestrelboard")).font(uiFont(13, FontWeight::bold)).foreground(AppPalette::text()),
                                   text(QStringLiteral("Version ") + version).font(uiFont(10.5)).foreground(AppPalette::tertiary())})})
                .padding(Edge::horizontal, 6)
                .padding(Edge::bottom, 18);
        },
        this);
    column->addWidget(header);

    for (MainTab tab : allMainTabs) {
        // `tab` is captured by value because the loop variable is gone by the time the row calls
        // these; the model is captured by reference.
        auto* row = new SidebarRow(
            tab, [&model, tab] { return model.tab() == tab; }, [&model, tab] { model.setTab(tab); }, this);
        rows_.push_back(row);
        column->addWidget(row);
    }
    connect(&model, &MainWindowModel::tabChanged, this, [this] {
        // A change touches two rows, the one losing the selection and the one gaining it, so all
        // are repainted rather than tracking which.
        for (SidebarRow* row : rows_) row->update();
    });
    // Spare height collects here, which keeps the rows at the top and the pill and buttons at the
    // bottom.
    column->addStretch(1);

    pill_ = new UpdatePill(updater, this);
    column->addWidget(pill_);
    column->addSpacing(8);

    // "Edit & Move", and beside it what the quick menu offers, so that a desktop without a tray
    // keeps every command within reach.
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(6);
    auto* edit = new Button({QStringLiteral("Edit & Move"), QStringLiteral("hand.draw")}, ButtonStyle::ghost,
                            [] { WidgetManager::shared().setEditing(true); }, this);
    edit->setStretched(true);
    edit->setToolTip(QStringLiteral("Drag widgets around the desktop"));
    bottom->addWidget(edit, 1);
    auto* more = new MoreMenu(
        [](QMenu& menu) {
            AppSettings& settings = AppSettings::shared();
            QAction* lock = menu.addAction(QStringLiteral("Lock Widget Positions"));
            lock->setCheckable(true);
            lock->setChecked(settings.locked());
            // For a checkable action `on` is the state after the click, so it can be stored as it
            // is.
            QObject::connect(lock, &QAction::triggered, [](bool on) { AppSettings::shared().setLocked(on); });
            menu.addSeparator();
            QObject::connect(menu.addAction(QStringLiteral("Quit Kestrelboard")), &QAction::triggered,
                             [] { QCoreApplication::quit(); });
        },
        QStringLiteral("More"), this);
    bottom->addWidget(more);
    column->addLayout(bottom);
    column->addSpacing(14);
}

void Sidebar::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), AppPalette::sidebar()); }

// ---- MainView ----

MainView::MainView(MainWindowModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    // The starting minimum, equal to MainWindowController::minimumSize; MainWindow::place() sets
    // another to suit the rectangle it is given.
    setMinimumSize(780, 560);
    // Scroll areas and other stock widgets inside the tabs take the window's dark colours.
    QPalette pal = palette();
    for (auto role : {QPalette::Window, QPalette::Base}) pal.setColor(role, AppPalette::window());
    pal.setColor(QPalette::WindowText, AppPalette::text());
    pal.setColor(QPalette::Text, AppPalette::text());
    setPalette(pal);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    sidebar_ = new Sidebar(model_, Updater::shared(), this);
    row->addWidget(sidebar_);
    row->addWidget(new Rule(this));
    tabArea_ = new QWidget(this);
    auto* area = new QVBoxLayout(tabArea_);
    area->setContentsMargins(0, 0, 0, 0);
    // The only stretching item, so it takes what the fixed sidebar and rule leave: at the minimum
    // width, 780 - 200 - 1 = 579.
    row->addWidget(tabArea_, 1);
    tabArea_->installEventFilter(this);
    connect(&model_, &MainWindowModel::tabChanged, this, &MainView::showTab);
    // Makes the first view, as the signal comes only with a change. It needs the area's layout, so
    // it stays after that is set up.
    showTab();
}

void MainView::showTab() {
    // Only the selected tab's view exists: state held inside a tab starts afresh each time.
    if (tabView_) {
        // Until its deferred deletion the old view is still a child of the area, so it leaves the
        // layout and is hidden to keep clear of the new one. A snapshot's view was never in the
        // layout, and removing it then does nothing.
        tabArea_->layout()->removeWidget(tabView_);
        tabView_->hide();
        tabView_->deleteLater();  // a control of the old tab may be inside its own click
    }
    // MainTabs::make falls back to an empty page, so no null check follows.
    tabView_ = model_.tab() == MainTab::themes ? new ThemesTab(model_, tabArea_) : MainTabs::make(model_.tab(), tabArea_);
    if (isSnapshot(this)) {
        tabView_->show();
        placeUnrolled();
    } else {
        tabArea_->layout()->addWidget(tabView_);
        tabView_->show();
    }
}

void MainView::placeUnrolled() {
    // Laid out by the area, a tab taller than the window would be pressed into it.
    if (!tabView_) return;
    const int w = tabArea_->width();
    // Wrapped text needs a height that depends on the width, so that is asked for first where the
    // view supports it.
    const int full = tabView_->hasHeightForWidth() ? tabView_->heightForWidth(w) : tabView_->sizeHint().height();
    // In an area 560 high, a view wanting 1400 gets 1400 and its lower 840 are clipped, while one
    // wanting 300 is stretched to 560. The empty page, with no layout and a hint of -1, also gets
    // the area's height.
    tabView_->setGeometry(0, 0, w, std::max(tabArea_->height(), full));
}

bool MainView::eventFilter(QObject* watched, QEvent* e) {
    // Outside the layout nothing else would refit the view when the area changes size or the
    // view's wishes change. Placing the view does not resize the area, so this does not feed
    // itself. The event is still passed on.
    if (watched == tabArea_ && (e->type() == QEvent::Resize || e->type() == QEvent::LayoutRequest) && isSnapshot(this))
        placeUnrolled();
    return QWidget::eventFilter(watched, e);
}

void MainView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // An opaque base with a faint glow over it, centred on the top edge and fading from 0.05 to
    // nothing at a radius of 700.
    view::render(zstack({color(AppPalette::window()),
                         color(RadialGradient{{{0, withOpacity(AppPalette::cream(), 0.05)}, {1, QColor(0, 0, 0, 0)}},
                                              UnitPoint::top, 0, 700})}),
                 p, QSizeF(size()));
}

}  // namespace kb
