#include "main/services/LoadReader.h"

#include "main/services/ServicesLog.h"
#include "platform/proc/SysRoot.h"
#include "platform/proc/TextFields.h"

namespace kb {

namespace tf = textfields;

std::optional<std::array<double, 3>> LoadReader::parse(std::string_view loadavg) {
    std::array<double, 3> out{};
    std::string_view rest = loadavg;
    for (double& v : out) {
        const auto d = tf::toDouble(tf::nextField(rest));
        if (!d || *d < 0) return std::nullopt;
        v = *d;
    }
    return out;
}

std::optional<std::array<double, 3>> LoadReader::read(const QString& root) {
    const auto text = sysroot::readFile(sysroot::path(root, QStringLiteral("/proc/loadavg")), 4096);
    if (!text) {
        logOnce(lcReaders(), QtWarningMsg, QStringLiteral("Load averages unavailable: cannot read /proc/loadavg under ") + root);
        return std::nullopt;
    }
    return parse(std::string_view(text->constData(), static_cast<std::size_t>(text->size())));
}

}  // namespace kb
