// The cockpit faces of lists and feeds: processes, weather, events and now playing (declared in
// CockpitFaces.h with the instruments).
#include "main/core/DateText.h"
#include "main/core/base/Numeric.h"
#include "main/core/base/SeededRandom.h"
#include "main/faces/kit/Guards.h"
#include "main/faces/kit/RadarSweep.h"
#include "main/faces/kit/SecondsTimeline.h"
#include "main/services/EventsService.h"
#include "main/services/NowPlayingService.h"
#include "main/services/SystemMonitor.h"
#include "main/services/WeatherService.h"
#include "main/skins/cockpit/CockpitFaces.h"
#include "main/skins/cockpit/CockpitPalette.h"
#include "main/skins/cockpit/CockpitPieces.h"
#include "platform/view/TextService.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace kb::CockpitSkin {

using namespace view;

namespace {

// Lets content grow to all the width and height its parent offers. The processes panel and both
// outcomes of the weather face end with it.
const FlexFrame whole{.maxWidth = infinity, .maxHeight = infinity};

}  // namespace

// MARK: Processes

std::vector<Processes::Tile> Processes::model(const std::vector<ProcessRow>& all) {
    // Tiles follow the order of the list as it arrives; nothing is sorted here, so the first six
    // are the busiest only if the caller hands the rows over that way round. A shorter list gives
    // fewer tiles, an empty one none.
    std::vector<Tile> tiles;
    for (size_t i = 0; i < all.size() && i < 6; ++i) {
        // A load that is NaN or infinite counts as 0, so it reads as zero on a green lamp; an
        // infinite one would otherwise pass the test for amber.
        const double cpu = std::isfinite(all[i].cpu) ? all[i].cpu : 0.0;
        // The colour is chosen from the unrounded load: 10.4 shows "10%" and is amber, while
        // exactly 10 stays green. Whether the lamp is lit depends on its position alone, so a
        // green lamp can be lit and an amber one dark.
        tiles.push_back({all[i].name.toUpper(), formatFixed(cpu, 0) + QLatin1Char('%'), cpu > 10, i < 3});
    }
    return tiles;
}

View Processes::body() const {
    const QColor busy = amber();
    Views cells;
    for (const Tile& t : model(monitor->processes()))
        cells.push_back(Lamp{.content = vstack(HAlign::center, -1, {
                                 text(t.name).font(placard(11)).lineLimit(1).minimumScaleFactor(0.8)
                                     .id(QStringLiteral("cockpit.processes.name")),
                                 text(t.share).font(placard(11)).lineLimit(1).id(QStringLiteral("cockpit.processes.share")),
                             }),
                             .color = t.busy ? busy : green,
                             .lit = t.lit,
                             .size = tile,
                             .glow = 3,
                             .glowOpacity = 0.6,
                             .darkOpacity = 0.7}
                            .body()
                            .id(QStringLiteral("cockpit.processes.tile")));
    Views rows;
    // Pairs the lamps into rows of two, left to right and then down, so five lamps make rows of 2,
    // 2 and 1.
    for (size_t i = 0; i < cells.size(); i += 2) {
        Views pair{cells[i]};
        // With an odd number of lamps the last row has no partner to take; without this test the
        // index would run past the end.
        if (i + 1 < cells.size()) pair.push_back(cells[i + 1]);
        // The row is held at the width of two lamps and their gap, 2 × 64 + 6 = 134 points, and
        // aligned to the leading edge. A lone last lamp thus stays in the left column instead of
        // being centred under the pair above.
        rows.push_back(hstack(VAlign::center, 6, std::move(pair)).frame(2 * tile.width() + 6, std::nullopt, Alignment::leading));
    }
    return vstack(HAlign::center, 6, {
               Placard{QStringLiteral("Annunciator")}.body(),
               vstack(HAlign::center, 6, std::move(rows)).id(QStringLiteral("cockpit.processes.grid")),
           })
        .frame(whole);
}

// MARK: Weather

double Weather::density(int code) { return code < 3 ? 0.15 : code <= 60 ? 0.5 : 1.0; }

