#include "platform/calendar/CalendarStore.h"
#include "ServiceTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <libical/ical.h>
#include <sys/stat.h>

using namespace kb;
using kb::test::waitUntil;

namespace {

using kb::test::calendarFixture;
using kb::test::writeFile;


QByteArray read(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}


}  // namespace

TEST(CalendarStore, FindsEvolutionOwnAndUserCalendars) {
    QTemporaryDir root;
    const QString r = root.path();
    writeFile(r + "/evolution/calendar/system/calendar.ics", calendarFixture("home.ics"));
    writeFile(r + "/evolution/calendar/work-uid/calendar.ics", calendarFixture("work.ics"));
    writeFile(r + "/sources/system.source", "[Data Source]\nDisplayName=Personal, mine\n\n[Calendar]\nColor=#becedd\n");
    writeFile(r + "/evolution/tasks/abc/tasks.ics", calendarFixture("tasks.ics"));
    writeFile(r + "/evolution/calendar/empty/readme.txt", "no calendar here");
    writeFile(r + "/own/errands.ics", calendarFixture("tasks.ics"));
    writeFile(r + "/user/team/displayname", "Team\n");
    writeFile(r + "/user/team/color", "#00ff00\n");
    writeFile(r + "/user/team/a.ics", calendarFixture("home.ics"));
    writeFile(r + "/user/team/b.ics", calendarFixture("work.ics"));
    writeFile(r + "/user/notes.txt", "not a calendar");
    writeFile(r + "/vdir/displayname", "Shared");
    writeFile(r + "/vdir/one.ics", calendarFixture("home.ics"));

    CalendarStore::Locations loc{r + "/evolution", r + "/sources", r + "/own",
                                 {r + "/user", r + "/user/", r + "/vdir"}};
    CalendarStore store(loc);
    const auto cals = store.calendars();
    struct Expected {
        QString id;
        QString title;
        std::optional<QColor> color;
        bool events, todos;
    };
    const std::vector<Expected> expected = {
        {r + "/evolution/calendar/system/calendar.ics", "Personal, mine", QColor("#becedd"), true, false},
        {r + "/evolution/calendar/work-uid/calendar.ics", "Work", QColor(255, 45, 85), true, false},
        {r + "/evolution/tasks/abc/tasks.ics", "Errands", std::nullopt, true, true},
        {r + "/own/errands.ics", "Errands", std::nullopt, true, true},
        {r + "/user/team", "Team", QColor(0, 255, 0), true, false},
        {r + "/vdir", "Shared", std::nullopt, true, false},
    };
    ASSERT_EQ(cals.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(cals[i].id.toStdString());
        EXPECT_EQ(cals[i].id, expected[i].id);
        EXPECT_EQ(cals[i].title, expected[i].title);
        EXPECT_EQ(cals[i].color, expected[i].color);
        EXPECT_EQ(cals[i].hasEvents, expected[i].events);
        EXPECT_EQ(cals[i].hasTodos, expected[i].todos);
    }
    EXPECT_EQ(cals[4].files, (QStringList{r + "/user/team/a.ics", r + "/user/team/b.ics"}));
    // Nothing there at all: no calendars, no error.
    CalendarStore none(CalendarStore::Locations{r + "/missing", r + "/missing", r + "/missing", {}});
    EXPECT_TRUE(none.calendars().empty());
}

