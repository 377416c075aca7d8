#include "platform/calendar/ICalendarFile.h"

#include "main/core/base/OutsideText.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <libical/ical.h>
#include <map>

namespace kb {

namespace {

// A yearly rule from the distant past still ends here; a day has at most a few occurrences.
constexpr int kMaxIterations = 200000;

struct ComponentDeleter {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using ComponentPtr = std::unique_ptr<icalcomponent, ComponentDeleter>;

QString text(const char* s) { return s ? QString::fromUtf8(s) : QString(); }

// RFC 5545 TEXT unescaping for values libical hands back raw.
QString unescapeText(const QString& s) {
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('\\') && i + 1 < s.size()) {
            const QChar n = s[++i];
            out.append(n == QLatin1Char('n') || n == QLatin1Char('N') ? QChar(QLatin1Char('\n')) : n);
        } else {
            out.append(s[i]);
        }
    }
    return out;
}

// The time of a property with its TZID resolved: a VTIMEZONE of the file first, then the system
// zone database by name. An unknown zone leaves the time floating (local).
icaltimetype withZone(icalcomponent* comp, icalproperty* prop, icaltimetype t) {
    if (icaltime_is_null_time(t) || t.is_date || icaltime_is_utc(t)) return t;
    icalparameter* param = icalproperty_get_first_parameter(prop, ICAL_TZID_PARAMETER);
    if (!param) {
        t.zone = nullptr;
        return t;
    }
    const char* tzid = icalparameter_get_tzid(param);
    icaltimezone* zone = nullptr;
    for (icalcomponent* c = comp; c && !zone && tzid; c = icalcomponent_get_parent(c)) {
        zone = icalcomponent_get_timezone(c, tzid);
    }
    if (!zone && tzid) zone = icaltimezone_get_builtin_timezone(tzid);
    if (!zone && tzid) zone = icaltimezone_get_builtin_timezone_from_tzid(tzid);
    t.zone = zone;
    return t;
}

QDateTime toDateTime(const icaltimetype& t) {
    const QDate date(t.year, t.month, t.day);
    if (!date.isValid()) return {};
    if (t.is_date) return QDateTime(date, QTime(0, 0));
    const QTime time(t.hour, t.minute, t.second);
    if (!time.isValid()) return {};
    // Absolute times stay in UTC (cheap to make and compare); readers convert for display.
    if (icaltime_is_utc(t)) return QDateTime(date, time, Qt::UTC);
    if (t.zone) {
        icaltimetype plain = t;
        plain.zone = nullptr;
        return QDateTime::fromSecsSinceEpoch(static_cast<qint64>(icaltime_as_timet_with_zone(plain, t.zone)),
                                             Qt::UTC);
    }
    return QDateTime(date, time);  // floating: the wall time here
}

icaltimetype propertyTime(icalcomponent* comp, icalproperty_kind kind) {
    icalproperty* p = icalcomponent_get_first_property(comp, kind);
    if (!p) return icaltime_null_time();
    icaltimetype t = icaltime_null_time();
    switch (kind) {
    case ICAL_DTSTART_PROPERTY: t = icalproperty_get_dtstart(p); break;
    case ICAL_DTEND_PROPERTY: t = icalproperty_get_dtend(p); break;
    case ICAL_DUE_PROPERTY: t = icalproperty_get_due(p); break;
    case ICAL_RECURRENCEID_PROPERTY: t = icalproperty_get_recurrenceid(p); break;
    default: break;
    }
    return withZone(comp, p, t);
}

bool isCancelled(icalcomponent* comp) { return icalcomponent_get_status(comp) == ICAL_STATUS_CANCELLED; }

bool hasProperty(icalcomponent* comp, icalproperty_kind kind) {
    return icalcomponent_get_first_property(comp, kind) != nullptr;
}

// The length of an event: whole days for all-day events, seconds otherwise.
struct Span {
    bool allDay = false;
    qint64 days = 0;
    qint64 seconds = 0;
};

Span spanOf(icalcomponent* comp, const icaltimetype& start) {
    Span s;
    s.allDay = start.is_date;
    const QDateTime startQ = toDateTime(start);
    const icaltimetype end = propertyTime(comp, ICAL_DTEND_PROPERTY);
    if (!icaltime_is_null_time(end)) {
        const QDateTime endQ = toDateTime(end);
        if (s.allDay) {
            s.days = std::max<qint64>(1, startQ.date().daysTo(endQ.date()));
        } else {
            s.seconds = std::max<qint64>(0, startQ.secsTo(endQ));
        }
    } else if (icalproperty* p = icalcomponent_get_first_property(comp, ICAL_DURATION_PROPERTY)) {
        const qint64 secs = std::max(0, icaldurationtype_as_int(icalproperty_get_duration(p)));
        if (s.allDay) {
            s.days = std::max<qint64>(1, secs / 86400);
        } else {
            s.seconds = secs;
        }
    } else if (s.allDay) {
        s.days = 1;
    }
    return s;
}

CalendarEvent occurrence(const QString& uid, const QString& title, const QDateTime& start, const Span& span,
                         int index) {
    CalendarEvent e;
    e.uid = uid;
    e.title = title;
    e.start = start;
    e.allDay = span.allDay;
    e.end = span.allDay ? QDateTime(start.date().addDays(span.days), QTime(0, 0)) : start.addSecs(span.seconds);
    e.componentIndex = index;
    return e;
}

bool overlaps(const CalendarEvent& e, const QDateTime& from, const QDateTime& to) {
    if (!e.start.isValid() || e.start >= to) return false;
    return e.end > from || (e.end == e.start && e.start >= from);
}

// Where a rule's iterator may start so that it still yields every instance that overlaps a window
// beginning at `from`: a day and one event length earlier, at the series' own time of day, in its
// own zone. Null when that is not after DTSTART (nothing to skip).
icaltimetype skipTarget(const icaltimetype& dtstart, const QDateTime& from, const Span& span) {
    const QDateTime target = from.addSecs(-span.seconds).addDays(-span.days - 1);
    if (target <= toDateTime(dtstart)) return icaltime_null_time();
    QDate day;
    if (dtstart.is_date || !dtstart.zone) {
        day = target.toLocalTime().date();
    } else {
        const icaltimetype inZone = icaltime_from_timet_with_zone(
            static_cast<time_t>(target.toSecsSinceEpoch()), 0, const_cast<icaltimezone*>(dtstart.zone));
        day = QDate(inZone.year, inZone.month, inZone.day);
    }
    icaltimetype t = dtstart;
    t.year = day.year();
    t.month = day.month();
    t.day = day.day();
    return t;
}

// Keys that identify an instance of a series: its start as an absolute second.
qint64 instanceKey(const QDateTime& t) { return t.toSecsSinceEpoch(); }

// The instances a series leaves out (EXDATE): by their start, and whole days for date values.
struct Exclusions {
    QSet<qint64> starts;
    QSet<QDate> days;
    bool contains(const QDateTime& start) const { return starts.contains(instanceKey(start)) || days.contains(start.date()); }
};

Exclusions exclusionsOf(icalcomponent* c) {
    Exclusions out;
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_EXDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_EXDATE_PROPERTY)) {
        const icaltimetype t = withZone(c, p, icalproperty_get_exdate(p));
        if (t.is_date) out.days.insert(QDate(t.year, t.month, t.day));
        out.starts.insert(instanceKey(toDateTime(t)));
    }
    return out;
}

}  // namespace

