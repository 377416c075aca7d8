#pragma once
// Pieces of JSON text written by hand, for stored documents whose key order we keep ourselves
// (QJsonDocument sorts keys). Compact form, UTF-8, locale-independent numbers.
#include <QByteArray>
#include <QString>

namespace kb::JsonText {

// A quoted JSON string: '"' and '\' escaped, control characters as \n, \t … or \u00XX, a lone
// UTF-16 surrogate as \uD8XX (so it reads back unchanged); every other character as UTF-8.
QByteArray string(const QString& text);
// The shortest text that reads back as the same double: plain decimals from 1e-7 up to 1e21
// ("1", "0.75", "786000000"), exponent form outside ("1e+21", "5e-08"). The caller
// passes finite numbers only (JSON has no others); a non-finite one is written as 0.
QByteArray number(double value);
QByteArray integer(long long value);
QByteArray boolean(bool value);

}  // namespace kb::JsonText
