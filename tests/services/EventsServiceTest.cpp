/*
 * Checks how EventsService turns calendar files into a short list of event rows, and how EventRow
 * words a row and builds its identifier. The tests write iCalendar text to a temporary directory,
 * point a CalendarStore at it and let the service read it under a fixed clock, so that window
 * edges and identifiers are exact. They wait for the outcome of start() but check reload() as soon
 * as it returns. Where days matter, the time zone is set before the clock and the service, because
 * all-day events and the window depend on it.
 */
#include "main/services/EventsService.h"
#include "main/core/AppSettings.h"
#include "platform/calendar/CalendarStore.h"
#include "ServiceTestSupport.h"
#include "tests/support/RowTexts.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kb;
using kb::test::waitUntil;

namespace {

using kb::test::utc;
using kb::test::writeFile;


// uid, title and end may be empty strings, which leaves their line out. start and end are appended
// straight after the property name and so bring their own separator: ":20260318T080000Z" gives
// DTSTART:20260318T080000Z, while ";VALUE=DATE:20260318" adds a parameter. extra holds whole lines
// with their line feeds, such as an RRULE.
QByteArray vevent(const char* uid, const char* title, const char* start, const char* end, const char* extra = "") {
    QByteArray s = "BEGIN:VEVENT\nDTSTAMP:20260301T000000Z\n";
    if (*uid) s += QByteArray("UID:") + uid + "\n";
    if (*title) s += QByteArray("SUMMARY:") + title + "\n";
    s += QByteArray("DTSTART") + start + "\n";
    if (*end) s += QByteArray("DTEND") + end + "\n";
    s += extra;
    return s + "END:VEVENT\n";
}


// Two calendars: "Work" (red) with ten candidates around 18 March 2026 10:00Z, and "b" without a
// colour holding one event without UID or title.
struct Fixture {
    // Removes the files on destruction, so a fixture must be declared before the store that reads
    // them; locals are destroyed in reverse order.
    QTemporaryDir dir;
    QString a, b;
    Fixture() {
        a = dir.path() + "/a.ics";
        b = dir.path() + "/b.ics";
        QByteArray cal = "BEGIN:VCALENDAR\nVERSION:2.0\nX-WR-CALNAME:Work\nCOLOR:#FF0000\n";
        cal += vevent("ended", "Ended now", ":20260318T080000Z", ":20260318T100000Z");
        cal += vevent("running", "Running", ":20260318T080000Z", ":20260318T110000Z");
        cal += vevent("allday", "All day today", ";VALUE=DATE:20260318", ";VALUE=DATE:20260319");
        cal += vevent("same-b", "Same B", ":20260318T130000Z", ":20260318T140000Z");
        cal += vevent("same-a", "Same A", ":20260318T130000Z", ":20260318T140000Z");
        cal += vevent("later", "Later", ":20260319T090000Z", ":20260319T100000Z");
        cal += vevent("daily", "Daily", ":20260319T070000Z", ":20260319T073000Z", "RRULE:FREQ=DAILY;COUNT=3\n");
        cal += vevent("beyond", "Beyond the window", ":20260325T100000Z", ":20260325T110000Z");
        cal += "END:VCALENDAR\n";
        writeFile(a, cal);
        writeFile(b, "BEGIN:VCALENDAR\nVERSION:2.0\n" + vevent("", "", ":20260322T100000Z", ":20260322T110000Z") +
                     "END:VCALENDAR\n");
    }
    CalendarStore::Locations locations() const { return {{}, {}, dir.path(), {}}; }
};

// Answers the access request with a refusal, through the event loop rather than from inside the
// call. The service therefore gets the answer after start() has returned. Passing this as the
// context drops the answer if the store is destroyed first.
class RefusingStore : public CalendarStore {
public:
    using CalendarStore::CalendarStore;
    // Lets a test tell whether a second start() asks again.
    int requests = 0;
    void requestAccess(std::function<void(bool)> done) override {
        ++requests;
        QMetaObject::invokeMethod(this, [done] { done(false); }, Qt::QueuedConnection);
    }
};

QStringList titles(const std::vector<EventRow>& rows) { return kb::test::texts(rows, &EventRow::title); }

}  // namespace

