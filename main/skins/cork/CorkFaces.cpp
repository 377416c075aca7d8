/*
 * Builds the corkboard's faces from the widget services. The work is split so that static
 * functions turn plain values into the words to show, content lays those out, and body fetches the
 * live values and joins the two; Network alone does it all in body. Clock, CalendarView and Ticket
 * hand content to a timeline that calls it again as time passes, while the others read their
 * service once for each call of body. The faces that read a service follow its pointer directly,
 * so it must be set before body is called.
 */
#include "main/skins/cork/CorkFaces.h"

#include "main/core/DateText.h"
#include "main/core/base/Numeric.h"
#include "main/faces/kit/Charts.h"
#include "main/faces/kit/MonthGrid.h"
#include "main/faces/kit/SecondsTimeline.h"
#include "main/faces/kit/WobblyCircle.h"
#include "main/services/EventsService.h"
#include "main/services/NowPlayingService.h"
#include "main/services/SystemMonitor.h"
#include "main/services/WeatherService.h"

#include <cmath>

namespace kb::CorkSkin {

using namespace view;

namespace {

// Lets a view grow to all the room it is offered in both directions; without it the view would be
// only as large as its content.
const FlexFrame whole{.maxWidth = infinity, .maxHeight = infinity};

// The figure comes without its sign, which is added here so that the faces write percentages
// alike.
QString percentSign(double fraction) { return Units::percent(fraction) + QLatin1Char('%'); }

// A share of one processor as the till prints it; what is not a number prints as none.
QString tillFigure(double value) { return formatFixed(std::isfinite(value) ? value : 0.0, 1); }

}  // namespace

// MARK: Clock

QString Clock::note(int hour) { return hour > 11 ? QStringLiteral("\u2014 keep going!") : QStringLiteral("in the morning"); }

// Turns one moment into the five strings of the face. On Friday 14 March at 12:00, with an English
// locale, these start "MARCH", "14" and "Friday", and the note is "— keep going!", since 12 is
// above 11; at 11:59 it would still be "in the morning".
Clock::Model Clock::model(const QDateTime& shown, const QLocale& locale) {
    // Date and hour both come from this one local value, so the day and the note can't disagree
    // about the time zone.
    const QDateTime local = shown.toLocalTime();
    const QDate date = local.date();
    return {locale.monthName(date.month(), QLocale::LongFormat).toUpper(), QString::number(date.day()),
            locale.dayName(date.dayOfWeek(), QLocale::LongFormat), Units::time(shown), note(local.time().hour())};
}

// The date column is fixed at 120 points, so the rule and the handwriting stay put whatever the
// length of the month's name. Long names shrink to 0.7 of their size at most, 12 points to 8.4,
// before they are cut. The pen colour and the turn are set on the whole right-hand column, so its
// lines tilt as one.
View Clock::content(const QDateTime& shown) const {
    const Model m = model(shown);
    return hstack(VAlign::center, 16, {
               vstack(HAlign::center, -4, {
                   text(m.month).font(typedBold(12)).foreground(red()).lineLimit(1).minimumScaleFactor(0.7)
                       .id(QStringLiteral("cork.clock.month")),
                   text(m.day).font(typedBold(58)).lineLimit(1).id(QStringLiteral("cork.clock.day")),
                   text(m.weekday).font(typed(13)).lineLimit(1).minimumScaleFactor(0.7).id(QStringLiteral("cork.clock.weekday")),
               })
                   .frame(120, std::nullopt)
                   .id(QStringLiteral("cork.clock.date")),
               rectangle().fill(faint).frame(1, std::nullopt).padding(Edge::vertical, 10).id(QStringLiteral("cork.clock.rule")),
               vstack(HAlign::leading, 0, {
                   text(QStringLiteral("it's")).font(hand(14)),
                   text(m.time).font(marker(46)).monospacedDigit().lineLimit(1).minimumScaleFactor(0.7)
                       .id(QStringLiteral("cork.clock.time")),
                   text(m.note).font(hand(13)).lineLimit(1).id(QStringLiteral("cork.clock.note")),
               })
                   .foreground(pen)
                   .rotation(-3)
                   .id(QStringLiteral("cork.clock.scribble")),
           })
        .padding(Edge::top, 20)
        .padding(Edge::horizontal, 22)
        .frame(whole);
}

View Clock::body() const {
    // The timeline calls the closure after body has returned, so the closure holds a copy of the
    // face and not a pointer to this one.
    const Clock face = *this;
    // No seconds are shown: only the first entry of each minute can change the face.
    return SecondsTimeline::byMinute(config, [face](const SecondsTick& tick, Views) { return face.content(tick.shown); }, {});
}

// MARK: Calendar

QString CalendarView::title(const MonthModel& month, const QLocale& locale) {
    // The change to local time comes before the date is taken: midnight on 1 May two hours east of
    // UTC is 22:00 on 30 April in UTC, which would name the wrong month.
    return DateText::format(month.date.toLocalTime().date(), QStringLiteral("yMMMM"), locale);
}

// Keeps the first character alone, "Tue" giving "T", so that a heading fits its narrow column; an
// empty symbol stays empty.
QString CalendarView::head(const QString& symbol) { return symbol.left(1); }

// Draws one month from the model alone. The title and the day numbers use the same locale object,
// which the cell closure copies because the grid is handed it to call for each day.
View CalendarView::content(const MonthModel& m) const {
    const QLocale locale;
    return vstack(HAlign::center, 2, {
               text(title(m, locale)).font(typedBold(13)).lineLimit(1)
                   .frame({.maxWidth = infinity, .alignment = Alignment::leading})
                   .padding(Edge::top, 12)
                   .id(QStringLiteral("cork.calendar.title")),
               MonthGrid{.month = m,
                         .rowSpacing = 0,
                         .header = [](const QString& w) {
                             return text(head(w)).font(typed(10.5)).foreground(red()).id(QStringLiteral("cork.calendar.head"));
                         },
                         .cell = [locale](const MonthModel::Day& d) {
                             // A day outside the month becomes an empty text but keeps its 18 by
                             // 14 frame, so the columns and rows stay in line.
                             const View number = text(d.inMonth ? locale.toString(d.number) : QString()).font(typed(10.5))
                                                     .frame(18, 14)
                                                     .id(QStringLiteral("cork.calendar.day"));
                             // As an overlay the ring adds nothing to the layout. At 24 by 20 over
                             // a cell of 18 by 14 it reaches 3 points past each side, and today's
                             // number keeps its place in the grid.
                             if (!d.isToday) return number;
                             // The ring overhangs the cell, unclipped.
                             return number.overlay(WobblyCircle{ringSeed}.view().stroke(red(), 1.6).frame(24, 20)
                                                       .id(QStringLiteral("cork.calendar.ring")));
                         }}
                   .view()
                   .id(QStringLiteral("cork.calendar.grid")),
           })
        .padding(Edge::horizontal, 16)
        .padding(Edge::bottom, 12);
}

View CalendarView::body() const {
    // Copied for the closure, which the timeline goes on calling when this object may be gone.
    const CalendarView face = *this;
    return MonthTimeline{.content = [face](const MonthModel& m) { return face.content(m); }}.view();
}

// MARK: Sticky notes

Sticky::Model Sticky::cpu(double busy) {
    // Strictly above 70 %: a load of exactly 0.7 is still calm.
    return {QStringLiteral("CPU"), percentSign(busy), busy > 0.7 ? QStringLiteral("busy!!") : QStringLiteral("chillin'")};
}

// The large figure is the used share, and the note gives the same two amounts in words. The unit
// is written once, after the total, so both numbers have to be in the same unit.
Sticky::Model Sticky::memory(const MemoryInfo& memory) {
    return {QStringLiteral("memory"), percentSign(memory.fraction()),
            Units::gib(memory.used, 1) + QStringLiteral(" of ") + Units::gib(memory.total, 0) + QStringLiteral(" GB")};
}

// With no disk found the free space counts as 0, so the note keeps its usual form and the figure
// is still a number.
Sticky::Model Sticky::disk(const std::optional<DiskInfo>& disk) {
    return {QStringLiteral("disk space"), Units::gb(disk ? disk->free : 0, 0), QStringLiteral("GB left \u2014 clean up?")};
}

Sticky::Model Sticky::battery(const std::optional<BatteryInfo>& battery) {
    return {QStringLiteral("battery"), battery ? percentSign(battery->percent) : QStringLiteral("AC"),
            battery && battery->isCharging ? QStringLiteral("charging \u26a1\ufe0e") : QStringLiteral("unplugged")};
}

// The amount is split so that the large figure is the bare number and its unit opens the note: a
// value of "1.2" with the unit "GB" reads "1.2" over "GB so far".
Sticky::Model Sticky::downloads(std::uint64_t sessionDown) {
    const Units::Pair size = Units::size(sessionDown);
    return {QStringLiteral("downloaded"), size.value, size.unit + QStringLiteral(" so far")};
}

// The only place where a sticky note touches the monitor; the functions it calls work on plain
// values and can be used without one.
Sticky::Model Sticky::model() const {
    switch (kind) {
    case WidgetKind::cpu: return cpu(monitor->cpu());
    case WidgetKind::memory: return memory(monitor->memory());
    case WidgetKind::disk: return disk(monitor->mainDisk());
    case WidgetKind::battery: return battery(monitor->battery());
    // Any kind not named above is shown as downloads, so a further sticky kind needs a case of its
    // own or it will carry the wrong words.
    default: return downloads(monitor->sessionDown());
    }
}

// One layout serves all the sticky kinds, since they differ only in the three strings of the
// model.
View Sticky::content(const Model& m) {
    // Underlined in the title's own colour, just under its baseline.
    const View title = text(m.title).font(hand(14)).lineLimit(1).id(QStringLiteral("cork.sticky.title"));
    // The spacer pushes the figure and its note to the foot of the paper and leaves the title at
    // the head, so a missing or shorter line in one group doesn't move the other. The underline is
    // an overlay moved up 4 points from the bottom of the title's box, so it takes its length from
    // the title and adds no height.
    return vstack(HAlign::leading, 0, {
               title.overlay(rectangle().frame(std::nullopt, 1).offset(0, -4).id(QStringLiteral("cork.sticky.underline")),
                             Alignment::bottom),
               spacer(),
               text(m.figure).font(marker(38)).lineLimit(1).minimumScaleFactor(0.7).id(QStringLiteral("cork.sticky.figure")),
               text(m.note).font(hand(12)).foreground(soft).lineLimit(1).id(QStringLiteral("cork.sticky.note")),
           })
        .padding(EdgeInsets{24, 22, 20, 22})
        .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading});
}

