// The groove faces about traffic, work, the weather, the calendar and the music: network,
// downloads, processes, weather, events and the record deck.
#include "main/skins/groove/GrooveFaces.h"

#include "main/core/DateText.h"
#include "main/core/base/Numeric.h"
#include "main/faces/kit/Charts.h"
#include "main/faces/kit/SecondsTimeline.h"
#include "main/services/EventsService.h"
#include "main/services/NowPlayingService.h"
#include "main/services/SystemMonitor.h"
#include "main/services/WeatherService.h"
#include "main/skins/groove/GroovePalette.h"
#include "platform/view/Timeline.h"

#include <algorithm>
#include <cmath>

namespace kb::GrooveSkin {

using namespace view;

namespace {

// The heading style of the network, downloads, processes and events faces. It reads the accent on
// every call, so a changed accent shows at the next build of the face; nothing here may keep the
// returned view's colour longer than that.
View caption(const QString& s, double size) {
    return text(s).font(slabBold(size)).foreground(mustard()).lineLimit(1).id(QStringLiteral("groove.title"));
}

}  // namespace

// MARK: Network

View Network::reading(const QString& label, const Units::Pair& pair) {
    // The parameter is named `label`, unlike in the header, because one named `caption` would hide
    // the helper called here. Figure and unit share a baseline despite their sizes, and only the
    // figure may shrink: the unit is fixed in size, so a long value never cuts it off.
    return vstack(HAlign::leading, 0, {
        caption(label, 13),
        hstack(VAlign::firstTextBaseline, 3, {
            Groovy{pair.value, 30, Groovy::longFigureScale}.body().id(QStringLiteral("groove.network.value")),
            text(pair.unit).font(sans(11)).foreground(soft).lineLimit(1).fixedSize().id(QStringLiteral("groove.network.unit")),
        }),
    });
}

View Network::body() const {
    const SystemMonitor& m = *monitor;
    // Only the download history is drawn, but the ceiling is worked out from both histories. The
    // rates above are separate current readings, each with its own unit, so "Down" and "Up" may
    // differ in unit at the same moment.
    return vstack(HAlign::leading, 4, {
               hstack(VAlign::firstTextBaseline, 20, {
                   reading(QStringLiteral("Down"), Units::rate(m.downRate())).id(QStringLiteral("groove.network.down")),
                   reading(QStringLiteral("Up"), Units::rate(m.upRate())).id(QStringLiteral("groove.network.up")),
               }),
               StripeChart{m.downHistory(), networkCeiling(m.downHistory(), m.upHistory())}.body().frame(std::nullopt, 48)
                   .padding(Edge::top, 4),
           })
        .frame({.maxWidth = infinity, .alignment = Alignment::leading})
        .padding(Edge::horizontal, inset + 2)
        .padding(Edge::vertical, insetV);
}

// MARK: Downloads

std::vector<double> Downloads::heights(const std::vector<double>& history) {
    // The scale comes from the whole history, not from the bars shown: a peak that has already
    // left the row still holds the others down until it leaves the history too.
    double top = 0;
    // An infinite rate would make the top infinite and flatten all the finite bars to the minimum,
    // so only finite values count towards it.
    for (double v : history)
        if (std::isfinite(v)) top = std::max(top, v);
    std::vector<double> out;
    for (double v : lastValues(history, bars)) {
        // With a top of 200, a rate of 50 gives 50 × 36 / 200 = 9 points. Non-finite and negative
        // rates count as 0, and the divisor is never under 1, so an idle or empty history neither
        // divides by zero nor blows up tiny rates.
        const double h = (std::isfinite(v) ? std::max(v, 0.0) : 0.0) * barHeight / (top > 1 ? top : 1.0);
        // The floor keeps a bar visible for every reading: a rate of 10 under a top of 200 would
        // be 1.8 points and becomes 4.
        out.push_back(std::clamp(h, 4.0, barHeight));
    }
    return out;
}

View Downloads::body() const {
    const Units::Pair total = Units::size(monitor->sessionDown());
    // Taken once per build, so all bars share one reading of the accent.
    const std::array<QColor, 3> colours = stripes();
    Views row;
    const std::vector<double> hs = heights(monitor->downHistory());
    // The colour belongs to the place in the row, not to the rate, so a rate changes colour when
    // it moves along. The loop runs over the heights returned, which lets a short history show
    // fewer bars.
    for (size_t i = 0; i < hs.size(); ++i) row.push_back(capsule().fill(colours[i % 3]).frame(4, hs[i]).id(QStringLiteral("groove.downloads.bar")));
    // The row of bars has a fixed height and stands on its bottom edge. The tallest bar shown can
    // be well under 36 points when the peak is older than the row, and without the frame the row's
    // height would follow it.
    return vstack(HAlign::leading, 0, {
               caption(QStringLiteral("Far out!"), 14),
               hstack(VAlign::firstTextBaseline, 3, {
                   Groovy{total.value, 38, Groovy::longFigureScale}.body().id(QStringLiteral("groove.downloads.total")),
                   text(total.unit).font(slabBold(14)).foreground(orange).lineLimit(1).fixedSize().id(QStringLiteral("groove.downloads.unit")),
               }),
               text(QStringLiteral("downloaded")).font(sans(11)).foreground(soft).lineLimit(1),
               spacer(0),
               hstack(VAlign::bottom, 3, std::move(row)).frame({.height = barHeight, .alignment = Alignment::bottomLeading})
                   .id(QStringLiteral("groove.downloads.bars")),
           })
        .frame({.maxWidth = infinity, .alignment = Alignment::leading})
        .padding(Edge::horizontal, inset)
        .padding(Edge::vertical, insetV - 2);
}

// MARK: Processes

QString Processes::share(double cpu) { return formatFixed(std::isfinite(cpu) ? cpu : 0.0, 0) + QLatin1Char('%'); }

// The list is used in the monitor's order. The rank is just the position plus one, so the busiest
// application has to come first already; nothing is sorted here.
View Processes::body() const {
    const std::vector<ProcessRow>& all = monitor->processes();
    // The heading stays at the leading edge with nothing listed under it.
    const std::array<QColor, 3> colours = stripes();
    Views column{caption(QStringLiteral("Top hits"), 13)};
    // Both bounds are needed: a short list ends early and a long one stops at five. In a tight row
    // the name is the part that gives way, because the share is fixed in size and has the higher
    // layout priority.
    for (size_t i = 0; i < all.size() && i < rows; ++i)
        column.push_back(hstack(VAlign::center, 7, {
                             text(QString::number(i + 1)).font(slab(11)).foreground(brown).lineLimit(1).fixedSize()
                                 .id(QStringLiteral("groove.processes.rank"))
                                 .frame(18, 18)
                                 .background(circle().fill(colours[i % 3]))
                                 .id(QStringLiteral("groove.processes.disc")),
                             text(all[i].name).font(sans(11)).lineLimit(1).id(QStringLiteral("groove.processes.name")),
                             spacer(),
                             text(share(all[i].cpu)).font(slabBold(11)).foreground(soft).lineLimit(1).fixedSize().layoutPriority(1)
                                 .id(QStringLiteral("groove.processes.share")),
                         })
                             .id(QStringLiteral("groove.processes.row")));
    // Takes up the height left over, so a short list stays at the top instead of being centred.
    column.push_back(spacer(0));
    return vstack(HAlign::leading, 5, std::move(column))
        .frame({.maxWidth = infinity, .alignment = Alignment::leading})
        .padding(Edge::horizontal, inset - 2)
        .padding(Edge::vertical, insetV - 2);
}

// MARK: Weather

std::vector<WeatherDay> Weather::outlook(const std::vector<WeatherDay>& days) {
    // Starts at index 1, leaving out the first entry, which is not one of the coming days. Seven
    // days give entries 1 to 4, three give entries 1 and 2, and one or none gives an empty list.
    std::vector<WeatherDay> out;
    for (size_t i = 1; i < days.size() && out.size() < outlookDays; ++i) out.push_back(days[i]);
    return out;
}

// The status is read only when there is no snapshot, so an existing snapshot goes on showing
// whatever the status says.
View Weather::content(const std::optional<WeatherSnapshot>& snapshot, const QString& status) {
    // Used for both outcomes, so the status text and the full face fill the same area.
    const FlexFrame whole{.maxWidth = infinity, .maxHeight = infinity};
    if (!snapshot)
        return text(status).font(sans(12)).foreground(soft).id(QStringLiteral("groove.weather.status")).padding(inset).frame(whole);
    const WeatherSnapshot& s = *snapshot;
    // One locale serves the day names, the highs and the temperature, so they cannot disagree in
    // style.
    const QLocale locale;
    // The sun keeps its 96-point box while drawn at 0.85 of it: it overhangs the sky's frame.
    const View sky = showsSun(s.code, s.isDay)
                         ? Sun{}.body().scaleEffect(0.85)
                         : symbol(WeatherCode::symbol(s.code, s.isDay)).symbolRenderingMode(SymbolRenderingMode::palette)
                               .font(Fonts::sf(50)).foreground(cream, mustard())
                               .id(QStringLiteral("groove.weather.symbol"));
    const std::array<QColor, 3> colours = stripes();
    Views days;
    const std::vector<WeatherDay> coming = outlook(s.days);
    // Each row is its own stack, so the day name gets a fixed 28-point column; otherwise the highs
    // would start at a different place for each weekday.
    for (size_t i = 0; i < coming.size(); ++i)
        days.push_back(hstack(VAlign::center, 6, {
                           circle().fill(colours[i % 3]).frame(7, 7).id(QStringLiteral("groove.weather.dot")),
                           text(DateText::format(coming[i].date.date(), QStringLiteral("EEE"), locale)).font(sans(11)).lineLimit(1)
                               .frame({.width = 28, .alignment = Alignment::leading}),
                           text(Units::degrees(coming[i].high, locale)).font(slabBold(11)).lineLimit(1).fixedSize()
                               .id(QStringLiteral("groove.weather.high")),
                       })
                           .id(QStringLiteral("groove.weather.day")));
    // The sky's width is fixed at 84, so the text starts at the same place for sun and symbol. The
    // sun is drawn 96 × 0.85 = 81.6 points wide, which fits, while its 96-point box reaches 6
    // points past either side. The outlook keeps its natural size, leaving the place and the
    // condition to be shortened first.
    return hstack(VAlign::center, 12, {
               sky.frame({.width = 84}),
               vstack(HAlign::leading, 0, {
                   text(s.place).font(slabBold(13)).foreground(mustard()).lineLimit(1).id(QStringLiteral("groove.weather.place")),
                   Groovy{Units::degrees(s.temperature, locale), 52}.body().id(QStringLiteral("groove.weather.temperature")),
                   text(WeatherCode::description(s.code)).font(sans(12)).foreground(soft).lineLimit(1)
                       .id(QStringLiteral("groove.weather.condition")),
               }),
               spacer(0),
               vstack(HAlign::leading, 5, std::move(days)).fixedSize().id(QStringLiteral("groove.weather.outlook")),
           })
        .padding(Edge::horizontal, inset)
        .frame(whole);
}

View Weather::body() const { return content(weather->snapshot(), weather->status()); }

// MARK: Events

QString Events::chip(const EventRow& event, const QLocale& locale) {
    // An all-day event's start is not looked at, so its time of day has no effect on the chip.
    return event.allDay ? QStringLiteral("all day") : DateText::shortTime(event.start, locale);
}

View Events::content(const std::optional<QString>& status, const std::vector<EventRow>& events) {
    Views column{caption(QStringLiteral("Happenings"), 14)};
    // Any status hides the events, even one with empty text, since only its presence is tested. No
    // status and no events leaves the heading alone.
    if (status) {
        column.push_back(text(*status).font(sans(11)).foreground(soft).id(QStringLiteral("groove.events.status")));
    } else {
        const std::array<QColor, 3> colours = stripes();
        // Shows the first four in the service's order, without sorting or dropping events that are
        // over.
        for (size_t i = 0; i < events.size() && i < rows; ++i)
            column.push_back(hstack(VAlign::center, 6, {
                                 text(chip(events[i])).font(sans(10.5)).foreground(brown).lineLimit(1).fixedSize()
                                     .padding(Edge::horizontal, 6)
                                     .frame(std::nullopt, 16)
                                     .background(capsule().fill(colours[i % 3]))
                                     .id(QStringLiteral("groove.events.chip")),
                                 text(events[i].title).font(sans(11)).lineLimit(1).id(QStringLiteral("groove.events.title")),
                             })
                                 .id(QStringLiteral("groove.events.row")));
    }
    column.push_back(spacer(0));
    return vstack(HAlign::leading, 5, std::move(column))
        .frame({.maxWidth = infinity, .alignment = Alignment::leading})
        .padding(Edge::horizontal, inset - 2)
        .padding(Edge::vertical, insetV - 2);
}

View Events::body() const { return content(service->status(), service->events()); }

// MARK: Now playing

Player::Model Player::model(const std::optional<NowPlaying>& track) {
    // Without a track the placeholders take the places of title and artist, so the face keeps its
    // layout and its buttons.
    if (!track) return {QStringLiteral("Nothing on"), QStringLiteral("Any media player"), QStringLiteral("play.fill")};
    // The symbol shows what a tap will do, not the present state: pause while playing, play
    // otherwise.
    return {track->title, track->artist, track->isPlaying ? QStringLiteral("pause.fill") : QStringLiteral("play.fill")};
}

QString Player::elapsed(const std::optional<NowPlaying>& track, const QDateTime& instant) {
    // The position is held between 0 and 1e9 with 0 as the fallback, so a broken reading still
    // gives the clock a number it can format. No track reads as zero.
    return Units::clock(track ? clampFinite(track->positionAt(instant), 0, 1e9, 0) : 0.0);
}

// A column of 200 at 0.25 gives 50 points; at 0.01 the 2 points become 4. The inner maximum turns
// a negative width into 0 before it is multiplied.
double Player::fill(double width, double progress) { return std::max(4.0, std::max(width, 0.0) * clampFinite(progress, 0, 1, 0)); }

View Player::progressStripes(double progress) {
    const std::array<QColor, 3> colours = stripes();
    // The width is known only at layout, so the fill is worked out inside the closure. It captures
    // by value because the view keeps it after this function has returned.
    return geometryReader([progress, colours](QSizeF size) {
               Views tracks;
               for (const QColor& c : colours)
                   tracks.push_back(zstack(Alignment::leading, {
                                        capsule().fill(faint),
                                        capsule().fill(c).frame(fill(size.width(), progress), 3).id(QStringLiteral("groove.player.fill")),
                                    })
                                        .frame(size.width(), 3, Alignment::leading));
               // Three stripes of 3 points and two gaps of 2 make 13, the height of the frame
               // below; change one and the other has to follow.
               return vstack(HAlign::center, 2, std::move(tracks)).frame(size.width(), size.height());
           })
        .frame(std::nullopt, 13)
        .id(QStringLiteral("groove.player.stripes"));
}

// Title, artist and button symbol are read from the service here, while the moving parts are
// handed in. That lets content() and body() share one layout and differ only in whether the parts
// are fixed or driven by a timeline.
View Player::face(View record, View elapsedTime, View progress) const {
    // The tap handlers hold this pointer instead of `this`: the face is a short-lived value and
    // may be gone when a button is tapped. The service has to outlive the view.
    NowPlayingService* service = player;
    const Model m = model(player->track());
    const QColor accent = mustard();
    // The rectangular content shape makes the whole 20 × 20 square tappable, not just the glyph.
    // The id ends in the symbol's name, so the middle button's id switches between "play.fill" and
    // "pause.fill".
    auto control = [service, accent](const QString& name, PlayerCommand command) {
        return symbol(name)
            .font(Fonts::sf(12))
            .foreground(accent)
            .frame(20, 20)
            .contentShape(Shape::rect())
            .onTap([service, command] { service->send(command); })
            .id(QStringLiteral("groove.player.") + name);
    };
    return hstack(VAlign::center, 16, {
               std::move(record),
               vstack(HAlign::leading, 2, {
                   text(QStringLiteral("Now spinning")).font(sans(11)).foreground(accent).lineLimit(1),
                   text(m.title).font(slabBold(18)).lineLimit(1).id(QStringLiteral("groove.player.title")),
                   text(m.artist).font(sans(11)).foreground(soft).lineLimit(1).id(QStringLiteral("groove.player.artist")),
                   spacer(0),
                   std::move(progress),
                   hstack(VAlign::center, 14, {
                       std::move(elapsedTime),
                       spacer(),
                       control(QStringLiteral("backward.fill"), PlayerCommand::previous),
                       control(m.playSymbol, PlayerCommand::playPause),
                       control(QStringLiteral("forward.fill"), PlayerCommand::next),
                   }),
               })
                   .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::leading}),
           })
        .padding(Edge::horizontal, inset)
        .padding(Edge::vertical, insetV);
}

