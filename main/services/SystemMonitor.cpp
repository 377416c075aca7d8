#include "main/services/SystemMonitor.h"

#include "main/core/base/Numeric.h"
#include "main/services/LoadReader.h"
#include "platform/Clock.h"
#include "platform/MainThread.h"
#include "platform/proc/MountWatcher.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <ctime>

namespace kb {

namespace {

class ProcSources final : public SystemMonitor::Sources {
public:
    explicit ProcSources(QString root) : root_(std::move(root)), cpu_(root_), processes_(root_) {
        diskPool_.setMaxThreadCount(1);
    }
    ~ProcSources() override { diskPool_.waitForDone(); }

    CPUReading readCPU() override { return cpu_.read(); }
    std::optional<std::array<double, 3>> readLoad() override { return LoadReader::read(root_); }
    MemoryInfo readMemory() override { return MemoryReader::read(root_); }
    std::optional<BatteryInfo> readBattery() override { return BatteryReader::read(root_); }
    double uptime() override {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);  // stops during suspend: time awake, not /proc/uptime
        return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
    }
    NetworkTotals readNetwork() override { return NetworkReader::totals(root_); }
    void readDisks(std::function<void(std::vector<DiskInfo>)> done) override {
        diskPool_.start([root = root_, done = std::move(done)] { done(DiskReader::read(root)); });
    }
    void topProcesses(int n, std::function<void(std::vector<ProcessRow>)> done) override {
        processes_.top(n, std::move(done));
    }

private:
    QString root_;
    CPUReader cpu_;
    ProcessReader processes_;
    QThreadPool diskPool_;
};

}  // namespace

std::unique_ptr<SystemMonitor::Sources> SystemMonitor::procSources(const QString& root) {
    return std::make_unique<ProcSources>(root);
}

SystemMonitor::SystemMonitor(std::unique_ptr<Sources> sources, const Clock* clock, QObject* parent)
    : QObject(parent), sources_(std::move(sources)), clock_(clock),
      cpuHistory_(historyLength, 0.0), loadHistory_(historyLength, 0.0), memoryHistory_(historyLength, 0.0),
      downHistory_(historyLength, 0.0), upHistory_(historyLength, 0.0) {
    uptime_ = sources_->uptime();
    for (int i = 0; i < itemCount; ++i) moved(Item(i));
    // The only periodic work a menu or an alert does not pause.
    timer_.setRunsWhilePaused(true);
}

SystemMonitor::~SystemMonitor() = default;

SystemMonitor& SystemMonitor::shared() {
    // Kept until the process ends, never destroyed: workers may still be reading at exit.
    static SystemMonitor* monitor = [] {
        auto* m = new SystemMonitor(procSources());
        auto* watcher = new MountWatcher(QStringLiteral("/"), m);
        QObject::connect(watcher, &MountWatcher::changed, m, &SystemMonitor::volumesChanged);
        return m;
    }();
    return *monitor;
}

void SystemMonitor::start(double interval) {
    interval_ = clampFinite(interval, minimumInterval, 86400.0, 2.0);
    tick();
    timer_.start(interval_, [this] { tick(); });
}

void SystemMonitor::setWantedKinds(const std::set<WidgetKind>& kinds) {
    wantsProcesses_ = kinds.count(WidgetKind::processes) > 0;
}

void SystemMonitor::resetSessionTotals() {
    assign(sessionItem, sessionDown_, std::uint64_t{0});
    assign(sessionItem, sessionUp_, std::uint64_t{0});
    emit changed();
}

void SystemMonitor::volumesChanged() { lastDiskReadMs_.reset(); }

std::uint64_t SystemMonitor::revision(int item) const {
    return item >= 0 && item < itemCount ? revisions_[static_cast<std::size_t>(item)] : 0;
}

std::optional<DiskInfo> SystemMonitor::mainDisk() const {
    const auto& all = disks();
    if (all.empty()) return std::nullopt;
    return all.front();
}

void SystemMonitor::append(Item item, std::vector<double>& history, double value) {
    if (!std::isfinite(value)) value = 0.0;
    // A full history of one value stays the same.
    const bool same = history.size() == static_cast<std::size_t>(historyLength) &&
                      std::all_of(history.begin(), history.end(), [value](double v) { return v == value; });
    if (same) return;
    history.push_back(value);
    if (history.size() > static_cast<std::size_t>(historyLength))
        history.erase(history.begin(), history.end() - historyLength);
    moved(item);
}

void SystemMonitor::moved(Item item) {
    static std::atomic<std::uint64_t> revisions{0};
    revisions_[item] = ++revisions;
}