TEST(CalendarStore, FilesWithoutACalendarAreNotCalendars) {
    QTemporaryDir root;
    const QString r = root.path();
    const QByteArray calendar = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nEND:VCALENDAR\r\n";  // a new one, no events yet
    struct Case {
        QString path;
        QByteArray bytes;
        bool listed;
    };
    const std::vector<Case> cases = {
        {"/own/empty.ics", "", false},
        {"/own/blank.ics", "\n  \r\n", false},
        {"/own/text.ics", "just some notes\n", false},
        {"/own/picture.ics", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), false},
        {"/own/card.ics", "BEGIN:VCARD\r\nFN:Ann\r\nEND:VCARD\r\n", false},
        {"/own/cut.ics", "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEV", false},
        {"/own/new.ics", calendar, true},
        {"/own/home.ics", calendarFixture("home.ics"), true},
        {"/evolution/calendar/broken/calendar.ics", "", false},
        {"/own/sub/empty.ics", "", false},                   // a sub-folder of nothing but an empty file
        {"/own/mixed/a.ics", "", false},                     // a sub-folder with one good file of two
        {"/own/mixed/b.ics", calendarFixture("work.ics"), true},
        {"/user/named/empty.ics", "", false},                // a folder that names itself stays
    };
    for (const Case& c : cases) writeFile(r + c.path, c.bytes);
    writeFile(r + "/user/named/displayname", "Named");
    CalendarStore store(CalendarStore::Locations{r + "/evolution", r + "/sources", r + "/own", {r + "/user/named"}});
    QStringList ids, files;
    for (const CalendarInfo& cal : store.calendars()) {
        ids << cal.id;
        files << cal.files;
    }
    EXPECT_EQ(ids, (QStringList{r + "/own/home.ics", r + "/own/new.ics", r + "/own/mixed", r + "/user/named"}));
    for (const Case& c : cases) EXPECT_EQ(files.contains(r + c.path), c.listed) << c.path.toStdString();

    // Written properly later, the empty file becomes a calendar.
    writeFile(r + "/own/empty.ics", calendar);
    store.rescan();
    EXPECT_EQ(store.calendars().size(), 5u);
}

