#include "platform/Clock.h"

#include <ctime>

namespace kb {

namespace {
const Clock* g_clock = nullptr;
thread_local std::uint64_t t_reads = 0;
}

QDateTime Clock::now() const { return QDateTime::currentDateTime(); }

std::int64_t Clock::epochMs() const { return QDateTime::currentMSecsSinceEpoch(); }

std::int64_t Clock::monotonicMs() const {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

std::uint64_t Clock::sharedReads() { return t_reads; }

const Clock& Clock::shared() {
    ++t_reads;
    static const Clock system;
    return g_clock ? *g_clock : system;
}

void Clock::setShared(const Clock* clock) { g_clock = clock; }

}  // namespace kb
