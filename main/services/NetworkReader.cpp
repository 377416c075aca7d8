#include "main/services/NetworkReader.h"

#include "main/services/ServicesLog.h"
#include "platform/proc/SysRoot.h"
#include "platform/proc/TextFields.h"

namespace kb {

namespace tf = textfields;

bool NetworkReader::counts(std::string_view name) {
    for (std::string_view prefix : {"en", "eth", "wl", "ww"})
        if (name.substr(0, prefix.size()) == prefix) return true;
    return false;
}

NetworkTotals NetworkReader::parse(std::string_view netDev) {
    NetworkTotals sum;
    tf::forEachLine(netDev, [&](std::string_view line) {
        // "  eth0: 123 4 0 …": the name ends at the colon, which may touch the first number.
        const auto colon = line.find(':');
        if (colon == std::string_view::npos) return;
        const auto name = tf::trimmed(line.substr(0, colon));
        if (!counts(name)) return;
        std::string_view rest = line.substr(colon + 1);
        std::uint64_t fields[9] = {};
        for (auto& f : fields) {
            const auto v = tf::toU64(tf::nextField(rest));
            if (!v) return;
            f = *v;
        }
        // Field 0 is received bytes, field 8 sent bytes. Sums saturate rather than wrap.
        sum.rx = fields[0] > UINT64_MAX - sum.rx ? UINT64_MAX : sum.rx + fields[0];
        sum.tx = fields[8] > UINT64_MAX - sum.tx ? UINT64_MAX : sum.tx + fields[8];
    });
    return sum;
}

NetworkTotals NetworkReader::totals(const QString& root) {
    const auto text = sysroot::readFile(sysroot::path(root, QStringLiteral("/proc/net/dev")));
    if (!text) {
        logOnce(lcReaders(), QtWarningMsg, QStringLiteral("Network counters unavailable: cannot read /proc/net/dev under ") + root);
        return {};
    }
    return parse(std::string_view(text->constData(), static_cast<std::size_t>(text->size())));
}

}  // namespace kb