// Places each echo by an angle and a distance from the centre. The generator is seeded from the
// code alone and drawn from in a fixed order: angle, distance, diameter. Adding, removing or
// reordering a draw changes the picture of every code. The size moves the echoes but does not
// scale their diameters, which are in points.
std::vector<Weather::Echo> Weather::echoes(int code, QSizeF size) {
    std::vector<Echo> out;
    const double w = kit::length(size.width()), h = kit::length(size.height());
    const double r = std::min(w, h) / 2;
    // Any code seeds a generator: a negative one wraps round to a large seed.
    SeededRandom random(static_cast<uint64_t>(static_cast<int64_t>(code) + 3));
    const double d = density(code);
    // The conversion drops the fraction: a density of 0.15 gives 5.7 and so 5 echoes, 0.5 gives 12
    // and 1.0 gives 21.
    const int count = int(d * 18 + 3);
    for (int i = 0; i < count; ++i) {
        const double a = random.U(0, 2 * std::numbers::pi);
        // A share of the radius. On the 118-point scope the radius is 59, so a centre lies at most
        // about 50 points out, and the largest echo, 8 points in radius, still ends inside the
        // rim. On a scope less than about 107 points across it could cross the rim.
        const double distance = random.U(0.2, 0.85);
        const double s = random.U(6, 16);
        // Red needs both the highest density, codes above 60, and a diameter above 13. An echo of
        // 14 points is therefore red for code 61 but amber for code 60; one of 10 points or less
        // is green for any code.
        const QColor c = d > 0.6 && s > 13 ? red : s > 10 ? amber() : green;
        out.push_back({QPointF(w / 2 + std::cos(a) * r * distance, h / 2 + std::sin(a) * r * distance), s, c});
    }
    return out;
}

void Weather::drawScope(QPainter& p, QSizeF size, int code) {
    const double w = size.width(), h = size.height();
    // Written as a negated comparison so that NaN is turned away too: `w <= 0` would be false for
    // it. Returning before `save()` keeps the painter's saves and restores paired.
    if (!(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h)) return;
    const QPointF c(w / 2, h / 2);
    const double r = std::min(w, h) / 2;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(screen);
    p.drawEllipse(QRectF(0, 0, w, h));
    for (const Echo& e : echoes(code, size)) {
        // Part transparent, so the screen shows through and overlapping echoes blend.
        p.setBrush(withOpacity(e.color, 0.75));
        p.drawEllipse(e.centre, e.diameter / 2, e.diameter / 2);
    }
    // The brush must go before the rings are drawn, or each ring would be filled and cover the
    // echoes.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(withOpacity(cyan, 0.5), 1));
    // Rings at a third, two thirds and the whole of the radius: about 19.7, 39.3 and 59 points on
    // the 118-point scope.
    for (int k = 1; k <= 3; ++k) p.drawEllipse(c, r * k / 3, r * k / 3);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    // The y axis points down, so the corner 6 points less in y is the tip and the triangle points
    // up.
    const QPointF corners[] = {{c.x(), c.y() - 6}, {c.x() + 5, c.y() + 5}, {c.x() - 5, c.y() + 5}};
    p.drawPolygon(corners, 3);
    p.restore();
}

Weather::Model Weather::model(const std::optional<WeatherSnapshot>& snapshot, const QString& status, const QLocale& locale) {
    Model m;
    if (!snapshot) {
        // The status is set even when its text is empty. `content()` tests whether it is set, not
        // what it says, before it reads the snapshot.
        m.status = status.toUpper();
        return m;
    }
    const WeatherSnapshot& s = *snapshot;
    m.placard = QStringLiteral("WX \u00b7 ") + s.place;
    m.temperature = Units::degrees(s.temperature);
    m.condition = WeatherCode::description(s.code).toUpper();
    // Index 0 is taken to be today and left out. Five days give indices 1, 2 and 3; a single day
    // gives an empty forecast.
    for (size_t i = 1; i < s.days.size() && i <= 3; ++i)
        m.days.push_back({locale.dayName(s.days[i].date.date().dayOfWeek(), QLocale::ShortFormat).toUpper(),
                          Units::degrees(s.days[i].high)});
    return m;
}

