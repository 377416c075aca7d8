#include "platform/x11/WindowLevels.h"

#include "platform/x11/X11.h"

#include <xcb/shape.h>

#include <QEvent>
#include <QPlatformSurfaceEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <cmath>
#include <optional>
#include <vector>

namespace kb::WindowLevels {

namespace {

constexpr std::uint32_t kAllDesktops = 0xFFFFFFFF;
constexpr std::uint32_t kStateAdd = 1;
constexpr std::uint32_t kSourceApplication = 1;
constexpr std::uint32_t kSourcePager = 2;  // "direct user action": window managers honour restacks from it
constexpr std::uint32_t kStackAbove = 0;

// Per-window state, kept as a child of the widget and watching its QWindow.
class LevelHook : public QObject {
public:
    LevelHook(QWidget* widget, WindowLevel level, bool clickThrough)
        : QObject(widget), level_(level), clickThrough_(clickThrough), widget_(widget) {
        setObjectName(QStringLiteral("kb-window-level"));
        widget->installEventFilter(this);  // to follow a native window made again
    }

    WindowLevel level_;
    bool clickThrough_;
    std::optional<QRegion> inputRegion_;
    QWindow* watched_ = nullptr;

    void watch() {
        QWindow* handle = widget_->windowHandle();
        if (handle && handle != watched_) {
            handle->installEventFilter(this);
            watched_ = handle;
            // The input shape is in device pixels: a window moved to a screen of another scale
            // takes clicks on its old pixels until it is set again at the new ratio.
            connect(handle, &QWindow::screenChanged, this, [this](QScreen* screen) {
                watchScreen(screen);
                reshapeInput();
            });
            watchScreen(handle->screen());
        }
    }

    // A screen whose scale follows its DPI changes it in place.
    void watchScreen(QScreen* screen) {
        disconnect(screenDpi_);
        if (screen) screenDpi_ = connect(screen, &QScreen::logicalDotsPerInchChanged, this, [this] { reshapeInput(); });
    }

    // Sets the input shape again at the window's current ratio, on its current native window.
    void reshapeInput() {
        QWindow* handle = widget_ ? widget_->windowHandle() : nullptr;
        if (handle && handle->handle() && inputRegion_) applyInputShape();
    }

    void applyEwmh() {
        QWindow* handle = widget_->windowHandle();
        if (!handle || !x11::connection()) return;
        const auto id = static_cast<xcb_window_t>(handle->winId());
        const auto& a = x11::atoms();
        x11::sendRootMessage(id, a.netWmDesktop, kAllDesktops, kSourceApplication);
        x11::sendRootMessage(id, a.netWmState, kStateAdd, a.netWmStateSticky, 0, kSourceApplication);
        x11::sendRootMessage(id, a.netWmState, kStateAdd, a.netWmStateSkipTaskbar, a.netWmStateSkipPager,
                             kSourceApplication);
        applyInputShape();
    }

    void applyInputShape() {
        QWindow* handle = widget_->windowHandle();
        xcb_connection_t* c = x11::connection();
        if (!handle || !c || clickThrough_) return;
        const auto id = static_cast<xcb_window_t>(handle->winId());
        if (!inputRegion_) {
            xcb_shape_mask(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, id, 0, 0, XCB_NONE);
        } else {
            const double scale = handle->devicePixelRatio();
            std::vector<xcb_rectangle_t> rects;
            for (const QRect& r : *inputRegion_) {
                const int x0 = static_cast<int>(std::floor(r.left() * scale));
                const int y0 = static_cast<int>(std::floor(r.top() * scale));
                const int x1 = static_cast<int>(std::ceil((r.left() + r.width()) * scale));
                const int y1 = static_cast<int>(std::ceil((r.top() + r.height()) * scale));
                rects.push_back({static_cast<int16_t>(x0), static_cast<int16_t>(y0),
                                 static_cast<uint16_t>(std::max(0, x1 - x0)), static_cast<uint16_t>(std::max(0, y1 - y0))});
            }
            xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED, id, 0, 0,
                                 static_cast<uint32_t>(rects.size()), rects.data());
        }
        xcb_flush(c);
    }

