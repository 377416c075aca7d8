#pragma once
// Text that comes from outside the program (player metadata, Bluetooth names, calendar titles).
// It is shown as plain text only; this helper makes it safe to lay out: control characters go,
// line and paragraph breaks become blanks, and the length is capped.
#include <QString>

namespace kb {

// Default cap for names and titles, in UTF-16 code units.
inline constexpr int kOutsideTextMaxLength = 512;

// `text` with C0/C1 control characters removed, line/paragraph separators (and tabs, CR, LF)
// turned into single blanks, and cut to `maxLength` code units without splitting a surrogate pair.
QString sanitizedOutsideText(const QString& text, int maxLength = kOutsideTextMaxLength);

}  // namespace kb
