#include "main/core/DateText.h"

#include <QDateTime>
#include <QTimeZone>
#include <memory>
#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>

namespace kb::DateText {

QString format(const QDate& date, const QString& skeleton, const QLocale& locale) {
    if (!date.isValid()) return {};
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale icuLocale(locale.name().toLatin1().constData());
    std::unique_ptr<icu::DateTimePatternGenerator> generator(icu::DateTimePatternGenerator::createInstance(icuLocale, status));
    const icu::UnicodeString sk(reinterpret_cast<const UChar*>(skeleton.utf16()), int32_t(skeleton.size()));
    if (U_FAILURE(status) || !generator) return locale.toString(date, QLocale::ShortFormat);
    const icu::UnicodeString pattern = generator->getBestPattern(sk, status);
    icu::SimpleDateFormat formatter(pattern, icuLocale, status);
    if (U_FAILURE(status)) return locale.toString(date, QLocale::ShortFormat);
    // The date is a calendar day: format its noon in UTC so no zone moves it to another day.
    formatter.adoptTimeZone(icu::TimeZone::createTimeZone("UTC"));
    icu::UnicodeString out;
    formatter.format(static_cast<UDate>(QDateTime(date, QTime(12, 0), QTimeZone::utc()).toMSecsSinceEpoch()), out);
    return QString(reinterpret_cast<const QChar*>(out.getBuffer()), out.length());
}

}  // namespace kb::DateText
