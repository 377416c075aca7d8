#pragma once
// The views inside one widget window: the edit toolbar strip over the widget body, the toolbar's
// round buttons, and the widget's context menu. Rebuilt on every redraw from the controller and
// the application settings.
#include "main/faces/DesktopBackdrop.h"
#include "platform/view/View.h"

#include <QRectF>
#include <QString>
#include <QStringList>
#include <functional>

class QMenu;

namespace kb {

class WidgetController;

// The whole panel content: the toolbar strip at the top (or over the body's top edge, see
// `toolbarRect`), the body `margin` from the panel's left, right and bottom edges.
view::View widgetRootView(WidgetController& controller);

// What lies beneath the widget's window for a panel that frosts it: the desktop picture of the
// widget's screen, placed by the window's position on that screen. None when the widget's panel
// frosts nothing, lies on no screen, or the picture is unknown or unreadable. The screen's picture
// path is the desktop's last answer, asked again in the background when older than
// `pathRefreshSeconds`; the decoded picture is cached by Backdrop::desktop, so a redraw after a
// move reads no file.
std::optional<DesktopBackdrop> windowBackdrop(const WidgetController& controller);
inline constexpr int pathRefreshSeconds = 10;

// Where the toolbar strip lies in the widget's panel now, panel-local (y down from the panel's
// top-left corner): above the body, or inside it where its screen's visible frame has no room
// above (WidgetPlacement::toolbarFrame); moved from there by the controller's `toolbarShift`. The
// view draws it there and the window takes the pointer there while editing.
QRectF toolbarRect(const WidgetController& controller);
// How far the toolbar's controls reach from the strip's left edge, padding included (points).
double toolbarControlsWidth(WidgetController& controller);
inline constexpr double toolbarPadding = 2;  // the strip's room before and after its controls

// The toolbar strip; its controls take clicks only when `interactive`.
view::View widgetToolbar(WidgetController& controller, bool interactive);

// A round toolbar button of `size` points; `action` may be empty (no tap target).
view::View toolbarButton(const QString& symbol, double size, bool prominent, bool active,
                         std::function<void()> action);

// The help text of the toolbar control with layout identifier `id` ("xmark", "gearshape.fill",
// "pin"/"pin.fill", "size", "paintpalette.fill"); empty for anything else.
QString toolbarHelp(const QString& id);
// The toolbar controls' identifiers, left to right, for a widget pinned or not.
QStringList toolbarControls(bool pinned);

// What a click on the body does: open the related application when clicking to open is allowed
// and edit mode is off.
void widgetTapped(WidgetController& controller);

// Fills `menu` with the widget's context menu ("Widget Settings…", "Open … App", "Skin", "Size",
// "Pin on Top", "Remove …").
void fillContextMenu(QMenu& menu, WidgetController& controller);

// A text for a menu item: "&" is shown as itself, never as a mnemonic marker.
QString menuText(const QString& text);

}  // namespace kb
