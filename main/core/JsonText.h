#pragma once
// Pieces of JSON text written by hand, for stored documents whose key order we keep ourselves
// (QJsonDocument sorts keys). Compact form, UTF-8, locale-independent numbers; and one indented
// form with sorted keys for documents that other programs read.
#include <QByteArray>
#include <QJsonValue>
#include <QString>

namespace kb::JsonText {

// A quoted JSON string: '"' and '\' escaped, control characters as \n, \t … or \u00XX, a lone
// UTF-16 surrogate as \uD8XX (so it reads back unchanged); every other character as UTF-8.
// With `escapeSlash`, "/" is written as "\/" too.
QByteArray string(const QString& text, bool escapeSlash = false);
// The shortest text that reads back as the same double: plain decimals from 1e-7 up to 1e21
// ("1", "0.75", "786000000"), exponent form outside ("1e+21", "5e-08"). The caller
// passes finite numbers only (JSON has no others); a non-finite one is written as 0.
QByteArray number(double value);
QByteArray integer(long long value);
QByteArray boolean(bool value);

// The whole of `value` indented: every object's keys in ascending byte order of their UTF-8 form,
// two spaces per level, " : " between a key and its value, each member and element on a line of
// its own, "/" escaped as "\/", numbers as number() writes them (integral ones without a
// fraction, -0 as 0), empty containers as "{}" and "[]", no newline at the end.
QByteArray sortedPretty(const QJsonValue& value);

}  // namespace kb::JsonText
