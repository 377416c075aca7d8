#include "main/services/RemindersService.h"
#include "platform/calendar/CalendarStore.h"
#include "ServiceTestSupport.h"
#include "tests/support/RowTexts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kb;
using kb::test::waitUntil;

namespace {

using kb::test::utc;


// Counts completions and answers with a chosen result instead of writing.
class RecordingStore : public CalendarStore {
public:
    using CalendarStore::CalendarStore;
    QStringList completed;
    CompleteResult answer = CompleteResult::completed;
    CompleteResult complete(const QString& id, const QDateTime&) override {
        completed << id;
        return answer;
    }
};

QString writeTodos(const QTemporaryDir& dir, const QList<std::pair<QByteArray, QByteArray>>& todos) {
    QByteArray text = "BEGIN:VCALENDAR\nVERSION:2.0\nCOLOR:#00FF00\n";
    int n = 0;
    for (const auto& [title, due] : todos) {
        text += "BEGIN:VTODO\nUID:t" + QByteArray::number(n++) + "\n";
        if (!title.isEmpty()) text += "SUMMARY:" + title + "\n";
        if (!due.isEmpty()) text += "DUE" + due + "\n";
        text += "END:VTODO\n";
    }
    text += "END:VCALENDAR\n";
    const QString path = dir.path() + "/list.ics";
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    return path;
}

QStringList titles(const std::vector<ReminderRow>& rows) { return kb::test::texts(rows, &ReminderRow::title); }

}  // namespace

TEST(ReminderRow, DueTextAndOverdue) {
    kb::test::ScopedTimeZone tz("UTC");
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    const QDateTime now = utc("2026-03-18T10:00:00Z");  // a Wednesday
    struct Case {
        const char* due;  // nullptr: none
        bool hasTime;
        std::optional<QString> text;
        bool overdue;
    };
    const std::vector<Case> cases = {
        {nullptr, false, std::nullopt, false},
        {"2026-03-17T00:00:00Z", false, "Yesterday", true},
        {"2026-03-18T00:00:00Z", false, "Today", false},
        {"2026-03-18T08:00:00Z", true, "Today 8:00 AM", true},
        {"2026-03-19T09:00:00Z", true, "Tomorrow 9:00 AM", false},
        {"2026-03-21T00:00:00Z", false, "Sat", false},
        {"2026-03-13T00:00:00Z", false, "Fri", true},
        {"2026-03-26T00:00:00Z", false, "Mar 26", false},
        {"2026-03-24T09:59:59Z", true, "Tue 9:59 AM", false},   // 518,399 s ahead
        {"2026-03-24T10:00:00Z", true, "Mar 24 10:00 AM", false},  // exactly 518,400 s: the limit is exclusive
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.due ? c.due : "none");
        ReminderRow row;
        if (c.due) row.due = utc(c.due).toLocalTime();
        row.hasTime = c.hasTime;
        auto text = row.dueText(now, en);
        if (text) text->replace(QChar(0x202F), ' ');
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(row.isOverdue(now), c.overdue);
    }
    // Day and month follow the locale's order.
    ReminderRow german;
    german.due = QDateTime(QDate(2026, 3, 26), QTime(0, 0));
    EXPECT_EQ(german.dueText(now, QLocale(QLocale::German, QLocale::Germany)), QString::fromUtf8("26. März"));
}

TEST(RemindersService, FifteenOpenRemindersGiveTwelveRows) {
    kb::test::ScopedTimeZone tz("UTC");
    QTemporaryDir dir;
    const QString path = writeTodos(dir, {
                                             {"Item 10", ""},
                                             {"Late", ":20260401T090000Z"},
                                             {"Item 2", ""},
                                             {"Old", ";VALUE=DATE:20200101"},
                                             {"banana", ""},
                                             {"Soon", ":20260318T120000Z"},
                                             {"Apple", ""},
                                             {"", ";VALUE=DATE:20260319"},
                                             {"Mid", ":20260320T000000Z"},
                                             {"Twin 1", ":20260325T080000Z"},
                                             {"Twin 2", ":20260325T080000Z"},
                                             {"Cherry", ""},
                                             {"Zebra", ""},
                                             {"Yak", ""},
                                             {"Edge", ":20260330T000000Z"},
                                         });
    CalendarStore store(CalendarStore::Locations{{}, {}, dir.path(), {}});
    RemindersService service(&store);
    service.completeDelayMs = 20;
    EXPECT_EQ(service.status(), RemindersService::kRequestingText);
    service.start();
    ASSERT_TRUE(waitUntil([&] { return !service.reminders().empty(); }));
    EXPECT_FALSE(service.status());
    // Dated by due (ties keep the file's order), then undated by title with numbers by value.
    EXPECT_EQ(titles(service.reminders()), (QStringList{"Old", "Soon", "Untitled", "Mid", "Twin 1", "Twin 2", "Edge",
                                                        "Late", "Apple", "banana", "Cherry", "Item 2"}));
    const ReminderRow& first = service.reminders().front();
    EXPECT_EQ(first.id, path + "#t3");
    EXPECT_FALSE(first.hasTime);
    EXPECT_EQ(first.color, QColor(0, 255, 0));
    EXPECT_TRUE(service.reminders()[1].hasTime);
}

