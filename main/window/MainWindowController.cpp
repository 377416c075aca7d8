#include "main/window/MainWindowController.h"

#include "main/settings/AppPalette.h"
#include "main/themes/DesktopSnapshots.h"
#include "main/widgets/StatusMenu.h"
#include "main/window/MainView.h"
#include "platform/UserDefaults.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QJsonObject>
#include <QScreen>
#include <QVBoxLayout>

namespace kb {

MainWindow::MainWindow(MainWindowModel& model, QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(QStringLiteral("Kestrelboard"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setMinimumSize(MainWindowController::minimumSize);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, AppPalette::window());
    setPalette(pal);
    setAutoFillBackground(true);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    auto* view = new MainView(model, this);
    // The window itself takes focus first, so no control shows its keyboard ring until Tab.
    setFocusPolicy(Qt::ClickFocus);
    box->addWidget(view);
}

void MainWindow::closeEvent(QCloseEvent* e) {
    QWidget::closeEvent(e);
    if (e->isAccepted()) emit closed();
}

void MainWindow::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    emit frameMoved();
}

void MainWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    emit frameMoved();
}

MainWindowController::MainWindowController(MainWindowModel& model, UserDefaults* defaults, QObject* parent)
    : QObject(parent), model_(model), defaults_(defaults) {
    // A drag or resize sends many moves; the frame is written once it rests.
    saveTimer_.setSingleShot(true);
    saveTimer_.setInterval(400);
    connect(&saveTimer_, &QTimer::timeout, this, &MainWindowController::saveFrame);
}

UserDefaults& MainWindowController::defaults() const { return defaults_ ? *defaults_ : UserDefaults::shared(); }

MainWindowController& MainWindowController::shared() {
    static auto* controller = new MainWindowController(MainWindowModel::shared(), nullptr);
    return *controller;
}

void MainWindowController::installShellLinks() {
    ShellLinks& links = ShellLinks::shared();
    links.showMainWindow = [](std::optional<QuickMenuTab> tab) {
        std::optional<MainTab> mainTab;
        if (tab) mainTab = *tab == QuickMenuTab::themes ? MainTab::themes
                         : *tab == QuickMenuTab::widgets ? MainTab::widgets
                                                         : MainTab::settings;
        shared().show(mainTab);
    };
    links.toggleMainWindow = [] { shared().toggle(); };
    links.showWelcome = [] { MainWindowModel::shared().setShowWelcome(true); };
    links.showMyThemes = [] {
        MainWindowModel::shared().setThemesSection(ThemesSection::mine);
        shared().show(MainTab::themes);
    };
}

void MainWindowController::show(std::optional<MainTab> tab) {
    if (tab) model_.setTab(*tab);
    if (!window_) window_ = makeWindow();
    if (window_->isMinimized()) window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
    const bool fresh = !window_->isVisible();
    window_->show();
    window_->raise();
    window_->activateWindow();
    if (fresh) window_->setFocus(Qt::OtherFocusReason);
}

void MainWindowController::toggle() {
    const bool active = QGuiApplication::applicationState() == Qt::ApplicationActive;
    if (isVisible() && active) {
        window_->close();
        return;
    }
    show(std::nullopt);
}

bool MainWindowController::isVisible() const {
    return window_ && window_->isVisible() && !(window_->windowState() & Qt::WindowMinimized);
}

QRect MainWindowController::placement(std::optional<QRect> stored, const QList<QRect>& screens) {
    if (stored && stored->isValid()) {
        QRect r = *stored;
        r.setSize(r.size().expandedTo(minimumSize));
        for (const QRect& s : screens)
            if (s.intersects(r)) return r;
    }
    QRect r(QPoint(0, 0), firstSize);
    if (!screens.isEmpty()) r.moveCenter(screens.front().center());
    return r;
}

MainWindow* MainWindowController::makeWindow() {
    auto* window = new MainWindow(model_);
    QList<QRect> screens;
    if (QScreen* primary = QGuiApplication::primaryScreen()) screens << primary->availableGeometry();
    for (QScreen* s : QGuiApplication::screens())
        if (s != QGuiApplication::primaryScreen()) screens << s->availableGeometry();
    const QRect frame = placement(storedFrame(), screens);
    window->setGeometry(frame);
    connect(window, &MainWindow::closed, this, [this, window] { windowClosed(window); });
    connect(window, &MainWindow::frameMoved, this, [this, window] {
        if (window == window_ && window->isVisible()) saveTimer_.start();
    });
    return window;
}

void MainWindowController::windowClosed(MainWindow* window) {
    if (window == window_) saveFrame();
    // Nobody will see the pictures still waiting: the desktop gets the processor back.
    DesktopSnapshots::shared().cancelPending();
    // Dropped on a later turn, never inside the close itself.
    QTimer::singleShot(0, this, [this, window = QPointer<MainWindow>(window)] {
        if (!window) return;
        if (window_ == window) window_ = nullptr;
        window->deleteLater();
    });
}

void MainWindowController::saveFrame() {
    saveTimer_.stop();
    if (!window_ || (window_->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))) return;
    const QRect g = window_->geometry();
    const QJsonObject frame{{QStringLiteral("x"), g.x()}, {QStringLiteral("y"), g.y()},
                            {QStringLiteral("width"), g.width()}, {QStringLiteral("height"), g.height()}};
    if (defaults().value(frameKey) != QJsonValue(frame)) defaults().set(frameKey, frame);
}

std::optional<QRect> MainWindowController::storedFrame() const {
    const QJsonValue v = defaults().value(frameKey);
    if (!v.isObject()) return std::nullopt;
    const QJsonObject o = v.toObject();
    for (const char* key : {"x", "y", "width", "height"})
        if (!o.value(QLatin1String(key)).isDouble()) return std::nullopt;
    const auto number = [&](const char* key) {
        const double d = o.value(QLatin1String(key)).toDouble();
        return d > -1e6 && d < 1e6 ? int(d) : 0;  // a damaged value never reaches a cast unbounded
    };
    return QRect(number("x"), number("y"), number("width"), number("height"));
}

}  // namespace kb
