// Cost of one sampling pass on this machine's real /proc and /sys: what the monitor's tick reads on
// the main thread, and what the workers read (process list, volumes).
#include "main/services/BatteryReader.h"
#include "main/services/CPUReader.h"
#include "main/services/DiskReader.h"
#include "main/services/LoadReader.h"
#include "main/services/MemoryReader.h"
#include "main/services/NetworkReader.h"
#include "main/services/ProcessReader.h"
#include "main/services/SystemMonitor.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <unistd.h>

using namespace kb;

// The synchronous part of a tick: processors, load, memory, battery, uptime, network.
static void BM_MainThreadReaders(benchmark::State& state) {
    CPUReader cpu;
    for (auto _ : state) {
        benchmark::DoNotOptimize(cpu.read());
        benchmark::DoNotOptimize(LoadReader::read());
        benchmark::DoNotOptimize(MemoryReader::read());
        benchmark::DoNotOptimize(BatteryReader::read());
        benchmark::DoNotOptimize(NetworkReader::totals());
    }
}
BENCHMARK(BM_MainThreadReaders)->Unit(benchmark::kMicrosecond);

// A whole tick of the monitor as the main thread runs it, processes wanted (their read only starts
// here; the worker's cost is the next benchmark). Volumes are read by the first tick only.
static void BM_MonitorTick(benchmark::State& state) {
    SystemMonitor monitor(SystemMonitor::procSources());
    monitor.setWantsProcesses(true);
    for (auto _ : state) {
        monitor.tick();
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MonitorTick)->Unit(benchmark::kMicrosecond);

// The process sampler's work on the worker: read every /proc/[pid]/stat and rank them.
static void BM_ProcessSample(benchmark::State& state) {
    ProcessReader reader;
    ProcessSampler sampler(static_cast<double>(sysconf(_SC_CLK_TCK)), sysconf(_SC_PAGESIZE));
    std::size_t processes = 0;
    for (auto _ : state) {
        const auto snap = reader.snapshot();
        processes = snap.processes.size();
        benchmark::DoNotOptimize(sampler.sample(snap));
    }
    state.counters["processes"] = static_cast<double>(processes);
}
BENCHMARK(BM_ProcessSample)->Unit(benchmark::kMicrosecond);

// The volume list (worker thread, at most every 30 s).
static void BM_DiskRead(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(DiskReader::read());
}
BENCHMARK(BM_DiskRead)->Unit(benchmark::kMicrosecond);
