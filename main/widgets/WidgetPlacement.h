#pragma once
// Pure placement geometry of the widget manager, in global coordinates (y up, points): the target
// screen, which widgets belong to a screen, the free spot for a new widget, preset frames on a
// screen, and saved-desktop position fractions. No window system is needed.
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <optional>
#include <vector>

namespace kb::WidgetPlacement {

struct Screen {
    QString id;          // DisplayID text
    QRectF frame;        // whole area
    QRectF visibleFrame; // without panels and docks
};

// What placement needs to know of one existing widget.
struct Placed {
    QRectF frame;                   // widget body, global
    std::optional<QString> display; // remembered display
};

// Screens are given primary first; `main` is the index of the main screen (or -1).
struct Screens {
    std::vector<Screen> list;
    int main = 0;
    const Screen* mainOrFirst() const;
    // The first screen whose frame contains the centre of `frame`, else the first that intersects
    // it, else none.
    const Screen* screenOf(const QRectF& frame) const;
    const Screen* containing(const QPointF& point) const;
    // The first screen whose display identity is `id`, else none.
    const Screen* withId(const QString& id) const;
};

// The screen configuration: every attached display and its size, in one text that does not depend
// on the order the screens are listed in or where they stand ("A 1366x768;B 1920x1080").
QString configuration(const Screens& screens);

// The caller's screen, else the main screen, else the first; nullptr when there is none.
const Screen* targetScreen(const Screens& screens, const Screen* given);

// Whether a widget belongs to `screen`: every widget when there are fewer than two screens; else
// by its remembered display, or, when it remembers none, by the screen it lies on (a widget
// remembered on another display never belongs, even while it shows on this screen).
bool belongsTo(const Placed& widget, const Screen& screen, const Screens& screens);

inline constexpr double kSearchInset = 20;
inline constexpr double kSearchStep = 20;
inline constexpr double kObstacleGrowth = 6;

// The most of another card a new card may hide where it has a choice.
inline constexpr double kMostCovered = 0.5;

// The origin of a new widget of `size` on `screen`, clear of every existing widget frame:
// rows from the top, right to left, in 20-point steps. When nothing is free, the place that hides
// the least (`leastCoveringSpot`); a card larger than the area is centred in it.
QPointF freeSpot(const Screen& screen, const QSizeF& size, const std::vector<QRectF>& existing);
// The same search; nullopt when nothing is free.
std::optional<QPointF> firstFreeSpot(const Screen& screen, const QSizeF& size, const std::vector<QRectF>& existing);
// Among the search's places inside `area`, the one where a body of `size`, stacked above
// `existing` (stacked in their order), hides the least: the fewest title rows (the top
// `WidgetLayout::titleRow` points) out of sight, then no card more than `kMostCovered` hidden where
// a place allows, then the smallest share of any one card, then the least area. nullopt only for a
// body larger than the area.
std::optional<QPointF> leastCoveringSpot(const QRectF& area, const QSizeF& size, const std::vector<QRectF>& existing);

// The origin of a widget centred on `point`.
QPointF centredOn(const QPointF& point, const QSizeF& size);
// The origin of a widget of `size` dropped at `point`: centred on it, then moved the least that
// puts it inside the visible frame of the screen holding the point (along an axis where it is
// larger than that frame: to the frame's left or top edge). Centred on the point when no screen
// holds it.
QPointF droppedAt(const QPointF& point, const QSizeF& size, const Screens& screens);

// The origin of a widget whose body at `body` changes to `size`: its top-left corner kept while
// the new body lies wholly inside the visible frame of the screen holding `body`; otherwise moved
// the least that puts it inside, as a drop (to the frame's left or top edge along an axis where it
// is larger). Its top-left corner kept on no screen.
QPointF resizedAt(const QRectF& body, const QSizeF& size, const Screens& screens);
// The same within `area` (a visible frame).
QPointF resizedAt(const QRectF& body, const QSizeF& size, const QRectF& area);

// Where the edit toolbar strip of `strip` size goes for a widget body at `body`, its left edge on
// the body's: directly above the body, unless that reaches past the top of the visible frame of the
// body's screen (Screens::screenOf); then inside the body along its top edge, or lower as far as
// that frame's top edge needs, never past the body's bottom edge. Above on no screen.
QRectF toolbarFrame(const QRectF& body, const QSizeF& strip, const Screens& screens);

// The origin of a preset frame laid out y-down from the visible frame's top-left corner.
QPointF presetOrigin(const QRectF& visibleFrame, const QRectF& yDownFrame);

struct Fractions {
    double fx = 0;
    double fy = 0;
};
// Position fractions over the free travel inside `visibleFrame`, unclamped.
Fractions snapshot(const QRectF& visibleFrame, const QPointF& origin, const QSizeF& size);
// The origin for fractions (clamped to 0…1, NaN as 0) inside `visibleFrame`.
QPointF apply(const QRectF& visibleFrame, const Fractions& fractions, const QSizeF& size);

}  // namespace kb::WidgetPlacement
