#include "main/services/Quotes.h"

#include <gtest/gtest.h>
#include <memory>
#include <unicode/gregocal.h>

using kb::Quote;
namespace Quotes = kb::Quotes;

namespace {
QDateTime local(int y, int m, int d, int h = 12, int min = 0, int s = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min, s), Qt::LocalTime);
}
}  // namespace

TEST(Quotes, TablesHoldEveryRowInOrder) {
    ASSERT_EQ(Quotes::words().size(), 40u);
    ASSERT_EQ(Quotes::sayings().size(), 56u);
    EXPECT_EQ(Quotes::words().front(),
              (Quote{"The pleasant smell of earth after rain falls on dry ground.", "Petrichor", QString("noun · PET-ri-kor")}));
    EXPECT_EQ(Quotes::words()[23],
              (Quote{"The moon's reflection on water, like a road.", "Mångata", QString("noun, Swedish · MOAN-gah-tah")}));
    EXPECT_EQ(Quotes::words().back().source, "Assiduous");
    for (const Quote& w : Quotes::words()) {
        ASSERT_TRUE(w.note.has_value()) << w.source.toStdString();
        EXPECT_TRUE(w.note->contains(QStringLiteral(" \u00B7 "))) << w.source.toStdString();
    }
    for (const Quote& s : Quotes::sayings()) EXPECT_FALSE(s.note.has_value()) << s.text.toStdString();
    EXPECT_EQ(Quotes::sayings()[41].source, "After the Dhammapada");
    EXPECT_EQ(Quotes::sayings()[42].source, "Japanese proverb");
    EXPECT_EQ(Quotes::sayings()[43].text,
              "The best time to plant a tree was twenty years ago. The second best time is now.");
    EXPECT_EQ(Quotes::sayings()[53].source, "Proverb");
    EXPECT_EQ(Quotes::sayings()[55].text,
              "The secret of happiness is freedom, and the secret of freedom is courage.");
    // Rows that share a person share the attribution word for word.
    EXPECT_EQ(Quotes::sayings()[24].source, "Thomas Edison");
    EXPECT_EQ(Quotes::sayings()[38].source, "Attributed to Thomas Edison");
    EXPECT_EQ(Quotes::sayings()[0].source, Quotes::sayings()[34].source);
    EXPECT_TRUE(Quotes::sayings()[33].source.startsWith("After "));
    EXPECT_TRUE(Quotes::sayings()[45].source.startsWith("Proverb, after "));
}

TEST(Quotes, EntryForFixedDates) {
    struct Case {
        QDateTime date;
        qint64 offset;
        bool words;
        QString expectedSource;  // the word, or the start of the saying
    };
    const Case cases[] = {
        {local(2025, 3, 7), 0, true, "Serendipity"},         // day 739319 of the era -> row 1
        {local(2025, 3, 7), 0, false, "Forever is composed of nows"},
        {local(2024, 2, 29), 0, true, "Euphony"},            // row 13
        {local(2024, 2, 29), 0, false, "Very little is needed"},
        {local(2026, 12, 12), 0, true, "Emollient"},         // row 36
        {local(2026, 12, 12), 0, false, "Slow and steady wins"},      // row 44
        {local(2026, 12, 12), 5, false, "The mind is everything"},    // row 47
        {local(1582, 10, 15), 0, false, "Go confidently"},   // the first Gregorian day: row 14
        {local(1, 1, 1), -100, true, "Ebullient"},           // day + offset < 0 still in range: row 17
        {local(1, 1, 1), -100, false, "Nature does not hurry"},
    };
    for (const Case& c : cases) {
        const Quote q = Quotes::entry(c.words, c.date, c.offset);
        const QString got = c.words ? q.source : q.text;
        EXPECT_TRUE(got.startsWith(c.expectedSource))
            << c.date.toString(Qt::ISODate).toStdString() << " offset " << c.offset << ": " << got.toStdString();
    }
}

// ICU's own Gregorian calendar: the day of the era is the Julian day less the era's first day.
qint64 icuDayOfEra(const QDate& day) {
    UErrorCode status = U_ZERO_ERROR;
    icu::GregorianCalendar cal(icu::TimeZone::getGMT()->clone(), icu::Locale::getRoot(), status);
    cal.clear();
    cal.set(UCAL_ERA, icu::GregorianCalendar::AD);
    cal.set(1, UCAL_JANUARY, 1);
    const qint64 eraStart = cal.get(UCAL_JULIAN_DAY, status);
    cal.setTime(static_cast<UDate>(QDateTime(day, QTime(12, 0), Qt::UTC).toMSecsSinceEpoch()), status);
    const qint64 julianDay = cal.get(UCAL_JULIAN_DAY, status);
    EXPECT_TRUE(U_SUCCESS(status));
    return julianDay - eraStart + 1;
}

TEST(Quotes, DayOfTheEraAsTheCalendarCountsIt) {
    // Across the switch from the Julian calendar, at the era's start, today and far ahead.
    const QDate days[] = {QDate(1, 1, 1),     QDate(1, 1, 3),      QDate(1000, 6, 1), QDate(1582, 10, 14),
                          QDate(1582, 10, 15), QDate(1600, 3, 1),  QDate(2026, 12, 12), QDate(9999, 12, 31)};
    for (const QDate& d : days) {
        EXPECT_EQ(Quotes::dayOrdinal(QDateTime(d, QTime(12, 0), Qt::LocalTime)), icuDayOfEra(d))
            << d.toString(Qt::ISODate).toStdString();
    }
    EXPECT_EQ(Quotes::dayOrdinal(local(1, 1, 3)), 5);  // 1 January 1 (Julian) is day 1
}

TEST(Quotes, DayStepsAndOffsets) {
    const QDateTime day = local(2025, 3, 7, 0, 0, 0);
    const auto indexOf = [](const std::vector<Quote>& table, const Quote& q) {
        return static_cast<int>(std::find(table.begin(), table.end(), q) - table.begin());
    };
    // The same all day long, another one from local midnight on.
    EXPECT_EQ(Quotes::entry(false, day, 0), Quotes::entry(false, day.addSecs(86399), 0));
    EXPECT_NE(Quotes::entry(false, day, 0), Quotes::entry(false, day.addDays(1), 0));
    for (int d = 0; d < 60; ++d) {
        const QDateTime today = day.addDays(d), tomorrow = day.addDays(d + 1);
        const int w0 = indexOf(Quotes::words(), Quotes::entry(true, today, 0));
        const int w1 = indexOf(Quotes::words(), Quotes::entry(true, tomorrow, 0));
        EXPECT_EQ((w0 + 39) % 40, w1);  // one row back
        const int s0 = indexOf(Quotes::sayings(), Quotes::entry(false, today, 0));
        const int s1 = indexOf(Quotes::sayings(), Quotes::entry(false, tomorrow, 0));
        EXPECT_EQ((s0 + 23) % 56, s1);
        EXPECT_EQ(Quotes::entry(false, today, 1), Quotes::entry(false, tomorrow, 0));
    }
    // Offsets far out either way never leave the table.
    for (qint64 offset : {std::numeric_limits<qint64>::min(), qint64{-1000000007}, std::numeric_limits<qint64>::max()}) {
        EXPECT_LT(indexOf(Quotes::sayings(), Quotes::entry(false, day, offset)), 56);
        EXPECT_LT(indexOf(Quotes::words(), Quotes::entry(true, day, offset)), 40);
    }
}
