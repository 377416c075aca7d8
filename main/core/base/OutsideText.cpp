#include "main/core/base/OutsideText.h"

#include <algorithm>

namespace kb {

QString sanitizedOutsideText(const QString& text, int maxLength) {
    QString out;
    out.reserve(std::min<qsizetype>(text.size(), maxLength));
    for (qsizetype i = 0; i < text.size() && out.size() < maxLength; ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        if (u == '\n' || u == '\r' || u == '\t' || u == 0x0B || u == 0x0C || u == 0x85 ||
            u == 0x2028 || u == 0x2029) {
            out.append(QLatin1Char(' '));
            continue;
        }
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F)) continue;
        if (c.isHighSurrogate()) {
            // Keep a pair whole or not at all.
            if (i + 1 < text.size() && text.at(i + 1).isLowSurrogate() && out.size() + 2 <= maxLength) {
                out.append(c);
                out.append(text.at(++i));
            } else if (i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                break;
            }
            continue;  // an unpaired surrogate is dropped
        }
        if (c.isLowSurrogate()) continue;
        out.append(c);
    }
    return out;
}

QString cutText(const QString& text, int maxLength) {
    if (text.size() <= maxLength) return text;
    const qsizetype end = std::max(0, maxLength);
    return text.left(end > 0 && text.at(end - 1).isHighSurrogate() ? end - 1 : end);
}

QString sanitizedOutsideName(const QString& text, int maxLength) {
    QString name = text;
    name.removeIf([](QChar c) {
        const char16_t u = c.unicode();
        return (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069) || u == 0x200E || u == 0x200F || u == 0x061C;
    });
    return sanitizedOutsideText(name, maxLength);
}

}  // namespace kb
