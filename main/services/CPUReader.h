#pragma once
// Processor load from /proc/stat: busy fractions per logical processor and overall, from the
// difference of the kernel's tick counters between two reads.
#include <QString>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace kb {

// One "cpuN" line of /proc/stat, in USER_HZ ticks. guest and guest_nice are left out: the kernel
// already counts them in user and nice.
struct CoreTicks {
    std::uint64_t user = 0, nice = 0, system = 0, idle = 0, iowait = 0, irq = 0, softirq = 0, steal = 0;
    bool operator==(const CoreTicks&) const = default;
};

// The per-processor lines ("cpu0", "cpu1" …) in the kernel's order; the aggregate "cpu" line is
// skipped. nullopt when the text holds no processor line at all.
std::optional<std::vector<CoreTicks>> parseProcStat(std::string_view text);

struct CPUReading {
    double total = 0;             // 0…1
    std::vector<double> perCore;  // 0…1 each, kernel order
};

class CPUReader {
public:
    explicit CPUReader(QString root = QStringLiteral("/")) : root_(std::move(root)) {}

    // Reads <root>/proc/stat and returns the load since the previous successful read.
    CPUReading read();

    // One step on counters already read: nullopt is a failed read, which reports (0, empty) and
    // keeps the previous counters as the baseline.
    CPUReading update(const std::optional<std::vector<CoreTicks>>& current);

private:
    QString root_;
    std::vector<CoreTicks> previous_;
};

}  // namespace kb
