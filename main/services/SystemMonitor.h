#pragma once
// The one source of the computer's own readings for every face: processor load, load averages,
// memory, volumes, battery, network rates and session totals, the busiest processes and uptime.
// It samples on a repeating timer, keeps 60-sample histories for charts and emits changed()
// whenever it assigns readings (also when they did not change). The busiest processes arrive a
// moment after their tick and have their own signal, processesChanged(), so that only the faces
// that list them are built again then. Each reading numbers its changes (a ReadSource), so a face
// whose readings all stayed the same need not be built again on a tick.
//
// All state lives on the main thread. Volumes and processes are read on worker threads (a
// network mount or a long process list never stalls the interface), one read of each at a time,
// and handed back to the main thread.
#include "main/core/WidgetKinds.h"
#include "main/services/BatteryReader.h"
#include "main/services/CPUReader.h"
#include "main/services/DiskReader.h"
#include "main/services/MemoryReader.h"
#include "main/services/NetworkReader.h"
#include "main/services/ProcessReader.h"
#include "platform/ReadLog.h"
#include "platform/view/Ticker.h"

#include <QObject>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace kb {

class Clock;

class SystemMonitor : public QObject, public ReadSource {
    Q_OBJECT
public:
    static constexpr int historyLength = 60;
    static constexpr int processRows = 8;
    static constexpr double volumeReadSeconds = 30;
    static constexpr double minimumInterval = 0.25;  // a hand-edited 0.001 s must not spin the main thread

    // Where the readings come from. The real one reads /proc and /sys; tests substitute fakes.
    class Sources {
    public:
        virtual ~Sources() = default;
        virtual CPUReading readCPU() = 0;
        virtual std::optional<std::array<double, 3>> readLoad() = 0;
        virtual MemoryInfo readMemory() = 0;
        virtual std::optional<BatteryInfo> readBattery() = 0;
        virtual double uptime() = 0;  // seconds awake since boot (CLOCK_MONOTONIC)
        virtual NetworkTotals readNetwork() = 0;
        // Both return at once and call `done` exactly once, from any thread.
        virtual void readDisks(std::function<void(std::vector<DiskInfo>)> done) = 0;
        virtual void topProcesses(int n, std::function<void(std::vector<ProcessRow>)> done) = 0;
    };
    // The real sources over the file tree at `root`.
    static std::unique_ptr<Sources> procSources(const QString& root = QStringLiteral("/"));

    // `clock` may be null for the shared clock; it must outlive the monitor.
    explicit SystemMonitor(std::unique_ptr<Sources> sources, const Clock* clock = nullptr, QObject* parent = nullptr);
    ~SystemMonitor() override;

    // The process-wide monitor over the real system, watching the mount table.
    static SystemMonitor& shared();

    // (Re)starts sampling every `interval` seconds (at least 0.25 s): ticks once at once, then on
    // the process's grid of that interval (every 2 s: the even seconds of the wall clock), with
    // every widget's step due then.
    void start(double interval);
    double interval() const { return interval_; }

    // Which widget kinds exist now; processes are read only while a processes widget exists.
    void setWantedKinds(const std::set<WidgetKind>& kinds);
    bool wantsProcesses() const { return wantsProcesses_; }
    void setWantsProcesses(bool wants) { wantsProcesses_ = wants; }

    // Sets both session totals to 0; the next tick adds only the traffic since the previous tick.
    void resetSessionTotals();
    // A volume was mounted or unmounted: the next tick reads the volumes again.
    void volumesChanged();
    // Fixed sample readings for offline renders; starts nothing.
    void loadPreviewData();

    // Takes one sample of everything. The timer calls it; public for tests.
    void tick();

    // The readings, each noted as read (see ReadLog).
    enum Item { cpuItem, perCoreItem, cpuHistoryItem, loadItem, loadHistoryItem, memoryItem, memoryHistoryItem,
                disksItem, batteryItem, ratesItem, rateHistoryItem, sessionItem, processesItem, uptimeItem, itemCount };
    std::uint64_t revision(int item) const override;

    double cpu() const { return read(cpuItem, cpu_); }
    const std::vector<double>& perCore() const { return read(perCoreItem, perCore_); }
    const std::vector<double>& cpuHistory() const { return read(cpuHistoryItem, cpuHistory_); }
    const std::array<double, 3>& loadAverage() const { return read(loadItem, loadAverage_); }
    const std::vector<double>& loadHistory() const { return read(loadHistoryItem, loadHistory_); }
    const MemoryInfo& memory() const { return read(memoryItem, memory_); }
    const std::vector<double>& memoryHistory() const { return read(memoryHistoryItem, memoryHistory_); }
    const std::vector<DiskInfo>& disks() const { return read(disksItem, disks_); }
    const std::optional<BatteryInfo>& battery() const { return read(batteryItem, battery_); }
    double downRate() const { return read(ratesItem, downRate_); }
    double upRate() const { return read(ratesItem, upRate_); }
    const std::vector<double>& downHistory() const { return read(rateHistoryItem, downHistory_); }
    const std::vector<double>& upHistory() const { return read(rateHistoryItem, upHistory_); }
    std::uint64_t sessionDown() const { return read(sessionItem, sessionDown_); }
    std::uint64_t sessionUp() const { return read(sessionItem, sessionUp_); }
    const std::vector<ProcessRow>& processes() const { return read(processesItem, processes_); }
    double uptime() const { return read(uptimeItem, uptime_); }
    // The first listed volume (the root volume whenever it is listed).
    std::optional<DiskInfo> mainDisk() const;

    // The sample curve of the preview data: 60 non-negative values.
    static std::vector<double> wave(double p, double base, double amplitude);

signals:
    void changed();
    void processesChanged();

private:
    template <typename T>
    const T& read(Item item, const T& value) const {
        noteRead(item);
        return value;
    }
    // Assigns a reading, moving its revision when the value changed.
    template <typename T>
    void assign(Item item, T& field, T value) {
        if (field == value) return;
        field = std::move(value);
        moved(item);
    }
    // Revisions are numbered across every monitor, so no two monitors share one.
    void moved(Item item);
    void append(Item item, std::vector<double>& history, double value);
    void deliverDisks(std::vector<DiskInfo> disks);
    void deliverProcesses(std::vector<ProcessRow> rows);

    std::unique_ptr<Sources> sources_;
    const Clock* clock_;
    view::GridTimer timer_;
    double interval_ = 0;

    double cpu_ = 0;
    std::vector<double> perCore_;
    std::vector<double> cpuHistory_;
    std::array<double, 3> loadAverage_{};
    std::vector<double> loadHistory_;
    MemoryInfo memory_;
    std::vector<double> memoryHistory_;
    std::vector<DiskInfo> disks_;
    std::optional<BatteryInfo> battery_;
    double downRate_ = 0, upRate_ = 0;
    std::vector<double> downHistory_, upHistory_;
    std::uint64_t sessionDown_ = 0, sessionUp_ = 0;
    std::vector<ProcessRow> processes_;
    double uptime_ = 0;
    std::array<std::uint64_t, itemCount> revisions_{};

    bool wantsProcesses_ = false;
    struct LastNetwork {
        NetworkTotals totals;
        std::int64_t atMs;
    };
    std::optional<LastNetwork> lastNetwork_;
    std::optional<std::int64_t> lastDiskReadMs_;  // absent: the distant past
    bool diskFetchInFlight_ = false;
    bool processFetchInFlight_ = false;
};

}  // namespace kb
