#include "main/window/MainWindowController.h"

#include "main/settings/AppPalette.h"
#include "main/themes/DesktopSnapshots.h"
#include "main/widgets/DialogsAbove.h"
#include "main/widgets/StatusMenu.h"
#include "main/window/MainView.h"
#include "platform/UserDefaults.h"
#include "platform/x11/PointerButtons.h"
#include "platform/x11/X11.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QJsonObject>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <utility>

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
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setFocusPolicy(Qt::NoFocus);
    // The view hangs in a plain widget, sized by hand: the scroll area takes that one's minimum as
    // it is, never the height the view's wrapping texts would like for a width.
    content_ = new QWidget(scroll);
    content_->setMinimumSize(MainWindowController::minimumSize);
    content_->installEventFilter(this);
    view_ = new MainView(model, content_);
    scroll->setWidget(content_);
    // The window itself takes focus first, so no control shows its keyboard ring until Tab.
    setFocusPolicy(Qt::ClickFocus);
    box->addWidget(scroll);
    auto& buttons = x11::PointerButtons::shared();
    connect(&buttons, &x11::PointerButtons::pressed, this, &MainWindow::pointerPressed);
    connect(&buttons, &x11::PointerButtons::released, this, &MainWindow::pointerReleased);
    // As in the desktop's other applications.
    new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_W), this, this, &QWidget::close);
    // The keys the quick menu shows (Settings, Quit) work here too.
    for (const QuickMenuEntry& e : quickMenuEntries({}))
        if (const QKeySequence keys = quickMenuShortcut(e); !keys.isEmpty())
            new QShortcut(keys, this, [action = e.action] { performQuickAction(action); });
}

void MainWindow::place(const QRect& rect) {
    const QSize least = MainWindowController::minimumSize.boundedTo(rect.size());
    setMinimumSize(least);
    // Smaller than the view's own minimum, it lays out down to what its layout needs, then scrolls.
    const QSize content = least.expandedTo(view_->layout()->minimumSize());
    view_->setMinimumSize(content);
    content_->setMinimumSize(content);
    userReport_ = false;
    releasedFrom_.reset();
    setGeometry(rect);
}

