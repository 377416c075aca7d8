#pragma once
// Edit mode's backdrops: while the user arranges the widgets, every screen is covered by one
// translucent window between ordinary windows and the floating widgets. It dims the desktop, draws
// a fine grid and a hint with a Done button near the bottom edge, and ends edit mode on a click on
// an empty place, on Done, or on Escape. The desktop's panels and docks (EWMH dock windows, the
// tray among them) are left out of the window's shape, so they are neither dimmed nor covered and
// keep taking their clicks. The widget manager's `setEditBackdrops` hook creates and drops them
// (`EditBackdrops::install`). Main thread only.
#include <QRectF>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <vector>

class QScreen;

namespace kb {

class EditBackdropWindow : public QWidget {
    Q_OBJECT
public:
    explicit EditBackdropWindow(QScreen* screen);

    // Layout of the content in window coordinates (y down), for a window of `size`.
    static constexpr double kGridStep = 24;
    static constexpr double kCapsuleBottom = 110;  // from the window's bottom edge
    static QRectF capsuleRect(QSizeF size);
    static QRectF doneRect(QSizeF size);
    // Grid positions in the window's y-up coordinates: 0, 24, … up to the extent.
    static std::vector<double> gridLines(double extent);

    // Draws the backdrop of a window of `size` (also used for pictures of it).
    static void paintBackdrop(QPainter& p, QSizeF size);
    // The shape of a backdrop at `window` (global coordinates) with the docks at `docks` (likewise)
    // left out, in window coordinates.
    static QRegion shapeWithout(const QRect& window, const std::vector<QRect>& docks);

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Cuts the docks on screen now out of the window's shape.
    void leaveDocksOut();
    QTimer docksMoved_;  // a moment after the windows on the desktop changed
};

namespace EditBackdrops {

// One backdrop per attached screen while `on`; every backdrop closed when off. The main screen's
// backdrop takes the keyboard.
void set(bool on);
// The open backdrops, in screen order.
const std::vector<std::unique_ptr<EditBackdropWindow>>& windows();
// Connects the widget manager's hooks.
void install();

}  // namespace EditBackdrops
}  // namespace kb