struct ICalendarFile::Impl {
    ComponentPtr root;
    std::vector<icalcomponent*> calendars;  // VCALENDARs (or the root itself for a bare component)
    std::vector<icalcomponent*> components; // VEVENTs and VTODOs in file order

    void collect() {
        if (!root) return;
        const icalcomponent_kind k = icalcomponent_isa(root.get());
        if (k == ICAL_VCALENDAR_COMPONENT) {
            calendars.push_back(root.get());
        } else if (k == ICAL_XROOT_COMPONENT) {
            for (icalcomponent* c = icalcomponent_get_first_component(root.get(), ICAL_VCALENDAR_COMPONENT); c;
                 c = icalcomponent_get_next_component(root.get(), ICAL_VCALENDAR_COMPONENT)) {
                calendars.push_back(c);
            }
        } else if (k == ICAL_VEVENT_COMPONENT || k == ICAL_VTODO_COMPONENT) {
            components.push_back(root.get());
            return;
        }
        for (icalcomponent* cal : calendars) {
            for (icalcomponent* c = icalcomponent_get_first_component(cal, ICAL_ANY_COMPONENT); c;
                 c = icalcomponent_get_next_component(cal, ICAL_ANY_COMPONENT)) {
                const icalcomponent_kind ck = icalcomponent_isa(c);
                if (ck == ICAL_VEVENT_COMPONENT || ck == ICAL_VTODO_COMPONENT) components.push_back(c);
            }
        }
    }
};

