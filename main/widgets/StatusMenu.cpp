#include "main/widgets/StatusMenu.h"

#include "main/core/AppSettings.h"
#include "main/services/FocusTimer.h"
#include "main/widgets/WidgetManager.h"
#include "platform/TrayHostWatch.h"
#include "platform/notify/Notifier.h"
#include "platform/view/Symbols.h"
#include "platform/view/Timeline.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTimer>
#include <iostream>

namespace kb {

namespace {
// The gate is let go at the latest this long after a menu opened, in case a tray host never
// reports that its menu closed.
constexpr int kGateSafetyMs = 30000;

QuickMenuEntry entry(QString title, QString symbol, QString key, bool checked, QuickAction action) {
    return {false, std::move(title), std::move(symbol), std::move(key), checked, action};
}
QuickMenuEntry separator() { return {true, {}, {}, {}, false, QuickAction::openMainWindow}; }

QIcon symbolIcon(const QString& name, const QColor& tint, int side = 32) {
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    Symbols::draw(p, name, QRectF(0, 0, side, side), tint);
    return QIcon(pixmap);
}
}  // namespace

std::vector<QuickMenuEntry> quickMenuEntries(const QuickMenuState& s) {
    std::vector<QuickMenuEntry> e;
    if (s.updateVersion) {
        e.push_back(entry(QStringLiteral("Update to Kestrelboard ") + *s.updateVersion, QStringLiteral("arrow.down.circle"),
                          {}, false, QuickAction::installUpdate));
        e.push_back(separator());
    }
    e.push_back(entry(QStringLiteral("Open Kestrelboard"), QStringLiteral("macwindow"), {}, false, QuickAction::openMainWindow));
    e.push_back(entry(QStringLiteral("Themes"), QStringLiteral("rectangle.on.rectangle.angled"), {}, false, QuickAction::showThemes));
    e.push_back(entry(QStringLiteral("Add Widgets"), QStringLiteral("plus.square.on.square"), {}, false, QuickAction::showWidgets));
    e.push_back(separator());
    e.push_back(entry((s.focusRunning ? QStringLiteral("Pause ") : QStringLiteral("Start ")) + s.focusPhaseTitle,
                      QStringLiteral("timer"), {}, false, QuickAction::toggleFocus));
    e.push_back(separator());
    e.push_back(entry(QStringLiteral("Edit & Move Widgets"), QStringLiteral("hand.draw"), {}, s.editing, QuickAction::toggleEditing));
    e.push_back(entry(QStringLiteral("Lock Widget Positions"), {}, {}, s.locked, QuickAction::toggleLocked));
    e.push_back(separator());
    e.push_back(entry(QStringLiteral("Settings\u2026"), QStringLiteral("gearshape"), QStringLiteral(","), false,
                      QuickAction::showSettings));
    if (s.updaterEnabled && !s.updateVersion)
        e.push_back(entry(QStringLiteral("Check for Updates\u2026"), {}, {}, false, QuickAction::checkForUpdates));
    e.push_back(entry(QStringLiteral("Quit Kestrelboard"), {}, QStringLiteral("q"), false, QuickAction::quit));
    return e;
}

ShellLinks& ShellLinks::shared() {
    static ShellLinks links;
    return links;
}

QuickMenuState currentQuickMenuState() {
    const ShellLinks& links = ShellLinks::shared();
    const AppSettings& settings = AppSettings::shared();
    const FocusTimer& focus = FocusTimer::shared();
    QuickMenuState s;
    s.updateVersion = links.availableUpdate ? links.availableUpdate() : std::nullopt;
    s.updaterEnabled = links.updaterEnabled && links.updaterEnabled();
    s.focusRunning = focus.isRunning();
    s.focusPhaseTitle = FocusTimer::title(focus.phase());
    s.editing = settings.editing();
    s.locked = settings.locked();
    return s;
}

void performQuickAction(QuickAction action) {
    ShellLinks& links = ShellLinks::shared();
    auto show = [&links](std::optional<QuickMenuTab> tab) {
        if (links.showMainWindow) links.showMainWindow(tab);
    };
    switch (action) {
    case QuickAction::installUpdate:
        if (links.installUpdate) QTimer::singleShot(0, qApp, links.installUpdate);
        break;
    case QuickAction::openMainWindow: show(std::nullopt); break;
    case QuickAction::showThemes: show(QuickMenuTab::themes); break;
    case QuickAction::showWidgets: show(QuickMenuTab::widgets); break;
    case QuickAction::toggleFocus: FocusTimer::shared().toggle(); break;
    case QuickAction::toggleEditing: WidgetManager::shared().setEditing(!AppSettings::shared().editing()); break;
    case QuickAction::toggleLocked: AppSettings::shared().setLocked(!AppSettings::shared().locked()); break;
    case QuickAction::showSettings: show(QuickMenuTab::settings); break;
    case QuickAction::checkForUpdates:
        show(QuickMenuTab::settings);
        if (links.checkForUpdates) QTimer::singleShot(0, qApp, links.checkForUpdates);
        break;
    case QuickAction::quit: QCoreApplication::quit(); break;
    }
}

const char* const StatusItemController::kNoTrayLine =
    "kestrelboard: no system tray to show the Kestrelboard menu in (GNOME needs an AppIndicator extension); "
    "the menu icon appears when a tray starts";
const char* const StatusItemController::kNoTrayTitle = "Kestrelboard has no menu icon";
const char* const StatusItemController::kNoTrayBody =
    "This desktop has no system tray. The widgets work as usual; the Kestrelboard icon and its menu appear as soon "
    "as a tray starts.";

StatusItemController::StatusItemController(QObject* parent)
    : StatusItemController(new TrayHostWatch(QDBusConnection::sessionBus()), DBusNotifier::create(), std::cerr, parent) {}

StatusItemController::StatusItemController(TrayHostWatch* hosts, std::shared_ptr<Notifier> notifier, std::ostream& err,
                                           QObject* parent)
    : QObject(parent), menu_(std::make_unique<QMenu>()), hosts_(hosts) {
    hosts_->setParent(this);
    gateSafety_.setSingleShot(true);
    connect(&gateSafety_, &QTimer::timeout, this, [this] { holdGate(false); });
    // One menu object serves both tray protocols; its entries are replaced whenever it opens.
    connect(menu_.get(), &QMenu::aboutToShow, this, [this] {
        rebuildMenu();
        holdGate(true);
    });
    connect(menu_.get(), &QMenu::aboutToHide, this, [this] { holdGate(false); });
    rebuildMenu();
    if (hosts_->present()) {
        makeItem();
        return;
    }
    err << kNoTrayLine << std::endl;
    if (notifier) notifier->post(QString::fromUtf8(kNoTrayTitle), QString::fromUtf8(kNoTrayBody));
    connect(hosts_, &TrayHostWatch::appeared, this, &StatusItemController::makeItem);
}

void StatusItemController::makeItem() {
    if (item_) return;
    if (hosts_) {
        hosts_->disconnect(this);
        hosts_->deleteLater();  // it may be the one calling
        hosts_ = nullptr;
    }
    item_ = std::make_unique<QSystemTrayIcon>();
    const QColor tint = QGuiApplication::palette().color(QPalette::WindowText);
    item_->setIcon(symbolIcon(QStringLiteral("square.grid.2x2.fill"), tint));
    item_->setToolTip(QStringLiteral("Kestrelboard"));
    item_->setContextMenu(menu_.get());
    connect(item_.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) { clicked(r); });
    item_->show();
}

