#pragma once
// Edit mode's backdrops: while the user arranges the widgets, every screen is covered by one
// translucent window between ordinary windows and the floating widgets. It dims the desktop and
// draws a fine grid; a click on an empty place ends edit mode. Each backdrop has a hint with a Done
// button in a small window of its own, stacked over the widgets and our other windows kept over the
// backdrops, under the dialogs (DialogsAbove), so that it is seen and clicked whatever the layout.
// It is put where it covers none of them when the screen has such a place (`hintPlace`), again
// whenever a window on the desktop (ours among them) shows, moves or hides. Escape ends edit mode
// in whichever window of ours holds the keyboard and has no use for it (a dialog or a menu closes
// itself instead), and so does a press on Done while a pop-up of ours holds the pointer. The
// desktop's panels and docks (EWMH dock windows, the tray among them) are left out of the
// backdrop's shape, so they are neither dimmed nor covered and keep taking their clicks. The widget
// manager's `setEditBackdrops` hook creates and drops them (`EditBackdrops::install`). Main thread
// only.
#include <QRectF>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <vector>

class QScreen;

namespace kb {

// Edit mode's hint: a capsule with a title, the hint and Done, in a translucent window that never
// takes the keyboard. Done ends edit mode; a click elsewhere on the capsule does nothing. The
// compact capsule leaves the line of help out, for a screen where the whole one finds no room.
class EditHintWindow : public QWidget {
    Q_OBJECT
public:
    EditHintWindow();

    // The capsule's size, and Done's rectangle in the capsule's own coordinates (y down).
    static QSizeF capsuleSize(bool compact = false);
    static QRectF doneRect(bool compact = false);
    // Draws the capsule with its top-left corner at `at` (also used for pictures of it).
    static void paintHint(QPainter& p, QPointF at, bool compact = false);

    bool compact() const { return compact_; }
    void setCompact(bool compact);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void fitSize();
    // Without a compositing manager the clear corners would show black: the window is cut to the capsule.
    void followCompositor(bool running);
    bool compact_ = false;
};

class EditBackdropWindow : public QWidget {
    Q_OBJECT
public:
    explicit EditBackdropWindow(QScreen* screen);
    ~EditBackdropWindow() override;

    static constexpr double kGridStep = 24;
    // Grid positions in the window's y-up coordinates: 0, 24, … up to the extent.
    static std::vector<double> gridLines(double extent);

    // Draws the dim and the grid of a window of `size` (also used for pictures of it).
    static void paintBackdrop(QPainter& p, QSizeF size);
    // The shape of a backdrop at `window` (global coordinates) with the docks at `docks` (likewise)
    // left out, in window coordinates.
    static QRegion shapeWithout(const QRect& window, const std::vector<QRect>& docks);

    // The hint on this backdrop's screen, shown and hidden with it.
    EditHintWindow* hint() const { return hint_.get(); }

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Cuts the docks on screen now out of the window's shape, and moves the hint off what came under it.
    void followDesktop();
    void leaveDocksOut();
    void placeHint();

    QRect screen_;                 // the screen's geometry, global
    std::vector<QRect> docks_;     // the docks on screen, as last read
    std::unique_ptr<EditHintWindow> hint_;
    QTimer desktopMoved_;  // a moment after the windows on the desktop changed
};

namespace EditBackdrops {

// The hint's place on a screen (global coordinates, y down, points).
inline constexpr double kHintBottom = 110;  // the first spot's distance from the screen's bottom edge
inline constexpr double kHintInset = 16;    // the other spots' distance from the screen's edges
inline constexpr double kHintGap = 8;       // kept between the hint and what it must not cover
// The spots a hint of `size` may take on `screen`, in order of preference: centred above the bottom
// edge by kHintBottom, then along the edges by kHintInset: bottom centre, top centre, the bottom
// corners, the top corners, the middles of the left and right edges.
std::vector<QRectF> hintSpots(const QRectF& screen, const QSizeF& size);
// The first spot clear of every rectangle of `taken` and `over` by kHintGap; without one, the spot
// of which `over` covers the least, and of those the one `taken` covers the least (the first of
// equals). `taken` is what the hint is stacked over (the widgets, our windows kept with it), `over`
// what may lie over it (the docks, our dialogs and pop-ups).
QRectF hintPlace(const QRectF& screen, const QSizeF& size, const std::vector<QRectF>& taken,
                 const std::vector<QRectF>& over = {});
// The whole hint at its hintPlace where that leaves it under nothing of `over`; else the compact
// one at its own. Beside a widget's settings on a small screen (a 1920 × 1080 panel at a scale of
// 2 is 960 points wide) only the compact one finds room; the whole one lay half under them.
struct HintPlacement {
    QRectF place;
    bool compact = false;
};
HintPlacement hintPlacement(const QRectF& screen, const std::vector<QRectF>& taken, const std::vector<QRectF>& over);

// One backdrop (and its hint) per attached screen while `on`; every backdrop closed when off. The
// main screen's backdrop takes the keyboard.
void set(bool on);
// The open backdrops, in screen order.
const std::vector<std::unique_ptr<EditBackdropWindow>>& windows();
// Connects the widget manager's hooks, and lets Escape end edit mode in every window of ours, and
// Done while a pop-up holds the pointer.
void install();

}  // namespace EditBackdrops
}  // namespace kb