View Weather::content(const std::optional<WeatherSnapshot>& snapshot, const QString& status) {
    const Model m = model(snapshot, status);
    if (m.status) return text(*m.status).font(placard(12)).id(QStringLiteral("cockpit.weather.status")).padding(inset).frame(whole);
    // Relies on `model()` setting the status whenever the snapshot is missing: past the return
    // above there is a snapshot to read. Keep that pairing if either side changes.
    const int code = snapshot->code;
    // The layers run from back to front: the still picture, the moving sweep, then the rim, which
    // covers the edges of both. The canvas closure copies the code, so it does not refer to the
    // snapshot when it paints.
    const View scopeView = zstack({
                               canvas([code](QPainter& p, QSizeF size) { drawScope(p, size, code); }),
                               // The sweep keeps to the disc by itself; a window composes it only unclipped.
                               RadarSweep{.color = cyan}.composed(),
                               circle().strokeBorder(grey(0.4), 3),
                           })
                               .frame(scope, scope)
                               .id(QStringLiteral("cockpit.weather.scope"));
    Views days;
    for (const Day& d : m.days)
        days.push_back(vstack(HAlign::center, 0, {
                           text(d.weekday).font(placard(11)).foreground(soft).lineLimit(1).id(QStringLiteral("cockpit.weather.weekday")),
                           text(d.high).font(figure(12)).lineLimit(1).fixedSize().id(QStringLiteral("cockpit.weather.high")),
                       })
                           .id(QStringLiteral("cockpit.weather.day")));
    // The spacer at the end takes the width left over, which keeps the scope and the readings to
    // the left of the tile.
    return hstack(VAlign::center, 14, {
               scopeView,
               vstack(HAlign::leading, 4, {
                   Placard{m.placard}.body(),
                   text(m.temperature).font(figure(40)).lineLimit(1).minimumScaleFactor(0.6).id(QStringLiteral("cockpit.weather.temperature")),
                   text(m.condition).font(placard(13)).foreground(cyan).lineLimit(1).minimumScaleFactor(0.8)
                       .id(QStringLiteral("cockpit.weather.condition")),
                   hstack(VAlign::center, 8, std::move(days)).id(QStringLiteral("cockpit.weather.forecast")),
               }),
               spacer(0),
           })
        .padding(Edge::horizontal, inset + 2)
        .frame(whole);
}

View Weather::body() const { return content(weather->snapshot(), weather->status()); }

// MARK: Events

std::vector<Events::Entry> Events::entries(const std::vector<EventRow>& events, const QLocale& locale) {
    std::vector<Entry> out;
    // Keeps the order of the service's list and stops at four. The start of an all-day event is
    // not read.
    for (size_t i = 0; i < events.size() && i < rows; ++i)
        out.push_back({events[i].title.toUpper(),
                       events[i].allDay ? QStringLiteral("ALL DAY") : DateText::shortTime(events[i].start, locale).toUpper()});
    return out;
}

size_t Events::rowsShown(size_t count, double height) {
    TextService& type = TextService::shared();
    const double heading = type.metrics(fms(11)).lineHeight;
    const double line = type.metrics(fms(10.5)).lineHeight;
    // The page lies 14 points inside the tile and keeps 10 points of its own inside its frame.
    return kit::entriesThatFit(std::min(count, rows), 4 + 2 * line, height - 2 * 14 - 2 * 10 - heading);
}

// A status takes the place of the entries, even when there are events; the heading stands above
// either.
View Events::content(const std::optional<QString>& status, const std::vector<EventRow>& events, double height) {
    Views lines{text(QStringLiteral("FLT PLAN")).font(fms(11)).foreground(cyan).id(QStringLiteral("cockpit.events.heading"))};
    if (status) {
        lines.push_back(text(status->toUpper()).font(fms(10.5)).foreground(green).id(QStringLiteral("cockpit.events.status")));
    } else {
        const std::vector<Entry> all = entries(events);
        // The count is worked out once, from the size of `all`, since it bounds the index into
        // that list.
        for (size_t i = 0, shown = rowsShown(all.size(), height); i < shown; ++i)
            lines.push_back(vstack(HAlign::leading, 0, {
                                text(all[i].title).font(fms(10.5)).foreground(green).lineLimit(1).id(QStringLiteral("cockpit.events.title")),
                                text(all[i].time).font(fms(10.5)).foreground(magenta).lineLimit(1).fixedSize()
                                    .id(QStringLiteral("cockpit.events.time")),
                            })
                                .id(QStringLiteral("cockpit.events.entry")));
    }
    lines.push_back(spacer(0));
    const Shape page = Shape::roundedRect(4, true);
    // The order of the modifiers matters: the 10 points of padding lie inside the painted page,
    // the frame then stretches it, and the 14 points added last stay outside the background and
    // border as a margin.
    return vstack(HAlign::leading, 4, std::move(lines))
        .padding(10)
        .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading})
        .background(shape(page).fill(screen))
        .overlay(shape(page).strokeBorder(grey(0.3), 1))
        .id(QStringLiteral("cockpit.events.page"))
        .padding(14);
}

View Events::body() const {
    // The closure takes a copy of the pointer rather than `this`, so it does not depend on this
    // face still existing when the reader runs. The service itself must outlive the view.
    const EventsService* events = service;
    // The reader supplies the tile's real height, which decides how many entries are shown, in
    // place of the default of 170.
    return geometryReader([events](QSizeF size) { return content(events->status(), events->events(), size.height()); });
}

