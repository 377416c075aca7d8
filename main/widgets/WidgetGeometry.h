#pragma once
// Pure geometry of one widget window, in global coordinates (y up, points): the panel frame around
// a widget body, resizing that keeps the top-left corner, snapping at the end of a drag, bringing
// a lost widget back onto a screen, display memory, and the limits of X11 window positions.
//
// Panel layout: the body sits `margin` from the panel's left, right and bottom edges; the toolbar
// strip (`toolbarHeight`) lies directly above the body and ends at the panel's top edge (where the
// screen has no room above the body it is drawn inside it, WidgetPlacement::toolbarFrame, and a size
// change may leave it elsewhere, shiftedToolbar); the panel's content is at least `toolbarWidth` wide.
#include "main/core/Skin.h"
#include "main/skins/OrnamentReach.h"
#include "main/widgets/WidgetLayout.h"
#include "main/widgets/WidgetPlacement.h"

#include <QMarginsF>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace kb::WidgetGeometry {

inline constexpr double toolbarHeight = 32;
inline constexpr double toolbarWidth = 196;
inline constexpr double margin = 30;

inline constexpr double snapInset = WidgetLayout::edgeInset;  // distance kept from a visible frame's edge
inline constexpr double snapGap = 10;        // gap beside a neighbour
inline constexpr double snapThreshold = 14;  // a candidate nearer than this wins
inline constexpr double shownRowShare = 0.25;  // of a body's top row on screen: it can be grabbed

// X11 window positions are signed 16-bit device pixels.
inline constexpr double x11Limit = 32767;

// The panel frame (y up) for a body at `origin` with `size`.
QRectF panelFrame(const QPointF& origin, const QSizeF& size);
// The body's frame inside a panel frame (y up).
QRectF widgetFrame(const QRectF& panelFrame, const QSizeF& size);
// The panel's width and height for a body size.
QSizeF panelSize(const QSizeF& size);

// Panel-local rectangles, y down from the panel's top-left corner (for drawing and input regions).
QRectF bodyRectInPanel(const QSizeF& size);
QRectF toolbarRectInPanel(const QSizeF& size);

// The panel frame after the body changed from `oldSize` to `newSize`: the body's top-left corner
// and the panel's left edge stay where they were.
QRectF resizedPanel(const QRectF& panelFrame, const QSizeF& oldSize, const QSizeF& newSize);

// The toolbar strip where it goes (`strip`, panel-local, y down) moved by `shift`, kept in a panel of
// `panel` size: between the panel's top and the body's bottom, cut at the panel's right edge.
QRectF shiftedToolbar(const QRectF& strip, const QPointF& shift, const QSizeF& panel);
// The shift that puts that strip's top-left corner at `wanted` (panel-local), or as near as the panel
// allows with the strip's controls, `controlsWidth` from its left edge, whole inside it.
QPointF toolbarShift(const QRectF& strip, const QPointF& wanted, double controlsWidth, const QSizeF& panel);

// Where a widget dropped at `dropped` (its body frame) comes to rest: the nearest screen-inset or
// neighbour candidate per axis when nearer than `snapThreshold`, else where it was dropped. The
// screen candidates come first, then each neighbour's in list order; ties keep the earlier one.
// Without a visible frame only neighbours count.
QPointF snappedOrigin(const QRectF& dropped, const std::optional<QRectF>& visibleFrame,
                      const std::vector<QRectF>& others);

// A new origin for a new widget that could not be reached where it lies, nullopt when it may stay
// (or when there is no screen):
// - a body that overlaps no screen's visible frame goes to the centre of the main screen's (else
//   the first screen's) visible frame;
// - a body of which no visible frame holds a quarter of the top row (above the screen, or nearly
//   all beyond its side) comes fully into the visible frame it overlaps, so that its top can be
//   grabbed again.
// Where `others` (the bodies of the other widgets) already take that place, it goes to the free
// place nearest it on that screen, else to a cascade, so that several never pile up.
// A body hanging over a side by less than three quarters, or over the bottom however far, stays.
std::optional<QPointF> broughtBack(const QRectF& widgetFrame, const WidgetPlacement::Screens& screens,
                                   const std::vector<QRectF>& others = {});

using ReachHolder = OrnamentReach::Holder;

