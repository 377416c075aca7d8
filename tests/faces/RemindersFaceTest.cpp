/*
 * Checks the reminders widget: which rows fit, how a due date is worded, what the face shows when
 * empty, denied or full, and how a click completes a row. One form of view() takes the rows and
 * the ids being completed directly, the other reads them from a RemindersService. A click marks
 * the row as completing, the service then asks its store, and the row leaves the list only if the
 * store reports success. The tick's animation is remembered between views in a State owned by the
 * caller, so the order of calls on one State matters.
 */
#include "main/faces/RemindersFace.h"
#include "main/skins/SkinRegistry.h"
#include "platform/calendar/CalendarStore.h"
#include "platform/view/Layout.h"
#include "../services/ServiceTestSupport.h"
#include "tests/support/LayoutSupport.h"
#include "tests/support/RowTexts.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kb;
using namespace kb::view;

namespace {

using kb::test::local;

// The title doubles as the id, so rows in one list need different titles, and a test can find a
// row's frame as "row:" plus its title.
ReminderRow row(const QString& title, std::optional<QDateTime> due = std::nullopt, bool hasTime = false) {
    return ReminderRow{.id = title, .title = title, .due = due, .hasTime = hasTime, .color = QColor()};
}

QStringList titles(const std::vector<ReminderRow>& rows) { return kb::test::texts(rows, &ReminderRow::title); }

}  // namespace

TEST(RemindersFace, VisibleRows) {
    std::vector<ReminderRow> undated;
    for (int i = 0; i < 12; ++i) undated.push_back(row(QString::number(i)));
    // Four undated rows fit. A due date on the first row brings the number down to three, but one
    // on the fourth leaves it at four, so it matters where the dated row stands and not just that
    // there is one.
    EXPECT_EQ(RemindersFace::visibleReminders(undated).size(), 4u);
    std::vector<ReminderRow> firstDated = undated;
    firstDated[0].due = local(2026, 3, 20);
    EXPECT_EQ(RemindersFace::visibleReminders(firstDated).size(), 3u);
    std::vector<ReminderRow> fourthDated = undated;
    fourthDated[3].due = local(2026, 3, 20);
    EXPECT_EQ(RemindersFace::visibleReminders(fourthDated).size(), 4u);
    EXPECT_EQ(titles(RemindersFace::visibleReminders({row("a"), row("b")})), (QStringList{"a", "b"}));
    EXPECT_TRUE(RemindersFace::visibleReminders({}).empty());
}

TEST(RemindersFace, ShortDue) {
    kb::test::ScopedTimeZone tz("UTC");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    // The moment is fixed so that "today" and "overdue" have set answers. The British locale, set
    // above, gives the 24-hour times expected below.
    const QDateTime now = local(2026, 3, 18, 10, 0);  // a Wednesday
    EXPECT_FALSE(RemindersFace::shortDue(row("none"), now));
    EXPECT_EQ(RemindersFace::shortDue(row("later", local(2026, 3, 18, 15, 0), true), now), "Today 15:00");
    // Due earlier today: overdue, but without the prefix.
    EXPECT_EQ(RemindersFace::shortDue(row("past", local(2026, 3, 18, 8, 30), true), now), "Today 08:30");
    // Without hasTime only the day counts and no time is printed. The "Overdue" prefix starts with
    // the day before, not with an hour already past.
    EXPECT_EQ(RemindersFace::shortDue(row("today", local(2026, 3, 18)), now), "Today");
    EXPECT_EQ(RemindersFace::shortDue(row("yesterday", local(2026, 3, 17)), now), "Overdue · Yesterday");
    EXPECT_EQ(RemindersFace::shortDue(row("tomorrow", local(2026, 3, 19)), now), "Tomorrow");
    QLocale::setDefault(QLocale::c());
}