// MARK: Now playing

Player::Model Player::model(const std::optional<NowPlaying>& track, const QDateTime& instant) {
    if (!track) return {Units::clock(0), QStringLiteral("NO SIGNAL"), QStringLiteral("ANY MEDIA PLAYER"), 0, false};
    // Elapsed time and progress are both worked out for the same instant, so the readout and the
    // bar agree. The progress is clamped with 0 as its fallback, which keeps the played part from
    // outgrowing the bar.
    return {Units::clock(track->positionAt(instant)), track->title.toUpper(), track->artist.toUpper(),
            clampFinite(track->progressAt(instant), 0.0, 1.0, 0.0), track->isPlaying};
}

View Player::content(const QDateTime& instant) const {
    const Model m = model(player->track(), instant);
    // A local copy for the keys' tap handlers, which run long after this call and so must not hold
    // `this`.
    NowPlayingService* service = player;
    // Builds a labelled window that stretches, so the two side by side share the row. The value
    // carries `key` as its id and the box around it the same id with ".window" added.
    auto window = [](const QString& label, const QString& value, const QColor& color, const QString& key) {
        return vstack(HAlign::leading, 0, {
            text(label).font(placard(11)).foreground(soft).lineLimit(1),
            text(value).font(fms(12)).foreground(color).lineLimit(1).id(key)
                .frame({.maxWidth = infinity, .alignment = Alignment::leading})
                .padding(Edge::horizontal, 6)
                .padding(Edge::vertical, 4)
                .background(shape(Shape::roundedRect(2, true)).fill(screen))
                .id(key + QStringLiteral(".window")),
        });
    };
    // The rectangular content shape makes the whole 34 × 22 cap answer a tap, not just the
    // symbol's strokes. The id ends in the symbol's name, so that of the middle key changes
    // between "play.fill" and "pause.fill" with the state, while its command stays the same.
    auto key = [service](const QString& symbolName, PlayerCommand command) {
        const Shape cap = Shape::roundedRect(3, true);
        return symbol(symbolName)
            .font(Fonts::sf(10, FontWeight::bold))
            .foreground(ink)
            .frame(34, 22)
            .background(shape(cap).fill(LinearGradient{.stops = evenStops({grey(0.28), grey(0.14)})}))
            .overlay(shape(cap).strokeBorder(QColor(Qt::black), 1))
            .contentShape(Shape::rect())
            .onTap([service, command] { service->send(command); })
            .id(QStringLiteral("cockpit.player.") + symbolName);
    };
    const double progress = m.progress;
    // Only the height is fixed, at 5 points; the width is what the keys leave over, hence the
    // reader. At a progress of 0.25 a bar 200 points wide has 50 points in green.
    const View bar = geometryReader([progress](QSizeF size) {
                         return zstack(Alignment::leading, {
                                    capsule().fill(screen),
                                    capsule().fill(green).frame(size.width() * progress, size.height())
                                        .id(QStringLiteral("cockpit.player.played")),
                                })
                             .frame(size.width(), size.height(), Alignment::leading);
                     })
                         .frame(std::nullopt, 5)
                         .id(QStringLiteral("cockpit.player.bar"));
    return vstack(HAlign::leading, 8, {
               hstack(VAlign::center, std::nullopt, {
                   Placard{QStringLiteral("COM 1 \u00b7 Audio")}.body(),
                   spacer(),
                   text(m.elapsed).font(figure(13)).foreground(amber()).lineLimit(1).fixedSize()
                       .id(QStringLiteral("cockpit.player.elapsed")),
               }),
               hstack(VAlign::center, 8, {
                   window(QStringLiteral("ACT"), m.active, green, QStringLiteral("cockpit.player.active")),
                   window(QStringLiteral("STBY"), m.standby, amber(), QStringLiteral("cockpit.player.standby")),
               }),
               hstack(VAlign::center, 8, {
                   key(QStringLiteral("backward.end.fill"), PlayerCommand::previous),
                   key(m.playing ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"), PlayerCommand::playPause),
                   key(QStringLiteral("forward.end.fill"), PlayerCommand::next),
                   bar,
               }),
           })
        .padding(Edge::horizontal, inset + 4)
        .padding(Edge::vertical, inset + 2);
}

View Player::body() const {
    // The timeline's closure owns this copy of the face and calls `content()` with each instant it
    // is given. The track is read again each time, so a new title or a pause shows without
    // rebuilding the face.
    const Player face = *this;
    return SecondsTimeline::player(player, [face](const QDateTime& instant) { return face.content(instant); });
}

}  // namespace kb::CockpitSkin
