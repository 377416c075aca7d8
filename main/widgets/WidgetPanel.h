#pragma once
// The window of one desktop widget: frameless, translucent, never focused, on every workspace
// (its level is set by the controller through WindowLevels). The panel moves itself: it tells a
// click from a drag (more than 3 points of travel), refuses to drag while positions are locked,
// makes sure a press that became a drag never counts as a click on the content (locked too, where
// the panel stays), and reports the end of every drag that moved it. A move of the window that the
// panel did not make (the window manager, another client) is reported once it has settled, and
// undone on request. Its content is a FirstMouseHostingView that fills it and reports when the
// pointer enters and leaves.
//
// Geometry is given in global coordinates with y up (points); X11 positions are kept within the
// signed 16-bit range.
#include "platform/view/ViewHost.h"

#include <QPointF>
#include <QRectF>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>

namespace kb {

// The hosting view: draws the widget's views and reports hover. Clicks reach it at once, whatever
// application is active (X11 delivers the first click to an unfocused window).
class FirstMouseHostingView : public view::ViewHost {
    Q_OBJECT
public:
    explicit FirstMouseHostingView(QWidget* parent = nullptr);
    std::function<void(bool)> onHover;

protected:
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
};

class WidgetPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr double dragThreshold = 3;  // points of travel before a press becomes a drag
    static constexpr int settleMilliseconds = 200;  // quiet time before a move by others counts
    static constexpr int restoreTries = 3;          // undos in a row before yielding to the window manager
    static constexpr int serverCheckMilliseconds = 250;  // after a placement, the X server's size is looked at

    explicit WidgetPanel(const QRectF& frame);

    // Asked at every drag event; true refuses to move the panel.
    std::function<bool()> isLocked = [] { return false; };
    // Called when a drag that moved the panel ends.
    std::function<void()> onDragEnded;
    // Called after the panel placed its window: set in place or size, or moved by a drag.
    std::function<void()> onPlaced;
    // Called when a move of the window that the panel did not make has settled (no pointer button
    // held any more, so a window manager's own drag is over). The window stays where it was put.
    std::function<void()> onMovedByOthers;
    // A right click (context menu), at a global Qt position.
    std::function<void(QPoint)> onContextMenu;
    // The tooltip for a point of the panel (panel coordinates); empty for none.
    std::function<QString(QPointF)> toolTipAt;
    // The panel's visibility on screen changed (true = not visible at all).
    std::function<void(bool)> onOccluded;

    FirstMouseHostingView* hostingView() const { return host_; }

    // The panel's frame in global coordinates, y up: where the panel placed its window, not what
    // the window system reports (late, or mid-way while the window moves to a screen of another
    // scale, or after a move by others that is about to be undone).
    QRectF frameRect() const;
    void setFrameRect(const QRectF& frame);
    // Moves the window back to where the panel last placed it. A window manager that overrules
    // this `restoreTries` times in a row keeps its position, so the two never trade moves for ever.
    void restorePlace();

    bool isDragging() const { return dragging_; }

    // Starts following the native window's visibility (call once the window handle exists).
    void watchWindow();

    // Without a compositing manager the window's clear margin (the shadow's room, the rounded
    // corners) would show black over what lies beneath: the window is then shaped to the pixels its
    // view draws at least a quarter opaque, again with every picture built afresh.
    void setShaped(bool on);
    bool shaped() const { return shaped_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A window its view shows directly paints on screen: no engine, and an expose is the view's.
    QPaintEngine* paintEngine() const override;
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool handleMouse(QEvent* event);
    void movesSettled();
    void reshape(const QImage& picture);
    void keepPlacedSize();
    // Puts the window where the panel placed it, on that place's screen, at its size.
    void applyPlace();
    bool moveToScreenOfPlace();  // true when the window was on another screen
    QSize placedPixels() const;  // the placed size at the scale of the place's screen
    void checkSizeOnServer();

    FirstMouseHostingView* host_;
    QWindow* watched_ = nullptr;
    std::optional<QPointF> dragStartMouse_;  // global Qt position at the last left press
    QPoint dragStartOrigin_;                 // panel position (Qt) at that press
    QRect placed_;                           // the geometry we last gave the window (Qt)
    bool travelled_ = false;  // the press moved past the threshold: no click, whether or not the panel moves
    bool dragging_ = false;   // the press moves the panel
    bool mapped_ = false;  // shown and exposed since the last hide
    bool sendingRelease_ = false;
    QTimer settle_;     // runs while a move by others is settling
    int restores_ = 0;  // undos since the window last stayed where it was placed
    QTimer keepSize_;       // runs when the window's size or screen strays from what the panel gave it
    int resizeTries_ = 0;   // corrections since the panel last placed the window
    QTimer checkOnServer_;  // runs from a placement until the window manager has had its time
    int serverTries_ = 0;   // sizes asked of the X server directly since the last placement
    bool shaped_ = false;
};

}  // namespace kb
