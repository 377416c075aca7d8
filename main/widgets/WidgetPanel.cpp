#include "main/widgets/WidgetPanel.h"

#include "main/core/base/Numeric.h"
#include "main/widgets/WidgetGeometry.h"
#include "platform/ScreenCoordinates.h"
#include "platform/x11/WindowPixels.h"
#include "platform/x11/X11.h"

#include <QApplication>
#include <QGuiApplication>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QToolTip>
#include <QWindow>
#include <QScreen>
#include <cmath>
#include <utility>

namespace kb {

FirstMouseHostingView::FirstMouseHostingView(QWidget* parent) : view::ViewHost(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
}

void FirstMouseHostingView::enterEvent(QEnterEvent* e) {
    view::ViewHost::enterEvent(e);
    if (onHover) onHover(true);
}

void FirstMouseHostingView::leaveEvent(QEvent* e) {
    view::ViewHost::leaveEvent(e);
    if (onHover) onHover(false);
}

WidgetPanel::WidgetPanel(const QRectF& frame) : QWidget(nullptr), host_(new FirstMouseHostingView(this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_X11DoNotAcceptFocus);
    setFocusPolicy(Qt::NoFocus);
    host_->setFocusPolicy(Qt::NoFocus);
    host_->installEventFilter(this);
    settle_.setSingleShot(true);
    settle_.setInterval(settleMilliseconds);
    connect(&settle_, &QTimer::timeout, this, &WidgetPanel::movesSettled);
    keepSize_.setSingleShot(true);
    keepSize_.setInterval(0);
    connect(&keepSize_, &QTimer::timeout, this, &WidgetPanel::keepPlacedSize);
    checkOnServer_.setSingleShot(true);
    checkOnServer_.setInterval(serverCheckMilliseconds);
    connect(&checkOnServer_, &QTimer::timeout, this, &WidgetPanel::checkSizeOnServer);
    setFrameRect(frame);
    host_->onPicture = [this](const QImage& picture) {
        if (shaped_) reshape(picture);
    };
}

void WidgetPanel::setShaped(bool on) {
    if (on == shaped_) return;
    shaped_ = on;
    if (!on) clearMask();
    else if (!host_->picture().isNull()) reshape(host_->picture());  // else the first picture does
}

void WidgetPanel::reshape(const QImage& picture) {
    // A picture with nothing opaque enough keeps the shape it had: an empty mask is none.
    const QRegion drawn = x11::WindowPixels::opaqueArea(picture).translated(host_->pos());
    if (!drawn.isEmpty() && drawn != mask()) setMask(drawn);
}

QRectF WidgetPanel::frameRect() const { return ScreenCoordinates::fromQt(QRectF(placed_)); }

void WidgetPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (size() != placed_.size()) keepSize_.start();
}

// Qt 6.4 can lose track of which screen a window is on while screens of different scales come and
// go, and then size the window by the wrong screen's scale (twice or half its size) or reread its
// pixel size as its size in points. The window is put back on the screen it lies on at the size
// the panel gave it; a window system that keeps refusing is left alone after a few tries.
void WidgetPanel::keepPlacedSize() {
    QWindow* w = windowHandle();
    if (!w || !w->handle() || resizeTries_ >= restoreTries) return;
    const bool otherScreen = moveToScreenOfPlace();
    if (!otherScreen && size() == placed_.size() && w->geometry().size() == placed_.size()) return;
    ++resizeTries_;
    applyPlace();
    checkOnServer_.start();
}

// The X server may keep a window at the pixel size of the screen it came from while Qt believes it
// has the new one, and Qt then sends nothing: the window's face fills only a part of it. Once the
// window manager has had its time, the size the server has is compared and asked for directly.
void WidgetPanel::checkSizeOnServer() {
    QWindow* w = windowHandle();
    if (!w || !w->handle() || !x11::connection() || serverTries_ >= restoreTries) return;
    const QRect onServer = x11::windowRect(w->winId());
    const QSize wanted = placedPixels();
    if (onServer.isEmpty() ||
        (std::abs(onServer.width() - wanted.width()) <= 1 && std::abs(onServer.height() - wanted.height()) <= 1))
        return;
    ++serverTries_;
    applyPlace();
    x11::resizeWindow(w->winId(), wanted);
    checkOnServer_.start();
}

void WidgetPanel::applyPlace() {
    moveToScreenOfPlace();
    setGeometry(placed_);
    // The widget only moves the window when its own size is unchanged, and the window keeps the
    // pixel size it had on a screen of another scale: then the window is given its geometry too.
    if (QWindow* w = windowHandle(); w && w->handle() && w->geometry() != placed_) w->setGeometry(placed_);
}

QSize WidgetPanel::placedPixels() const {
    const QScreen* on = QGuiApplication::screenAt(placed_.center());
    const double ratio = on ? on->devicePixelRatio() : devicePixelRatioF();
    return {std::max(1, saturatingRound<int>(placed_.width() * ratio)), std::max(1, saturatingRound<int>(placed_.height() * ratio))};
}

// Sized by the scale of the screen the window is placed on, not of the one Qt last saw it on.
bool WidgetPanel::moveToScreenOfPlace() {
    QWindow* w = windowHandle();
    QScreen* on = QGuiApplication::screenAt(placed_.center());
    if (!w || !on || w->screen() == on) return false;
    w->setScreen(on);  // a sibling on the same X screen: the window is not made again
    return true;
}

