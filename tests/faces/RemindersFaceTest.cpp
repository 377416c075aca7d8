#include "main/faces/RemindersFace.h"
#include "platform/calendar/CalendarStore.h"
#include "platform/view/Layout.h"
#include "../services/ServiceTestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kb;
using namespace kb::view;

namespace {

QDateTime local(int y, int mo, int d, int h = 0, int mi = 0) { return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::LocalTime); }

ReminderRow row(const QString& title, std::optional<QDateTime> due = std::nullopt, bool hasTime = false) {
    return ReminderRow{.id = title, .title = title, .due = due, .hasTime = hasTime, .color = QColor()};
}

QStringList titles(const std::vector<ReminderRow>& rows) {
    QStringList out;
    for (const auto& r : rows) out << r.title;
    return out;
}

}  // namespace

TEST(RemindersFace, VisibleRows) {
    std::vector<ReminderRow> undated;
    for (int i = 0; i < 12; ++i) undated.push_back(row(QString::number(i)));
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
    const QDateTime now = local(2026, 3, 18, 10, 0);  // a Wednesday
    EXPECT_FALSE(RemindersFace::shortDue(row("none"), now));
    EXPECT_EQ(RemindersFace::shortDue(row("later", local(2026, 3, 18, 15, 0), true), now), "Today 15:00");
    // Due earlier today: overdue, but without the prefix.
    EXPECT_EQ(RemindersFace::shortDue(row("past", local(2026, 3, 18, 8, 30), true), now), "Today 08:30");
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

    const QString denied = layout(RemindersFace::view(s, {row("Hidden")}, RemindersService::kDeniedText, {}, now, nullptr),
                                  QSizeF(170, 170)).dumpText();
    EXPECT_TRUE(denied.contains("Reminders access is off")) << denied.toStdString();
    EXPECT_FALSE(denied.contains("Hidden"));
    EXPECT_FALSE(denied.contains("'1'"));

    std::vector<ReminderRow> twelve;
    for (int i = 0; i < 12; ++i) twelve.push_back(row(QStringLiteral("R%1").arg(i)));
    const Layout l = layout(RemindersFace::view(s, twelve, std::nullopt, {"R1"}, now, nullptr), QSizeF(170, 170));
    EXPECT_TRUE(l.dumpText().contains("'12'"));
    EXPECT_TRUE(l.frame("row:R3"));
    EXPECT_FALSE(l.frame("row:R4"));
}

// End to end: a click on a row's circle whose completion cannot be saved leaves the row in the
// list (and on the face), one that succeeds removes it.
TEST(RemindersFace, FailedCompletionKeepsTheRow) {
    kb::test::ScopedTimeZone tz("UTC");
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
    RemindersService service(&store);
    service.completeDelayMs = 20;
    service.start();
    ASSERT_TRUE(kb::test::waitUntil([&] { return service.reminders().size() == 2u; }));

    const SkinStyle s = style(Skin::paper);
    const QDateTime now = local(2026, 3, 18, 10, 0);
    auto clickAlpha = [&] {
        const Layout l = layout(RemindersFace::view(s, service, now), QSizeF(170, 170));
        const QRectF rowRect = *l.frame("row:" + service.reminders()[0].id);
        const auto* tap = l.tapAt(rowRect.topLeft() + QPointF(7, 8));
        ASSERT_NE(tap, nullptr);
        (*tap)();
    };
    clickAlpha();
    EXPECT_FALSE(service.completing().isEmpty());
    EXPECT_TRUE(layout(RemindersFace::view(s, service, now), QSizeF(170, 170)).dumpText().contains("'Alpha'"));
    ASSERT_TRUE(kb::test::waitUntil([&] { return service.completing().isEmpty(); }));
    EXPECT_EQ(titles(service.reminders()), (QStringList{"Alpha", "Beta"}));

    store.answer = CalendarStore::CompleteResult::completed;
    clickAlpha();
    ASSERT_TRUE(kb::test::waitUntil([&] { return service.completing().isEmpty(); }));
    EXPECT_EQ(titles(service.reminders()), QStringList{"Beta"});
    EXPECT_TRUE(layout(RemindersFace::view(s, service, now), QSizeF(170, 170)).dumpText().contains("'1'"));
}
