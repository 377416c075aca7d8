#include "main/wallpapers/Parallel.h"

#include <QByteArray>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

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

// One forRows call: blocks of rows handed out in turn. Helpers that start after the caller has
// finished find the call closed and return at once, so the caller never waits for a helper
// that the pool has not started (the caller may itself be a pool thread).
struct Job {
    std::function<void(int, int)> work;
    int rows = 0;
    int block = 1;
    std::atomic<int> nextRow{0};
    std::mutex mutex;
    std::condition_variable idle;
    int running = 0;
    bool closed = false;

    void drain() {
        for (;;) {
            const int begin = nextRow.fetch_add(block);
            if (begin >= rows) return;
            work(begin, std::min(rows, begin + block));
        }
    }
};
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
    auto job = std::make_shared<Job>();
    job->work = work;
    job->rows = rows;
    // Small fixed blocks handed out in turn keep threads busy when rows differ in cost.
    job->block = std::max(1, std::min(32, rows / (threads * 4)));
    // The helpers run on Qt's global pool: Qt's raster engine hands large blends from any other
    // thread to that pool and waits for them, which would serialise painters on threads of our own.
    QThreadPool* pool = QThreadPool::globalInstance();
    for (int t = 1; t < threads; ++t) {
        pool->start([job] {
            {
                const std::lock_guard lock(job->mutex);
                if (job->closed) return;
                ++job->running;
            }
            job->drain();
            const std::lock_guard lock(job->mutex);
            if (--job->running == 0) job->idle.notify_all();
        });
    }
    job->drain();
    std::unique_lock lock(job->mutex);
    job->closed = true;
    job->idle.wait(lock, [&] { return job->running == 0; });
}

}  // namespace kb::WallpaperThreads