    // Click-through is switched on only once the window is mapped: set before mapping, some
    // window managers leave their frame catching the clicks.
    void setTransparentForInput(bool on) {
        QWindow* handle = widget_->windowHandle();
        if (!handle) return;
        Qt::WindowFlags f = handle->flags();
        f.setFlag(Qt::WindowTransparentForInput, on);
        if (f != handle->flags()) {
            handle->setFlags(f);
            widget_->overrideWindowFlags(f);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == widget_ && event->type() == QEvent::WinIdChange && widget_->internalWinId()) {
            watch();
            reshapeInput();
        } else if (watched == widget_->windowHandle()) {
            if (event->type() == QEvent::Expose && widget_->windowHandle()->isExposed() && !mapped_) {
                mapped_ = true;
                applyEwmh();
                if (clickThrough_) setTransparentForInput(true);
            } else if (event->type() == QEvent::Hide) {
                mapped_ = false;
                setTransparentForInput(false);
            } else if (event->type() == QEvent::Resize ||
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
                       event->type() == QEvent::DevicePixelRatioChange ||
#endif
                       (event->type() == QEvent::PlatformSurface &&
                        static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
                            QPlatformSurfaceEvent::SurfaceCreated)) {
                // A new ratio reaches the native window's size after the screen change, or Qt
                // makes the native window again: the shape goes with the window as it now is.
                reshapeInput();
            }
        }
        return false;
    }

private:
    QPointer<QWidget> widget_;
    QMetaObject::Connection screenDpi_;
    bool mapped_ = false;
};

LevelHook* hookOf(const QWidget* window) {
    return window ? window->findChild<LevelHook*>(QStringLiteral("kb-window-level"), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

}  // namespace

Qt::WindowFlags flagsFor(WindowLevel level) {
    Qt::WindowFlags f = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint;
    switch (level) {
    case WindowLevel::decoration:
    case WindowLevel::desktopWidget: f |= Qt::WindowStaysOnBottomHint; break;
    case WindowLevel::editBackdrop:
    case WindowLevel::floating: f |= Qt::WindowStaysOnTopHint; break;
    }
    return f;
}

int rank(WindowLevel level) { return static_cast<int>(level); }

void prepare(QWidget* window, WindowLevel level, bool clickThrough) {
    if (!window) return;
    window->setAttribute(Qt::WA_TranslucentBackground);
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->setAttribute(Qt::WA_NoSystemBackground);
    window->setWindowFlags(flagsFor(level));
    LevelHook* hook = hookOf(window);
    if (!hook) hook = new LevelHook(window, level, clickThrough);
    hook->level_ = level;
    hook->clickThrough_ = clickThrough;
    window->winId();  // creates the QWindow so the hook can watch it
    hook->watch();
}

void setLevel(QWidget* window, WindowLevel level) {
    LevelHook* hook = hookOf(window);
    if (!hook) return prepare(window, level);
    if (hook->level_ == level) return;
    hook->level_ = level;
    Qt::WindowFlags f = flagsFor(level);
    if (QWindow* handle = window->windowHandle()) {
        f |= handle->flags() & Qt::WindowTransparentForInput;
        handle->setFlags(f);
    }
    window->overrideWindowFlags(f);
    hook->watch();
}

WindowLevel level(const QWidget* window) {
    const LevelHook* hook = hookOf(window);
    return hook ? hook->level_ : WindowLevel::floating;
}

void keepAbove(QWidget* window, bool on) {
    if (!window) return;
    QWindow* handle = window->windowHandle();
    // Transient for the program as a whole (its group), as a dialog without a parent is: a window
    // manager keeps a dialog that belongs to one window in that window's layer (openbox raises
    // the parent of a modal one instead of the dialog), under our kept-above windows.
    if (handle && on) handle->setTransientParent(nullptr);
    Qt::WindowFlags f = window->windowFlags();
    f.setFlag(Qt::WindowStaysOnTopHint, on);
    if (f == window->windowFlags()) return;
    // On the native window directly: QWidget::setWindowFlags would hide the window being shown (Qt
    // sends a shown window's new state to the window manager).
    if (handle) handle->setFlags(f);
    window->overrideWindowFlags(f);
}

void activate(QWidget* window) {
    if (!window) return;
    window->activateWindow();
    // A window with a focused field keeps it; a bare one (a backdrop) takes the keys itself.
    if (!window->focusWidget()) window->setFocus(Qt::ActiveWindowFocusReason);
    QWindow* handle = window->windowHandle();
    if (handle && x11::connection() && x11::atoms().netActiveWindow != XCB_NONE)
        x11::sendRootMessage(static_cast<xcb_window_t>(handle->winId()), x11::atoms().netActiveWindow, kSourcePager,
                             XCB_CURRENT_TIME);
}

void setClickThrough(QWidget* window, bool on) {
    LevelHook* hook = hookOf(window);
    if (!hook) return;
    hook->clickThrough_ = on;
    if (window->isVisible()) hook->setTransparentForInput(on);
    if (!on) hook->applyInputShape();
}

void setInputRegion(QWidget* window, const QRegion& region) {
    LevelHook* hook = hookOf(window);
    if (!hook) return;
    hook->inputRegion_ = region;
    if (window->isVisible()) hook->applyInputShape();
}

void clearInputRegion(QWidget* window) {
    LevelHook* hook = hookOf(window);
    if (!hook) return;
    hook->inputRegion_.reset();
    if (window->isVisible()) hook->applyInputShape();
}

void restack(const QList<QWidget*>& bottomToTop) {
    const auto& a = x11::atoms();
    if (!x11::connection() || a.netRestackWindow == XCB_NONE) {
        for (QWidget* w : bottomToTop)
            if (w && w->isVisible()) w->raise();
        return;
    }
    xcb_window_t below = XCB_NONE;
    for (QWidget* w : bottomToTop) {
        if (!w || !w->isVisible() || !w->windowHandle()) continue;
        const auto id = static_cast<xcb_window_t>(w->windowHandle()->winId());
        if (below != XCB_NONE) x11::sendRootMessage(id, a.netRestackWindow, kSourcePager, below, kStackAbove);
        below = id;
    }
}

Stacking stackingOf(const QVector<std::uint32_t>& listed, const QVector<std::uint32_t>& wanted) {
    qsizetype last = -1;
    bool unlisted = false;
    bool ordered = true;
    for (std::uint32_t id : wanted) {
        const qsizetype at = listed.indexOf(id);
        if (at < 0) {
            unlisted = true;
            continue;
        }
        if (at < last) ordered = false;
        last = at;
    }
    // Listed ones out of order are restacked at once: waiting for the others changes nothing there.
    return !ordered ? Stacking::outOfOrder : unlisted ? Stacking::unlisted : Stacking::inOrder;
}

Stacking stacking(const QList<QWidget*>& bottomToTop) {
    const auto& a = x11::atoms();
    if (!x11::connection() || a.netClientListStacking == XCB_NONE) return Stacking::inOrder;
    QVector<std::uint32_t> wanted;
    for (QWidget* w : bottomToTop)
        if (w && w->isVisible() && w->windowHandle()) wanted.push_back(static_cast<std::uint32_t>(w->windowHandle()->winId()));
    return stackingOf(x11::property32(x11::rootWindow(), a.netClientListStacking), wanted);
}

}  // namespace kb::WindowLevels