View Sticky::body() const { return content(model()); }

// MARK: Network

View Network::body() const {
    const SystemMonitor& m = *monitor;
    // Both lines on one scale over every sample of both, though each plots only its last thirty.
    const double scale = networkCeiling(m.downHistory(), m.upHistory());
    // The unit has a fixed size and the figure may shrink to half, 26 points to 13, so a long rate
    // gets smaller and its unit is not cut. Both readings come from this one function and differ
    // only in the arguments.
    auto reading = [](const QString& label, const Units::Pair& value, const QColor& color, const QString& id) {
        return vstack(HAlign::leading, -4, {
                   text(label).font(hand(12)).foreground(color).lineLimit(1),
                   hstack(VAlign::firstTextBaseline, 3, {
                       text(value.value).font(marker(26)).foreground(color).lineLimit(1).minimumScaleFactor(0.5)
                           .id(QStringLiteral("cork.network.value")),
                       text(value.unit).font(hand(11)).foreground(soft).lineLimit(1).fixedSize()
                           .id(QStringLiteral("cork.network.unit")),
                   }),
               })
            .id(id);
    };
    // Floor and ceiling are given outright, which keeps the two lines comparable: with a ceiling
    // of 8, a sample of 2 stands at a quarter of the height on either line.
    auto chart = [scale](const std::vector<double>& history, const QColor& color, const QString& id) {
        return LineChart{.values = lastValues(history, chartLength), .maxValue = scale, .minValue = 0, .color = color,
                         .lineWidth = 2, .smooth = false}
            .view()
            .id(id);
    };
    // The two charts share one frame 50 points high and lie exactly on each other. The upload line
    // comes second, so it is drawn over the download line where they cross.
    return vstack(HAlign::leading, 4, {
               hstack(VAlign::center, 22, {
                   reading(QStringLiteral("down \u2193"), Units::rate(m.downRate()), pen, QStringLiteral("cork.network.down")),
                   reading(QStringLiteral("up \u2191"), Units::rate(m.upRate()), red(), QStringLiteral("cork.network.up")),
               }),
               zstack({
                   chart(m.downHistory(), pen, QStringLiteral("cork.network.downChart")),
                   chart(m.upHistory(), red(), QStringLiteral("cork.network.upChart")),
               })
                   .frame(std::nullopt, 50)
                   .id(QStringLiteral("cork.network.chart")),
           })
        .padding(Edge::horizontal, 24)
        .padding(Edge::vertical, 22);
}