StatusItemController::~StatusItemController() { holdGate(false); }

void StatusItemController::rebuildMenu() {
    menu_->clear();
    for (const QuickMenuEntry& e : quickMenuEntries(currentQuickMenuState())) {
        if (e.separator) {
            menu_->addSeparator();
            continue;
        }
        QString text = e.title;
        text.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* a = menu_->addAction(text);
        if (!e.symbol.isEmpty()) a->setIcon(symbolIcon(e.symbol, menu_->palette().color(QPalette::WindowText)));
        if (e.key == QLatin1String(",")) a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
        else if (!e.key.isEmpty()) a->setShortcut(QKeySequence(QStringLiteral("Ctrl+") + e.key.toUpper()));
        if (e.checked) {
            a->setCheckable(true);
            a->setChecked(true);
        }
        const QuickAction action = e.action;
        connect(a, &QAction::triggered, this, [this, action] {
            holdGate(false);
            performQuickAction(action);
        });
    }
}

void StatusItemController::showQuickMenu() { menu_->popup(QCursor::pos()); }

void StatusItemController::clicked(int reason) {
    // Right-clicks open the context menu through the tray itself.
    if (reason != QSystemTrayIcon::Trigger && reason != QSystemTrayIcon::DoubleClick) return;
    if (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier) {
        showQuickMenu();
        return;
    }
    if (ShellLinks::shared().toggleMainWindow) ShellLinks::shared().toggleMainWindow();
}

void StatusItemController::holdGate(bool on) {
    if (on == holding_) return;
    holding_ = on;
    if (on) {
        view::PauseGate::shared().hold();
        gateSafety_.start(kGateSafetyMs);
    } else {
        gateSafety_.stop();
        view::PauseGate::shared().release();
    }
}

}  // namespace kb
