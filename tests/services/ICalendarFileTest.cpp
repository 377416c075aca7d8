/*
 * Checks reading and editing of iCalendar text held in memory, without a store or a service.
 * ICalendarFile parses the text and then expands events for a window whose end is exclusive, or
 * lists the open to-dos; markTodoCompleted takes raw text and returns edited text or nothing.
 * Expected event times are given in UTC, while ScopedTimeZone fixes the local zone that floating
 * and all-day times depend on. The editing tests compare bytes and parse the result again, and the
 * last test checks two queries over the same long series against each other.
 */
#include "platform/calendar/ICalendarFile.h"
#include "ServiceTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace kb;

namespace {

using kb::test::calendarFixture;
using kb::test::utc;



struct Expected {
    const char* title;
    const char* start;  // UTC
    const char* end;
    // The default lets the rows of timed events stop after the end.
    bool allDay = false;
};

// Compares by position, so the expected list must follow the order in which the file yields its
// events. Instants are turned into UTC first, which makes the zone an event is expressed in
// irrelevant. The size is asserted before the loop because got is indexed up to the expected
// count.
void expectEvents(const std::vector<CalendarEvent>& got, const std::vector<Expected>& expected) {
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].title, QString::fromUtf8(expected[i].title));
        EXPECT_EQ(got[i].start.toUTC(), utc(expected[i].start)) << got[i].start.toUTC().toString(Qt::ISODate).toStdString();
        EXPECT_EQ(got[i].end.toUTC(), utc(expected[i].end)) << got[i].end.toUTC().toString(Qt::ISODate).toStdString();
        EXPECT_EQ(got[i].allDay, expected[i].allDay);
    }
}

}  // namespace

TEST(ICalendarFile, WeeklySeriesAcrossDaylightSavingWithExceptionsAndZones) {
    // Floating times take the local zone; with UTC, 12:00 on the wall is 12:00Z.
    kb::test::ScopedTimeZone tz("UTC");
    const ICalendarFile file(calendarFixture("work.ics"));
    ASSERT_TRUE(file.isValid());
    EXPECT_EQ(file.header().name, "Work");
    EXPECT_EQ(file.header().color, "#FF2D55FF");
    EXPECT_TRUE(file.hasEvents());
    EXPECT_FALSE(file.hasTodos());
    // The result is not sorted by time: the moved instance of 31 March follows the regular one of
    // 20 April, and the events of 17 and 18 March come last. Of the six Mondays from 16 March to
    // 20 April, three remain in place.
    const auto events = file.events(utc("2026-03-16T00:00:00Z"), utc("2026-04-21T00:00:00Z"));
    // 10:00 in Berlin is 09:00Z before the change on 29 March and 08:00Z after it. 23 March is
    // excluded, 30 March moved to 31 March 14:00, 6 April cancelled; a whole cancelled event and
    // a series' cancelled instance never show.
    expectEvents(events, {
                             {"Weekly sync", "2026-03-16T09:00:00Z", "2026-03-16T10:00:00Z"},
                             {"Weekly sync", "2026-04-13T08:00:00Z", "2026-04-13T09:00:00Z"},
                             {"Weekly sync", "2026-04-20T08:00:00Z", "2026-04-20T09:00:00Z"},
                             {"Weekly sync (moved)", "2026-03-31T12:00:00Z", "2026-03-31T13:00:00Z"},
                             // A zone named by TZID without a VTIMEZONE: the system's zone data.
                             {"Call with , New York; team", "2026-03-17T13:00:00Z", "2026-03-17T13:30:00Z"},
                             // Floating times are wall times here.
                             {"Floating lunch", "2026-03-18T12:00:00Z", "2026-03-18T13:00:00Z"},
                         });
    EXPECT_EQ(events[0].uid, "weekly-sync");
    // A narrow window holds only what overlaps it.
    const auto narrow = file.events(utc("2026-03-16T09:30:00Z"), utc("2026-03-17T13:00:00Z"));
    expectEvents(narrow, {{"Weekly sync", "2026-03-16T09:00:00Z", "2026-03-16T10:00:00Z"}});
}