TEST(RemindersService, CompletingTicksOnceThenRemovesOrKeepsOnFailure) {
    QTemporaryDir dir;
    writeTodos(dir, {{"One", ""}, {"Two", ""}, {"Three", ""}});
    RecordingStore store(CalendarStore::Locations{{}, {}, dir.path(), {}});
    RemindersService service(&store);
    service.completeDelayMs = 20;
    service.start();
    ASSERT_TRUE(waitUntil([&] { return service.reminders().size() == 3u; }));
    const ReminderRow one = service.reminders()[0];
    service.complete(one);
    service.complete(one);  // a second click within the delay
    EXPECT_TRUE(service.completing().contains(one.id));
    EXPECT_EQ(service.reminders().size(), 3u);  // still shown, ticked
    ASSERT_TRUE(waitUntil([&] { return service.completing().isEmpty(); }));
    EXPECT_EQ(store.completed, QStringList{one.id});
    EXPECT_EQ(titles(service.reminders()), (QStringList{"Three", "Two"}));

    // The file could not be written: the reminder stays open on screen.
    store.answer = CalendarStore::CompleteResult::failed;
    const ReminderRow three = service.reminders()[0];
    service.complete(three);
    ASSERT_TRUE(waitUntil([&] { return service.completing().isEmpty(); }));
    EXPECT_EQ(titles(service.reminders()), (QStringList{"Three", "Two"}));

    // Deleted meanwhile: the row goes.
    store.answer = CalendarStore::CompleteResult::gone;
    service.complete(three);
    ASSERT_TRUE(waitUntil([&] { return service.completing().isEmpty(); }));
    EXPECT_EQ(titles(service.reminders()), QStringList{"Two"});
}

TEST(RemindersService, TickedRepeatingReminderShowsItsNextOccurrence) {
    kb::test::ScopedTimeZone tz("UTC");
    QTemporaryDir dir;
    QFile f(dir.path() + "/list.ics");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VTODO\nUID:plants\nSUMMARY:Water the plants\n"
            "DUE;VALUE=DATE:20260318\nRRULE:FREQ=DAILY;INTERVAL=3\nEND:VTODO\nEND:VCALENDAR\n");
    f.close();
    CalendarStore store(CalendarStore::Locations{{}, {}, dir.path(), {}});
    RemindersService service(&store);
    service.completeDelayMs = 20;
    service.start();
    ASSERT_TRUE(waitUntil([&] { return service.reminders().size() == 1u; }));
    const ReminderRow row = service.reminders()[0];
    service.complete(row);
    ASSERT_TRUE(waitUntil([&] {
        return service.completing().isEmpty() && service.reminders().size() == 1u &&
               service.reminders()[0].due != row.due;
    }));
    EXPECT_EQ(service.reminders()[0].id, row.id);
    EXPECT_EQ(service.reminders()[0].due, QDateTime(QDate(2026, 3, 21), QTime(0, 0)));
}

TEST(RemindersService, SampleModeNeverTouchesTheStore) {
    kb::test::ScopedTimeZone tz("UTC");
    kb::test::ScopedClock clock(utc("2026-03-18T10:00:00Z"));
    QTemporaryDir dir;
    writeTodos(dir, {{"Real", ""}});
    RecordingStore store(CalendarStore::Locations{{}, {}, dir.path(), {}});
    RemindersService service(&store);
    service.completeDelayMs = 20;
    service.loadPreviewData();
    EXPECT_FALSE(service.status());
    ASSERT_EQ(service.reminders().size(), 4u);
    EXPECT_EQ(service.reminders()[0].due, QDateTime(QDate(2026, 3, 17), QTime(0, 0)));
    EXPECT_EQ(service.reminders()[1].due, QDateTime(QDate(2026, 3, 18), QTime(15, 0)));
    EXPECT_TRUE(service.reminders()[1].hasTime);
    EXPECT_FALSE(service.reminders()[3].due);
    service.start();
    kb::test::spin(100);
    EXPECT_EQ(titles(service.reminders()).first(), "Send the invoice");
    service.complete(service.reminders()[0]);
    ASSERT_TRUE(waitUntil([&] { return service.completing().isEmpty(); }));
    EXPECT_EQ(service.reminders().size(), 3u);
    EXPECT_TRUE(store.completed.isEmpty());
}
