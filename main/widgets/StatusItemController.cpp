#include "main/widgets/StatusItemController.h"

#include "platform/TrayHostWatch.h"
#include "platform/notify/Notifier.h"
#include "platform/view/Symbols.h"
#include "platform/view/Timeline.h"

#include <QAction>
#include <QCursor>
#include <QDBusConnection>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <iostream>

namespace kb {

namespace {
// The gate is let go at the latest this long after a menu opened, in case a tray host never
// reports that its menu closed.
constexpr int kGateSafetyMs = 30000;

QIcon symbolIcon(const QString& name, const QColor& tint, int side = 32) {
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    Symbols::draw(p, name, QRectF(0, 0, side, side), tint);
    return QIcon(pixmap);
}
}  // namespace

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
        a->setShortcut(quickMenuShortcut(e));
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