TEST(EventsService, WindowOrderAndEightRows) {
    kb::test::ScopedTimeZone tz("UTC");
    kb::test::ScopedClock clock(utc("2026-03-18T10:00:00Z"));
    Fixture fx;
    CalendarStore store(fx.locations());
    QStringList excluded;
    // The callback captures excluded by reference, so later assignments take effect at the next
    // reload() without a new service.
    EventsService service(&store, [&] { return excluded; });
    EXPECT_EQ(service.status(), EventsService::kRequestingText);
    QSignalSpy calendarsSpy(&service, &EventsService::calendarsChanged);
    service.start();
    ASSERT_TRUE(waitUntil([&] { return !service.status().has_value(); }));
    EXPECT_EQ(calendarsSpy.count(), 1);

    // Ended exactly now: gone. Running since 08:00 and today's all-day event: kept. Equal starts
    // keep the file's order. Each occurrence of the daily series is its own row.
    EXPECT_EQ(titles(service.events()), (QStringList{"All day today", "Running", "Same B", "Same A", "Daily", "Later",
                                                     "Daily", "Daily"}));
    const auto& rows = service.events();
    // The identifier is the UID, a hyphen and the start in epoch seconds: 1773903600 is 19 March
    // 07:00Z. The next two are 86400 apart, one day each, up to COUNT=3.
    EXPECT_EQ(rows[4].id, "daily-1773903600.0");
    EXPECT_EQ(rows[6].id, "daily-1773990000.0");
    EXPECT_EQ(rows[7].id, "daily-1774076400.0");
    EXPECT_EQ(rows[1].start, utc("2026-03-18T08:00:00Z"));
    EXPECT_TRUE(rows[0].allDay);
    EXPECT_EQ(rows[0].color, QColor(255, 0, 0));

    ASSERT_EQ(service.calendars().size(), 2u);
    EXPECT_EQ(service.calendars()[0].id, fx.a);
    EXPECT_EQ(service.calendars()[0].title, "Work");
    // Without X-WR-CALNAME the title is the file name without its suffix; without COLOR a blue
    // default is used.
    EXPECT_EQ(service.calendars()[1].title, "b");
    EXPECT_EQ(service.calendars()[1].color, QColor(0, 122, 255));

    // One hour later "Running" has ended and the ninth candidate moves up.
    clock.clock().set(utc("2026-03-18T11:00:00Z"));
    service.reload();
    // Seven of the old rows are left, and the untitled event of 22 March becomes the eighth. The
    // event of 25 March 10:00Z is now inside the window, which has moved on to 11:00Z, but it
    // comes ninth and is cut off.
    EXPECT_EQ(titles(service.events()).last(), "Untitled");
    // A copy, since the reload below may replace the rows that a reference would point into.
    const EventRow untitled = service.events().back();
    EXPECT_EQ(untitled.color, QColor(0, 122, 255));
    // No UID: a stable identifier in UUID form, the same at every reload.
    EXPECT_EQ(untitled.id.size(), 36 + 1 + 12);
    EXPECT_EQ(untitled.id, untitled.id.toUpper());
    service.reload();
    EXPECT_EQ(service.events().back().id, untitled.id);

    // Excluding one calendar; then all of them: no events, every calendar still listed.
    excluded = {fx.b};
    service.reload();
    EXPECT_FALSE(titles(service.events()).contains("Untitled"));
    excluded = {fx.a, fx.b};
    service.reload();
    EXPECT_TRUE(service.events().empty());
    EXPECT_EQ(service.calendars().size(), 2u);
    // Excluding everything gives an ordinary empty list, not an error, so no status text appears.
    EXPECT_FALSE(service.status().has_value());
}

TEST(EventsService, RefusalAndSampleData) {
    kb::test::ScopedClock clock(utc("2026-03-18T10:00:00Z"));
    Fixture fx;
    RefusingStore store(fx.locations());
    EventsService service(&store, [] { return QStringList(); });
    service.start();
    ASSERT_TRUE(waitUntil([&] { return service.status() == EventsService::kDeniedText; }));
    service.start();
    // Gives anything queued by the second start() time to arrive before the requests are counted.
    kb::test::spin(50);
    EXPECT_EQ(store.requests, 1);
    EXPECT_TRUE(service.events().empty());

    service.loadPreviewData();
    EXPECT_FALSE(service.status().has_value());
    const auto& rows = service.events();
    ASSERT_EQ(rows.size(), 5u);
    // Offsets from the fixed clock in hours; 26 and 29 fall on the next day, at 12:00Z and 15:00Z.
    const int hours[] = {1, 3, 5, 26, 29};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(rows[i].id, QString::number(i));
        EXPECT_EQ(rows[i].start, clock.clock().now().addSecs(hours[i] * 3600));
        EXPECT_EQ(rows[i].end, rows[i].start.addSecs(3600));
        EXPECT_FALSE(rows[i].allDay);
    }
    EXPECT_EQ(rows[1].title, "Breakdown: call the electrician");
    EXPECT_EQ(rows[4].title, "Call the boss");
}

