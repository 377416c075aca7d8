// The month model for months starting on every weekday, Sunday- and Monday-first; the grid's
// seven equal columns; the minute timeline.
#include "main/faces/kit/MonthGrid.h"
#include "platform/view/Layout.h"
#include "tests/support/LayoutSupport.h"

#include <gtest/gtest.h>

using namespace kb;
using namespace kb::view;

namespace {

using kb::test::exact;

const QTimeZone utc = QTimeZone::utc();
const QLocale english(QLocale::English, QLocale::UnitedStates);

MonthCalendar calendar(int firstWeekday, const QTimeZone& zone = utc) {
    return MonthCalendar::gregorian(english, firstWeekday, zone);
}

}  // namespace

TEST(MonthModel, MonthsStartingOnEveryWeekday) {
    struct Case {
        int month;          // of 2026
        int firstWeekday;   // 1 Sunday, 2 Monday
        int lead;
        int firstLeading;   // number of the first leading cell
        int monthDays;
        int cells;
    };
    const Case cases[] = {
        // Sunday first. February starts on a Sunday, June Monday, September Tuesday, April
        // Wednesday, January Thursday, May Friday, August Saturday.
        {2, 1, 0, 0, 28, 28}, {6, 1, 1, 31, 30, 35}, {9, 1, 2, 30, 30, 35}, {4, 1, 3, 29, 30, 35},
        {1, 1, 4, 28, 31, 35}, {5, 1, 5, 26, 31, 42}, {8, 1, 6, 26, 31, 42},
        // Monday first.
        {2, 2, 6, 26, 28, 35}, {6, 2, 0, 0, 30, 35}, {9, 2, 1, 31, 30, 35}, {4, 2, 2, 30, 30, 35},
        {1, 2, 3, 29, 31, 35}, {5, 2, 4, 27, 31, 35}, {8, 2, 5, 27, 31, 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "2026-" << c.month << " first weekday " << c.firstWeekday);
        const QDateTime date(QDate(2026, c.month, 15), QTime(12, 0), utc);
        const MonthModel m(date, calendar(c.firstWeekday));
        EXPECT_EQ(m.date, date);
        ASSERT_EQ(int(m.days.size()), c.cells);
        EXPECT_EQ(m.weeks(), c.cells / 7);
        int todays = 0;
        for (int i = 0; i < c.cells; ++i) {
            const MonthModel::Day& d = m.days[size_t(i)];
            SCOPED_TRACE(i);
            if (i < c.lead) {
                EXPECT_EQ(d, (MonthModel::Day{i - 100, c.firstLeading + i, false, false}));
            } else if (i < c.lead + c.monthDays) {
                const int n = i - c.lead + 1;
                EXPECT_EQ(d, (MonthModel::Day{n, n, true, n == 15}));
            } else {
                const int k = i - c.lead - c.monthDays + 1;
                EXPECT_EQ(d, (MonthModel::Day{100 + k, k, false, false}));
            }
            todays += d.isToday;
        }
        EXPECT_EQ(todays, 1);
    }
}

TEST(MonthModel, TodayOnlyInTheMonthAndTheCalendarsZone) {
    // The 31st of August: leading cells numbered 31 (July) never count as today.
    const MonthModel aug(QDateTime(QDate(2026, 8, 31), QTime(9, 0), utc), calendar(1));
    for (const MonthModel::Day& d : aug.days) EXPECT_EQ(d.isToday, d.inMonth && d.number == 31) << d.id;
    // 23:30 UTC on 31 January is already 1 February two hours east.
    const MonthModel feb(QDateTime(QDate(2026, 1, 31), QTime(23, 30), utc), calendar(1, QTimeZone(7200)));
    ASSERT_EQ(feb.days.size(), 28u);
    EXPECT_TRUE(feb.days[0].isToday);
}