TEST(RemindersFace, StatesOfTheFace) {
    kb::test::ScopedTimeZone tz("UTC");
    const QDateTime now = local(2026, 3, 18, 10, 0);
    const SkinStyle s = style(Skin::paper);
    const QString allDone = layout(RemindersFace::view(s, {}, std::nullopt, {}, now, nullptr), QSizeF(170, 170)).dumpText();
    EXPECT_TRUE(allDone.contains("'All done'")) << allDone.toStdString();
    EXPECT_TRUE(allDone.contains("checkmark.seal"));
    EXPECT_TRUE(allDone.contains("'0'"));

    // The denied text wins over the rows: one row is passed in, yet neither its title nor its
    // count of 1 may appear.
    const QString denied = layout(RemindersFace::view(s, {row("Hidden")}, RemindersService::kDeniedText, {}, now, nullptr),
                                  QSizeF(170, 170)).dumpText();
    EXPECT_TRUE(denied.contains("Reminders access is off")) << denied.toStdString();
    EXPECT_FALSE(denied.contains("Hidden"));
    EXPECT_FALSE(denied.contains("'1'"));

    std::vector<ReminderRow> twelve;
    for (int i = 0; i < 12; ++i) twelve.push_back(row(QStringLiteral("R%1").arg(i)));
    // The header counts the whole list, including R1, which is being completed, while only R0 to
    // R3 get a frame. R1 keeps its place among those four.
    const Layout l = layout(RemindersFace::view(s, twelve, std::nullopt, {"R1"}, now, nullptr), QSizeF(170, 170));
    EXPECT_TRUE(l.dumpText().contains("'12'"));
    EXPECT_TRUE(l.frame("row:R3"));
    EXPECT_FALSE(l.frame("row:R4"));
}

// End to end: a click on a row's circle whose completion cannot be saved leaves the row in the
// list (and on the face), one that succeeds removes it.
TEST(RemindersFace, FailedCompletionKeepsTheRow) {
    kb::test::ScopedTimeZone tz("UTC");
    // Only complete() is replaced, by an answer the test can switch between clicks; loading the
    // list from the calendar file still runs through the real store.
    class Store : public CalendarStore {
    public:
        using CalendarStore::CalendarStore;
        CompleteResult answer = CompleteResult::failed;
        CompleteResult complete(const QString&, const QDateTime&) override { return answer; }
    };
    QTemporaryDir dir;
    QFile f(dir.path() + "/list.ics");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VTODO\nUID:a\nSUMMARY:Alpha\nEND:VTODO\n"
            "BEGIN:VTODO\nUID:b\nSUMMARY:Beta\nEND:VTODO\nEND:VCALENDAR\n");
    f.close();
    Store store(CalendarStore::Locations{{}, {}, dir.path(), {}});
    // The service holds a pointer to the store, so the store is declared first and thus destroyed
    // last.
    RemindersService service(&store);
    // The delay is shortened before the service starts so that each completion below ends soon.
    service.completeDelayMs = 20;
    service.start();
    // The list is waited for, as it need not be there when start() returns. Going on without it
    // would index an empty list in clickAlpha.
    ASSERT_TRUE(kb::test::waitUntil([&] { return service.reminders().size() == 2u; }));

    const SkinStyle s = style(Skin::paper);
    const QDateTime now = local(2026, 3, 18, 10, 0);
    // Lays out the current state, finds the first listed row and taps 7 right and 8 down from its
    // corner, on the circle. It relies on Alpha being first. A failed ASSERT in here leaves only
    // the lambda, not the whole test.
    auto clickAlpha = [&] {
        const Layout l = layout(RemindersFace::view(s, service, now), QSizeF(170, 170));
        const QRectF rowRect = *l.frame("row:" + service.reminders()[0].id);
        const auto* tap = l.tapAt(rowRect.topLeft() + QPointF(7, 8));
        ASSERT_NE(tap, nullptr);
        (*tap)();
    };
    clickAlpha();
    // Between the click and the store's answer the id is in completing() and the row is still
    // listed and drawn.
    EXPECT_FALSE(service.completing().isEmpty());
    EXPECT_TRUE(layout(RemindersFace::view(s, service, now), QSizeF(170, 170)).dumpText().contains("'Alpha'"));
    // completing() empties on failure as well as on success, so it tells only that the attempt is
    // over; the titles tell how it ended.
    ASSERT_TRUE(kb::test::waitUntil([&] { return service.completing().isEmpty(); }));
    EXPECT_EQ(titles(service.reminders()), (QStringList{"Alpha", "Beta"}));

    // The same click with the other answer: Beta alone remains and the header's count falls from 2
    // to 1.
    store.answer = CalendarStore::CompleteResult::completed;
    clickAlpha();
    ASSERT_TRUE(kb::test::waitUntil([&] { return service.completing().isEmpty(); }));
    EXPECT_EQ(titles(service.reminders()), QStringList{"Beta"});
    EXPECT_TRUE(layout(RemindersFace::view(s, service, now), QSizeF(170, 170)).dumpText().contains("'1'"));
}

