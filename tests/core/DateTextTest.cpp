#include "main/core/DateText.h"

#include <QTimeZone>
#include <gtest/gtest.h>

TEST(DateText, LocaleOrderAndShortTimesWithoutSeconds) {
    const QDate d(2026, 12, 11);
    EXPECT_EQ(kb::DateText::format(d, "dMMM", QLocale(QLocale::English, QLocale::UnitedStates)), "Dec 11");
    EXPECT_EQ(kb::DateText::format(d, "dMMM", QLocale(QLocale::English, QLocale::UnitedKingdom)), "11 Dec");
    EXPECT_EQ(kb::DateText::format(QDate(), "dMMM"), "");
    const QDateTime t(QDate(2026, 12, 11), QTime(15, 5, 7), Qt::LocalTime);
    struct Case { QLocale locale; const char* text; } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), "3:05\u202fPM"},
        {QLocale(QLocale::German, QLocale::Germany), "15:05"},
        {QLocale::c(), "15:05"},
    };
    for (const auto& c : cases) {
        const QString text = kb::DateText::shortTime(t, c.locale);
        EXPECT_FALSE(text.contains(":07")) << text.toStdString();
        // ICU versions differ in the space before the day period; compare without it.
        QString expected = QString::fromUtf8(c.text);
        EXPECT_EQ(QString(text).replace(QChar(0x202f), ' '), expected.replace(QChar(0x202f), ' ')) << c.locale.name().toStdString();
    }
}

TEST(DateText, OrdinalsInTheLocalesWords) {
    const QLocale us(QLocale::English, QLocale::UnitedStates), de(QLocale::German, QLocale::Germany);
    const struct { int number; QLocale locale; const char* text; } cases[] = {
        {1, us, "1st"}, {2, us, "2nd"}, {3, us, "3rd"}, {4, us, "4th"}, {11, us, "11th"}, {12, us, "12th"},
        {13, us, "13th"}, {21, us, "21st"}, {22, us, "22nd"}, {101, us, "101st"}, {11, de, "11."},
    };
    for (const auto& c : cases) EXPECT_EQ(kb::DateText::ordinal(c.number, c.locale), c.text) << c.number;
    // Asked again, the kept answer.
    EXPECT_EQ(kb::DateText::ordinal(22, us), "22nd");
}