// MARK: Receipt

std::vector<Receipt::Line> Receipt::lines(const std::vector<ProcessRow>& processes) {
    // Takes the processes in the order given and stops at the limit or at the end of the list,
    // whichever comes first, so an empty list gives no lines. A process "bash" at 12.34 becomes
    // "BASH" and "12.3". The name is cut before it is put in capitals, and a letter such as ß
    // turns into two, so the printed name can be longer than the cut.
    std::vector<Line> out;
    for (size_t i = 0; i < processes.size() && i < rows; ++i)
        out.push_back({processes[i].name.left(nameLength).toUpper(), tillFigure(processes[i].cpu)});
    return out;
}

// Adds up the same leading processes that lines prints, not the whole list. The sum is rounded
// once at the end, so it may differ from the printed shares: two of 0.04 print as 0.0 each, but
// total 0.1. A share that is not a number is left out, because a single one would make the whole
// sum not a number.
QString Receipt::total(const std::vector<ProcessRow>& processes) {
    double sum = 0;
    for (size_t i = 0; i < processes.size() && i < rows; ++i)
        if (std::isfinite(processes[i].cpu)) sum += processes[i].cpu;
    return tillFigure(sum) + QLatin1Char('%');
}

// Builds the slip from top to bottom as header, rule, rows, rule and total. The font is set once
// on the whole column, so a line added here takes the till's type, but it must go through line to
// keep the pitch.
View Receipt::content(const std::vector<ProcessRow>& processes) {
    // Every line at the till's own pitch: the shipped typewriter face has a far taller line than
    // the printer's, and would push the total off the bottom of the slip.
    auto line = [](View v) { return v.frame(std::nullopt, linePitch); };
    // The rule is as long as the till prints it, a little wider than the column of rows.
    const View rule = line(text(QString(18, QLatin1Char('-'))).foreground(soft).lineLimit(1).fixedSize()
                               .id(QStringLiteral("cork.receipt.rule")));
    Views items{line(text(QStringLiteral("** CPU MART **")).lineLimit(1).id(QStringLiteral("cork.receipt.header"))), rule};
    // The share has a fixed size and the name has not, so when a row is too narrow it is the name
    // that gets cut and the figure stays readable.
    for (const Line& l : lines(processes))
        items.push_back(line(hstack(VAlign::center, std::nullopt, {
                                 text(l.name).lineLimit(1).id(QStringLiteral("cork.receipt.name")),
                                 spacer(),
                                 text(l.share).lineLimit(1).fixedSize().id(QStringLiteral("cork.receipt.share")),
                             }))
                            .id(QStringLiteral("cork.receipt.row")));
    // The same view goes in a second time; views are values here, so one description serves both
    // rules.
    items.push_back(rule);
    items.push_back(line(hstack(VAlign::center, std::nullopt, {
                        text(QStringLiteral("TOTAL")),
                        spacer(),
                        text(total(processes)).lineLimit(1).fixedSize().id(QStringLiteral("cork.receipt.total")),
                    })));
    // The text stands in 32 points at the sides, and the receipt's paper stands in 24, which
    // leaves 8 points of paper beside the text. Top alignment keeps the lines at the head of the
    // slip when there are few processes.
    return vstack(HAlign::center, 1, std::move(items))
        .font(till(10.5))
        .padding(Edge::horizontal, 32)
        .padding(Edge::top, 18)
        .frame({.maxHeight = infinity, .alignment = Alignment::top});
}