std::optional<QMargins> MainWindow::frameExtents() const {
    if (!windowHandle()) return std::nullopt;
    const auto pixels = x11::frameExtents(static_cast<xcb_window_t>(windowHandle()->winId()));
    if (!pixels) return std::nullopt;
    // Whole logical pixels that cover the frame: a title bar of 21 pixels at a scale of 2 takes 11.
    const double scale = devicePixelRatioF();
    const auto up = [scale](int n) { return int(std::ceil(n / scale)); };
    return QMargins(up(pixels->left()), up(pixels->top()), up(pixels->right()), up(pixels->bottom()));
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

void MainWindow::pointerPressed() {
    heldAt_.reset();
    releasedFrom_.reset();
    if (!isVisible() || isMinimized() || !windowHandle()) return;
    // The X server's own answer where the press went: onto this window or the window manager's
    // frame around it (a title bar, a border), not one lying over it.
    const auto id = static_cast<xcb_window_t>(windowHandle()->winId());
    const xcb_window_t frame = x11::topLevelOf(id);
    if (x11::topLevelUnderPointer() != frame) {
        // A press heard late finds the pointer where the drag has taken it: just past a border the
        // window shrank to, say.
        constexpr int lead = 16;
        const std::optional<QPoint> pointer = x11::pointerOnRoot();
        if (!pointer || !x11::windowRect(frame).adjusted(-lead, -lead, lead, lead).contains(*pointer)) return;
    }
    // Where the window stood when the button went down, as the last report before the press said:
    // a busy program hears of the press late, when the window manager may have moved it already.
    heldAt_ = reported_.value_or(x11::windowRect(id));
}

void MainWindow::pointerReleased() {
    if (!heldAt_) return;
    // A window manager reports a move or resize after the release when it gets to it: openbox a
    // title-bar move only then, and a busy one the last steps of a resize. Reports that find the
    // window away from where the hold began are the user's, until the program places it.
    releasedFrom_ = heldAt_;
    sinceRelease_.start();
    heldAt_.reset();
}

bool MainWindow::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
    if (x11::frameExtentsChanged(eventType, message)) emit frameExtentsChanged();
    // Told here, in order with the pointer's buttons; the move and resize events follow later.
    if (x11::windowConfigured(eventType, message) && windowHandle()) {
        userReport_ = heldAt_.has_value();
        reported_ = x11::windowRect(static_cast<xcb_window_t>(windowHandle()->winId()));
        // A slow window manager on a busy machine may take seconds.
        constexpr qint64 owedFor = 10000;
        if (releasedFrom_ && sinceRelease_.elapsed() < owedFor && *reported_ != *releasedFrom_) userReport_ = true;
    }
    return QWidget::nativeEvent(eventType, message, result);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* e) {
    if (watched == content_ && e->type() == QEvent::Resize) view_->setGeometry(content_->rect());
    return QWidget::eventFilter(watched, e);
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
    // Over the floating widgets, which would cover the very switch that sets them back; while
    // editing, over the dimmed backdrops, where the user sees it and Escape reaches it.
    DialogsAbove::keepOver(window_);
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

QRect MainWindowController::placement(std::optional<QRect> stored, const QList<QRect>& screens, QMargins frame) {
    // Each screen's room for the client area, the frame around it inside the screen.
    QList<QRect> rooms;
    for (const QRect& s : screens) {
        QRect room = s.marginsRemoved(frame);
        room.setSize(room.size().expandedTo(QSize(1, 1)));
        rooms << room;
    }
    const auto fitted = [](QRect r, const QRect& room) {
        r.setSize(r.size().boundedTo(room.size()));
        r.moveLeft(std::clamp(r.left(), room.left(), room.right() - r.width() + 1));
        r.moveTop(std::clamp(r.top(), room.top(), room.bottom() - r.height() + 1));
        return r;
    };
    if (stored && stored->isValid()) {
        QRect r = *stored;
        r.setSize(r.size().expandedTo(minimumSize));
        // The screen it mostly lies on, frame and all; the first of equals.
        const QRect outer = r.marginsAdded(frame);
        qsizetype best = -1;
        qint64 most = 0;
        for (qsizetype i = 0; i < screens.size(); ++i) {
            const QRect common = screens[i].intersected(outer);
            const qint64 area = qint64(common.width()) * common.height();
            if (area > most) {
                most = area;
                best = i;
            }
        }
        if (best >= 0) return fitted(r, rooms[best]);
    }
    QRect r(QPoint(0, 0), firstSize);
    if (screens.isEmpty()) return r;
    r.setSize(r.size().boundedTo(rooms.front().size()));
    // Centred with its frame.
    QRect outer = r.marginsAdded(frame);
    outer.moveCenter(screens.front().center());
    return fitted(outer.marginsRemoved(frame), rooms.front());
}

MainWindow* MainWindowController::makeWindow() {
    auto* window = new MainWindow(model_);
    userFrame_ = false;
    // Asked before the window maps, the window manager may say what its frame takes in time.
    window->winId();
    if (QWindow* handle = window->windowHandle()) x11::requestFrameExtents(static_cast<xcb_window_t>(handle->winId()));
    const std::optional<QRect> stored = storedFrame();
    userSize_ = stored && stored->isValid() ? stored->size() : firstSize;
    place(window, stored);
    connect(window, &MainWindow::closed, this, [this, window] { windowClosed(window); });
    // Only the user's moves and resizes are kept: the program's own placement, and the window
    // manager's answers to it, only show the frame.
    connect(window, &MainWindow::frameMoved, this, [this, window] {
        if (window != window_ || !window->isVisible()) return;
        if (window->geometry() != placed_ && window->handledByUser()) userFrame_ = true;
        if (userFrame_) saveTimer_.start();
    });
    connect(window, &MainWindow::frameExtentsChanged, this, [this, window] { frameExtentsChanged(window); });
    return window;
}

void MainWindowController::place(MainWindow* window, std::optional<QRect> from) {
    QList<QRect> screens;
    if (QScreen* primary = QGuiApplication::primaryScreen()) screens << primary->availableGeometry();
    for (QScreen* s : QGuiApplication::screens())
        if (s != QGuiApplication::primaryScreen()) screens << s->availableGeometry();
    placed_ = placement(from, screens, frame_);
    window->place(placed_);
}

void MainWindowController::frameExtentsChanged(MainWindow* window) {
    const std::optional<QMargins> frame = window->frameExtents();
    if (!frame || *frame == frame_) return;
    frame_ = *frame;
    // Moved only as far as the frame needs to lie on the screen: a shown window stays put if it can.
    place(window, window->geometry());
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
    if (!window_ || !userFrame_ ||
        (window_->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    userFrame_ = false;
    const QRect g = window_->geometry();
    // A window the user only moved keeps the size the user gave it: the one it shows may be fitted.
    if (g.size() != placed_.size()) userSize_ = g.size();
    const QJsonObject frame{{QStringLiteral("x"), g.x()}, {QStringLiteral("y"), g.y()},
                            {QStringLiteral("width"), userSize_.width()}, {QStringLiteral("height"), userSize_.height()}};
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