TEST(ICalendarFile, AllDayEventsStartAtLocalMidnight) {
    kb::test::ScopedTimeZone tz("Europe/Berlin");
    const ICalendarFile file(calendarFixture("home.ics"));
    // Midnight in Berlin is 23:00Z of the day before until the change on 29 March, so one offset
    // holds for the whole window.
    const QDateTime from(QDate(2026, 3, 20), QTime(0, 0));
    const QDateTime to(QDate(2026, 3, 25), QTime(0, 0));
    const auto events = file.events(from, to);
    // Ends are exclusive: the trip covers the three days 21 to 23 March and ends at midnight on
    // the 24th.
    expectEvents(events, {
                             {"Holiday", "2026-03-19T23:00:00Z", "2026-03-20T23:00:00Z", true},
                             {"Trip", "2026-03-20T23:00:00Z", "2026-03-23T23:00:00Z", true},
                             // Yearly since 2000, no DTEND: one day.
                             {"Birthday", "2026-03-21T23:00:00Z", "2026-03-22T23:00:00Z", true},
                         });
    // An event without UID or title is still read.
    const auto earlier = file.events(QDateTime(QDate(2026, 3, 18), QTime(0, 0)), from);
    ASSERT_EQ(earlier.size(), 1u);
    EXPECT_TRUE(earlier[0].uid.isEmpty());
    EXPECT_TRUE(earlier[0].title.isEmpty());
    // With UID and title both empty, the component index is what shows here which event was read.
    EXPECT_EQ(earlier[0].componentIndex, 3);
}

TEST(ICalendarFile, OpenTodosWithDuesAndPriorities) {
    kb::test::ScopedTimeZone tz("UTC");
    const ICalendarFile file(calendarFixture("tasks.ics"));
    EXPECT_EQ(file.header().name, "Errands");
    EXPECT_TRUE(file.hasTodos());
    const auto todos = file.openTodos();
    ASSERT_EQ(todos.size(), 3u);  // completed, completed-without-status and cancelled ones are not open
    EXPECT_EQ(todos[0].uid, "todo-1");
    EXPECT_EQ(todos[0].title, "Buy milk");
    // A due date without a time is held as local midnight; hasTime tells it from a real deadline
    // at midnight.
    EXPECT_EQ(todos[0].due, QDateTime(QDate(2026, 3, 20), QTime(0, 0)));
    EXPECT_FALSE(todos[0].hasTime);
    EXPECT_EQ(todos[0].priority, 1);
    EXPECT_EQ(todos[1].uid, "todo-2");
    EXPECT_EQ(todos[1].due->toUTC(), utc("2026-03-20T13:00:00Z"));
    EXPECT_TRUE(todos[1].hasTime);
    EXPECT_EQ(todos[1].priority, 5);
    EXPECT_EQ(todos[2].uid, "todo-3");
    // Missing values stay empty instead of turning into some date or a priority of 0.
    EXPECT_FALSE(todos[2].due);
    EXPECT_FALSE(todos[2].priority);
}

TEST(ICalendarFile, BrokenTextReadsAsEmpty) {
    // Empty text, plain prose, an unclosed event with an unreadable start, and a well-formed
    // calendar with nothing in it.
    for (const char* text : {"", "not a calendar", "BEGIN:VCALENDAR\nBEGIN:VEVENT\nDTSTART:garbage\n",
                             "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n"}) {
        const ICalendarFile file(text);
        // A window of a hundred years, so that an empty result comes from the text and not from
        // the dates.
        EXPECT_TRUE(file.events(utc("2000-01-01T00:00:00Z"), utc("2100-01-01T00:00:00Z")).empty()) << text;
        EXPECT_TRUE(file.openTodos().empty());
    }
}

TEST(ICalendarFile, CompletingATodoRewritesOnlyThatTodo) {
    const QByteArray original = calendarFixture("tasks.ics");
    const QDateTime when = utc("2026-03-18T10:00:00Z");

    // In place where the property exists, before the nested alarm where it does not; CRLF kept.
    QByteArray expected = original;
    const qsizetype todo1 = expected.indexOf("UID:todo-1");
    // Searching on from the UID keeps the status of an earlier component from being found.
    const qsizetype status = expected.indexOf("STATUS:NEEDS-ACTION\r\n", todo1);
    expected.replace(status, qstrlen("STATUS:NEEDS-ACTION"), "STATUS:COMPLETED");
    // Looked up after the replacement, which shortens the text by three bytes and shifts what
    // follows. The new lines go before the alarm because inside it they would belong to the alarm.
    const qsizetype alarm = expected.indexOf("BEGIN:VALARM", todo1);
    expected.insert(alarm, "COMPLETED:20260318T100000Z\r\nPERCENT-COMPLETE:100\r\nLAST-MODIFIED:20260318T100000Z\r\n");
    const auto done1 = markTodoCompleted(original, "todo-1", when);
    ASSERT_TRUE(done1);
    EXPECT_EQ(*done1, expected);
    // One fewer than the three that were open before.
    ASSERT_EQ(ICalendarFile(*done1).openTodos().size(), 2u);

    // No STATUS and no nested component: the new lines go just before END:VTODO.
    QByteArray expected2 = original;
    const qsizetype end2 = expected2.indexOf("END:VTODO", expected2.indexOf("UID:todo-2"));
    expected2.insert(end2, "STATUS:COMPLETED\r\nCOMPLETED:20260318T100000Z\r\nPERCENT-COMPLETE:100\r\n"
                           "LAST-MODIFIED:20260318T100000Z\r\n");
    EXPECT_EQ(markTodoCompleted(original, "todo-2", when), expected2);

    // Nothing to do: unknown, already completed, cancelled, an event's UID.
    for (const char* uid : {"nope", "todo-4", "todo-5", "todo-6", "event-in-tasks", ""}) {
        EXPECT_FALSE(markTodoCompleted(original, uid, when)) << uid;
    }

    // Line feeds only, a folded UID line, and a last line without terminator.
    const QByteArray lf = "BEGIN:VCALENDAR\nBEGIN:VTODO\nUID:long-\n id\nSUMMARY:x\nEND:VTODO\nEND:VCALENDAR";
    // The UID is matched in its unfolded form, since a line feed followed by a space only
    // continues the line. The fold itself stays in the output, the new lines take the file's own
    // line ending, and the last line gets no terminator.
    const auto doneLf = markTodoCompleted(lf, "long-id", when);
    ASSERT_TRUE(doneLf);
    EXPECT_EQ(*doneLf, "BEGIN:VCALENDAR\nBEGIN:VTODO\nUID:long-\n id\nSUMMARY:x\nSTATUS:COMPLETED\n"
                       "COMPLETED:20260318T100000Z\nPERCENT-COMPLETE:100\nLAST-MODIFIED:20260318T100000Z\n"
                       "END:VTODO\nEND:VCALENDAR");
}