ICalendarFile::ICalendarFile(const QByteArray& bytes) : d_(std::make_unique<Impl>()) {
    if (bytes.isEmpty()) return;
    d_->root.reset(icalparser_parse_string(bytes.constData()));
    d_->collect();
}

ICalendarFile::~ICalendarFile() = default;

bool ICalendarFile::isValid() const { return d_->root != nullptr; }

bool ICalendarFile::isCalendar() const { return !d_->calendars.empty() || !d_->components.empty(); }

CalendarHeader ICalendarFile::header() const {
    CalendarHeader h;
    for (icalcomponent* cal : d_->calendars) {
        for (icalproperty* p = icalcomponent_get_first_property(cal, ICAL_ANY_PROPERTY); p;
             p = icalcomponent_get_next_property(cal, ICAL_ANY_PROPERTY)) {
            const QString name = text(icalproperty_get_property_name(p)).toUpper();
            const QString value = unescapeText(text(icalproperty_get_value_as_string(p)));
            if ((name == QLatin1String("X-WR-CALNAME") || name == QLatin1String("NAME")) && h.name.isEmpty()) {
                h.name = sanitizedOutsideText(value).trimmed();
            } else if ((name == QLatin1String("COLOR") || name == QLatin1String("X-APPLE-CALENDAR-COLOR")) &&
                       h.color.isEmpty()) {
                h.color = value.trimmed().left(64);
            }
        }
    }
    return h;
}

bool ICalendarFile::hasEvents() const {
    return std::any_of(d_->components.begin(), d_->components.end(),
                       [](icalcomponent* c) { return icalcomponent_isa(c) == ICAL_VEVENT_COMPONENT; });
}

bool ICalendarFile::hasTodos() const {
    return std::any_of(d_->components.begin(), d_->components.end(),
                       [](icalcomponent* c) { return icalcomponent_isa(c) == ICAL_VTODO_COMPONENT; });
}