View Receipt::body() const { return content(monitor->processes()); }

// MARK: Polaroid

std::pair<QColor, QColor> Polaroid::sky(int code) {
    // Returns the upper and the lower colour of the picture's gradient. Codes 0 and 1 get the
    // blues, and every other code, unknown ones included, gets the greys.
    if (code == 0 || code == 1) return {srgb(0.35, 0.65, 0.95), srgb(0.75, 0.88, 1.0)};
    return {srgb(0.45, 0.5, 0.58), srgb(0.75, 0.78, 0.82)};
}

// Only the description is put in small letters; the place keeps its own capitals, so "Light rain"
// and "Oslo" give "light rain in Oslo".
QString Polaroid::caption(int code, const QString& place) {
    return WeatherCode::description(code).toLower() + QStringLiteral(" in ") + place;
}

// Gives at most forecastDays entries, and none for a list that is empty or holds today alone. The
// index starts at 1, so the upper limit is included: with a limit of 3 the entries are 1, 2 and 3.
// The weekday is read from the local date, so it matches the user's calendar.
std::vector<QString> Polaroid::forecast(const std::vector<WeatherDay>& days, const QLocale& locale) {
    std::vector<QString> out;
    // Today is the first day: the list starts with tomorrow.
    for (size_t i = 1; i < days.size() && i <= forecastDays; ++i)
        out.push_back(locale.dayName(days[i].date.toLocalTime().date().dayOfWeek(), QLocale::ShortFormat) + QLatin1Char(' ') +
                      Units::degrees(days[i].high));
    return out;
}