// Ticking a repeating to-do moves it on to its next occurrence; the last one completes it.
TEST(ICalendarFile, CompletingARepeatingTodoMovesItToTheNextOccurrence) {
    kb::test::ScopedTimeZone tz("UTC");
    const QDateTime when = utc("2026-03-18T10:00:00Z");
    struct Case {
        const char* name;
        QByteArray lines;     // the VTODO's own lines
        QByteArray expected;  // the same lines after the tick; empty: completed instead
    };
    // The next occurrence is counted from the to-do's own date, not from the tick: 23 March,
    // ticked on 18 March, moves to 30 March, at the same wall time. With 19 March excluded the
    // daily one goes from 18 to 20 March, and COUNT drops from 5 to 3 because the excluded day
    // uses up a repetition. February has no 31st, so January's due moves to March. The last one
    // would next fall on 25 March, after its UNTIL, and is completed instead.
    const std::vector<Case> cases = {
        {"weekly in a zone, across the change to summer time",
         "DTSTART;TZID=Europe/Berlin:20260323T090000\nDUE;TZID=Europe/Berlin:20260323T170000\nRRULE:FREQ=WEEKLY\n",
         "DTSTART;TZID=Europe/Berlin:20260330T090000\nDUE;TZID=Europe/Berlin:20260330T170000\nRRULE:FREQ=WEEKLY\n"},
        {"daily dates, the next day excluded, a count",
         "DTSTART;VALUE=DATE:20260318\nDUE;VALUE=DATE:20260319\nRRULE:FREQ=DAILY;COUNT=5\nEXDATE;VALUE=DATE:20260319\n",
         "DTSTART;VALUE=DATE:20260320\nDUE;VALUE=DATE:20260321\nRRULE:FREQ=DAILY;COUNT=3\nEXDATE;VALUE=DATE:20260319\n"},
        {"monthly on the 31st, from the due alone",
         "DUE:20260131T100000Z\nRRULE:FREQ=MONTHLY\n",
         "DUE:20260331T100000Z\nRRULE:FREQ=MONTHLY\n"},
        {"one extra date", "DTSTART:20260318T090000Z\nRDATE:20260401T090000Z\n",
         "DTSTART:20260401T090000Z\nRDATE:20260401T090000Z\n"},
        {"the last of a count", "DTSTART:20260318T090000Z\nRRULE:FREQ=DAILY;COUNT=1\n", ""},
        {"past its end", "DUE;VALUE=DATE:20260318\nRRULE:FREQ=WEEKLY;UNTIL=20260320\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // tail lands after the case's own lines and before END:VTODO, where the edit is expected
        // to add its stamp.
        auto file = [&](const QByteArray& todo, const QByteArray& tail) {
            return "BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VTODO\nUID:r\nSUMMARY:Bins out\n" + todo + tail +
                   "END:VTODO\nEND:VCALENDAR\n";
        };
        const QByteArray original = file(c.lines, {});
        // Starts as true, so the completing cases show that the function itself writes false.
        bool advanced = true;
        const auto edited = markTodoCompleted(original, "r", when, &advanced);
        ASSERT_TRUE(edited);
        EXPECT_EQ(advanced, !c.expected.isEmpty());
        if (!c.expected.isEmpty()) {
            // Moving on adds just the modification stamp. No STATUS or COMPLETED line appears, so
            // the to-do stays open.
            EXPECT_EQ(*edited, file(c.expected, "LAST-MODIFIED:20260318T100000Z\n"));
            EXPECT_EQ(ICalendarFile(*edited).openTodos().size(), 1u);
        } else {
            EXPECT_TRUE(ICalendarFile(*edited).openTodos().empty());
            EXPECT_TRUE(edited->contains("STATUS:COMPLETED\n"));
        }
    }
}

// Starting a long series near the window must give exactly what walking it from its first
// instance gives.
TEST(ICalendarFile, SkippingAheadInLongSeriesLosesNothing) {
    kb::test::ScopedTimeZone tz("Europe/Berlin");
    // Rules where a careless jump would show: intervals that must keep their phase from the first
    // instance, a 31st that some months lack, seven-hour steps that do not divide a day, and
    // several instances per period. The UNTIL falls inside the last window.
    const char* rules[] = {
        "FREQ=DAILY",
        "FREQ=DAILY;INTERVAL=3",
        "FREQ=WEEKLY;BYDAY=MO,WE,FR",
        "FREQ=WEEKLY;INTERVAL=2;BYDAY=TU",
        "FREQ=MONTHLY;BYDAY=2TU",
        "FREQ=MONTHLY;BYMONTHDAY=31",
        "FREQ=MONTHLY;INTERVAL=5;BYMONTHDAY=1,15",
        "FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU",
        "FREQ=HOURLY;INTERVAL=7",
        "FREQ=WEEKLY;UNTIL=20261231T000000Z",
        "FREQ=DAILY;BYHOUR=9,17",
        "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1",
    };
    // A start in a named zone, in UTC, floating, and as a date. With the 12 rules this gives 48
    // series in one file.
    const char* starts[] = {
        ";TZID=Europe/Berlin:20190307T100000", ":20190307T100000Z", ":20190307T100000", ";VALUE=DATE:20190307",
    };
    QByteArray text = "BEGIN:VCALENDAR\nVERSION:2.0\n";
    int n = 0;
    for (const char* start : starts) {
        for (const char* rule : rules) {
            const bool allDay = QByteArray(start).contains("VALUE=DATE");
            // The rule serves as the title, so a failure names it. Timed events last two hours and
            // can reach into a window from before its start. A date start cannot take a duration
            // in hours, so it gets none and lasts one day.
            text += "BEGIN:VEVENT\nUID:s" + QByteArray::number(n++) + "\nSUMMARY:" + rule + "\nDTSTART" + start + "\n" +
                    (allDay ? "" : "DURATION:PT2H\n") + "RRULE:" + rule + "\nEND:VEVENT\n";
        }
    }
    text += "END:VCALENDAR\n";
    const ICalendarFile file(text);
    // Six days before the first possible instance on 7 March 2019, so a query from here has
    // nothing to skip.
    const QDateTime origin(QDate(2019, 3, 1), QTime(0, 0));
    // One window lies soon after the start, two contain the clock changes of 29 October 2023 and
    // 29 March 2026, and one crosses New Year.
    for (const QDate& day : {QDate(2019, 3, 20), QDate(2023, 10, 27), QDate(2026, 3, 28), QDate(2026, 12, 30)}) {
        SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
        const QDateTime from(day, QTime(0, 0));
        const QDateTime to = from.addDays(8);
        std::vector<CalendarEvent> walked;
        for (const CalendarEvent& e : file.events(origin, to)) {
            // The long query also returns instances that were over before the window. One from
            // 23:00 to 01:00 stays, one ending exactly at midnight goes, and an instance without
            // length is judged by its start.
            if (e.end > from || (e.end == e.start && e.start >= from)) walked.push_back(e);
        }
        const auto skipped = file.events(from, to);
        // Counting per series names the rule that lost or gained instances; the size check below
        // gives only a total.
        QMap<QString, int> a, b;
        for (const auto& e : walked) a[e.uid + " " + e.title]++;
        for (const auto& e : skipped) b[e.uid + " " + e.title]++;
        for (auto it = a.begin(); it != a.end(); ++it)
            EXPECT_EQ(b.value(it.key()), it.value()) << it.key().toStdString();
        ASSERT_EQ(skipped.size(), walked.size());
        for (size_t i = 0; i < walked.size(); ++i) {
            // Comparing by position also requires both queries to yield the same order.
            EXPECT_EQ(skipped[i], walked[i]) << walked[i].title.toStdString() << " "
                                             << walked[i].start.toString(Qt::ISODate).toStdString();
        }
        // Two empty lists would agree as well and prove nothing.
        EXPECT_FALSE(skipped.empty());
    }
}
