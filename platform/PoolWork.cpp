#include "platform/PoolWork.h"

#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace kb::PoolWork {

namespace {
// One call: blocks handed out in turn, and the helpers that joined it.
struct Job {
    std::function<void(int, int)> work;
    int count = 0;
    int block = 1;
    std::atomic<int> next{0};
    std::mutex mutex;
    std::condition_variable idle;
    int running = 0;
    bool closed = false;

    void drain() {
        for (;;) {
            const int begin = next.fetch_add(block);
            if (begin >= count) return;
            work(begin, std::min(count, begin + block));
        }
    }
};
}  // namespace

void spread(int count, int block, int helpers, const std::function<void(int, int)>& work) {
    if (count <= 0) return;
    if (helpers <= 0) {
        work(0, count);
        return;
    }
    auto job = std::make_shared<Job>();
    job->work = work;
    job->count = count;
    job->block = std::max(1, block);
    QThreadPool* pool = QThreadPool::globalInstance();
    for (int t = 0; t < helpers; ++t) {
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

}  // namespace kb::PoolWork
