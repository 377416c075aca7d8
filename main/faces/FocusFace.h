#pragma once
// The focus face: the timer's phase, four progress dots, the time left on a dial with what the
// timer is doing, and reset / start-pause / skip buttons. A click on the dial starts or pauses.
#include "main/faces/SharedControls.h"

#include <QDateTime>

namespace kb {

class FocusTimer;

namespace FocusFace {

// How many of the four dots are lit for a count of finished focus phases: count mod 4, or all
// four for a positive multiple of 4 (0 and negative counts light none).
int litDots(int completedToday);
// The line under the time: "until 3:45" while running, "paused" while a touched phase waits,
// else "<count> today". `left` and `duration` in seconds.
QString caption(bool running, double left, double duration, int completedToday, const QDateTime& now);

// The face for the timer (its state read when the view is built; the host rebuilds on the
// timer's `changed`). The dial's timeline steps every second while running, hourly otherwise.
// `picture`: the face is drawn as a picture, maybe laid out off the main thread; the dial then
// shows the timer as read now instead of reading it as it lays out.
view::View view(const SkinStyle& style, DialFlavor flavor, FocusTimer& timer, bool picture = false);

}  // namespace FocusFace
}  // namespace kb
