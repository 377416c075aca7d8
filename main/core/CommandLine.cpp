#include "main/core/CommandLine.h"

#include "main/core/base/Numeric.h"

#include <QProcessEnvironment>
#include <algorithm>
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

ApplicationArguments checkApplicationArguments(const std::vector<std::string>& args, std::span<const FlagSpec> flags,
                                               const std::function<bool(const std::string&)>& exists) {
    ApplicationArguments result;
    std::string known;
    for (std::size_t i = 0; i < flags.size(); ++i) {
        if (i > 0) known += i + 1 == flags.size() ? " and " : ", ";
        known += std::string(flags[i].flag) + (flags[i].takesFolder ? " DIR" : "");
    }
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.size() < 2 || arg[0] != '-' || exists(arg)) continue;
        const auto flag = std::find_if(flags.begin(), flags.end(), [&](const FlagSpec& f) { return arg == f.flag; });
        // With no match, a known flag can only be a folder flag standing last.
        if (flag != flags.end()) {
            result.lines += "kestrelboard: " + arg + " needs a folder after it; ignored\n";
            continue;
        }
        result.lines += "kestrelboard: unknown option \"" + shownValue(QString::fromLocal8Bit(arg)) + "\" (the options are " +
                        known + ")\n";
        result.unknownOption = true;
    }
    return result;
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

std::string shownValue(const QString& text) {
    QString shown = text.left(64);
    for (QChar& c : shown)
        if (c.category() == QChar::Other_Control) c = QLatin1Char('?');
    return shown.toStdString();
}

std::optional<Skin> skinVariable(const Environment& env, const char* fallback, std::string* warnings) {
    const std::optional<QString> text = env("SKIN");
    if (!text) return std::nullopt;
    if (const auto skin = skinFromRaw(*text)) return skin;
    if (warnings) *warnings += "kestrelboard: SKIN \"" + shownValue(*text) + "\" names no skin; " + fallback + "\n";
    return std::nullopt;
}

double pixelDimension(const Environment& env, const char* name, double fallback, std::string* warnings) {
    const std::optional<QString> text = env(name);
    if (!text) return fallback;
    const std::optional<double> value = parseDecimal(*text);
    if (value && std::isfinite(*value) && *value >= 1.0 && *value <= 16384.0) return *value;
    if (warnings)
        *warnings += "kestrelboard: " + std::string(name) + " \"" + shownValue(*text) +
                     "\" is not a number from 1 to 16384; using " + formatShortest(fallback).toStdString() + "\n";
    return fallback;
}

}  // namespace kb
