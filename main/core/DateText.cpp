#include "main/core/DateText.h"

#include <QMutex>
#include <QTimeZone>
#include <map>
#include <memory>
#include <optional>
#include <unicode/dtfmtsym.h>
#include <unicode/dtptngen.h>
#include <unicode/rbnf.h>
#include <unicode/smpdtfmt.h>

namespace kb::DateText {

namespace {

// Building a pattern generator costs milliseconds and clocks ask every second: keep the answers.
std::optional<icu::UnicodeString> bestPattern(const QLocale& locale, const QString& skeleton) {
    static QMutex mutex;
    static std::map<QString, icu::UnicodeString> patterns;
    const QString key = locale.name() + '|' + skeleton;
    QMutexLocker lock(&mutex);
    if (const auto it = patterns.find(key); it != patterns.end()) return it->second;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale icuLocale(locale.name().toLatin1().constData());
    std::unique_ptr<icu::DateTimePatternGenerator> generator(icu::DateTimePatternGenerator::createInstance(icuLocale, status));
    if (U_FAILURE(status) || !generator) return std::nullopt;
    const icu::UnicodeString sk(reinterpret_cast<const UChar*>(skeleton.utf16()), int32_t(skeleton.size()));
    const icu::UnicodeString pattern = generator->getBestPattern(sk, status);
    if (U_FAILURE(status)) return std::nullopt;
    if (patterns.size() >= 64) patterns.clear();
    patterns.emplace(key, pattern);
    return pattern;
}

// Formats a wall-clock date and time with a pattern. The fields are written as given: they are
// formatted as UTC, so neither ICU's own idea of the time zone nor a zone change moves them.
std::optional<QString> formatWallClock(const QDateTime& wallClock, const icu::UnicodeString& pattern, const QLocale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale icuLocale(locale.name().toLatin1().constData());
    icu::SimpleDateFormat formatter(pattern, icuLocale, status);
    if (U_FAILURE(status)) return std::nullopt;
    formatter.adoptTimeZone(icu::TimeZone::createTimeZone("UTC"));
    const QDateTime asUtc(wallClock.date(), wallClock.time(), QTimeZone::utc());
    icu::UnicodeString out;
    formatter.format(static_cast<UDate>(asUtc.toMSecsSinceEpoch()), out);
    return QString(reinterpret_cast<const QChar*>(out.getBuffer()), out.length());
}

}  // namespace

QString format(const QDate& date, const QString& skeleton, const QLocale& locale) {
    if (!date.isValid()) return {};
    // A date's text changes once a day, but clocks ask every second and a formatter costs more
    // than the rest of their drawing: keep the texts.
    static QMutex mutex;
    static std::map<QString, QString> texts;
    const QString key = locale.name() + '|' + skeleton + '|' + QString::number(date.toJulianDay());
    {
        QMutexLocker lock(&mutex);
        if (const auto it = texts.find(key); it != texts.end()) return it->second;
    }
    QString text = locale.toString(date, QLocale::ShortFormat);
    if (const auto pattern = bestPattern(locale, skeleton))
        if (const auto formatted = formatWallClock(QDateTime(date, QTime(12, 0)), *pattern, locale)) text = *formatted;
    QMutexLocker lock(&mutex);
    if (texts.size() >= 256) texts.clear();
    texts.emplace(key, text);
    return text;
}

QString shortTime(const QDateTime& moment, const QLocale& locale) {
    if (!moment.isValid()) return {};
    const QDateTime local = moment.toLocalTime();
    // The locale's short time style, as ICU's time formatter would pick it.
    static QMutex mutex;
    static std::map<QString, icu::UnicodeString> patterns;
    std::optional<icu::UnicodeString> pattern;
    {
        QMutexLocker lock(&mutex);
        if (const auto it = patterns.find(locale.name()); it != patterns.end()) {
            pattern = it->second;
        } else {
            const icu::Locale icuLocale(locale.name().toLatin1().constData());
            std::unique_ptr<icu::DateFormat> f(icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, icuLocale));
            if (auto* simple = dynamic_cast<icu::SimpleDateFormat*>(f.get())) {
                icu::UnicodeString p;
                simple->toPattern(p);
                if (patterns.size() >= 64) patterns.clear();
                patterns.emplace(locale.name(), p);
                pattern = p;
            }
        }
    }
    if (pattern)
        if (const auto text = formatWallClock(local, *pattern, locale)) return *text;
    return local.time().toString(QStringLiteral("HH:mm"));
}

QString ordinal(int number, const QLocale& locale) {
    // A rule-based formatter takes far longer to build than to use, and a clock asks every minute.
    static QMutex mutex;
    static std::map<QString, QString> texts;
    const QString key = locale.name() + '|' + QString::number(number);
    {
        QMutexLocker lock(&mutex);
        if (const auto it = texts.find(key); it != texts.end()) return it->second;
    }
    QString text;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale icuLocale(locale.name().toLatin1().constData());
    icu::RuleBasedNumberFormat formatter(icu::URBNF_ORDINAL, icuLocale, status);
    if (U_SUCCESS(status)) {
        icu::UnicodeString out;
        formatter.format(int32_t(number), out);
        text = QString(reinterpret_cast<const QChar*>(out.getBuffer()), out.length());
    }
    QMutexLocker lock(&mutex);
    if (texts.size() >= 512) texts.clear();
    texts.emplace(key, text);
    return text;
}

}  // namespace kb::DateText
