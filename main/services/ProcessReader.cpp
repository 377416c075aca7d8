#include "main/services/ProcessReader.h"

#include "main/services/MemoryReader.h"
#include "platform/proc/SysRoot.h"
#include "platform/proc/TextFields.h"

#include <QFile>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace kb {

namespace tf = textfields;

std::optional<ProcStat> parsePidStat(std::string_view line) {
    // "pid (comm) state ppid …": comm may hold blanks and parentheses, so it runs to the last ")".
    const auto open = line.find('(');
    const auto close = line.rfind(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) return std::nullopt;
    const auto pid = tf::toI64(tf::trimmed(line.substr(0, open)));
    if (!pid || *pid <= 0) return std::nullopt;
    ProcStat s;
    s.pid = *pid;
    const std::string_view name = line.substr(open + 1, close - open - 1);
    // Nearly every name is printable ASCII, which needs no decoding or filtering.
    if (std::all_of(name.begin(), name.end(), [](char c) { return c >= 0x20 && c < 0x7f; })) {
        s.comm = QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
    } else {
        s.comm = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
        s.comm.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
    }
    // Fields after comm, numbered as in proc(5): 3 state, 9 flags, 14 utime, 15 stime, 22 starttime, 24 rss.
    std::string_view rest = line.substr(close + 1);
    std::uint64_t flags = 0, utime = 0, stime = 0;
    for (int field = 3; field <= 24; ++field) {
        const auto f = tf::nextField(rest);
        if (f.empty()) return std::nullopt;
        switch (field) {
        case 9: if (auto v = tf::toU64(f)) flags = *v; else return std::nullopt; break;
        case 14: if (auto v = tf::toU64(f)) utime = *v; else return std::nullopt; break;
        case 15: if (auto v = tf::toU64(f)) stime = *v; else return std::nullopt; break;
        case 22: if (auto v = tf::toU64(f)) s.startTime = *v; else return std::nullopt; break;
        case 24: if (auto v = tf::toI64(f)) s.rssPages = std::max<std::int64_t>(*v, 0); else return std::nullopt; break;
        default: break;
        }
    }
    s.ticks = utime > UINT64_MAX - stime ? UINT64_MAX : utime + stime;
    s.kernelThread = (flags & 0x00200000u) != 0;  // PF_KTHREAD
    return s;
}

std::vector<ProcessRow> ProcessSampler::sample(const Snapshot& snap) {
    const bool measure = hasBaseline_;
    const double seconds = std::max(0.001, static_cast<double>(snap.monotonicMs - lastMs_) / 1000.0);
    std::unordered_map<std::int64_t, Prev> next;
    next.reserve(snap.processes.size());
    std::vector<ProcessRow> rows;
    rows.reserve(snap.processes.size());
    for (const auto& p : snap.processes) {
        next.emplace(p.pid, Prev{p.ticks, p.startTime});
        if (p.kernelThread) continue;
        double cpu = 0;
        if (measure) {
            // A process that was not there before (or a new process under a reused pid) counts
            // all of its ticks: they all fall inside the interval.
            std::uint64_t before = 0;
            if (const auto it = previous_.find(p.pid); it != previous_.end() && it->second.startTime == p.startTime)
                before = it->second.ticks;
            const double dt = p.ticks >= before ? static_cast<double>(p.ticks - before) : 0.0;
            cpu = hz_ > 0 ? 100.0 * dt / hz_ / seconds : 0.0;
        }
        double mem = 0;
        if (snap.memTotalBytes > 0)
            mem = 100.0 * static_cast<double>(p.rssPages) * static_cast<double>(pageSize_) /
                  static_cast<double>(snap.memTotalBytes);
        rows.push_back({p.pid, p.comm, std::isfinite(cpu) ? cpu : 0.0, std::isfinite(mem) ? mem : 0.0});
    }
    std::stable_sort(rows.begin(), rows.end(), [](const ProcessRow& a, const ProcessRow& b) {
        if (a.cpu != b.cpu) return a.cpu > b.cpu;
        return a.id < b.id;
    });
    previous_ = std::move(next);
    lastMs_ = snap.monotonicMs;
    hasBaseline_ = true;
    return rows;
}