TEST(CalendarStore, CompletingWritesAtomicallyAndKeepsTheRest) {
    kb::test::ScopedTimeZone tz("UTC");
    QTemporaryDir root;
    const QString path = root.path() + "/own/tasks.ics";
    const QByteArray original = calendarFixture("tasks.ics");
    writeFile(path, original);
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    CalendarStore store(CalendarStore::Locations{{}, {}, root.path() + "/own", {}});
    const auto todos = store.openTodos();
    ASSERT_EQ(todos.size(), 3u);
    EXPECT_EQ(todos[0].id, path + "#todo-1");
    EXPECT_EQ(todos[0].calendarId, path);

    const QDateTime when = QDateTime::fromString("2026-03-18T10:00:00Z", Qt::ISODate);
    EXPECT_EQ(store.complete(todos[0].id, when), CalendarStore::CompleteResult::completed);
    const QByteArray after = read(path);
    EXPECT_EQ(after, *markTodoCompleted(original, "todo-1", when));
    struct stat st {};
    ASSERT_EQ(stat(path.toLocal8Bit().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(root.path() + "/own").entryList(QDir::Files), QStringList{"tasks.ics"});
    EXPECT_EQ(store.openTodos().size(), 2u);

    // Again: it is no longer open. Unknown files and ids are gone too.
    EXPECT_EQ(store.complete(todos[0].id, when), CalendarStore::CompleteResult::gone);
    EXPECT_EQ(store.complete(root.path() + "/elsewhere.ics#todo-2", when), CalendarStore::CompleteResult::gone);
    EXPECT_EQ(store.complete("garbage", when), CalendarStore::CompleteResult::gone);
    EXPECT_EQ(read(path), after);
}

// What any libical reader (Evolution among them) sees of a to-do series: its occurrences.
std::vector<QDateTime> occurrences(const QByteArray& text, const char* uid) {
    std::vector<QDateTime> out;
    icalcomponent* root = icalparser_parse_string(text.constData());
    for (icalcomponent* c = icalcomponent_get_first_component(root, ICAL_VTODO_COMPONENT); c;
         c = icalcomponent_get_next_component(root, ICAL_VTODO_COMPONENT)) {
        if (QByteArray(icalcomponent_get_uid(c)) != uid) continue;
        const icaltimetype from = icaltime_from_string("20260101T000000Z");
        const icaltimetype to = icaltime_from_string("20270101T000000Z");
        icalcomponent_foreach_recurrence(c, from, to, [](icalcomponent*, struct icaltime_span* span, void* data) {
            static_cast<std::vector<QDateTime>*>(data)->push_back(QDateTime::fromSecsSinceEpoch(span->start, Qt::UTC));
        }, &out);
    }
    icalcomponent_free(root);
    return out;
}

TEST(CalendarStore, TickingARepeatingTodoKeepsTheSeriesGoing) {
    kb::test::ScopedTimeZone tz("Europe/Berlin");
    QTemporaryDir root;
    const QString path = root.path() + "/own/chores.ics";
    const QByteArray original =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Someone//Else//EN\r\n"
        "BEGIN:VTODO\r\nUID:bins\r\nSUMMARY:Bins out\r\nDTSTAMP:20260301T080000Z\r\n"
        "DTSTART;TZID=Europe/Berlin:20260316T190000\r\nDUE;TZID=Europe/Berlin:20260316T200000\r\n"
        "RRULE:FREQ=WEEKLY;COUNT=4\r\nX-OTHER-APP;X-PARAM=1:kept as it is\r\nEND:VTODO\r\n"
        "BEGIN:VTODO\r\nUID:once\r\nSUMMARY:Call Ann\r\nDUE;VALUE=DATE:20260318\r\nEND:VTODO\r\n"
        "END:VCALENDAR\r\n";
    writeFile(path, original);
    CalendarStore store(CalendarStore::Locations{{}, {}, root.path() + "/own", {}});
    const QDateTime when = QDateTime::fromString("2026-03-17T09:00:00Z", Qt::ISODate);
    const QDateTime nextWeek(QDate(2026, 3, 23), QTime(20, 0), Qt::LocalTime);

    EXPECT_EQ(store.complete(path + "#bins", when), CalendarStore::CompleteResult::advanced);
    const QByteArray after = read(path);
    // Still open, due a week later; the series has three occurrences left, from the next one.
    std::optional<CalendarTodo> bins;
    for (const StoredTodo& t : store.openTodos())
        if (t.todo.uid == "bins") bins = t.todo;
    ASSERT_TRUE(bins);
    EXPECT_EQ(bins->due, nextWeek);
    EXPECT_EQ(occurrences(after, "bins"),
              (std::vector<QDateTime>{QDateTime(QDate(2026, 3, 23), QTime(18, 0), Qt::UTC),
                                      QDateTime(QDate(2026, 3, 30), QTime(17, 0), Qt::UTC),
                                      QDateTime(QDate(2026, 4, 6), QTime(17, 0), Qt::UTC)}));
    // Only the series' dates, its count and its LAST-MODIFIED changed.
    QByteArray expected = original;
    expected.replace("20260316T190000", "20260323T190000").replace("20260316T200000", "20260323T200000");
    expected.replace("COUNT=4", "COUNT=3");
    expected.replace("kept as it is\r\nEND:VTODO", "kept as it is\r\nLAST-MODIFIED:20260317T090000Z\r\nEND:VTODO");
    EXPECT_EQ(after, expected);

    // Three more ticks run the series out; the last one completes it.
    EXPECT_EQ(store.complete(path + "#bins", when), CalendarStore::CompleteResult::advanced);
    EXPECT_EQ(store.complete(path + "#bins", when), CalendarStore::CompleteResult::advanced);
    EXPECT_EQ(store.complete(path + "#bins", when), CalendarStore::CompleteResult::completed);
    ASSERT_EQ(store.openTodos().size(), 1u);
    EXPECT_EQ(store.openTodos()[0].todo.uid, "once");
    EXPECT_TRUE(occurrences(read(path), "bins").size() == 1u);  // the last one, now completed
}

TEST(CalendarStore, ReportsChangesOnDisk) {
    QTemporaryDir root;
    const QString own = root.path() + "/own";
    QDir().mkpath(own);
    CalendarStore store(CalendarStore::Locations{{}, {}, own, {}});
    QSignalSpy spy(&store, &CalendarStore::changed);
    writeFile(own + "/new.ics", calendarFixture("home.ics"));
    ASSERT_TRUE(waitUntil([&] { return spy.count() > 0; }));
    ASSERT_EQ(store.calendars().size(), 1u);
    // An atomic replacement (a new file renamed over the old one) is seen as well.
    spy.clear();
    writeFile(own + "/.tmp", calendarFixture("tasks.ics"));
    ASSERT_TRUE(QFile::remove(own + "/new.ics"));
    ASSERT_TRUE(QFile::rename(own + "/.tmp", own + "/new.ics"));
    ASSERT_TRUE(waitUntil([&] { return spy.count() > 0; }));
    ASSERT_TRUE(waitUntil([&] { return store.openTodos().size() == 3u; }));
}