View Polaroid::content(const std::optional<WeatherSnapshot>& snapshot, const QString& status) {
    // Until there is a snapshot the status text stands alone on the paper. Returning here is also
    // what makes it valid to read the snapshot below.
    if (!snapshot)
        return text(status).font(hand(12)).id(QStringLiteral("cork.polaroid.status")).padding(20).frame(whole);
    const WeatherSnapshot& s = *snapshot;
    const auto [top, bottom] = sky(s.code);
    const QString name = WeatherCode::symbol(s.code, s.isDay);
    Views days;
    for (const QString& day : forecast(s.days))
        days.push_back(text(day).font(hand(11)).foreground(soft).lineLimit(1).fixedSize().id(QStringLiteral("cork.polaroid.day")));
    // The photo's own 6 points and the row's 16 put the picture 22 points from the tile's edge.
    // The spacer at the end takes up the spare width, so photo and words stay together at the
    // left.
    return hstack(VAlign::center, 14, {
               zstack({
                   rectangle().fill(LinearGradient{evenStops({top, bottom})}).id(QStringLiteral("cork.polaroid.sky")),
                   symbol(name).symbolRenderingMode(SymbolRenderingMode::multicolor).font(Fonts::sf(42))
                       .id(QStringLiteral("cork.polaroid.symbol")),
               })
                   .frame(104, 104)
                   .id(QStringLiteral("cork.polaroid.photo"))
                   .padding(Edge::leading, 6),
               vstack(HAlign::leading, 0, {
                   text(Units::degrees(s.temperature)).font(marker(44)).foreground(pen).lineLimit(1).minimumScaleFactor(0.6)
                       .id(QStringLiteral("cork.polaroid.temperature")),
                   text(caption(s.code, s.place)).font(hand(13)).foreground(pen).lineLimit(1)
                       .id(QStringLiteral("cork.polaroid.caption")),
                   hstack(VAlign::center, 8, std::move(days)).id(QStringLiteral("cork.polaroid.forecast")),
               }),
               spacer(),
           })
        .padding(Edge::horizontal, 16)
        .frame(whole);
}