ProcessReader::ProcessReader(QString root, std::chrono::milliseconds warmUp)
    : root_(std::move(root)), warmUp_(warmUp),
      sampler_(static_cast<double>(sysconf(_SC_CLK_TCK)), static_cast<std::int64_t>(sysconf(_SC_PAGESIZE))) {
    pool_.setMaxThreadCount(1);
    rlimit limit{};
    const rlim_t soft = ::getrlimit(RLIMIT_NOFILE, &limit) == 0 ? limit.rlim_cur : 1024;
    maxKept_ = static_cast<std::size_t>(std::min<rlim_t>(512, soft / 4));
}

ProcessReader::~ProcessReader() {
    pool_.waitForDone();
    for (const auto& [pid, fd] : statFiles_) ::close(fd);
}

ProcessSampler::Snapshot ProcessReader::snapshot() {
    ProcessSampler::Snapshot snap;
    snap.memTotalBytes = MemoryReader::read(root_).total;
    const QString procDir = sysroot::path(root_, QStringLiteral("/proc"));
    const QByteArray native = QFile::encodeName(procDir);
    std::unordered_map<std::int64_t, int> kept;
    kept.reserve(statFiles_.size());
    if (DIR* dir = ::opendir(native.constData())) {
        snap.processes.reserve(256);
        char relative[NAME_MAX + 8];
        char buffer[4096];
        while (const dirent* e = ::readdir(dir)) {
            if (e->d_name[0] < '1' || e->d_name[0] > '9') continue;
            const auto pid = tf::toI64(e->d_name);
            if (!pid) continue;
            // A file kept from the last snapshot fails once its process has ended, even when a new
            // process has taken the pid since: that one is opened afresh.
            int fd = -1;
            std::optional<std::string_view> text;
            if (const auto it = statFiles_.find(*pid); it != statFiles_.end()) {
                fd = it->second;
                statFiles_.erase(it);
                text = sysroot::readFromStart(fd, buffer);
                if (!text) {
                    ::close(fd);
                    fd = -1;
                }
            }
            if (!text) {
                std::snprintf(relative, sizeof relative, "%s/stat", e->d_name);
                fd = ::openat(::dirfd(dir), relative, O_RDONLY | O_CLOEXEC);
                // A process may end between readdir and the read: it is skipped alone.
                if (fd < 0) continue;
                text = sysroot::readFromStart(fd, buffer);
            }
            const auto s = text ? parsePidStat(*text) : std::nullopt;
            if (s && kept.size() < maxKept_ && kept.emplace(*pid, fd).second) fd = -1;
            if (fd >= 0) ::close(fd);
            if (s) snap.processes.push_back(std::move(*s));
        }
        ::closedir(dir);
    }
    // What is left belongs to processes that have ended.
    for (const auto& [pid, fd] : statFiles_) ::close(fd);
    statFiles_ = std::move(kept);
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    snap.monotonicMs = static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
    return snap;
}

void ProcessReader::top(int n, std::function<void(std::vector<ProcessRow>)> done) {
    pool_.start([this, n, done = std::move(done)] {
        std::vector<ProcessRow> rows;
        {
            std::lock_guard lock(mutex_);
            if (!sampler_.hasBaseline()) {
                sampler_.sample(snapshot());
                std::this_thread::sleep_for(warmUp_);
            }
            rows = sampler_.sample(snapshot());
        }
        if (rows.size() > static_cast<std::size_t>(std::max(n, 0))) rows.resize(static_cast<std::size_t>(std::max(n, 0)));
        done(std::move(rows));
    });
}

}  // namespace kb
