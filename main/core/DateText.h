#pragma once
// Dates written in the user's locale from an ICU skeleton ("dMMM" gives "11 Dec" or "Dec 11",
// "EEEdMMMMy" gives "Thu, 11 December 2025"): the fields the face asks for, in the order and
// punctuation the locale gives them.
#include <QDate>
#include <QLocale>
#include <QString>

namespace kb::DateText {

QString format(const QDate& date, const QString& skeleton, const QLocale& locale = QLocale());

}  // namespace kb::DateText
