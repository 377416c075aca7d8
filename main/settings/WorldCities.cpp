#include "main/settings/WorldCities.h"

namespace kb::WorldCities {

const std::vector<City>& all() {
    static const std::vector<City> cities = {
        {QStringLiteral("New York"), QStringLiteral("America/New_York")},
        {QStringLiteral("Chicago"), QStringLiteral("America/Chicago")},
        {QStringLiteral("Denver"), QStringLiteral("America/Denver")},
        {QStringLiteral("Los Angeles"), QStringLiteral("America/Los_Angeles")},
        {QStringLiteral("Toronto"), QStringLiteral("America/Toronto")},
        {QStringLiteral("Mexico City"), QStringLiteral("America/Mexico_City")},
        {QStringLiteral("S\u00E3o Paulo"), QStringLiteral("America/Sao_Paulo")},
        {QStringLiteral("Honolulu"), QStringLiteral("Pacific/Honolulu")},
        {QStringLiteral("Reykjav\u00EDk"), QStringLiteral("Atlantic/Reykjavik")},
        {QStringLiteral("London"), QStringLiteral("Europe/London")},
        {QStringLiteral("Paris"), QStringLiteral("Europe/Paris")},
        {QStringLiteral("Berlin"), QStringLiteral("Europe/Berlin")},
        {QStringLiteral("Madrid"), QStringLiteral("Europe/Madrid")},
        {QStringLiteral("Istanbul"), QStringLiteral("Europe/Istanbul")},
        {QStringLiteral("Moscow"), QStringLiteral("Europe/Moscow")},
        {QStringLiteral("Cairo"), QStringLiteral("Africa/Cairo")},
        {QStringLiteral("Johannesburg"), QStringLiteral("Africa/Johannesburg")},
        {QStringLiteral("Dubai"), QStringLiteral("Asia/Dubai")},
        {QStringLiteral("Mumbai"), QStringLiteral("Asia/Kolkata")},
        {QStringLiteral("Bangkok"), QStringLiteral("Asia/Bangkok")},
        {QStringLiteral("Singapore"), QStringLiteral("Asia/Singapore")},
        {QStringLiteral("Hong Kong"), QStringLiteral("Asia/Hong_Kong")},
        {QStringLiteral("Shanghai"), QStringLiteral("Asia/Shanghai")},
        {QStringLiteral("Seoul"), QStringLiteral("Asia/Seoul")},
        {QStringLiteral("Tokyo"), QStringLiteral("Asia/Tokyo")},
        {QStringLiteral("Sydney"), QStringLiteral("Australia/Sydney")},
        {QStringLiteral("Auckland"), QStringLiteral("Pacific/Auckland")},
    };
    return cities;
}

}  // namespace kb::WorldCities