// A tick eases over 0.2 s: the circle fills and the title fades to its struck-through look; the
// face remembers each row's tick only while the row is listed. Still pictures draw at rest.
TEST(RemindersFace, TickEasesOutOverTheWholeRow) {
    kb::test::ScopedTimeZone tz("UTC");
    const QDateTime t0 = local(2026, 3, 18, 10, 0);
    kb::test::ScopedClock clock(t0);
    const SkinStyle s = style(Skin::paper);
    const std::vector<ReminderRow> rows{row("A"), row("B")};
    RemindersFace::State state;
    // The alpha at the centre of row A's circle: 0 open, 255 ticked.
    auto dotAt = [&](const QSet<QString>& completing, const QDateTime& now, RemindersFace::State* st) {
        clock.clock().set(now);
        const View face = RemindersFace::view(s, rows, std::nullopt, completing, now, nullptr, st);
        const Layout l = layout(face, QSizeF(170, 170), kb::test::at(now));
        const QImage img = renderImage(face, QSizeF(170, 170), 1, kb::test::at(now));
        const QRectF check = *l.frame("row:A");
        return std::pair{qAlpha(img.pixel((check.topLeft() + QPointF(7, 8)).toPoint())), l.nextUpdate()};
    };
    // This call records row A as open. Without it the next one would meet A for the first time
    // already ticked and draw it at rest, as the fresh State does further down.
    EXPECT_EQ(dotAt({}, t0, &state).first, 0);  // first seen open: at rest
    const auto started = dotAt({"A"}, t0, &state);
    EXPECT_EQ(started.first, 0);                // the tick starts now
    ASSERT_TRUE(started.second);
    // Halfway through the 200 ms the alpha must be clearly between open and ticked. The wide
    // limits leave room for an easing curve that is not linear.
    const int mid = dotAt({"A"}, t0.addMSecs(100), &state).first;
    EXPECT_GT(mid, 100);
    EXPECT_LT(mid, 240);
    const auto rested = dotAt({"A"}, t0.addMSecs(200), &state);
    EXPECT_EQ(rested.first, 255);
    // Once the tick rests no update is asked for, so an idle face causes no redrawing.
    EXPECT_FALSE(rested.second);
    // A write that failed: the tick eases back.
    dotAt({}, t0.addSecs(1), &state);
    const int back = dotAt({}, t0.addSecs(1).addMSecs(100), &state).first;
    EXPECT_GT(back, 10);
    EXPECT_LT(back, 150);
    EXPECT_EQ(dotAt({}, t0.addSecs(2), &state).first, 0);
    // Without a state, and for a row first seen ticked, nothing moves.
    EXPECT_EQ(dotAt({"A"}, t0.addSecs(3), nullptr).first, 255);
    RemindersFace::State fresh;
    EXPECT_EQ(dotAt({"A"}, t0.addSecs(3), &fresh).first, 255);
    // Rows that leave the list are forgotten.
    RemindersFace::view(s, {row("B")}, std::nullopt, {}, t0, nullptr, &state);
    EXPECT_FALSE(state.rows.contains("A"));
}