TEST(EventsService, ExcludedCalendarsSetting) {
    kb::test::ScopedDefaults defaults;
    // The shared settings outlive a single test, so they are reloaded once the defaults are
    // swapped and again after each write below.
    kb::AppSettings::shared().reload();
    EXPECT_TRUE(EventsService::storedExcludedCalendars().isEmpty());
    defaults.store().set("excludedCalendars", QJsonArray{"a", "b"});
    kb::AppSettings::shared().reload();
    EXPECT_EQ(EventsService::storedExcludedCalendars(), (QStringList{"a", "b"}));
    // A bad entry costs only itself; a value of the wrong type is the default.
    defaults.store().set("excludedCalendars", QJsonArray{"a", 3});
    kb::AppSettings::shared().reload();
    EXPECT_EQ(EventsService::storedExcludedCalendars(), QStringList{"a"});
    defaults.store().set("excludedCalendars", "a");
    kb::AppSettings::shared().reload();
    EXPECT_TRUE(EventsService::storedExcludedCalendars().isEmpty());
}

TEST(EventRow, SubtitleAndId) {
    kb::test::ScopedTimeZone tz("UTC");
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    const QDateTime now = utc("2026-03-18T10:00:00Z");
    struct Case {
        const char* start;
        const char* end;
        bool allDay;
        QString expected;
    };
    // The second case also contains 10:00, yet an all-day event reads as a day and not as "Now". A
    // running timed event shows its end by time of day, even when that lies on the next day.
    // Beyond tomorrow the weekday is named: 21 March 2026 is a Saturday.
    const std::vector<Case> cases = {
        {"2026-03-18T09:55:00Z", "2026-03-19T10:30:00Z", false, "Now · until 10:30 AM"},
        {"2026-03-18T00:00:00Z", "2026-03-19T00:00:00Z", true, "Today, all day"},
        {"2026-03-19T00:00:00Z", "2026-03-20T00:00:00Z", true, "Tomorrow, all day"},
        {"2026-03-18T15:00:00Z", "2026-03-18T16:00:00Z", false, "Today, 3:00 PM"},
        {"2026-03-19T09:00:00Z", "2026-03-19T10:00:00Z", false, "Tomorrow, 9:00 AM"},
        {"2026-03-21T09:00:00Z", "2026-03-21T10:00:00Z", false, "Saturday, 9:00 AM"},
    };
    for (const Case& c : cases) {
        EventRow row;
        row.start = utc(c.start);
        row.end = utc(c.end);
        row.allDay = c.allDay;
        // Newer locale data puts a narrow no-break space (U+202F) before AM and PM; turning it
        // into a plain space keeps the expectation independent of the Qt version.
        EXPECT_EQ(row.subtitle(now, en).replace(QChar(0x202F), ' '), c.expected) << c.start;
    }
    // A whole second still gets its ".0", and a fraction is kept: 500 ms more gives ".5".
    EXPECT_EQ(eventRowId("X", QDateTime::fromMSecsSinceEpoch(1741341600000LL)), "X-1741341600.0");
    EXPECT_EQ(eventRowId("X", QDateTime::fromMSecsSinceEpoch(1741341600500LL)), "X-1741341600.5");
}

TEST(EventsService, WindowIsSevenCalendarDaysAndFollowsTheFiles) {
    kb::test::ScopedTimeZone tz("Europe/Berlin");
    // Wednesday before the change to summer time: seven calendar days later is 10:00 CEST,
    // which is 23 hours short of 7 × 24 hours.
    kb::test::ScopedClock clock(QDateTime(QDate(2026, 3, 25), QTime(10, 0)));
    QTemporaryDir dir;
    const QString path = dir.path() + "/cal.ics";
    auto writeCal = [&](const QByteArray& events) {
        writeFile(path + ".new", "BEGIN:VCALENDAR\nVERSION:2.0\n" + events + "END:VCALENDAR\n");
        // QFile::rename does not overwrite an existing file, so the old one must go first. For a
        // moment there is no calendar at this path.
        QFile::remove(path);
        QFile::rename(path + ".new", path);  // replaced the way calendar programs do it
    };
    // "Outside" starts exactly at the window's end and is left out. A window of 168 hours would
    // end at 11:00 local time and let it in.
    writeCal(vevent("inside", "Inside", ";TZID=Europe/Berlin:20260401T093000", ";TZID=Europe/Berlin:20260401T100000") +
             vevent("outside", "Outside", ";TZID=Europe/Berlin:20260401T100000", ";TZID=Europe/Berlin:20260401T110000"));
    CalendarStore store(CalendarStore::Locations{{}, {}, dir.path(), {}});
    EventsService service(&store, [] { return QStringList(); });
    service.start();
    ASSERT_TRUE(waitUntil([&] { return !service.events().empty(); }));
    EXPECT_EQ(titles(service.events()), QStringList{"Inside"});

    // A change on disk reaches the list without a reload call.
    writeCal(vevent("fresh", "Fresh", ":20260326T080000Z", ":20260326T090000Z"));
    // Waits for the final list instead of the first change, since the list may be empty while the
    // file is being replaced.
    ASSERT_TRUE(waitUntil([&] { return titles(service.events()) == QStringList{"Fresh"}; }));
}
