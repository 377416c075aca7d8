#include "main/wallpapers/Parallel.h"

#include "platform/PoolWork.h"

#include <QByteArray>
#include <QThread>

#include <algorithm>
#include <atomic>

namespace kb::WallpaperThreads {

namespace {
std::atomic<int> chosen{0};

int defaultCount() {
    bool ok = false;
    const int env = qEnvironmentVariableIntValue("KB_WALLPAPER_THREADS", &ok);
    if (ok && env > 0) return std::min(env, 64);
    // The processors this process may run on (a `taskset` or a container's limit), as Qt's global
    // pool counts them: more helpers than it has threads would only queue up.
    return std::max(1, std::min(QThread::idealThreadCount(), 64));
}

}  // namespace

int count() {
    const int c = chosen.load();
    if (c > 0) return c;
    static const int fallback = defaultCount();
    return fallback;
}

void setCount(int threads) { chosen.store(std::max(0, std::min(threads, 64))); }

void forRows(int rows, const std::function<void(int, int)>& work, int rowsPerThread) {
    if (rows <= 0) return;
    const int threads = std::min(count(), std::max(1, rows / std::max(1, rowsPerThread)));
    if (threads <= 1) {
        work(0, rows);
        return;
    }
    // Small fixed blocks handed out in turn keep threads busy when rows differ in cost. The helpers
    // run on Qt's global pool: Qt's raster engine hands large blends from any other thread to that
    // pool and waits for them, which would serialise painters on threads of our own.
    PoolWork::spread(rows, std::max(1, std::min(32, rows / (threads * 4))), threads - 1, work);
}

}  // namespace kb::WallpaperThreads