std::vector<CalendarEvent> ICalendarFile::events(const QDateTime& from, const QDateTime& to) const {
    std::vector<CalendarEvent> out;
    // Overriding instances by series: instance key -> component.
    QHash<QString, std::map<qint64, icalcomponent*>> overrides;
    QSet<QString> masters;
    for (icalcomponent* c : d_->components) {
        if (icalcomponent_isa(c) != ICAL_VEVENT_COMPONENT) continue;
        const QString uid = text(icalcomponent_get_uid(c));
        const icaltimetype rid = propertyTime(c, ICAL_RECURRENCEID_PROPERTY);
        if (icaltime_is_null_time(rid)) {
            masters.insert(uid);
        } else {
            overrides[uid][instanceKey(toDateTime(rid))] = c;
        }
    }

    int index = -1;
    for (icalcomponent* c : d_->components) {
        ++index;
        if (icalcomponent_isa(c) != ICAL_VEVENT_COMPONENT) continue;
        const QString uid = text(icalcomponent_get_uid(c));
        const QString cleanUid = sanitizedOutsideText(uid);
        const QString title = sanitizedOutsideText(text(icalcomponent_get_summary(c)));
        const icaltimetype dtstart = propertyTime(c, ICAL_DTSTART_PROPERTY);
        if (icaltime_is_null_time(dtstart)) continue;
        const Span span = spanOf(c, dtstart);
        const bool isOverride = hasProperty(c, ICAL_RECURRENCEID_PROPERTY);

        if (isOverride) {
            // An instance that replaces one of a series; alone when the series is not in the file.
            if (isCancelled(c)) continue;
            const CalendarEvent e = occurrence(cleanUid, title, toDateTime(dtstart), span, index);
            if (overlaps(e, from, to)) out.push_back(e);
            continue;
        }
        if (isCancelled(c)) continue;

        std::vector<QDateTime> starts;
        bool recurring = false;
        for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY); p;
             p = icalcomponent_get_next_property(c, ICAL_RRULE_PROPERTY)) {
            recurring = true;
            const icalrecurrencetype rule = icalproperty_get_rrule(p);
            icalrecur_iterator* it = icalrecur_iterator_new(rule, dtstart);
            if (!it) continue;
            // A series that began years ago: start near the window instead of walking every
            // instance since DTSTART. A COUNT needs the walk from the start, and rules finer than
            // a day do not keep their phase when started elsewhere.
            const bool daily = rule.freq == ICAL_DAILY_RECURRENCE || rule.freq == ICAL_WEEKLY_RECURRENCE ||
                               rule.freq == ICAL_MONTHLY_RECURRENCE || rule.freq == ICAL_YEARLY_RECURRENCE;
            if (rule.count == 0 && daily) {
                const icaltimetype skip = skipTarget(dtstart, from, span);
                if (!icaltime_is_null_time(skip) && !icalrecur_iterator_set_start(it, skip)) {
                    icalrecur_iterator_free(it);
                    it = icalrecur_iterator_new(rule, dtstart);
                    if (!it) continue;
                }
            }
            for (int n = 0; n < kMaxIterations; ++n) {
                icaltimetype t = icalrecur_iterator_next(it);
                if (icaltime_is_null_time(t)) break;
                t.zone = dtstart.zone;
                t.is_date = dtstart.is_date;
                const QDateTime q = toDateTime(t);
                if (!q.isValid() || q >= to) break;
                starts.push_back(q);
            }
            icalrecur_iterator_free(it);
        }
        for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_RDATE_PROPERTY); p;
             p = icalcomponent_get_next_property(c, ICAL_RDATE_PROPERTY)) {
            recurring = true;
            const icaldatetimeperiodtype rd = icalproperty_get_rdate(p);
            const icaltimetype t = !icaltime_is_null_time(rd.time) ? rd.time : rd.period.start;
            const QDateTime q = toDateTime(withZone(c, p, t));
            if (q.isValid()) starts.push_back(q);
        }
        const QDateTime first = toDateTime(dtstart);
        starts.push_back(first);  // DTSTART is always the first instance
        if (!recurring) starts = {first};

        const Exclusions excluded = exclusionsOf(c);
        std::sort(starts.begin(), starts.end());
        starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
        const auto seriesOverrides = overrides.value(uid);
        for (const QDateTime& s : starts) {
            const qint64 key = instanceKey(s);
            if (excluded.contains(s)) continue;
            if (seriesOverrides.count(key)) continue;  // the overriding component stands in for it
            const CalendarEvent e = occurrence(cleanUid, title, s, span, index);
            if (overlaps(e, from, to)) out.push_back(e);
        }
    }
    return out;
}

