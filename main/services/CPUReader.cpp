#include "main/services/CPUReader.h"

#include "main/services/ServicesLog.h"
#include "platform/proc/SysRoot.h"
#include "platform/proc/TextFields.h"

namespace kb {

namespace tf = textfields;

std::optional<std::vector<CoreTicks>> parseProcStat(std::string_view text) {
    std::vector<CoreTicks> cores;
    tf::forEachLine(text, [&](std::string_view line) {
        std::string_view rest = line;
        const auto name = tf::nextField(rest);
        // "cpu" followed by a number; the aggregate line and other keys are not processors.
        if (name.size() < 4 || name.substr(0, 3) != "cpu" || !tf::toU64(name.substr(3))) return;
        std::uint64_t v[8] = {};
        for (int i = 0; i < 8; ++i) {
            const auto f = tf::nextField(rest);
            if (f.empty()) break;  // old kernels have fewer columns: the rest stay 0
            const auto n = tf::toU64(f);
            if (!n) return;        // a damaged line is not a processor
            v[i] = *n;
        }
        cores.push_back({v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]});
    });
    if (cores.empty()) return std::nullopt;
    return cores;
}

namespace {
// Counters that go backwards (iowait does on some kernels, and a hot-plugged processor restarts
// from 0) count as no progress, never as a wrapped huge value.
double delta(std::uint64_t now, std::uint64_t before) {
    return now >= before ? static_cast<double>(now - before) : 0.0;
}
}  // namespace

CPUReading CPUReader::read() {
    const auto text = sysroot::readFile(sysroot::path(root_, QStringLiteral("/proc/stat")));
    if (!text) {
        logOnce(lcReaders(), QtWarningMsg, QStringLiteral("Processor load unavailable: cannot read /proc/stat under ") + root_);
        return update(std::nullopt);
    }
    return update(parseProcStat(std::string_view(text->constData(), static_cast<std::size_t>(text->size()))));
}

CPUReading CPUReader::update(const std::optional<std::vector<CoreTicks>>& current) {
    if (!current) return {};
    CPUReading result;
    const auto& cur = *current;
    if (cur.size() != previous_.size()) {
        result.perCore.assign(cur.size(), 0.0);
    } else {
        double busySum = 0, allSum = 0;
        result.perCore.reserve(cur.size());
        for (std::size_t i = 0; i < cur.size(); ++i) {
            const auto& a = previous_[i];
            const auto& b = cur[i];
            const double busy = delta(b.user, a.user) + delta(b.nice, a.nice) + delta(b.system, a.system) +
                                delta(b.irq, a.irq) + delta(b.softirq, a.softirq) + delta(b.steal, a.steal);
            const double all = busy + delta(b.idle, a.idle) + delta(b.iowait, a.iowait);
            result.perCore.push_back(all > 0 ? busy / all : 0.0);
            busySum += busy;
            allSum += all;
        }
        result.total = allSum > 0 ? busySum / allSum : 0.0;
    }
    previous_ = cur;
    return result;
}

}  // namespace kb
