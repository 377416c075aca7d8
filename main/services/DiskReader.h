#pragma once
// The mounted volumes a user would call disks, from /proc/self/mountinfo (proc(5)) and statvfs.
//
// Listed: the root file system always; otherwise block-device file systems ("/dev/…" sources)
// mounted from their own root (not bind mounts of a sub-folder) outside the system's own trees
// (/proc, /sys, /dev, /run except /run/media, /boot, /efi, /snap), and network file systems. Read-only
// images (squashfs) are left out, and a device mounted twice is listed once. Names are
// file-system labels (/dev/disk/by-label), else "Hard Disk" for the root file system and the last
// component of the mount point for the others.
#include "platform/proc/VolumeStat.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace kb {

struct DiskInfo {
    QString name;
    QString path;              // the mount point; the record's identity
    std::int64_t total = 0;    // bytes
    std::int64_t free = 0;     // bytes available to the user
    bool isRoot = false;

    std::int64_t used() const { return total > free ? total - free : 0; }
    double usedFraction() const { return total < 1 ? 0.0 : static_cast<double>(used()) / static_cast<double>(total); }
    bool operator==(const DiskInfo&) const = default;
};

// One line of mountinfo, with the octal escapes (\040 for a blank …) undone.
struct MountEntry {
    QString device;      // "major:minor"
    QString root;        // the mount's root inside its file system ("/" unless a bind mount)
    QString mountPoint;
    QString fsType;
    QString source;
    bool operator==(const MountEntry&) const = default;
};

std::vector<MountEntry> parseMountinfo(std::string_view text);
bool isNetworkFileSystem(const QString& fsType);
// The entries that are volumes: the root file system first, then the others in table order, each
// device once.
std::vector<MountEntry> volumeMounts(const std::vector<MountEntry>& entries);

struct DiskReader {
    // Capacity of a mount; the real one calls statvfs (network mounts with a deadline).
    using StatFunction = std::function<std::optional<VolumeCapacity>(const MountEntry&)>;
    static std::optional<VolumeCapacity> statReal(const MountEntry& entry);

    // Reads <root>/proc/self/mountinfo and labels under <root>/dev/disk/by-label. Blocking: run it
    // off the main thread. Root first, then by name in code-point order; ties keep table order.
    static std::vector<DiskInfo> read(const QString& root = QStringLiteral("/"),
                                      const StatFunction& stat = &DiskReader::statReal);
};

}  // namespace kb
