#pragma once
// The once-a-second clock that drives every clock and now-playing face, and the cover artwork.
//
// A widget can follow another time zone: its faces format the `shown` instant in the computer's
// zone and read the wall-clock time of the chosen zone. Anything measured in elapsed time (the
// playing position of a track, a timer) must use the real `instant` instead: extrapolating a
// position from a shifted instant would put it hours off.
#include "main/core/WidgetConfig.h"
#include "platform/view/View.h"

#include <QDateTime>
#include <QImage>
#include <functional>
#include <optional>

namespace kb {

class NowPlayingService;

struct SecondsTick {
    QDateTime shown{};  // shifted to the widget's zone: for clock texts
    QDateTime instant{};  // the real instant: for positions and durations
};

struct SecondsTimeline {
    std::function<view::View(const SecondsTick& tick)> content{};
    std::optional<WidgetConfig> config{};  // the widget being drawn; absent outside a widget
    // Nothing in the content moves with time (no track plays): one entry, no wake-ups.
    bool still = false;

    // The tick for a real instant: shown = config.displayDate(instant) when there is a config.
    static SecondsTick tick(const QDateTime& instant, const std::optional<WidgetConfig>& config);

    // Entries every second from the moment it is evaluated (not aligned to whole seconds), or the
    // first alone when still.
    view::View view() const;
    operator view::View() const { return view(); }

    // The same entries for a face whose layout changes only with the minute: `face` is built on
    // the first entry of each minute around `pieces` (what changes every second, each built for
    // every entry), so a second lays out and draws only the pieces.
    using Piece = std::function<view::View(const SecondsTick& tick)>;
    static view::View byMinute(const std::optional<WidgetConfig>& config,
                               std::function<view::View(const SecondsTick& tick, view::Views pieces)> face,
                               std::vector<Piece> pieces);

    // A now-playing face: `content` at the real instant of every second while the player's track
    // advances, one entry while nothing plays (or without a player).
    static view::View player(const NowPlayingService* player, std::function<view::View(const QDateTime& instant)> content,
                             const std::optional<WidgetConfig>& config = std::nullopt);
};

// The current track's cover filling (and cropped to) the space offered, or the placeholder while
// there is none. Faces hand it NowPlayingService::artwork(), and redraw when the service publishes.
struct Artwork {
    bool grayscale = false;   // no colour and contrast 1.25
    view::View placeholder{};
    QImage cover{};             // null: the placeholder

    view::View view() const;
    operator view::View() const { return view(); }
};

}  // namespace kb
