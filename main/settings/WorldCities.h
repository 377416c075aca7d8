#pragma once
// The fixed table of world cities a clock widget can show: display name (with its accents) and
// tz-database zone.
#include <QString>
#include <vector>

namespace kb::WorldCities {

struct City {
    QString name;
    QString zone;
};

// The 27 cities in menu order.
const std::vector<City>& all();

}  // namespace kb::WorldCities
