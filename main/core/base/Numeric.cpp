#include "main/core/base/Numeric.h"

#include <charconv>
#include <cstdio>
#include <string>

namespace kb {

QString formatFixed(double value, int decimals) {
    if (!std::isfinite(value)) return std::isnan(value) ? QStringLiteral("nan") : (value > 0 ? QStringLiteral("inf") : QStringLiteral("-inf"));
    if (decimals < 0) decimals = 0;
    if (decimals > 17) decimals = 17;
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    if (res.ec != std::errc{}) return {};
    QString text = QString::fromLatin1(buf, static_cast<int>(res.ptr - buf));
    // A value that rounds to zero prints without a sign.
    if (text.startsWith('-')) {
        bool allZero = true;
        for (QChar c : text.mid(1))
            if (c != '0' && c != '.') allZero = false;
        if (allZero) text.remove(0, 1);
    }
    return text;
}

QString formatShortest(double value) {
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    if (res.ec != std::errc{}) return {};
    return QString::fromLatin1(buf, static_cast<int>(res.ptr - buf));
}

double parseDouble(const QString& text, bool* ok) {
    const std::string s = text.toStdString();
    double value = 0;
    const auto res = std::from_chars(s.data(), s.data() + s.size(), value);
    const bool good = !s.empty() && res.ec == std::errc{} && res.ptr == s.data() + s.size();
    if (ok) *ok = good;
    return good ? value : 0.0;
}

}  // namespace kb
