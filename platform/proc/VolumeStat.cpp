#include "platform/proc/VolumeStat.h"

#include "main/core/base/Numeric.h"

#include <QFile>
#include <QSet>
#include <future>
#include <memory>
#include <mutex>
#include <sys/statvfs.h>
#include <thread>

namespace kb {

std::optional<VolumeCapacity> statVolume(const QString& mountPoint) {
    struct statvfs st {};
    if (::statvfs(QFile::encodeName(mountPoint).constData(), &st) != 0) return std::nullopt;
    // Through doubles with saturation: a hostile FUSE server may report absurd block counts.
    const double frsize = static_cast<double>(st.f_frsize ? st.f_frsize : st.f_bsize);
    return VolumeCapacity{saturatingCast<std::int64_t>(static_cast<double>(st.f_blocks) * frsize),
                          saturatingCast<std::int64_t>(static_cast<double>(st.f_bavail) * frsize)};
}

namespace {
std::mutex g_stuckMutex;
QSet<QString>& stuckMounts() {
    static QSet<QString> s;
    return s;
}
}  // namespace

std::optional<VolumeCapacity> statNetworkVolume(const QString& mountPoint, std::chrono::milliseconds deadline) {
    return statWithDeadline(mountPoint, [mountPoint] { return statVolume(mountPoint); }, deadline);
}

std::optional<VolumeCapacity> statWithDeadline(const QString& key,
                                               std::function<std::optional<VolumeCapacity>()> stat,
                                               std::chrono::milliseconds deadline) {
    {
        std::lock_guard lock(g_stuckMutex);
        if (stuckMounts().contains(key)) return std::nullopt;
        stuckMounts().insert(key);
    }
    auto promise = std::make_shared<std::promise<std::optional<VolumeCapacity>>>();
    auto future = promise->get_future();
    std::thread([promise, key, stat = std::move(stat)] {
        const auto result = stat();
        {
            std::lock_guard lock(g_stuckMutex);
            stuckMounts().remove(key);
        }
        promise->set_value(result);
    }).detach();
    if (future.wait_for(deadline) != std::future_status::ready) return std::nullopt;
    return future.get();
}

}  // namespace kb
