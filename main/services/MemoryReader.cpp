#include "main/services/MemoryReader.h"

#include "main/services/ServicesLog.h"
#include "platform/proc/SysRoot.h"
#include "platform/proc/TextFields.h"

#include <unistd.h>

namespace kb {

namespace tf = textfields;

namespace {
std::uint64_t saturatingAdd(std::uint64_t a, std::uint64_t b) {
    return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}
std::uint64_t kibToBytes(std::uint64_t kib) { return kib > UINT64_MAX / 1024 ? UINT64_MAX : kib * 1024; }
}  // namespace

MemoryInfo MemoryReader::parse(std::string_view meminfo, std::uint64_t physicalTotal) {
    std::uint64_t total = 0, anon = 0, shmem = 0, kstack = 0, ptables = 0, secptables = 0, sunreclaim = 0, zswap = 0;
    bool haveTotal = false;
    tf::forEachLine(meminfo, [&](std::string_view line) {
        const auto colon = line.find(':');
        if (colon == std::string_view::npos) return;
        const auto key = line.substr(0, colon);
        std::string_view rest = line.substr(colon + 1);
        const auto value = tf::toU64(tf::nextField(rest));
        if (!value) return;
        const auto bytes = kibToBytes(*value);  // every field we read is in kB
        if (key == "MemTotal") { total = bytes; haveTotal = true; }
        else if (key == "AnonPages") anon = bytes;
        else if (key == "Shmem") shmem = bytes;
        else if (key == "KernelStack") kstack = bytes;
        else if (key == "PageTables") ptables = bytes;
        else if (key == "SecPageTables") secptables = bytes;
        else if (key == "SUnreclaim") sunreclaim = bytes;
        else if (key == "Zswap") zswap = bytes;
    });
    MemoryInfo m;
    m.total = haveTotal ? total : physicalTotal;
    m.app = saturatingAdd(anon, shmem);
    m.wired = saturatingAdd(saturatingAdd(kstack, ptables), saturatingAdd(secptables, sunreclaim));
    m.compressed = zswap;
    m.used = std::min(m.total, saturatingAdd(saturatingAdd(m.app, m.wired), m.compressed));
    return m;
}

MemoryInfo MemoryReader::read(const QString& root) {
    const auto text = sysroot::readFile(sysroot::path(root, QStringLiteral("/proc/meminfo")));
    if (!text) {
        logOnce(lcReaders(), QtWarningMsg, QStringLiteral("Memory figures unavailable: cannot read /proc/meminfo under ") + root);
        return MemoryInfo{physicalMemory(), 0, 0, 0, 0};
    }
    return parse(std::string_view(text->constData(), static_cast<std::size_t>(text->size())), physicalMemory());
}

std::uint64_t MemoryReader::physicalMemory() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long size = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || size <= 0) return 0;
    const auto p = static_cast<std::uint64_t>(pages), s = static_cast<std::uint64_t>(size);
    return p > UINT64_MAX / s ? UINT64_MAX : p * s;
}

}  // namespace kb
