#pragma once
// Capacity of a mounted file system through statvfs(3).
//
// statvfs on a network file system whose server is gone can block for minutes. Such mounts are
// asked on a helper thread with a deadline; a mount whose earlier call is still stuck is not asked
// again until that call returns, so a dead server costs at most one parked thread per mount.
#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

namespace kb {

struct VolumeCapacity {
    std::int64_t total = 0;  // bytes: f_blocks × f_frsize
    std::int64_t free = 0;   // bytes available to unprivileged users: f_bavail × f_frsize
};

std::optional<VolumeCapacity> statVolume(const QString& mountPoint);
std::optional<VolumeCapacity> statNetworkVolume(const QString& mountPoint,
                                                std::chrono::milliseconds deadline = std::chrono::seconds(2));

// The deadline mechanism itself, over any blocking call: nullopt when `stat` has not answered
// within `deadline`, or when an earlier call for the same `key` is still outstanding.
std::optional<VolumeCapacity> statWithDeadline(const QString& key,
                                               std::function<std::optional<VolumeCapacity>()> stat,
                                               std::chrono::milliseconds deadline);

}  // namespace kb
