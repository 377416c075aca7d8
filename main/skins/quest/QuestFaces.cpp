/*
 * Builds the quest skin's faces, which tell the time, system readings, weather, events and music
 * as screens of a role-playing game. Where figures have to be worked out, a static function turns
 * the readings into texts, shares and colours, and body() fetches the readings and has the result
 * laid out. The services a face reads have to be set before its body() runs. Clock, CalendarView
 * and Player are redrawn through timelines, while Processes and Player are built layer by layer so
 * that the pointing hand is separate from the texts.
 */
#include "main/skins/quest/QuestFaces.h"

#include "main/core/DateText.h"
#include "main/core/base/Numeric.h"
#include "main/faces/kit/Charts.h"
#include "main/faces/kit/MonthGrid.h"
#include "main/faces/kit/SecondsTimeline.h"
#include "main/services/EventsService.h"
#include "main/services/NowPlayingService.h"
#include "main/services/SystemMonitor.h"
#include "main/services/WeatherService.h"
#include "main/skins/quest/QuestPalette.h"
#include "main/skins/quest/QuestPieces.h"

#include <cmath>

namespace kb::QuestSkin {

using namespace view;

namespace {

// Stretches a screen over the whole space offered and holds its content in the top-left corner.
const FlexFrame topLeading{.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading};

// The gold caption every screen opens with.
View caption(const QString& title) {
    return text(title).font(pixel(13)).foreground(gold()).lineLimit(1).id(QStringLiteral("quest.caption"));
}

// A screen's content inside the window's frame.
View screen(const View& content) { return content.padding(Edge::horizontal, inset).padding(Edge::vertical, insetV); }

}  // namespace

// MARK: Clock

Clock::Texts Clock::texts(const QDateTime& shown, const QLocale& locale) {
    const QDateTime local = shown.toLocalTime();
    const QDate date = local.date();
    const QTime t = local.time();
    // An invalid date has day of year 0; it is shown as day 1.
    const int day = date.isValid() ? date.dayOfYear() : 1;
    // The date text ends in the seconds, padded to two digits as in "07s", so it changes every
    // second. That is why dateLine() can be built apart from the other three texts.
    return {
        .day = QStringLiteral("DAY ") + QString::number(day),
        .time = Units::time(shown, locale),
        .period = Units::dayPeriod(shown, locale),
        .date = DateText::format(date, QStringLiteral("EEEMMMd"), locale).toUpper() + QStringLiteral("  \u00b7  ") +
                QString::asprintf("%02ds", t.second()),
    };
}

// The range is half open: 6:00 to 17:59 shows the sun, and 18:00 already the moon. An invalid time
// has hour -1 and counts as night.
bool Clock::daytime(int hour) { return hour >= 6 && hour < 18; }

View Clock::dateLine(const QDateTime& shown) {
    return text(texts(shown).date).font(pixel(12)).foreground(soft).lineLimit(1).id(QStringLiteral("quest.clock.date"));
}

View Clock::content(const QDateTime& shown) const { return face(shown, dateLine(shown)); }

// Takes the date line ready made, so that content() can pass a fixed one and body() one that the
// timeline renews on its own. Everything else is derived from `shown` here.
View Clock::face(const QDateTime& shown, View date) const {
    const Texts t = texts(shown);
    const bool sunUp = daytime(shown.toLocalTime().time().hour());
    // One flag picks both the sprite here and its layout id below, so the two cannot disagree.
    const Sprite sprite = sunUp ? Sprite{sun, gold(), Qt::transparent} : Sprite{moon, moonlight, Qt::transparent};
    Views timeLine{
        text(t.time).font(pixel(56)).monospacedDigit().lineLimit(1).minimumScaleFactor(0.6).id(QStringLiteral("quest.clock.time")),
    };
    // A 24-hour time stands alone.
    if (!t.period.isEmpty()) timeLine.push_back(text(t.period).font(pixel(16)).fixedSize().id(QStringLiteral("quest.clock.period")));
    return hstack(VAlign::center, 18, {
               vstack(HAlign::leading, 2, {
                   text(t.day).font(pixel(13)).foreground(gold()).lineLimit(1).id(QStringLiteral("quest.clock.day")),
                   hstack(VAlign::firstTextBaseline, 6, std::move(timeLine)),
                   std::move(date),
               }),
               spacer(0),
               sprite.body().frame(spriteSide, spriteSide).id(sunUp ? QStringLiteral("quest.clock.sun") : QStringLiteral("quest.clock.moon")),
           })
        .padding(Edge::horizontal, inset + 6)
        .frame({.maxWidth = infinity, .maxHeight = infinity});
}

View Clock::body() const {
    // The lambda holds a copy of the face, not `this`, so it stays valid if the timeline calls it
    // after this value is gone. pieces[0] is the date line, the one entry of the list passed last;
    // further pieces would follow in the order of that list.
    const Clock face = *this;
    // Only the date line carries the seconds: the rest is built once a minute.
    return SecondsTimeline::byMinute(
        config, [face](const SecondsTick& tick, Views pieces) { return face.face(tick.shown, std::move(pieces[0])); },
        {[](const SecondsTick& tick) { return dateLine(tick.shown); }});
}

// MARK: Calendar

View CalendarView::content(const MonthModel& m) const {
    const QLocale locale;
    const QDate date = m.date.toLocalTime().date();
    // Read once for the whole build, so that the month's name, today's number and its box share
    // one colour. The cell lambda captures it by value and does not depend on this call's locals.
    const QColor accent = gold();
    return vstack(HAlign::center, 3, {
               hstack(VAlign::center, std::nullopt, {
                   text(DateText::format(date, QStringLiteral("MMMM"), locale).toUpper()).font(pixel(12)).foreground(accent)
                       .lineLimit(1).id(QStringLiteral("quest.calendar.month")),
                   spacer(),
                   text(DateText::format(date, QStringLiteral("y"), locale)).font(pixel(10.5)).foreground(soft).fixedSize()
                       .id(QStringLiteral("quest.calendar.year")),
               }),
               MonthGrid{.month = m,
                         .rowSpacing = 0,
                         .header = [](const QString& w) {
                             return text(w.left(1).toUpper()).font(pixel(10.5)).foreground(soft).id(QStringLiteral("quest.calendar.weekday"));
                         },
                         .cell = [accent](const MonthModel::Day& d) {
                             // A day outside the month gets an empty text but the same fixed
                             // frame, so the columns stay aligned.
                             const View number = text(d.inMonth ? QString::number(d.number) : QString()).font(pixel(10.5))
                                                     .foreground(d.isToday ? accent : ink)
                                                     .id(d.isToday ? QStringLiteral("quest.calendar.today") : QStringLiteral("quest.calendar.day"))
                                                     .frame(cellWidth, cellHeight);
                             if (!d.isToday) return number;
                             // The box is laid over the finished cell instead of being placed
                             // beside the number, so today's cell is built to the same size as its
                             // neighbours.
                             return number.overlay(rectangle().strokeBorder(accent, 1.5).frame(boxWidth, boxHeight)
                                                       .id(QStringLiteral("quest.calendar.box")));
                         }}
                   .view()
                   .id(QStringLiteral("quest.calendar.grid")),
           })
        .padding(Edge::horizontal, inset - 2)
        .padding(Edge::vertical, insetV - 2);
}

View CalendarView::body() const {
    // A copy for the timeline's lambda, which may run after this value is gone.
    const CalendarView face = *this;
    return MonthTimeline{.content = [face](const MonthModel& m) { return face.content(m); }}.view();
}

// MARK: Stamina and magic points

GaugeModel CPU::model(double busy) {
    // The gauge shows what the load leaves over: a load of 0.37 gives the reading 63 and a bar of
    // 0.63. The clamp keeps both within their range. The bar turns red only above 0.8; at exactly
    // 0.8 it keeps the normal colour.
    const double b = clampFinite(busy, 0.0, 1.0, 0.0);
    return {QString::number(100 - saturatingRound<std::int64_t>(b * 100)),
            QStringLiteral("CPU ") + Units::percent(b) + QStringLiteral("% IN USE"), 1 - b, b > 0.8 ? red : hp};
}

View CPU::body() const {
    const GaugeModel m = model(monitor->cpu());
    return Gauge{QStringLiteral("STAMINA"), m.reading, m.detail, m.value, m.color}.body();
}

GaugeModel Memory::model(const MemoryInfo& memory) {
    // The values are unsigned, so a `used` above `total` would wrap round to a huge number.
    // Capping it first gives 0 free instead; 6 used of 16 leaves 10.
    const std::uint64_t free = memory.total - std::min(memory.used, memory.total);
    return {Units::gib(free, 1), QStringLiteral("OF ") + Units::gib(memory.total, 0) + QStringLiteral(" GB FREE"),
            1 - memory.fraction(), mp};
}

View Memory::body() const {
    const GaugeModel m = model(monitor->memory());
    return Gauge{QStringLiteral("MP"), m.reading, m.detail, m.value, m.color}.body();
}

// MARK: Inventory

int Disk::filled(const std::optional<DiskInfo>& disk) {
    // An unknown disk counts as an empty inventory, in line with the 0 GB that freeText() prints
    // for it.
    if (!disk) return 0;
    // The product is cast and not rounded, so a slot fills only when its whole share of the disk
    // is in use. The clamp keeps the result between 0 and slotCount.
    return saturatingCast<int>(clampFinite(disk->usedFraction(), 0.0, 1.0, 0.0) * slotCount);
}

QColor Disk::potionColour(int slot) {
    // In C++ the remainder of a negative number is negative or zero, so 3 is added before the
    // second remainder. Slots 0, 1 and 2 give red, mp and hp, slot 3 is red again, and -1 gives hp
    // like slot 2.
    switch (((slot % 3) + 3) % 3) {
    case 0: return red;
    case 1: return mp;
    default: return hp;
    }
}

QString Disk::freeText(const std::optional<DiskInfo>& disk) {
    return Units::gb(disk ? disk->free : 0, 0) + QStringLiteral(" GB FREE");
}

View Disk::body() const {
    const std::optional<DiskInfo> disk = monitor->mainDisk();
    // Worked out once before the loop, from the same reading that the free-space text uses.
    const int full = filled(disk);
    Views rows;
    // Rows hold four slots. The integer division drops a remainder, so slotCount has to be a
    // multiple of 4 for all slots to appear.
    for (int r = 0; r < slotCount / 4; ++r) {
        Views row;
        for (int c = 0; c < 4; ++c) {
            // Slots are numbered row by row: row 1, column 2 is slot 6, which holds a potion once
            // seven slots are filled.
            const int i = 4 * r + c;
            Views layers{rectangle().fill(black(0.35)), rectangle().strokeBorder(white(0.5), 1)};
            if (i < full) layers.push_back(Sprite{potion, Disk::potionColour(i)}.body().frame(16, 16).id(QStringLiteral("quest.disk.potion")));
            row.push_back(zstack(std::move(layers)).frame(28, 22).id(QStringLiteral("quest.disk.slot")));
        }
        rows.push_back(hstack(VAlign::center, 4, std::move(row)));
    }
    return screen(vstack(HAlign::leading, 6, {
                      caption(QStringLiteral("INVENTORY")),
                      vstack(HAlign::center, 4, std::move(rows)).frame({.maxWidth = infinity}).id(QStringLiteral("quest.disk.slots")),
                      text(freeText(disk)).font(pixel(10.5)).foreground(soft).lineLimit(1).id(QStringLiteral("quest.disk.free")),
                  }))
        .frame(topLeading);
}

// MARK: Life

Battery::Model Battery::model(const std::optional<BatteryInfo>& battery) {
    // A machine without a battery shows a full row: two halves for every heart.
    if (!battery) return {2 * hearts, QStringLiteral("AC"), QStringLiteral("AT THE INN")};
    // Each tenth of the charge is half a heart: 0.57 gives 5 halves, which heart() turns into two
    // whole hearts and a half one, with the rest empty. The factor 10 has to equal twice `hearts`
    // for a full battery to fill the row exactly. The clamp bounds the halves only; the percentage
    // is printed from the reading itself.
    return {saturatingCast<int>(clampFinite(battery->percent, 0.0, 1.0, 0.0) * 10), Units::percent(battery->percent) + QLatin1Char('%'),
            battery->isCharging ? QStringLiteral("RESTING AT INN\u2026") : QStringLiteral("ON THE ROAD")};
}

const QStringList& Battery::heart(int halves, int i) {
    // What remains for heart `i` after each heart before it has taken two halves. With 5 halves,
    // hearts 0 to 3 see 5, 3, 1 and -1, and anything below 1 is drawn empty.
    const int r = halves - 2 * i;
    // Inside this class the plain name `heart` means this function, so the sprite of the same name
    // needs its namespace.
    return r >= 2 ? QuestSkin::heart : r == 1 ? halfHeart : emptyHeart;
}

View Battery::body() const {
    const Model m = model(monitor->battery());
    Views row;
    for (int i = 0; i < hearts; ++i)
        row.push_back(Sprite{heart(m.halves, i), red}.body().frame(22, 19).id(QStringLiteral("quest.battery.heart")));
    return screen(vstack(HAlign::leading, 8, {
                      caption(QStringLiteral("LIFE")),
                      spacer(0),
                      hstack(VAlign::center, 3, std::move(row)).id(QStringLiteral("quest.battery.hearts")),
                      text(m.reading).font(pixel(30)).lineLimit(1).id(QStringLiteral("quest.battery.reading")),
                      text(m.state).font(pixel(10.5)).foreground(soft).lineLimit(1).id(QStringLiteral("quest.battery.state")),
                  }))
        .frame(topLeading);
}

// MARK: Communications

View Network::body() const {
    const SystemMonitor& s = *monitor;
    // One ceiling, taken from both histories, serves the two bars and the chart, so equal lengths
    // mean equal rates. It has to be above 0, because the rates are divided by it.
    const double scale = networkCeiling(s.downHistory(), s.upHistory());
    auto column = [scale](const QString& label, double rate, const QColor& color, const QString& id) {
        return vstack(HAlign::leading, 4, {
                   Stat{label, Units::rate(rate).joined()}.body(),
                   StatusBar{rate / scale, color}.body(),
               })
            .id(id);
    };
    // The chart plots the received rates alone, although its ceiling also covers the sent ones; a
    // strong upload therefore makes its bars shorter.
    return screen(vstack(HAlign::leading, 6, {
                      caption(QStringLiteral("COMMUNICATIONS")),
                      hstack(VAlign::center, 18, {
                          column(QStringLiteral("RECV"), s.downRate(), mp, QStringLiteral("quest.network.recv")),
                          column(QStringLiteral("SEND"), s.upRate(), hp, QStringLiteral("quest.network.send")),
                      }),
                      BarChart{.values = s.downHistory(), .maxValue = scale, .color = mp, .barWidth = 4, .spacing = 2,
                               .minHeight = 2, .centered = false, .rounded = false}
                          .view()
                          .frame(std::nullopt, chartHeight)
                          .id(QStringLiteral("quest.network.chart")),
                  }))
        .frame(topLeading);
}

// MARK: Experience

Downloads::Model Downloads::model(std::uint64_t received) {
    const double g = double(received) / 1e9;
    // Each level doubles the amount: below 2 GB is level 1, from 2 GB level 2, from 4 GB level 3.
    // Raising g to at least 1 keeps the logarithm from going negative, or to minus infinity before
    // the first byte arrives.
    const std::int64_t level = saturatingCast<std::int64_t>(std::floor(std::log2(std::max(g, 1.0)))) + 1;
    // `next` is the amount at which the following level starts, and half of it is where the
    // current one began. At 5 GB the level is 3, `next` is 8 and `last` is 4, so the bar stands at
    // 0.25 and 3 GB are left to go.
    const double next = std::ldexp(1.0, int(std::min<std::int64_t>(level, 1000)));
    const double last = next / 2;
    const double bar = level == 1 ? g : (g - last) / (next - last);
    return {level, clampFinite(bar, 0.0, 1.0, 0.0), Units::size(received).joined() + QStringLiteral(" GAINED"),
            QStringLiteral("NEXT LV  ") + formatFixed(std::max(0.0, next - g), 1) + QStringLiteral(" GB")};
}

View Downloads::body() const {
    const Model m = model(monitor->sessionDown());
    return screen(vstack(HAlign::leading, 6, {
                      caption(QStringLiteral("EXP")),
                      text(QStringLiteral("LV ") + QString::number(m.level)).font(pixel(34)).lineLimit(1).minimumScaleFactor(0.6)
                          .id(QStringLiteral("quest.downloads.level")),
                      StatusBar{m.bar, gold()}.body().id(QStringLiteral("quest.downloads.bar")),
                      text(m.gained).font(pixel(10.5)).foreground(soft).lineLimit(1).id(QStringLiteral("quest.downloads.gained")),
                      text(m.next).font(pixel(10.5)).foreground(soft).lineLimit(1).id(QStringLiteral("quest.downloads.next")),
                  }))
        .frame(topLeading);
}

// MARK: Party

QString Processes::level(double cpuPercent) {
    // The share of CPU is rounded to a whole level and never falls below 1: 0.3 gives LV1, 140.4
    // gives LV140.
    return QStringLiteral("LV") + QString::number(std::max<std::int64_t>(1, saturatingRound<std::int64_t>(cpuPercent)));
}

View Processes::content(const std::vector<ProcessRow>& all, Layer layer) {
    // The same tree is built for each layer, and the builds have to be laid out alike or the hand
    // would not line up with its row. So texts outside the still layer go through only() and are
    // not simply left out.
    const bool still = layer == Layer::still;
    // Ids are given in the still layer only, so that the same id does not turn up again in another
    // layer.
    auto tagged = [still](const View& v, const char* id) { return still ? v.id(QLatin1String(id)) : v; };
    auto shown = [layer](const View& v) { return only(v, Layer::still, layer); };
    Views items{shown(tagged(text(QStringLiteral("PARTY")).font(pixel(13)).foreground(gold()).lineLimit(1), "quest.caption"))};
    // With fewer processes than `rows` the list is simply shorter; with none, just the caption is
    // left.
    for (size_t i = 0; i < all.size() && i < rows; ++i) {
        // Every row keeps the hand's room; only the first shows it.
        items.push_back(tagged(hstack(VAlign::center, 4, {
                                   i == 0 ? Cursor::in(layer) : Cursor::in(Layer::still),
                                   shown(tagged(text(all[i].name.toUpper()).font(pixel(11)).lineLimit(1), "quest.processes.name")),
                                   spacer(),
                                   shown(tagged(text(level(all[i].cpu)).font(pixel(11)).foreground(gold()).lineLimit(1).fixedSize(),
                                                "quest.processes.level")),
                               }),
                               "quest.processes.row"));
    }
    items.push_back(spacer(0));
    return vstack(HAlign::leading, 4, std::move(items))
        .padding(Edge::horizontal, inset - 4)
        .padding(Edge::vertical, insetV)
        .frame(topLeading);
}

View Processes::body() const {
    // Read once for all layers, so that they show the same rows. The lambda refers to this local
    // list and must not be kept beyond the call.
    const std::vector<ProcessRow> all = monitor->processes();
    return handLayers([&all](Layer layer) { return content(all, layer); });
}

// MARK: World map

View Weather::content(const std::optional<WeatherSnapshot>& snapshot, const QString& status) {
    // Until there is a snapshot, the service's status fills the screen alone, without title or
    // forecast.
    if (!snapshot) return text(status.toUpper()).font(pixel(11)).id(QStringLiteral("quest.weather.status")).padding(inset).frame(topLeading);
    const WeatherSnapshot& s = *snapshot;
    const QLocale locale;
    const QString name = WeatherCode::symbol(s.code, s.isDay);
    Views days;
    // Entry 0 is skipped, so three days of data give two forecast lines. The size is checked as
    // well, since the service may deliver fewer days than forecastDays.
    for (size_t i = 1; i < s.days.size() && i <= forecastDays; ++i) {
        // QDate and QLocale both number the weekdays from 1 for Monday to 7 for Sunday, so the
        // number is passed on unchanged.
        const WeatherDay& d = s.days[i];
        days.push_back(hstack(VAlign::center, 6, {
                           text(locale.dayName(d.date.toLocalTime().date().dayOfWeek(), QLocale::ShortFormat).toUpper())
                               .font(pixel(10.5)).foreground(soft).lineLimit(1)
                               .frame(32, std::nullopt, Alignment::leading),
                           text(Units::degrees(d.high)).font(pixel(11)).lineLimit(1).fixedSize().id(QStringLiteral("quest.weather.high")),
                       })
                           .id(QStringLiteral("quest.weather.day")));
    }
    return screen(vstack(HAlign::leading, 4, {
                      text(QStringLiteral("WORLD MAP \u00b7 ") + s.place.toUpper()).font(pixel(12)).foreground(gold()).lineLimit(1)
                          .id(QStringLiteral("quest.weather.title")),
                      hstack(VAlign::center, 14, {
                          symbol(name).symbolRenderingMode(SymbolRenderingMode::multicolor).font(Fonts::sf(44)).frame(60, std::nullopt)
                              .id(QStringLiteral("quest.weather.symbol")),
                          vstack(HAlign::leading, 0, {
                              text(Units::degrees(s.temperature)).font(pixel(44)).lineLimit(1).minimumScaleFactor(0.6)
                                  .id(QStringLiteral("quest.weather.temperature")),
                              text(WeatherCode::description(s.code).toUpper()).font(pixel(11)).foreground(soft).lineLimit(1)
                                  .id(QStringLiteral("quest.weather.condition")),
                          }),
                          spacer(),
                          vstack(HAlign::leading, 3, std::move(days)).id(QStringLiteral("quest.weather.forecast")),
                      }),
                  }))
        .frame(topLeading);
}

View Weather::body() const { return content(weather->snapshot(), weather->status()); }

// MARK: Quest log

QString Events::when(const EventRow& event, const QLocale& locale) {
    return event.allDay ? QStringLiteral("ALL DAY") : DateText::shortTime(event.start, locale);
}

View Events::content(const std::optional<QString>& status, const std::vector<EventRow>& events) {
    Views items{caption(QStringLiteral("QUEST LOG"))};
    // A status replaces the list, even when events are passed along with it. With neither, only
    // the caption shows.
    if (status) {
        items.push_back(text(*status).font(pixel(10.5)).foreground(soft).id(QStringLiteral("quest.events.status")));
    } else {
        for (size_t i = 0; i < events.size() && i < rows; ++i)
            items.push_back(hstack(VAlign::top, 6, {
                                text(QStringLiteral("!")).font(pixel(12)).foreground(gold()).id(QStringLiteral("quest.events.bullet")),
                                vstack(HAlign::leading, 0, {
                                    text(events[i].title).font(pixel(11)).lineLimit(1).id(QStringLiteral("quest.events.title")),
                                    text(when(events[i])).font(pixel(10.5)).foreground(soft).lineLimit(1)
                                        .id(QStringLiteral("quest.events.when")),
                                }),
                            })
                                .id(QStringLiteral("quest.events.entry")));
    }
    // Takes the remaining height, so that a short log stays at the top.
    items.push_back(spacer());
    return screen(vstack(HAlign::leading, 5, std::move(items)));
}

View Events::body() const { return content(service->status(), service->events()); }

// MARK: Background music

Player::Model Player::model(const std::optional<NowPlaying>& track, const QDateTime& at) {
    // Without a track the placeholders fill the same fields, so content() needs no case of its own
    // for silence.
    if (!track) return {QStringLiteral("SILENCE\u2026"), QStringLiteral("Open a media player"), Units::clock(0), QStringLiteral("PLAY"), 0};
    // Position and progress are worked out for the instant passed in, which lets the timeline
    // advance them between changes of track. The label names what a tap will do and not the
    // present state: a playing track shows PAUSE.
    return {track->title, track->artist, Units::clock(track->positionAt(at)),
            track->isPlaying ? QStringLiteral("PAUSE") : QStringLiteral("PLAY"), clampFinite(track->progressAt(at), 0.0, 1.0, 0.0)};
}

View Player::content(const Model& m, NowPlayingService* service, Layer layer) {
    // As in Processes, each layer gets the same tree, with ids in the still layer alone and the
    // other layers' texts passed through only().
    const bool still = layer == Layer::still;
    auto tagged = [still](const View& v, const char* id) { return still ? v.id(QLatin1String(id)) : v; };
    auto shown = [layer](const View& v) { return only(v, Layer::still, layer); };
    // Only the still layer takes taps: the hand's layer lies over it without a target.
    auto command = [&](const QString& label, bool selected, PlayerCommand c) {
        Views parts;
        // Added in every layer, not just the hand's, so that the label after it keeps the same
        // place in each of them.
        if (selected) parts.push_back(Cursor::in(layer));
        parts.push_back(shown(tagged(text(label).font(pixel(12)).lineLimit(1).fixedSize(), "quest.player.label")));
        const View entry = hstack(VAlign::center, 3, std::move(parts));
        if (!still) return entry;
        // The whole rectangle of the entry takes the tap, including the room between the hand and
        // the label.
        return entry.contentShape(Shape::rect())
            .onTap([service, c] {
                // The handler runs long after this function has returned, so it holds the service
                // pointer and the command by value. The pointer is not owned: the service has to
                // outlive the view. Without a service a tap does nothing.
                if (service) service->send(c);
            })
            .id(QStringLiteral("quest.player.entry"));
    };
    return vstack(HAlign::leading, 5, {
               shown(tagged(text(QStringLiteral("\u266a BGM")).font(pixel(13)).foreground(gold()).lineLimit(1), "quest.caption")),
               shown(tagged(text(m.title).font(pixel(19)).lineLimit(1), "quest.player.title")),
               shown(tagged(text(m.artist).font(pixel(11)).foreground(soft).lineLimit(1), "quest.player.artist")),
               spacer(),
               shown(tagged(StatusBar{m.progress, gold()}.body(), "quest.player.bar")),
               hstack(VAlign::center, 16, {
                   shown(tagged(text(m.elapsed).font(pixel(11)).foreground(soft).lineLimit(1).fixedSize(), "quest.player.elapsed")),
                   spacer(),
                   command(QStringLiteral("\u25c0\u25c0"), false, PlayerCommand::previous),
                   command(m.play, true, PlayerCommand::playPause),
                   command(QStringLiteral("\u25b6\u25b6"), false, PlayerCommand::next),
               }),
           })
        .padding(Edge::horizontal, inset)
        .padding(Edge::vertical, insetV)
        .frame(topLeading);
}

View Player::content(const Model& m, NowPlayingService* service) {
    // The model is made before the layers are built, so they all show the same instant. The lambda
    // refers to the arguments and must not be kept beyond this call.
    return handLayers([&](Layer layer) { return content(m, service, layer); });
}

View Player::body() const {
    // A local copy of the pointer, so that the lambda does not depend on this face still existing.
    // The track is read anew at each instant, which lets a change of song appear without
    // rebuilding the face from outside.
    NowPlayingService* service = player;
    return SecondsTimeline::player(player, [service](const QDateTime& instant) {
        return content(model(service->track(), instant), service);
    });
}

}  // namespace kb::QuestSkin
