#include "main/core/JsonText.h"

#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace kb::JsonText {

namespace {
void appendEscape(QByteArray& out, char16_t unit) {
    static const char hex[] = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += hex[(unit >> shift) & 15];
}

void appendUtf8(QByteArray& out, char32_t c) {
    if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
    }
    out += char(0x80 | (c & 0x3F));
}
}  // namespace

QByteArray string(const QString& text, bool escapeSlash) {
    QByteArray out;
    out.reserve(text.size() + 2);
    out += '"';
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = text.at(i).unicode();
        switch (u) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '/': out += escapeSlash ? "\\/" : "/"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (u < 0x20) {
                appendEscape(out, u);
            } else if (u < 0x80) {
                out += char(u);
            } else if (QChar::isHighSurrogate(u) && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
                appendUtf8(out, QChar::surrogateToUcs4(u, text.at(i + 1).unicode()));
                ++i;
            } else if (QChar::isSurrogate(u)) {
                // UTF-8 has no form for half a pair; the escape reads back as the same code unit.
                appendEscape(out, u);
            } else {
                appendUtf8(out, u);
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

namespace {
void appendPretty(QByteArray& out, const QJsonValue& value, int depth) {
    const QByteArray inner(2 * (depth + 1), ' ');
    switch (value.type()) {
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        if (object.isEmpty()) {
            out += "{}";
            return;
        }
        QList<std::pair<QByteArray, QString>> keys;
        for (const QString& key : object.keys()) keys.append({key.toUtf8(), key});
        std::sort(keys.begin(), keys.end());
        out += "{\n";
        for (qsizetype i = 0; i < keys.size(); ++i) {
            out += inner + string(keys[i].second, true) + " : ";
            appendPretty(out, object.value(keys[i].second), depth + 1);
            out += i + 1 < keys.size() ? ",\n" : "\n";
        }
        out += QByteArray(2 * depth, ' ') + '}';
        return;
    }
    case QJsonValue::Array: {
        const QJsonArray array = value.toArray();
        if (array.isEmpty()) {
            out += "[]";
            return;
        }
        out += "[\n";
        for (qsizetype i = 0; i < array.size(); ++i) {
            out += inner;
            appendPretty(out, array.at(i), depth + 1);
            out += i + 1 < array.size() ? ",\n" : "\n";
        }
        out += QByteArray(2 * depth, ' ') + ']';
        return;
    }
    case QJsonValue::String: out += string(value.toString(), true); return;
    case QJsonValue::Double: out += number(value.toDouble() == 0 ? 0.0 : value.toDouble()); return;
    case QJsonValue::Bool: out += boolean(value.toBool()); return;
    case QJsonValue::Null:
    case QJsonValue::Undefined: out += "null"; return;
    }
}
}  // namespace

QByteArray sortedPretty(const QJsonValue& value) {
    QByteArray out;
    appendPretty(out, value, 0);
    return out;
}

}  // namespace kb::JsonText
