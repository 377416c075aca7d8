#pragma once
// Memory figures from /proc/meminfo, mapped onto the record the memory faces show:
//   app        = AnonPages + Shmem (memory of programs, page cache left out)
//   wired      = KernelStack + PageTables + SecPageTables + SUnreclaim (kernel memory that cannot be
//                given back)
//   compressed = Zswap (0 on kernels without the field)
#include <QString>
#include <cstdint>
#include <string_view>

namespace kb {

struct MemoryInfo {
    std::uint64_t total = 0;       // bytes of physical memory
    std::uint64_t used = 0;        // app + wired + compressed, at most total
    std::uint64_t app = 0;
    std::uint64_t wired = 0;
    std::uint64_t compressed = 0;

    double fraction() const { return total == 0 ? 0.0 : static_cast<double>(used) / static_cast<double>(total); }
    bool operator==(const MemoryInfo&) const = default;
};

struct MemoryReader {
    // `physicalTotal` stands in when the text has no MemTotal line.
    static MemoryInfo parse(std::string_view meminfo, std::uint64_t physicalTotal);
    // Reads <root>/proc/meminfo; unreadable gives the installed memory with nothing used.
    static MemoryInfo read(const QString& root = QStringLiteral("/"));
    // Installed memory from sysconf (the kernel's MemTotal).
    static std::uint64_t physicalMemory();
};

}  // namespace kb
