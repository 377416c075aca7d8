#pragma once
// The 1-, 5- and 15-minute load averages from /proc/loadavg (what getloadavg reads), behind the
// same root as the other readers so a fixture tree can stand in.
#include <QString>
#include <array>
#include <optional>
#include <string_view>

namespace kb {

struct LoadReader {
    // nullopt when the first three fields are not finite non-negative numbers.
    static std::optional<std::array<double, 3>> parse(std::string_view loadavg);
    static std::optional<std::array<double, 3>> read(const QString& root = QStringLiteral("/"));
};

}  // namespace kb