// One widget as its screen lays it out when the screens change or the program starts.
struct Stored {
    // The body at its stored place in today's coordinates; a widget standing in at its offset from
    // the main screen's origin. A widget in the user's hand: where it shows.
    QRectF frame;
    // The visible frame that place was chosen on, in the same coordinates (none: not known; such a
    // place was made for the screen it lies on).
    std::optional<QRectF> area;
    std::optional<QString> display;  // the display it belongs to
    bool standingIn = false;         // shown on the main screen for a display that is absent
    bool held = false;               // being dragged: it stays where it is
    QMarginsF reach;                 // what its skin draws around the body (`top`: above it)
    ReachHolder holder = ReachHolder::each;  // which widget that hangs on
    bool clock = false;                      // a clock: the lead of its screen when the first
};
// Where each widget shows. A screen shows the arrangements made on it (the places made on one screen
// of one size) at their stored places, where they meet no earlier one and no other screen's widget;
// two the user placed overlapping stay so, a drop beside a widget standing in too. A body the user
// left partly off its screen stays so while a quarter of its top row shows; one that shows less
// comes in alone, near its place. The other arrangements (made on a screen of another size,
// standing in) come in around them (WidgetLayout::around). With none made here, the screen's largest
// arrangement is solved (WidgetLayout::solved: moved whole with its margins in proportion while it
// fits, its rows, columns and alignments kept when it does not) and the others find room around it;
// failing that, all of them are solved as one, each wanted where its place falls when its
// arrangement is drawn together from the screen's top-left corner, one factor per axis. With what
// the skins draw clear of the other bodies first, then bare where that stays in sight, then over
// neighbours, then bare. Only where no solve has a solution, the screen's widgets are reflowed or
// packed (WidgetLayout::reflowed), leaving room for what is drawn around the group where they can;
// where not every body fits apart, the least covered (WidgetLayout::leastCovered); a cascade only
// where a body is larger than the screen.
// What a skin draws around a body counts for the widget it hangs on (`holder`); what it draws around
// a whole arrangement (`drawnAround`, given the indices of its widgets and their frames: the
// rectangle, y up, around them; none for nothing) moves with it while there is room for it. A pure
// function of the stored places and the screens (and what is drawn around them): the same screens
// always show the same places.
using DrawnAround =
    std::function<std::optional<QRectF>(const std::vector<size_t>& arrangement, const std::vector<QRectF>& frames)>;
// What the skin most of the widgets wear draws around them where their bodies lie (`frames`, y up,
// each of the kind beside it), as the decoration draws it; none where it draws nothing.
std::optional<QRectF> drawnAroundGroup(const std::vector<std::pair<Skin, WidgetKind>>& widgets,
                                       const std::vector<QRectF>& frames);
std::vector<QPointF> shownPlaces(const std::vector<Stored>& widgets, const WidgetPlacement::Screens& screens,
                                 const DrawnAround& drawnAround = {});

// Where a window of `frame` (Qt coordinates) stands so that it lies within `available`: moved
// back inside, and to the top-left corner of `available` when it is larger.
QPoint keptWithin(const QRect& frame, const QRect& available);
// Where the settings view of a widget opens, in Qt coordinates (y down): beside the body's right
// edge at its top, or beside its left edge when it would leave `available` on the right; always
// kept within `available`.
QPoint settingsPosition(const QRectF& bodyQt, const QSize& view, const QRect& available);

// The remembered display of a widget, its offset from that screen's origin and the screen's
// visible frame, also from that origin.
struct DisplayMemory {
    QString display;
    QPointF offset;
    QRectF area;
};
// What a widget lying at `widgetFrame` remembers (nullopt when it lies on no screen).
std::optional<DisplayMemory> remember(const QRectF& widgetFrame, const WidgetPlacement::Screens& screens);

// The origin of a widget remembered at `offset` from `display`'s origin, when that display is
// attached and the offset known.
std::optional<QPointF> onDisplay(const std::optional<QString>& display, const std::optional<QPointF>& offset,
                                 const WidgetPlacement::Screens& screens);

// Where a widget stands with respect to the display it remembers.
enum class Presence {
    home,        // on its display, or it remembers none
    waiting,     // hidden until its display returns
    standingIn,  // shown on the main screen until its display returns
};

// One step of re-matching a widget with the displays after the screens changed. A widget whose
// display goes away while the program runs waits for it, hidden; one whose display has not been
// connected since the program started (`seenSinceStart`) stands in on the main screen. Either way
// it keeps what it remembers and returns to its offset when its display does.
struct DisplaySync {
    enum class Action {
        stay,        // nothing changes
        wait,        // hide it
        standIn,     // show it on the main screen
        returnHome,  // show it on its display again, at `origin` when it remembered an offset
    };
    Action action = Action::stay;
    std::optional<QPointF> origin;  // returnHome only
};
DisplaySync syncDisplay(const std::optional<QString>& display, const std::optional<QPointF>& offset,
                        Presence presence, const WidgetPlacement::Screens& screens, bool seenSinceStart);

// A window's top-left position (Qt coordinates, logical pixels) limited to what X11 can hold at
// `devicePixelRatio`; NaN becomes 0.
QPointF clampToX11(const QPointF& topLeft, double devicePixelRatio);

}  // namespace kb::WidgetGeometry
