#pragma once
// Window levels of our own borderless windows on X11 (EWMH):
//   decoration     _NET_WM_STATE_BELOW, click-through, under our desktop widgets
//   desktopWidget  _NET_WM_STATE_BELOW, above the decoration
//   editBackdrop   _NET_WM_STATE_ABOVE, under every floating widget
//   floating       _NET_WM_STATE_ABOVE (floating and pinned widgets, all widgets in edit mode)
// The program's dialogs (alerts, confirmations, file choosers) keep their own frame and focus but
// are kept above too, and are stacked over all of these (`keepAbove`).
// Every such window is sticky on all workspaces (_NET_WM_DESKTOP 0xFFFFFFFF and
// _NET_WM_STATE_STICKY), skips taskbar and pager, never takes focus, is frameless and translucent.
// Window managers drop these states when a window is withdrawn or re-created, so they are sent
// again after every map. On other platforms only the Qt flags apply.
#include <QList>
#include <QRegion>
#include <QVector>
#include <cstdint>
#include <Qt>

class QWidget;

namespace kb {

enum class WindowLevel { decoration, desktopWidget, editBackdrop, floating };

namespace WindowLevels {

// Qt flags of a level (pure).
Qt::WindowFlags flagsFor(WindowLevel level);
// Lower ranks stack lower.
int rank(WindowLevel level);

// Before the first show: translucency, no activation, flags, and the hook that re-applies the
// EWMH states after every map.
void prepare(QWidget* window, WindowLevel level, bool clickThrough = false);
// At run time: changes the level in place (Qt may re-create the native window on its next show).
void setLevel(QWidget* window, WindowLevel level);
WindowLevel level(const QWidget* window);
// An ordinary window of ours (a dialog, or the main window for a while) in the kept-above layer,
// belonging to no one window of ours, before its first show or while shown; the caller stacks it
// over our other windows. `on` false puts it back in the ordinary layer.
void keepAbove(QWidget* window, bool on = true);
// Gives `window` the keyboard (one that takes focus: an edit backdrop, a dialog, the main window),
// as the user's own doing, so that focus-stealing prevention lets it through.
void activate(QWidget* window);
// Clicks pass through the whole window to what lies below.
void setClickThrough(QWidget* window, bool on);
// Limits where the window takes clicks (logical coordinates of the window); clicks elsewhere reach
// the window below. An empty optional region restores the whole window. Sent in device pixels
// (an X Shape input region), and sent again whenever the window's scale or native window changes.
void setInputRegion(QWidget* window, const QRegion& region);
void clearInputRegion(QWidget* window);
// Orders our own windows bottom to top relative to each other (the window manager keeps each
// within its EWMH layer).
void restack(const QList<QWidget*>& bottomToTop);
// How windows lie in the window manager's stacking list.
enum class Stacking {
    inOrder,     // listed, in the order asked for
    unlisted,    // some are not listed yet (a window just mapped): their place is still to come
    outOfOrder,  // listed, but not in that order
};
// Pure: where `wanted` (window ids, bottom to top) lie in `listed` (the stacking list, bottom to top).
Stacking stackingOf(const QVector<std::uint32_t>& listed, const QVector<std::uint32_t>& wanted);
// The same for our shown windows against the window manager's list; inOrder without X or
// without the list.
Stacking stacking(const QList<QWidget*>& bottomToTop);

}  // namespace WindowLevels
}  // namespace kb
