#pragma once
// Byte counters of the computer's own network links from /proc/net/dev (64-bit counters; the
// getifaddrs statistics are 32-bit and wrap every 4 GiB).
//
// Counted: wired and wireless links by their kernel names, "en*" (predictable Ethernet names),
// "eth*", "wl*" (Wi-Fi) and "ww*" (mobile broadband). Loopback, bridges, tunnels, VPNs and
// container links (lo, docker0, br-*, veth*, virbr*, tun*, wg*, ifb*) are not.
#include <QString>
#include <cstdint>
#include <string_view>

namespace kb {

struct NetworkTotals {
    std::uint64_t rx = 0;  // bytes received since boot
    std::uint64_t tx = 0;  // bytes sent since boot
    bool operator==(const NetworkTotals&) const = default;
};

struct NetworkReader {
    static bool counts(std::string_view interfaceName);
    // Sums of the counted interfaces; lines that cannot be read are skipped alone.
    static NetworkTotals parse(std::string_view netDev);
    // Reads <root>/proc/net/dev; (0, 0) when unreadable.
    static NetworkTotals totals(const QString& root = QStringLiteral("/"));
};

}  // namespace kb
