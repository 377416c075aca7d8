#pragma once
// The built-in sayings and words of the day, and the pure choice of one entry for a date.
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace kb {

// One entry of the built-in tables.
struct Quote {
    QString text;                 // the definition, or the saying
    QString source;               // the word, or the attribution
    std::optional<QString> note;  // part of speech and pronunciation (words only)

    bool operator==(const Quote&) const = default;
};

namespace Quotes {

// The word table (40 entries) and the sayings table (56 entries), in their fixed order.
const std::vector<Quote>& words();
const std::vector<Quote>& sayings();

// The ordinal of the date's local calendar day within the Christian era of the Gregorian calendar
// as ICU keeps it (Julian before 15 October 1582): 1 January 1 (Julian) is day 1, so a modern date
// counts two more than the proleptic Gregorian ordinal. Days before the era count on below 1.
qint64 dayOrdinal(const QDateTime& date);

// The entry for a date: the same all day, changing at local midnight; `offset` steps to the entry
// a later day would give. Consecutive days step 7919 rows (mod the table size), wrapping both ways.
Quote entry(bool words, const QDateTime& date, qint64 offset);

}  // namespace Quotes
}  // namespace kb