// Snapshot and status are both passed on, and content decides which of the two is shown.
View Polaroid::body() const { return content(weather->snapshot(), weather->status()); }

// MARK: Events

QString Events::when(const EventRow& event, const QLocale& locale) {
    // An all-day event shows words in place of its start, which would otherwise print as a time of
    // day. The dash belongs to this part, so it survives when a long title is cut.
    return (event.allDay ? QStringLiteral("all day") : DateText::shortTime(event.start, locale)) + QStringLiteral(" \u2013");
}

// The whole row as one string. content lays out the same words as two texts instead, so that only
// the title can be shortened.
QString Events::line(const EventRow& event, const QLocale& locale) { return when(event, locale) + QLatin1Char(' ') + event.title; }

// The heights add up to the card's ruling: 8 points of padding and the heading's 30 put its foot
// at 38, and rows of 16 then end at 54, 70 and so on. The stack has no spacing of its own, so a
// change to any of these numbers moves all the rows below it off their lines.
View Events::content(const std::optional<QString>& status, const std::vector<EventRow>& events) {
    // The heading's band ends on the card's header rule, and each row's on one of its lines.
    Views items{text(QStringLiteral("TO DO")).font(typedBold(13)).foreground(red()).lineLimit(1)
                    .id(QStringLiteral("cork.events.heading"))
                    .frame({.maxWidth = infinity, .minHeight = 30, .maxHeight = 30, .alignment = Alignment::bottomLeading})};
    // A status takes the place of the list, even if events were passed along with it. With no
    // status and no events the card shows its heading only.
    if (status) {
        items.push_back(text(*status).font(typed(10.5)).foreground(soft).padding(Edge::top, 4).id(QStringLiteral("cork.events.status")));
    } else {
        // The time stays whole; a long title is cut at its end.
        for (size_t i = 0; i < events.size() && i < rows; ++i)
            items.push_back(hstack(VAlign::firstTextBaseline, 3, {
                                text(when(events[i])).lineLimit(1).fixedSize().id(QStringLiteral("cork.events.when")),
                                text(events[i].title).lineLimit(1).id(QStringLiteral("cork.events.title")),
                            })
                                .font(hand(11))
                                .foreground(pen)
                                .id(QStringLiteral("cork.events.row"))
                                .frame({.maxWidth = infinity, .minHeight = 16, .maxHeight = 16, .alignment = Alignment::bottomLeading}));
    }
    items.push_back(spacer());
    return vstack(HAlign::leading, 0, std::move(items))
        .padding(EdgeInsets{8, 18, 0, 18})
        .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading});
}

View Events::body() const { return content(service->status(), service->events()); }

// MARK: Ticket