std::vector<CalendarTodo> ICalendarFile::openTodos() const {
    std::vector<CalendarTodo> out;
    for (icalcomponent* c : d_->components) {
        if (icalcomponent_isa(c) != ICAL_VTODO_COMPONENT) continue;
        if (hasProperty(c, ICAL_RECURRENCEID_PROPERTY)) continue;
        const icalproperty_status status = icalcomponent_get_status(c);
        if (status == ICAL_STATUS_COMPLETED || status == ICAL_STATUS_CANCELLED) continue;
        if (hasProperty(c, ICAL_COMPLETED_PROPERTY)) continue;
        CalendarTodo t;
        t.uid = sanitizedOutsideText(text(icalcomponent_get_uid(c)));
        t.title = sanitizedOutsideText(text(icalcomponent_get_summary(c)));
        const icaltimetype due = propertyTime(c, ICAL_DUE_PROPERTY);
        if (!icaltime_is_null_time(due)) {
            const QDateTime q = toDateTime(due);
            if (q.isValid()) {
                t.due = q;
                t.hasTime = !due.is_date;
            }
        }
        if (icalproperty* p = icalcomponent_get_first_property(c, ICAL_PRIORITY_PROPERTY)) {
            const int prio = icalproperty_get_priority(p);
            if (prio >= 1 && prio <= 9) t.priority = prio;
        }
        out.push_back(std::move(t));
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Editing the text of one VTODO.

namespace {

// One content line as it stands in the file: its physical lines, terminators included.
struct ContentLine {
    qsizetype begin = 0;  // byte offsets into the text
    qsizetype end = 0;
    QByteArray unfolded;  // without terminators and folding
    QByteArray name;      // upper-case property name
    QByteArray value;     // after the first ':' outside quotes
};

std::vector<ContentLine> contentLines(const QByteArray& text) {
    std::vector<ContentLine> lines;
    qsizetype pos = 0;
    while (pos < text.size()) {
        ContentLine line;
        line.begin = pos;
        // A content line continues while the next physical line starts with a blank or a tab.
        while (true) {
            qsizetype nl = text.indexOf('\n', pos);
            const qsizetype stop = nl < 0 ? text.size() : nl + 1;
            QByteArray physical = text.mid(pos, stop - pos);
            while (physical.endsWith('\n') || physical.endsWith('\r')) physical.chop(1);
            if (pos != line.begin) physical.remove(0, 1);
            line.unfolded += physical;
            pos = stop;
            if (pos >= text.size() || (text[pos] != ' ' && text[pos] != '\t')) break;
        }
        line.end = pos;
        bool quoted = false;
        qsizetype nameEnd = -1, colon = -1;
        for (qsizetype i = 0; i < line.unfolded.size(); ++i) {
            const char ch = line.unfolded[i];
            if (ch == '"') quoted = !quoted;
            if (!quoted && nameEnd < 0 && (ch == ';' || ch == ':')) nameEnd = i;
            if (!quoted && ch == ':') {
                colon = i;
                break;
            }
        }
        line.name = line.unfolded.left(nameEnd < 0 ? line.unfolded.size() : nameEnd).trimmed().toUpper();
        if (colon >= 0) line.value = line.unfolded.mid(colon + 1);
        lines.push_back(std::move(line));
    }
    return lines;
}

QMap<QByteArray, int> componentCounts(const QByteArray& text) {
    QMap<QByteArray, int> counts;
    for (const ContentLine& l : contentLines(text)) {
        if (l.name == "BEGIN") counts[l.value.trimmed().toUpper()]++;
    }
    return counts;
}

// Where a repeating to-do goes when one occurrence is ticked off: its start and due moved to the
// next occurrence after the current one (the same step for both, in wall-clock time), and the
// rule's COUNT lowered by the occurrences passed. Evolution does the same, and every client that
// shows a to-do once, at its due date, then shows the next occurrence; overriding instances
// would be missed by those.
struct NextOccurrence {
    std::optional<QByteArray> dtstart;  // new property values, in the form of the old ones
    std::optional<QByteArray> due;
    std::optional<int> count;           // the rule's new COUNT, when it has one
    QDateTime dueAt;                    // the new due (or start) as an instant, to check the edit
};

// An icaltimetype's fields as a wall-clock reading (zone ignored), for stepping by days and seconds.
QDateTime wallTime(const icaltimetype& t) {
    return QDateTime(QDate(t.year, t.month, t.day), t.is_date ? QTime(0, 0) : QTime(t.hour, t.minute, t.second), Qt::UTC);
}

icaltimetype withWallTime(icaltimetype t, const QDateTime& wall) {
    t.year = wall.date().year();
    t.month = wall.date().month();
    t.day = wall.date().day();
    if (!t.is_date) {
        t.hour = wall.time().hour();
        t.minute = wall.time().minute();
        t.second = wall.time().second();
    }
    return t;
}

QByteArray valueText(const icaltimetype& t) {
    const QDateTime w = wallTime(t);
    if (t.is_date) return w.toString(QStringLiteral("yyyyMMdd")).toLatin1();
    return w.toString(QStringLiteral("yyyyMMdd'T'HHmmss")).toLatin1() + (icaltime_is_utc(t) ? "Z" : "");
}

std::optional<NextOccurrence> nextOccurrence(icalcomponent* todo) {
    const icaltimetype start = propertyTime(todo, ICAL_DTSTART_PROPERTY);
    const icaltimetype due = propertyTime(todo, ICAL_DUE_PROPERTY);
    // The series runs from DTSTART; a to-do with only a due date repeats from that.
    const icaltimetype anchor = icaltime_is_null_time(start) ? due : start;
    if (icaltime_is_null_time(anchor)) return std::nullopt;
    const QDateTime anchorAt = toDateTime(anchor);
    if (!anchorAt.isValid()) return std::nullopt;

    const Exclusions excluded = exclusionsOf(todo);

    std::optional<icaltimetype> next;
    std::optional<QDateTime> nextAt;
    auto consider = [&](icaltimetype t) {
        const QDateTime q = toDateTime(t);
        if (!q.isValid() || q <= anchorAt || excluded.contains(q) || (nextAt && q >= *nextAt)) return;
        next = t;
        nextAt = q;
    };
    icalproperty* rruleProperty = icalcomponent_get_first_property(todo, ICAL_RRULE_PROPERTY);
    for (icalproperty* p = rruleProperty; p; p = icalcomponent_get_next_property(todo, ICAL_RRULE_PROPERTY)) {
        icalrecur_iterator* it = icalrecur_iterator_new(icalproperty_get_rrule(p), anchor);
        if (!it) continue;
        for (int n = 0; n < kMaxIterations; ++n) {
            icaltimetype t = icalrecur_iterator_next(it);
            if (icaltime_is_null_time(t)) break;
            t.zone = anchor.zone;
            t.is_date = anchor.is_date;
            const QDateTime q = toDateTime(t);
            if (!q.isValid() || (nextAt && q >= *nextAt)) break;
            if (q > anchorAt && !excluded.contains(q)) {
                consider(t);
                break;
            }
        }
        icalrecur_iterator_free(it);
    }
    for (icalproperty* p = icalcomponent_get_first_property(todo, ICAL_RDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(todo, ICAL_RDATE_PROPERTY)) {
        const icaldatetimeperiodtype rd = icalproperty_get_rdate(p);
        icaltimetype t = withZone(todo, p, !icaltime_is_null_time(rd.time) ? rd.time : rd.period.start);
        // Stated in the series' own frame, so that the step below is a plain wall-clock step.
        if (!icaltime_is_null_time(t) && anchor.zone != t.zone && !anchor.is_date && !t.is_date) {
            t = icaltime_from_timet_with_zone(static_cast<time_t>(toDateTime(t).toSecsSinceEpoch()), 0,
                                              const_cast<icaltimezone*>(anchor.zone));
        }
        t.is_date = anchor.is_date;
        consider(t);
    }
    if (!next) return std::nullopt;

    // One step in the series' wall-clock time, applied to the start and the due alike.
    const qint64 step = wallTime(anchor).secsTo(wallTime(*next));
    auto moved = [&](const icaltimetype& t) {
        const QDateTime w = t.is_date ? wallTime(t).addDays(step / 86400) : wallTime(t).addSecs(step);
        return withWallTime(t, w);
    };
    NextOccurrence out;
    if (!icaltime_is_null_time(start)) out.dtstart = valueText(moved(start));
    if (!icaltime_is_null_time(due)) out.due = valueText(moved(due));
    out.dueAt = toDateTime(moved(icaltime_is_null_time(due) ? anchor : due));

    // COUNT counts the rule's instances from DTSTART, excluded ones too.
    if (rruleProperty) {
        const icalrecurrencetype rule = icalproperty_get_rrule(rruleProperty);
        if (rule.count > 0) {
            int passed = 0;
            if (icalrecur_iterator* it = icalrecur_iterator_new(rule, anchor)) {
                for (int n = 0; n < kMaxIterations; ++n) {
                    icaltimetype t = icalrecur_iterator_next(it);
                    if (icaltime_is_null_time(t)) break;
                    t.zone = anchor.zone;
                    t.is_date = anchor.is_date;
                    if (toDateTime(t) >= *nextAt) break;
                    ++passed;
                }
                icalrecur_iterator_free(it);
            }
            out.count = std::max(1, rule.count - std::max(1, passed));
        }
    }
    return out;
}

// The master VTODO of `uid` in a parsed text.
icalcomponent* findTodo(icalcomponent* root, const QString& uid) {
    if (!root) return nullptr;
    auto matches = [&](icalcomponent* c) {
        return icalcomponent_isa(c) == ICAL_VTODO_COMPONENT && !hasProperty(c, ICAL_RECURRENCEID_PROPERTY) &&
               text(icalcomponent_get_uid(c)) == uid;
    };
    if (matches(root)) return root;
    for (icalcomponent* cal = icalcomponent_get_first_component(root, ICAL_ANY_COMPONENT); cal;
         cal = icalcomponent_get_next_component(root, ICAL_ANY_COMPONENT)) {
        if (matches(cal)) return cal;
        for (icalcomponent* c = icalcomponent_get_first_component(cal, ICAL_VTODO_COMPONENT); c;
             c = icalcomponent_get_next_component(cal, ICAL_VTODO_COMPONENT)) {
            if (matches(c)) return c;
        }
    }
    return nullptr;
}

// The RRULE value with its COUNT part set to `count`.
QByteArray withCount(const QByteArray& rule, int count) {
    QList<QByteArray> parts = rule.split(';');
    for (QByteArray& part : parts) {
        if (part.trimmed().toUpper().startsWith("COUNT=")) part = "COUNT=" + QByteArray::number(count);
    }
    return parts.join(';');
}

}  // namespace

std::optional<QByteArray> markTodoCompleted(const QByteArray& text, const QString& uid, const QDateTime& when,
                                            bool* advanced) {
    if (advanced) *advanced = false;
    if (uid.isEmpty()) return std::nullopt;
    const std::vector<ContentLine> lines = contentLines(text);
    const QByteArray stamp = when.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1();

    // Find the master VTODO of that UID: its first line, its end, and its own top-level lines.
    std::vector<QByteArray> stack;
    constexpr size_t kNone = static_cast<size_t>(-1);
    size_t todoBegin = kNone;
    for (size_t i = 0; i < lines.size(); ++i) {
        const ContentLine& l = lines[i];
        if (l.name == "BEGIN") {
            stack.push_back(l.value.trimmed().toUpper());
            if (stack.back() == "VTODO") todoBegin = i;
            continue;
        }
        if (l.name != "END") continue;
        if (stack.empty()) return std::nullopt;  // unbalanced: do not touch it
        const QByteArray closing = stack.back();
        stack.pop_back();
        if (closing != "VTODO" || todoBegin == kNone) continue;

        const size_t begin = todoBegin, end = i;
        todoBegin = kNone;
        // Lines of the VTODO itself, not of a nested VALARM.
        std::vector<size_t> own;
        size_t insertAt = end;
        int depth = 0;
        for (size_t j = begin + 1; j < end; ++j) {
            if (lines[j].name == "BEGIN") {
                if (depth == 0 && insertAt == end) insertAt = j;
                ++depth;
            } else if (lines[j].name == "END") {
                --depth;
            } else if (depth == 0) {
                own.push_back(j);
            }
        }
        bool match = false, override = false;
        for (size_t j : own) {
            if (lines[j].name == "UID" && QString::fromUtf8(lines[j].value) == uid) match = true;
            if (lines[j].name == "RECURRENCE-ID") override = true;
        }
        if (!match || override) continue;

        // The new lines keep the file's own line ending.
        const QByteArray& first = text.mid(lines[begin].begin, lines[begin].end - lines[begin].begin);
        const QByteArray eol = first.endsWith("\r\n") ? "\r\n" : "\n";
        // A repeating to-do moves on to its next occurrence; one without a next one is done.
        std::optional<NextOccurrence> next;
        if (std::any_of(own.begin(), own.end(), [&](size_t j) { return lines[j].name == "RRULE" || lines[j].name == "RDATE"; })) {
            const ComponentPtr root(icalparser_parse_string(text.constData()));
            if (icalcomponent* todo = findTodo(root.get(), uid)) next = nextOccurrence(todo);
        }
        std::vector<std::pair<QByteArray, QByteArray>> wanted;  // property -> whole line
        std::map<QByteArray, QByteArray> values;                 // property -> new value, parameters kept
        if (next) {
            if (next->dtstart) values["DTSTART"] = *next->dtstart;
            if (next->due) values["DUE"] = *next->due;
            for (size_t j : own) {
                if (next->count && lines[j].name == "RRULE" && !values.count("RRULE"))
                    values["RRULE"] = withCount(lines[j].value, *next->count);
            }
            wanted = {{"LAST-MODIFIED", "LAST-MODIFIED:" + stamp}};
        } else {
            wanted = {
                {"STATUS", "STATUS:COMPLETED"},
                {"COMPLETED", "COMPLETED:" + stamp},
                {"PERCENT-COMPLETE", "PERCENT-COMPLETE:100"},
                {"LAST-MODIFIED", "LAST-MODIFIED:" + stamp},
            };
        }
        std::map<size_t, QByteArray> replace;  // line index -> new text (empty: drop)
        QByteArray appended;
        for (const auto& [name, line] : wanted) {
            bool placed = false;
            for (size_t j : own) {
                if (lines[j].name != name) continue;
                replace[j] = placed ? QByteArray() : line + eol;
                placed = true;
            }
            if (!placed) appended += line + eol;
        }
        for (const auto& [name, value] : values) {
            for (size_t j : own) {
                if (lines[j].name != name || replace.count(j)) continue;
                const ContentLine& l = lines[j];
                replace[j] = l.unfolded.left(l.unfolded.size() - l.value.size()) + value + eol;
                break;
            }
        }
        QByteArray out;
        out.reserve(text.size() + appended.size());
        qsizetype pos = 0;
        for (size_t j = begin; j <= end; ++j) {
            if (j == insertAt) {
                out += text.mid(pos, lines[j].begin - pos);
                out += appended;
                pos = lines[j].begin;
            }
            const auto r = replace.find(j);
            if (r != replace.end()) {
                out += text.mid(pos, lines[j].begin - pos);
                out += r->second;
                pos = lines[j].end;
            }
        }
        // A last line without a terminator gets none added before it: keep the file's shape.
        out += text.mid(pos);

        // The edit must leave every component in place, and the to-do closed, or open at its next
        // occurrence.
        if (componentCounts(out) != componentCounts(text)) return std::nullopt;
        const ICalendarFile before(text), after(out);
        if (!after.isValid()) return std::nullopt;
        const auto open = [&](const ICalendarFile& f) -> std::optional<CalendarTodo> {
            for (const CalendarTodo& t : f.openTodos())
                if (t.uid == uid) return t;
            return std::nullopt;
        };
        const auto was = open(before), now = open(after);
        if (!was) return std::nullopt;
        const size_t stillOpen = after.openTodos().size() + (next ? 0 : 1);
        if (stillOpen != before.openTodos().size()) return std::nullopt;
        if (next) {
            if (!now || (next->due && now->due != next->dueAt)) return std::nullopt;
        } else if (now) {
            return std::nullopt;
        }
        if (advanced) *advanced = next.has_value();
        return out;
    }
    return std::nullopt;
}

}  // namespace kb