void SystemMonitor::tick() {
    const Clock& clock = clock_ ? *clock_ : Clock::shared();
    const std::int64_t nowMs = clock.monotonicMs();
    const QPointer<SystemMonitor> self(this);

    // The process list first: read on a worker while this thread samples the rest and the faces
    // are built, it is mostly handed back before this thread sleeps, so it costs no wake-up of its own.
    if (wantsProcesses_ && !processFetchInFlight_) {
        processFetchInFlight_ = true;
        sources_->topProcesses(processRows, handBack<std::vector<ProcessRow>>(
            self, [](SystemMonitor& m, std::vector<ProcessRow> r) { m.deliverProcesses(std::move(r)); }));
    }


    const CPUReading cpu = sources_->readCPU();
    assign(cpuItem, cpu_, clampFinite(cpu.total, 0.0, 1.0, 0.0));
    assign(perCoreItem, perCore_, cpu.perCore);
    append(cpuHistoryItem, cpuHistory_, cpu_);

    assign(loadItem, loadAverage_, sources_->readLoad().value_or(std::array<double, 3>{0, 0, 0}));
    append(loadHistoryItem, loadHistory_, loadAverage_[0]);

    assign(memoryItem, memory_, sources_->readMemory());
    append(memoryHistoryItem, memoryHistory_, memory_.fraction());

    assign(batteryItem, battery_, sources_->readBattery());
    assign(uptimeItem, uptime_, sources_->uptime());

    // Rates over the monotonic clock: a wall-clock jump must not make a spike.
    const NetworkTotals net = sources_->readNetwork();
    if (lastNetwork_) {
        const double elapsed = std::max(0.001, static_cast<double>(nowMs - lastNetwork_->atMs) / 1000.0);
        // A counter that went down (interface reset or replaced) counts as no traffic this tick.
        const std::uint64_t received = net.rx >= lastNetwork_->totals.rx ? net.rx - lastNetwork_->totals.rx : 0;
        const std::uint64_t sent = net.tx >= lastNetwork_->totals.tx ? net.tx - lastNetwork_->totals.tx : 0;
        assign(ratesItem, downRate_, static_cast<double>(received) / elapsed);
        assign(ratesItem, upRate_, static_cast<double>(sent) / elapsed);
        assign(sessionItem, sessionDown_, received > UINT64_MAX - sessionDown_ ? UINT64_MAX : sessionDown_ + received);
        assign(sessionItem, sessionUp_, sent > UINT64_MAX - sessionUp_ ? UINT64_MAX : sessionUp_ + sent);
    }
    lastNetwork_ = LastNetwork{net, nowMs};
    append(rateHistoryItem, downHistory_, downRate_);
    append(rateHistoryItem, upHistory_, upRate_);

    if (!diskFetchInFlight_ &&
        (!lastDiskReadMs_ || static_cast<double>(nowMs - *lastDiskReadMs_) > volumeReadSeconds * 1000.0)) {
        lastDiskReadMs_ = nowMs;
        diskFetchInFlight_ = true;
        sources_->readDisks(handBack<std::vector<DiskInfo>>(
            self, [](SystemMonitor& m, std::vector<DiskInfo> d) { m.deliverDisks(std::move(d)); }));
    }

    emit changed();
}

void SystemMonitor::deliverDisks(std::vector<DiskInfo> disks) {
    assign(disksItem, disks_, std::move(disks));
    diskFetchInFlight_ = false;
    emit changed();
}

void SystemMonitor::deliverProcesses(std::vector<ProcessRow> rows) {
    if (rows.size() > static_cast<std::size_t>(processRows)) rows.resize(processRows);
    assign(processesItem, processes_, std::move(rows));
    processFetchInFlight_ = false;
    emit processesChanged();
}

std::vector<double> SystemMonitor::wave(double p, double base, double amplitude) {
    std::vector<double> out;
    out.reserve(historyLength);
    for (int i = 0; i < historyLength; ++i) {
        const double x = i;
        const double v = 0.55 * std::sin(x / 4.1 + p) + 0.3 * std::sin(2 * p + x / 1.7) + 0.15 * std::sin(3 * p + x / 0.9);
        out.push_back(std::max(0.0, base + amplitude * v));
    }
    return out;
}

void SystemMonitor::loadPreviewData() {
    cpuHistory_ = wave(1, 0.32, 0.18);
    cpu_ = cpuHistory_.back();
    perCore_.clear();
    for (int i = 0; i < 10; ++i) perCore_.push_back(std::fabs(std::sin(1.3 * i)) * 0.6 + 0.15);
    loadHistory_ = wave(2, 2.2, 0.8);
    loadAverage_ = {2.31, 2.05, 1.88};
    memory_ = MemoryInfo{17179869184ULL, 6550000000ULL, 4100000000ULL, 1600000000ULL, 850000000ULL};
    memoryHistory_ = wave(3, 0.41, 0.04);
    disks_ = {DiskInfo{QStringLiteral("Hard Disk"), QStringLiteral("/"), 494380000000LL, 210800000000LL, true}};
    battery_ = BatteryInfo{0.73, true, true, false, 48};
    downHistory_ = wave(4, 2400000, 1800000);
    upHistory_ = wave(5, 600000, 450000);
    downRate_ = downHistory_.back();
    upRate_ = upHistory_.back();
    sessionDown_ = 23670000000ULL;
    sessionUp_ = 4120000000ULL;
    uptime_ = 44580;
    // Linux programs of at most eight letters, which every face shows whole: one gives a name 64
    // points in capitals, others keep nine or ten letters of it.
    processes_ = {
        {1, QStringLiteral("Firefox"), 13.2, 8.4},  {2, QStringLiteral("Geary"), 5.1, 3.2},
        {3, QStringLiteral("Lollypop"), 4.6, 2.9}, {4, QStringLiteral("Calendar"), 3.0, 2.1},
        {5, QStringLiteral("Kate"), 1.4, 1.6},     {6, QStringLiteral("Files"), 1.1, 1.2},
        {7, QStringLiteral("Xorg"), 0.9, 0.8},     {8, QStringLiteral("Terminal"), 0.6, 0.5},
    };
    for (int i = 0; i < itemCount; ++i) moved(Item(i));
    emit changed();
}

}  // namespace kb