namespace {

// Used for the fixed and the ticking face alike, so both give the time the same look and id.
View elapsedText(const QString& s) {
    return text(s).font(sans(10.5)).foreground(soft).lineLimit(1).fixedSize().id(QStringLiteral("groove.player.elapsed"));
}

}  // namespace

// Record, time and stripes are all worked out for the same instant, so they agree with each other.
// No timeline is set up, and the result stays as it is until the face is built again.
View Player::content(const QDateTime& instant) const {
    const std::optional<NowPlaying>& track = player->track();
    return face(Record{track, player->artwork()}.at(instant), elapsedText(elapsed(track, instant)),
                progressStripes(track ? track->progressAt(instant) : 0.0));
}

View Player::body() const {
    // A copy, because the timeline closures below run long after this call, when the service may
    // already hold another reading.
    const std::optional<NowPlaying> track = player->track();
    // Only the record, the time and the stripes move, on the frames of the one-second grid, so
    // one wake-up serves them all and the rest stays laid out.
    const Schedule every = track && track->advances() ? Schedule::frames(1) : Schedule::once();
    // Each tick works out the position from the copied reading and the tick's own instant, so the
    // face moves on without asking the service again. A paused or missing track gets the one-off
    // schedule and causes no ticks. Record::body() chooses its schedule by the same test, which
    // keeps it in step with these two.
    return face(Record{track, player->artwork()}.body(),
                timeline(every, [track](const QDateTime& d) { return elapsedText(elapsed(track, d)); }),
                timeline(every, [track](const QDateTime& d) { return progressStripes(track ? track->progressAt(d) : 0.0); }));
}

}  // namespace kb::GrooveSkin