void WidgetPanel::setFrameRect(const QRectF& frame) {
    const QRectF qt = ScreenCoordinates::toQt(frame);
    const QPointF topLeft = WidgetGeometry::clampToX11(qt.topLeft(), devicePixelRatioF());
    const QRect r(saturatingRound<int>(topLeft.x()), saturatingRound<int>(topLeft.y()),
                  std::max(1, saturatingRound<int>(qt.width())), std::max(1, saturatingRound<int>(qt.height())));
    placed_ = r;
    restores_ = resizeTries_ = serverTries_ = 0;
    applyPlace();
    host_->setGeometry(0, 0, r.width(), r.height());
    checkOnServer_.start();
    if (onPlaced) onPlaced();
}

void WidgetPanel::watchWindow() {
    QWindow* handle = windowHandle();
    if (!handle || handle == watched_) return;
    handle->installEventFilter(this);
    watched_ = handle;
    connect(handle, &QWindow::screenChanged, &keepSize_, qOverload<>(&QTimer::start));
    connect(handle, &QWindow::screenChanged, &checkOnServer_, qOverload<>(&QTimer::start));
    // Decided before the first paint: the view's picture is then the window's only copy of its
    // pixels, with no backing store of Qt's beside it.
    if (host_->takesPictureDirectly()) host_->setShownDirectly(true);
}

QPaintEngine* WidgetPanel::paintEngine() const {
    return host_->shownDirectly() ? nullptr : QWidget::paintEngine();
}

void WidgetPanel::paintEvent(QPaintEvent* event) {
    if (host_->shownDirectly() && !redirected(nullptr)) host_->showAgain(event->region().translated(-host_->pos()));
}

void WidgetPanel::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // Someone else moved the window: an Alt+drag of the window manager, another client, the window
    // manager keeping a taller window on screen. Such a drag reports many moves, and late reports of
    // our own moves look alike, so only the position once things are quiet counts.
    if (!dragging_ && mapped_ && pos() != placed_.topLeft()) settle_.start();
}

void WidgetPanel::movesSettled() {
    if (dragging_ || !mapped_) return;
    if (pos() == placed_.topLeft()) {
        restores_ = 0;
        return;
    }
    if (x11::pointerButtonDown()) {  // the window manager's own drag is still going on
        settle_.start();
        return;
    }
    if (onMovedByOthers) onMovedByOthers();
}

void WidgetPanel::restorePlace() {
    if (!mapped_ || pos() == placed_.topLeft() || restores_ >= restoreTries) return;
    ++restores_;
    move(placed_.topLeft());
    settle_.start();  // to see whether the window stays there
}

bool WidgetPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == host_) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease: return handleMouse(event);
        case QEvent::ContextMenu:
            if (onContextMenu) {
                onContextMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
                return true;
            }
            return false;
        case QEvent::ToolTip: {
            auto* help = static_cast<QHelpEvent*>(event);
            const QString text = toolTipAt ? toolTipAt(help->pos()) : QString();
            // Only our own fixed help texts are shown here.
            if (text.isEmpty()) QToolTip::hideText();
            else QToolTip::showText(help->globalPos(), text, host_);
            return true;
        }
        default: return false;
        }
    }
    if (watched == windowHandle()) {
        if (event->type() == QEvent::Expose) {
            const bool exposed = windowHandle()->isExposed();
            if (exposed && !mapped_) {
                mapped_ = true;
                // Where a window manager put the window when mapping it is its own placement
                // policy, not a move by the user: the widget stays where we placed it.
                if (pos() != placed_.topLeft()) move(placed_.topLeft());
            }
            if (onOccluded) onOccluded(!exposed);
        } else if (event->type() == QEvent::Hide) {
            mapped_ = false;
            settle_.stop();
            if (onOccluded) onOccluded(true);
        }
    }
    return false;
}

// Returns true when the content must not see the event.
bool WidgetPanel::handleMouse(QEvent* event) {
    auto* e = static_cast<QMouseEvent*>(event);
    if (sendingRelease_) return false;
    switch (e->type()) {
    case QEvent::MouseButtonPress:
        if (e->button() == Qt::LeftButton) {
            dragStartMouse_ = e->globalPosition();
            dragStartOrigin_ = pos();
            dragging_ = travelled_ = false;
        }
        return false;
    case QEvent::MouseMove: {
        if (!(e->buttons() & Qt::LeftButton) || !dragStartMouse_) return false;
        const bool locked = isLocked();
        const QPointF m = e->globalPosition();
        const QPointF d = m - *dragStartMouse_;
        if (!travelled_) {
            // Within the threshold a locked panel hands the moves on; an unlocked one holds them
            // back while the press may still become a drag.
            if (std::hypot(d.x(), d.y()) <= dragThreshold) return !locked;
            travelled_ = true;
            // The content sees its press end far outside every control, so nothing fires, also
            // where the panel stays put.
            QMouseEvent release(QEvent::MouseButtonRelease, QPointF(-10000, -10000), e->globalPosition(),
                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            sendingRelease_ = true;
            QApplication::sendEvent(host_, &release);
            sendingRelease_ = false;
        }
        if (locked) return false;
        dragging_ = true;
        const QPointF target = WidgetGeometry::clampToX11(QPointF(dragStartOrigin_) + d, devicePixelRatioF());
        placed_.moveTopLeft(QPoint(saturatingRound<int>(target.x()), saturatingRound<int>(target.y())));
        restores_ = 0;
        move(placed_.topLeft());
        if (onPlaced) onPlaced();
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (e->button() != Qt::LeftButton) return false;
        dragStartMouse_.reset();
        if (std::exchange(dragging_, false) && onDragEnded) onDragEnded();
        // A press that travelled has ended for the content already.
        return std::exchange(travelled_, false);
    default: return false;
    }
}

}  // namespace kb
