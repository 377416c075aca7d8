#include "main/core/CommandLine.h"

#include "main/core/Numeric.h"

#include <QProcessEnvironment>
#include <charconv>
#include <cmath>

namespace kb {

std::optional<FlagMatch> matchFlag(const std::vector<std::string>& args, std::span<const FlagSpec> flags) {
    for (const FlagSpec& spec : flags) {
        for (std::size_t i = 1; i < args.size(); ++i) {
            if (args[i] != spec.flag) continue;
            // Only the first occurrence counts.
            if (!spec.takesFolder) return FlagMatch{QString::fromLatin1(spec.flag), {}};
            if (i + 1 < args.size())
                return FlagMatch{QString::fromLatin1(spec.flag), QString::fromLocal8Bit(args[i + 1])};
            break;  // a folder flag without its folder is ignored
        }
    }
    return std::nullopt;
}

Environment processEnvironment() {
    return [](const char* name) -> std::optional<QString> {
        if (!qEnvironmentVariableIsSet(name)) return std::nullopt;
        return qEnvironmentVariable(name);
    };
}

std::optional<double> parseDecimal(const QString& text) {
    const std::string s = text.toStdString();
    std::size_t start = 0;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) start = 1;
    // Digits, an optional fraction and an optional exponent; nothing else.
    std::size_t i = start;
    std::size_t digits = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
    }
    if (digits == 0) return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t expDigits = 0;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++expDigits;
        if (expDigits == 0) return std::nullopt;
    }
    if (i != s.size()) return std::nullopt;
    // from_chars takes no leading "+".
    const char* first = s.data() + (s[0] == '+' ? 1 : 0);
    double value = 0;
    const auto res = std::from_chars(first, s.data() + s.size(), value);
    if (res.ec != std::errc{} || res.ptr != s.data() + s.size()) return std::nullopt;
    return value;
}

double pixelDimension(const Environment& env, const char* name, double fallback, std::string* warnings) {
    const std::optional<QString> text = env(name);
    if (!text) return fallback;
    const std::optional<double> value = parseDecimal(*text);
    if (value && std::isfinite(*value) && *value >= 1.0 && *value <= 16384.0) return *value;
    if (warnings) {
        QString shown = text->left(64);
        for (QChar& c : shown)
            if (c.category() == QChar::Other_Control) c = QLatin1Char('?');
        *warnings += "kestrelboard: " + std::string(name) + " \"" + shown.toStdString() +
                     "\" is not a number from 1 to 16384; using " + formatShortest(fallback).toStdString() + "\n";
    }
    return fallback;
}

}  // namespace kb
