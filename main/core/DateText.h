#pragma once
// Dates and times written in the user's locale through ICU, whatever Qt's own formats would give
// (Qt's short time in the C locale prints seconds):
//  - format: the fields of an ICU skeleton in the order and punctuation the locale gives them
//    ("dMMM" gives "11 Dec" or "Dec 11"; "EEEdMMMMy" gives "Thu, 11 December 2025");
//  - shortTime: a clock time in the locale's short time style ("9:00 AM", "09:00");
//  - ordinal: a number in the locale's ordinal style ("11th", "22nd" in English).
// ICU's pattern for each locale and skeleton is looked up once and kept.
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>

namespace kb::DateText {

QString format(const QDate& date, const QString& skeleton, const QLocale& locale = QLocale());
// The wall-clock time of `moment` in the local time zone.
QString shortTime(const QDateTime& moment, const QLocale& locale = QLocale());
// Empty where the locale has no ordinal rules.
QString ordinal(int number, const QLocale& locale = QLocale());

}  // namespace kb::DateText
