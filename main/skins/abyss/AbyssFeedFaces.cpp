// The abyss faces of lists and feeds: processes, weather, events and now playing (declared in
// AbyssFaces.h with the instrument faces).
#include "main/core/DateText.h"
#include "main/core/base/Color.h"
#include "main/core/base/Numeric.h"
#include "main/faces/kit/Arcs.h"
#include "main/faces/kit/SecondsTimeline.h"
#include "main/services/EventsService.h"
#include "main/services/NowPlayingService.h"
#include "main/services/SystemMonitor.h"
#include "main/services/WeatherService.h"
#include "main/skins/abyss/AbyssFaces.h"
#include "main/skins/abyss/AbyssPalette.h"
#include "main/skins/abyss/AbyssPieces.h"

#include <algorithm>
#include <cmath>

namespace kb::AbyssSkin {

using namespace view;

// MARK: Processes

std::vector<Manifest::Row> Manifest::model(const std::vector<ProcessRow>& all) {
    std::vector<Row> rows;
    // Takes the first five in the order given and does not sort, so the list must arrive with the
    // busiest first. Fewer processes give fewer rows.
    for (size_t i = 0; i < all.size() && i < 5; ++i) {
        // The load is already in percent, not a fraction: 12.4 becomes 12%. A value that is not
        // finite shows as 0%.
        const double cpu = std::isfinite(all[i].cpu) ? all[i].cpu : 0.0;
        rows.push_back({all[i].name, formatFixed(cpu, 0) + QLatin1Char('%')});
    }
    return rows;
}

View Manifest::body() const {
    const QColor accent = sonar();
    // The unlimited width lets the plate sit in the middle of a column whose rows are aligned to
    // the leading edge.
    Views lines{Nameplate{QStringLiteral("Crew manifest")}.body().frame({.maxWidth = infinity})};
    // Name and load have the higher layout priority, so they get their width first and the dotted
    // leader takes what is left. The offset lifts the dots a little from the bottom of the line.
    for (const Row& row : model(monitor->processes()))
        lines.push_back(hstack(VAlign::lastTextBaseline, 2, {
                            text(row.name).font(serif(12)).lineLimit(1).layoutPriority(1).id(QStringLiteral("abyss.manifest.name")),
                            DottedLine{.color = kb::withOpacity(brass, 0.5), .dash = {1, 3}, .lineWidth = 1}.view().offset(0, -3),
                            text(row.load).font(mono(10.5)).foreground(accent).lineLimit(1).layoutPriority(1)
                                .id(QStringLiteral("abyss.manifest.load")),
                        })
                            .id(QStringLiteral("abyss.manifest.row")));
    return vstack(HAlign::leading, 4, std::move(lines))
        .padding(Edge::horizontal, 20)
        .frame({.maxHeight = infinity});
}

// MARK: Weather

Weather::Model Weather::model(const std::optional<WeatherSnapshot>& snapshot, const QString& status) {
    Model m;
    // A snapshot wins over the status: the status text is passed on only when there is nothing
    // else to show. body() relies on m.status to tell the two cases apart, so the other fields may
    // stay empty here.
    if (!snapshot) {
        m.status = status;
        return m;
    }
    const WeatherSnapshot& s = *snapshot;
    m.temperature = Units::degrees(s.temperature);
    m.condition = WeatherCode::description(s.code) + QStringLiteral(" over ") + s.place;
    // Index 0 is skipped because the list shows the days ahead. Five or more days give four
    // entries, three give two, and a forecast of one day or none gives an empty column.
    for (size_t i = 1; i < s.days.size() && i <= 4; ++i) {
        const WeatherDay& d = s.days[i];
        // Day symbols even at night: these are whole days.
        m.days.push_back({DateText::format(d.date.date(), QStringLiteral("EEE")).toUpper(), WeatherCode::symbol(d.code, true),
                          Units::degrees(d.high)});
    }
    return m;
}

View Weather::body() const {
    const Model m = model(weather->snapshot(), weather->status());
    // Shared by both outcomes, so the face fills its tile with a status as well as with a
    // forecast.
    const FlexFrame whole{.maxWidth = infinity, .maxHeight = infinity};
    // Returns before the forecast layout, whose texts the model leaves empty in this case.
    if (m.status)
        return text(*m.status).font(serif(12)).id(QStringLiteral("abyss.weather.status")).padding(inset).frame(whole);
    const QColor accent = sonar();
    Views days;
    // Each day is a row of its own, so the fixed widths of 34 and 16 points are what line up the
    // symbols and temperatures from row to row.
    for (const Day& d : m.days)
        days.push_back(hstack(VAlign::center, 6, {
                           text(d.weekday).font(engraved(10.5)).lineLimit(1).frame({.width = 34, .alignment = Alignment::leading}),
                           symbol(d.symbol).font(Fonts::system(11, FontWeight::regular, FontDesign::standard)).foreground(accent)
                               .frame({.width = 16}),
                           text(d.high).font(mono(11)).lineLimit(1),
                       })
                           .id(QStringLiteral("abyss.weather.day")));
    // The spacer takes the spare width and pushes the days to the trailing side.
    return hstack(VAlign::center, 16, {
               vstack(HAlign::leading, 4, {
                   Nameplate{QStringLiteral("Surface")}.body(),
                   text(m.temperature).font(serif(50)).lineLimit(1).minimumScaleFactor(0.6).id(QStringLiteral("abyss.weather.temperature")),
                   text(m.condition).font(serif(12)).foreground(soft).lineLimit(1).id(QStringLiteral("abyss.weather.condition")),
               }),
               spacer(0),
               vstack(HAlign::leading, 5, std::move(days)).id(QStringLiteral("abyss.weather.days")),
           })
        .padding(Edge::horizontal, inset + 6)
        .frame(whole);
}

// MARK: Events

Logbook::Model Logbook::model(const std::optional<QString>& status, const std::vector<EventRow>& events) {
    Model m;
    m.status = status;
    // Here the status wins, the reverse of Weather::model: events that come with a status are not
    // shown.
    if (m.status) return m;
    // Keeps the order of the service, so the events must arrive with the next one first. With no
    // events and no status the page holds just its plate.
    for (size_t i = 0; i < events.size() && i < 4; ++i) {
        const EventRow& e = events[i];
        // An event lasting all day has no useful start time, so its start is never formatted.
        m.entries.push_back({e.title, e.allDay ? QStringLiteral("ALL WATCHES") : DateText::shortTime(e.start).toUpper()});
    }
    return m;
}

View Logbook::body() const {
    const Model m = model(service->status(), service->events());
    const QColor accent = sonar();
    Views lines{Nameplate{QStringLiteral("Logbook")}.body()};
    if (m.status) {
        lines.push_back(text(*m.status).font(serif(11)).foreground(soft).id(QStringLiteral("abyss.logbook.status")));
    } else {
        for (const Entry& e : m.entries)
            lines.push_back(vstack(HAlign::leading, 0, {
                                text(e.title).font(serif(12)).lineLimit(1).id(QStringLiteral("abyss.logbook.title")),
                                text(e.time).font(mono(10.5)).foreground(accent).lineLimit(1).id(QStringLiteral("abyss.logbook.time")),
                            })
                                .id(QStringLiteral("abyss.logbook.entry")));
    }
    // Takes up the spare height, so a short list stays at the top under the plate.
    lines.push_back(spacer(0));
    return vstack(HAlign::leading, 5, std::move(lines))
        .padding(Edge::horizontal, 20)
        .padding(Edge::vertical, 18);
}

// MARK: Now playing

Hydrophone::Model Hydrophone::model(const std::optional<NowPlaying>& track, const QDateTime& instant) {
    // The instant comes in as a parameter, which makes the result repeatable for a given track.
    // With no track the position is 0 and the fixed texts below stand in.
    const double position = track ? track->positionAt(instant) : 0.0;
    // False without a track, so the middle button then offers play.
    const bool playing = track && track->isPlaying;
    // The wave's phase is four radians per second of the track: 2.5 seconds in, it is 10. Paused
    // or stopped it drops to 0, a fixed shape, while the elapsed text keeps its position. A
    // position that is not finite also gives 0, because its sine would not be a number.
    return {track ? track->title : QStringLiteral("Silent running"),
            track ? track->artist : QStringLiteral("Any media player"),
            Units::clock(position),
            playing ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"),
            playing && std::isfinite(position) ? 4 * position : 0.0};
}

std::vector<QPointF> Hydrophone::wave(QSizeF size, double phase) {
    std::vector<QPointF> out;
    const double w = size.width(), h = size.height();
    // Both ends are included, so the line runs from x = 0 to the full width, and the angle covers
    // 30 radians across it.
    for (int i = 0; i <= 60; ++i) {
        const double a = i * 0.5 + phase;
        // The product of sine and cosine stays within 1 either way, so the wave keeps within 0.28
        // of the height from the middle: on a canvas 104 high, at most 29.1 points above or below
        // 52.
        out.emplace_back(i * w / 60, h / 2 + std::sin(a) * std::cos(a * 0.31) * h * 0.28);
    }
    return out;
}

View Hydrophone::content(const QDateTime& instant) const {
    const Model m = model(player->track(), instant);
    const QColor accent = sonar();
    // Taken out of the model so that the painter captures one number and not all its strings.
    const double phase = m.phase;
    const View sea = canvas([phase, accent](QPainter& p, QSizeF size) {
        if (!(size.width() > 0) || !(size.height() > 0)) return;
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(deep);
        p.drawEllipse(QRectF(QPointF(0, 0), size));
        const std::vector<QPointF> points = wave(size, phase);
        // wave() returns 61 points for every size, so front() has a point to start from.
        QPainterPath line(points.front());
        for (size_t i = 1; i < points.size(); ++i) line.lineTo(points[i]);
        p.strokePath(line, QPen(accent, 1.5));
        p.restore();
    });
    // The order of modifiers makes the ring: the picture is clipped to a 104 point circle, padded
    // by 5, and then laid on a brass disc 114 across. Clipping after the background would cut the
    // brass away.
    const View porthole = Artwork{.grayscale = false, .placeholder = sea, .cover = player->artwork()}
                              .view()
                              .frame(104, 104)
                              .clipShape(Shape::circle())
                              .padding(5)
                              .background(circle().fill(brassFill))
                              .id(QStringLiteral("abyss.hydrophone.porthole"));
    // The tap handlers run long after this face is gone, so they capture the service pointer and
    // not the face. The service must outlive the view.
    NowPlayingService* service = player;
    auto control = [service](const QString& name, PlayerCommand command) {
        // The circular content shape keeps taps in the corners of the 24 point square from
        // counting. The id ends in the symbol's name, so the middle button's id changes between
        // play.fill and pause.fill with the state.
        return symbol(name)
            .font(Fonts::system(10, FontWeight::bold, FontDesign::standard))
            .foreground(engraving)
            .frame(24, 24)
            .background(circle().fill(brassFill))
            .contentShape(Shape::circle())
            .onTap([service, command] { service->send(command); })
            .id(QStringLiteral("abyss.hydrophone.") + name);
    };
    // One spacer pushes the transport row to the bottom of the column, the other pushes the
    // buttons to its trailing end.
    return hstack(VAlign::center, 16, {
               porthole,
               vstack(HAlign::leading, 3, {
                   Nameplate{QStringLiteral("Hydrophone")}.body(),
                   text(m.title).font(serif(18)).lineLimit(1).id(QStringLiteral("abyss.hydrophone.title")),
                   text(m.artist).font(serif(12)).foreground(soft).lineLimit(1).id(QStringLiteral("abyss.hydrophone.artist")),
                   spacer(0),
                   hstack(VAlign::center, 14, {
                       text(m.elapsed).font(mono(10.5)).foreground(accent).id(QStringLiteral("abyss.hydrophone.elapsed")),
                       spacer(),
                       control(QStringLiteral("backward.fill"), PlayerCommand::previous),
                       control(m.playSymbol, PlayerCommand::playPause),
                       control(QStringLiteral("forward.fill"), PlayerCommand::next),
                   }),
               })
                   .padding(Edge::vertical, 6),
           })
        .padding(Edge::horizontal, inset + 2)
        .padding(Edge::vertical, inset);
}

View Hydrophone::body() const {
    // The player timeline calls back with new instants after body() returns, so it holds its own
    // copy of the face.
    const Hydrophone face = *this;
    return SecondsTimeline::player(player, [face](const QDateTime& instant) { return face.content(instant); });
}

}  // namespace kb::AbyssSkin