Ticket::Model Ticket::model(const std::optional<NowPlaying>& track, const QDateTime& d) {
    // The stub's day comes from the given moment and not from the track, so it is there with or
    // without music.
    const QString day = QString::number(d.toLocalTime().date().day());
    // With nothing playing the model is still complete, with an elapsed time of zero and the play
    // symbol, so the layout needs no case for it.
    if (!track) return {QStringLiteral("No show tonight"), QStringLiteral("Any media player"), Units::clock(0), QStringLiteral("play.fill"), day};
    // The elapsed time is worked out for the given moment, which is why it advances with each tick
    // of the timeline. The symbol shows what a tap will do: pause while the track plays, play
    // while it is stopped.
    return {track->title, track->artist, Units::clock(track->positionAt(d)),
            track->isPlaying ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"), day};
}

// Reads the track and the artwork on every call, so a tick of the timeline also picks up a change
// of song.
View Ticket::content(const QDateTime& d) const { return content(model(player->track(), d), player, player->artwork()); }

// Draws from ready values, so it works without a service too: with a null one the buttons are
// still shown, but a tap does nothing. The tap closures keep the bare pointer, so a service that
// is given must outlive the view.
View Ticket::content(const Model& m, NowPlayingService* service, const QImage& cover) {
    // The id is made from the symbol's name, so the middle button's id changes with the state:
    // "cork.ticket.pause.fill" while playing, "cork.ticket.play.fill" otherwise.
    auto control = [service](const QString& name, PlayerCommand command) {
        return symbol(name)
            .font(Fonts::sf(12))
            .frame(20, 20)
            .contentShape(Shape::rect())
            .onTap([service, command] {
                if (service) service->send(command);
            })
            .id(QStringLiteral("cork.ticket.") + name);
    };
    // The flexible part of the ticket. Its first spacer holds the controls at the foot, and the
    // second pushes the buttons to the right, away from the elapsed time.
    const View admission = vstack(HAlign::leading, 2, {
                               text(QStringLiteral("ADMIT ONE \u00b7 NOW PLAYING")).font(typedBold(10.5)).tracking(1).foreground(red())
                                   .lineLimit(1).id(QStringLiteral("cork.ticket.heading")),
                               // Shrinks a little before it is cut: "No show tonight" fits whole.
                               text(m.title).font(marker(24)).lineLimit(1).minimumScaleFactor(0.8)
                                   .id(QStringLiteral("cork.ticket.title")),
                               text(m.artist).font(typed(12)).foreground(soft).lineLimit(1).id(QStringLiteral("cork.ticket.artist")),
                               spacer(),
                               hstack(VAlign::center, 14, {
                                   text(m.elapsed).font(typed(11)).foreground(soft).lineLimit(1).fixedSize()
                                       .id(QStringLiteral("cork.ticket.elapsed")),
                                   spacer(),
                                   control(QStringLiteral("backward.fill"), PlayerCommand::previous),
                                   control(m.playSymbol, PlayerCommand::playPause),
                                   control(QStringLiteral("forward.fill"), PlayerCommand::next),
                               }),
                           })
                               .padding(EdgeInsets{22, 28, 22, 12});
    // A rectangle one point wide with a dashed stroke stands in for a dashed line; the padding
    // comes after the frame and keeps the dashes 14 points off the top and bottom.
    const View perforation = rectangle()
                                 .stroke(withOpacity(ink, 0.35), StrokeStyle{.lineWidth = 1, .dash = {3, 3}})
                                 .frame(1, std::nullopt)
                                 .id(QStringLiteral("cork.ticket.perforation"))
                                 .padding(Edge::vertical, 14);
    // The seat and the day are the placeholder for the cover, in the same 72-point square, so the
    // stub takes 116 points of width with its padding in either case.
    const View stub = Artwork{.grayscale = false,
                              .placeholder = vstack(HAlign::center, 2, {
                                                 text(QStringLiteral("ROW")).font(typed(10.5)),
                                                 text(m.day).font(typedBold(26)).id(QStringLiteral("cork.ticket.day")),
                                                 text(QStringLiteral("SEAT 7")).font(typed(10.5)),
                                             }),
                              .cover = cover}
                          .view()
                          .frame(72, 72)
                          .clipShape(Shape::roundedRect(4))
                          .id(QStringLiteral("cork.ticket.stub"))
                          .padding(Edge::horizontal, 22);
    // No spacing between the parts: the gaps at the perforation come from their own padding, 12
    // points before it and 22 after.
    return hstack(VAlign::center, 0, {admission, perforation, stub});
}

View Ticket::body() const {
    // Copied into the closure for the same reason as in the clock: the timeline outlasts this
    // call.
    const Ticket face = *this;
    return SecondsTimeline::player(player, [face](const QDateTime& instant) { return face.content(instant); });
}

}  // namespace kb::CorkSkin
