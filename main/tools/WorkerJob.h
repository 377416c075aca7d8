#pragma once
// Work that the render modes hand to a thread pool of their own while the main thread goes on
// building what comes next, and whose result the main thread takes when it needs it.
#include <QThreadPool>

#include <future>
#include <memory>
#include <type_traits>
#include <utility>

namespace kb {

// Starts `job` on `pool`; the future gives its result. A std::future, not a QFuture: waiting on a
// QFuture whose job has not started runs that job on the waiting thread, which would then draw a
// second picture beside the ones in hand instead of reporting those.
template <class Job>
std::future<std::invoke_result_t<Job&>> startWorkerJob(QThreadPool& pool, Job job) {
    using Result = std::invoke_result_t<Job&>;
    auto promise = std::make_shared<std::promise<Result>>();
    std::future<Result> result = promise->get_future();
    pool.start([promise, job = std::move(job)]() mutable { promise->set_value(job()); });
    return result;
}

}  // namespace kb
