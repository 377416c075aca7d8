#include "main/wallpapers/Parallel.h"

#include <QByteArray>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace kb::WallpaperThreads {

namespace {
std::atomic<int> chosen{0};

int defaultCount() {
    bool ok = false;
    const int env = qEnvironmentVariableIntValue("KB_WALLPAPER_THREADS", &ok);
    if (ok && env > 0) return std::min(env, 64);
    return static_cast<int>(std::max(1u, std::min(std::thread::hardware_concurrency(), 64u)));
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
    // Small fixed blocks handed out in turn keep threads busy when rows differ in cost.
    const int block = std::max(1, std::min(32, rows / (threads * 4)));
    std::atomic<int> nextRow{0};
    auto run = [&] {
        for (;;) {
            const int begin = nextRow.fetch_add(block);
            if (begin >= rows) return;
            work(begin, std::min(rows, begin + block));
        }
    };
    std::vector<std::thread> pool;
    pool.reserve(threads - 1);
    for (int t = 1; t < threads; ++t) pool.emplace_back(run);
    run();
    for (auto& th : pool) th.join();
}

}  // namespace kb::WallpaperThreads
