#include "main/services/EventsService.h"
#include "main/services/FocusTimer.h"
#include "main/services/Quotes.h"
#include "main/services/RemindersService.h"
#include "main/services/WeatherService.h"
#include "platform/Resources.h"

#include <QRawFont>
#include <gtest/gtest.h>

using namespace kb;

// The texts the services hand to the faces draw with shipped fonts alone: a character the face's own
// font lacks comes from the shipped fallback face, so that face must have every one of them, or the
// machine's fonts would supply it.
TEST(ShownTexts, EveryCharacterIsInTheShippedFallbackFace) {
    const QRawFont fallback(Resources::path(QStringLiteral("fonts")) + QStringLiteral("/DejaVuSans.ttf"), 20);
    ASSERT_TRUE(fallback.isValid());
    const QString city = QStringLiteral("Atlantis");
    QStringList texts = {
        WeatherService::findingLocationText(),
        WeatherService::waitingPermissionText(),
        WeatherService::locationOffText(),
        WeatherService::locationFailedText(),
        WeatherService::lookingUpText(city),
        WeatherService::notFoundText(city),
        WeatherService::troubleSentence(WeatherTrouble::unreachable),
        WeatherService::troubleSentence(WeatherTrouble::serviceFailed),
        EventsService::kRequestingText,
        EventsService::kDeniedText,
        RemindersService::kRequestingText,
        RemindersService::kDeniedText,
    };
    for (const FocusTimer::Phase phase : {FocusTimer::Phase::focus, FocusTimer::Phase::shortBreak, FocusTimer::Phase::longBreak})
        texts << FocusTimer::title(phase);
    for (const auto* table : {&Quotes::words(), &Quotes::sayings()})
        for (const Quote& q : *table) texts << q.text << q.source << q.note.value_or(QString());
    for (const QString& text : texts)
        for (const char32_t c : text.toUcs4())
            EXPECT_TRUE(fallback.supportsCharacter(c))
                << "U+" << std::hex << static_cast<unsigned>(c) << " in \"" << text.toStdString() << "\"";
}
