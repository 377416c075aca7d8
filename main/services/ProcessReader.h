#pragma once
// The busiest processes right now, sampled from /proc/[pid]/stat (proc(5)).
//
// A process's share is the processor time it used between two samples over the wall time between
// them (percent of one processor; may exceed 100 on several processors), not the lifetime average
// that ps(1) prints. Memory is the resident set over installed memory, in percent. Kernel threads
// are left out.
#include <QString>
#include <QThreadPool>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kb {

struct ProcessRow {
    std::int64_t id = 0;
    QString name;
    double cpu = 0;     // percent of one processor
    double memory = 0;  // percent of installed memory
    bool operator==(const ProcessRow&) const = default;
};

// The fields of one /proc/[pid]/stat line that the sampler uses.
struct ProcStat {
    std::int64_t pid = 0;
    QString comm;                  // between the first "(" and the last ")", control characters removed
    std::uint64_t ticks = 0;       // utime + stime, clock ticks
    std::uint64_t startTime = 0;   // clock ticks after boot; tells a reused pid from the old process
    std::int64_t rssPages = 0;
    bool kernelThread = false;
    bool operator==(const ProcStat&) const = default;
};

std::optional<ProcStat> parsePidStat(std::string_view line);

// Turns successive snapshots into rows; keeps the previous snapshot's ticks per pid.
class ProcessSampler {
public:
    struct Snapshot {
        std::vector<ProcStat> processes;
        std::int64_t monotonicMs = 0;
        std::uint64_t memTotalBytes = 0;
    };
    ProcessSampler(double ticksPerSecond, std::int64_t pageSize) : hz_(ticksPerSecond), pageSize_(pageSize) {}

    bool hasBaseline() const { return hasBaseline_; }
    // Rows of every user process, busiest first (ties by pid). The first snapshot only sets the
    // baseline and gives 0 % everywhere.
    std::vector<ProcessRow> sample(const Snapshot& snapshot);

private:
    struct Prev {
        std::uint64_t ticks;
        std::uint64_t startTime;
    };
    double hz_;
    std::int64_t pageSize_;
    bool hasBaseline_ = false;
    std::int64_t lastMs_ = 0;
    std::unordered_map<std::int64_t, Prev> previous_;
};

class ProcessReader {
public:
    // `warmUp`: on the very first read, the pause between the baseline and the measured snapshot.
    explicit ProcessReader(QString root = QStringLiteral("/"),
                           std::chrono::milliseconds warmUp = std::chrono::milliseconds(250));
    ~ProcessReader();

    // Reads <root>/proc once (blocking). Not for two threads at once.
    ProcessSampler::Snapshot snapshot();

    // Returns at once; `done` is called exactly once, on a worker thread, with at most n rows,
    // busiest first. Calls must not overlap (the monitor keeps one in flight).
    void top(int n, std::function<void(std::vector<ProcessRow>)> done);

private:
    QString root_;
    std::chrono::milliseconds warmUp_;
    std::mutex mutex_;  // the sampler's baseline is shared by successive reads
    ProcessSampler sampler_;
    // The stat files of the processes the last snapshot read, kept open by pid: reading one again
    // costs a read, not an open and a close. At most maxKept_, well inside the descriptor limit.
    std::unordered_map<std::int64_t, int> statFiles_;
    std::size_t maxKept_ = 0;
    QThreadPool pool_;
};

}  // namespace kb
