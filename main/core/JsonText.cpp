#include "main/core/JsonText.h"

#include <charconv>
#include <cmath>

namespace kb::JsonText {

QByteArray string(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    out.reserve(utf8.size() + 2);
    out += '"';
    for (const char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                static const char hex[] = "0123456789abcdef";
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 15];
            } else {
                out += ch;
            }
        }
    }
    out += '"';
    return out;
}

QByteArray number(double value) {
    if (!std::isfinite(value)) return QByteArrayLiteral("0");
    // Plain decimals in the range where readers expect them (as JavaScript writes numbers),
    // exponent form beyond it; both the shortest text that reads back exactly.
    char buf[400];
    const double magnitude = std::fabs(value);
    const bool plain = value == 0.0 || (magnitude >= 1e-7 && magnitude < 1e21);
    const auto res = plain ? std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed)
                           : std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    return QByteArray(buf, static_cast<int>(res.ptr - buf));
}

QByteArray integer(long long value) { return QByteArray::number(value); }

QByteArray boolean(bool value) { return value ? QByteArrayLiteral("true") : QByteArrayLiteral("false"); }

}  // namespace kb::JsonText
