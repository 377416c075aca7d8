#pragma once
// Text that comes from outside the program (player metadata, Bluetooth names, calendar titles).
// It is shown as plain text only; this helper makes it safe to lay out: control characters go,
// line and paragraph breaks become blanks, and the length is capped.
#include <QString>

namespace kb {

// Default cap for names and titles, in UTF-16 code units.
inline constexpr int kOutsideTextMaxLength = 512;
// Cap for the names and titles the user types and the settings keep (cities, countdown titles,
// desktop names): longer than any real one, short enough that laying one out costs nothing.
inline constexpr int kNameMaxLength = 256;

// `text` with C0/C1 control characters removed, line/paragraph separators (and tabs, CR, LF)
// turned into single blanks, and cut to `maxLength` code units without splitting a surrogate pair.
QString sanitizedOutsideText(const QString& text, int maxLength = kOutsideTextMaxLength);

// `text` cut to `maxLength` code units, a surrogate pair kept whole or dropped; nothing else changes.
QString cutText(const QString& text, int maxLength);

// A name that tells one thing from another (a theme, a file): as above, and without the invisible
// bidirectional controls (U+202A–U+202E, U+2066–U+2069, U+200E, U+200F, U+061C) that could make it
// read as another name, such as "evil\u202Eelif.kestrelboard".
QString sanitizedOutsideName(const QString& text, int maxLength = kOutsideTextMaxLength);

}  // namespace kb