TEST(MonthModel, HeadersFollowTheFirstWeekdayAndAreCutToTwoCharacters) {
    const QDateTime date(QDate(2026, 2, 10), QTime(12, 0), utc);
    EXPECT_EQ(MonthModel(date, calendar(2)).weekdays, QStringList({"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"}));
    EXPECT_EQ(MonthModel(date, calendar(1)).weekdays, QStringList({"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"}));
    EXPECT_EQ(MonthModel(date, calendar(7)).weekdays.front(), "Sa");
    // A first weekday out of range counts as Sunday.
    EXPECT_EQ(MonthModel(date, calendar(0)).weekdays.front(), "Su");
    EXPECT_EQ(MonthModel(date, calendar(9)).days.size(), 28u);
    // Longer symbols are cut to two user-perceived characters, never inside one.
    const MonthModel german(date, MonthCalendar::gregorian(QLocale(QLocale::German, QLocale::Germany), 2, utc));
    for (const QString& w : german.weekdays) EXPECT_EQ(w.size(), 2) << w.toStdString();
    const MonthModel hindi(date, MonthCalendar::gregorian(QLocale(QLocale::Hindi, QLocale::India), 1, utc));
    for (const QString& w : hindi.weekdays) {
        EXPECT_FALSE(w.isEmpty());
        EXPECT_FALSE(w.back().isMark() && w.size() == 1);
    }
}

TEST(MonthModel, NoAnswerFromTheCalendarLeavesHeadersOnly) {
    const MonthModel bad(QDateTime(), calendar(1));
    EXPECT_TRUE(bad.days.empty());
    EXPECT_EQ(bad.weeks(), 0);
    EXPECT_EQ(bad.weekdays.size(), 7);
    MonthCalendar invalid = calendar(1);
    invalid.calendar = QCalendar(QStringLiteral("no such calendar"));
    EXPECT_TRUE(MonthModel(QDateTime(QDate(2026, 2, 10), QTime(12, 0), utc), invalid).days.empty());

    // The grid then shows the header row alone.
    int headers = 0, cells = 0;
    const View grid = MonthGrid{.month = bad,
                                .header = [&](const QString& w) { ++headers; return text(w); },
                                .cell = [&](const MonthModel::Day&) { ++cells; return text("1"); }}.view();
    layout(grid, QSizeF(140, 100));
    EXPECT_EQ(headers, 7);
    EXPECT_EQ(cells, 0);
}

TEST(MonthGrid, SevenEqualColumnsUnderTheirHeaders) {
    const MonthModel sep(QDateTime(QDate(2026, 9, 9), QTime(12, 0), utc), calendar(1));
    const View grid = MonthGrid{
        .month = sep,
        .rowSpacing = 4,
        .header = [](const QString& w) { return text(w).id("h" + w); },
        .cell = [](const MonthModel::Day& d) { return color(QColor(Qt::gray)).frame(10, 10).id(QString::number(d.id)); },
    }.view();
    const Layout l = layout(grid, QSizeF(140, 200), exact());
    // September 2026, Sunday first: 30 and 31 August lead, the 1st is a Tuesday.
    const QRectF tue = *l.frame("hTu"), first = *l.frame("1"), lead = *l.frame("-100");
    EXPECT_DOUBLE_EQ(first.center().x(), tue.center().x());
    EXPECT_DOUBLE_EQ(lead.center().x(), 10);          // 140 / 7 = 20 a column
    EXPECT_DOUBLE_EQ(l.frame("7")->center().x(), 30);  // Monday the 7th
    EXPECT_DOUBLE_EQ(l.frame("8")->top() - first.top(), 14);  // rows 10 high, 4 apart
    EXPECT_TRUE(l.frame("103"));
    EXPECT_FALSE(l.frame("104"));
}

TEST(MonthTimeline, BuildsTheModelAtTheStartOfEachMinute) {
    std::optional<MonthModel> seen;
    const View v = MonthTimeline{.content = [&](const MonthModel& m) { seen = m; return text("x"); },
                                 .calendar = calendar(1)}.view();
    LayoutOptions o;
    o.now = QDateTime(QDate(2026, 2, 28), QTime(23, 59, 30), utc);
    const Layout l = layout(v, QSizeF(100, 100), o);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->date, QDateTime(QDate(2026, 2, 28), QTime(23, 59), utc));
    EXPECT_TRUE(seen->days[27].isToday);
    EXPECT_EQ(l.nextUpdate(), QDateTime(QDate(2026, 3, 1), QTime(0, 0), utc));
}
