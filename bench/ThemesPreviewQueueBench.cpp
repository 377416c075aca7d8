// The Themes tab's previews. "firstSheet/warm": the first sheet the window shows at its first
// size (four cards: two columns, two rows) read from a warm disk cache by a fresh preview queue,
// from asking to the last picture, with the event loop running as the window's would.
// "queue/cold": all thirty presets made from nothing (wallpaper thumbnails painted, canvases
// rendered), reporting the longest time the main thread was kept from its event loop
// (max_stall_ms) and how many turns took longer than a 60 Hz frame (stalls_over_16ms): the cost
// the widgets' own drawing sees while the window fills in.
// Run: ThemesPreviewQueueBench [--benchmark_filter=warm]
#include "bench/support/BenchMain.h"
#include "main/themes/DesktopSnapshots.h"
#include "main/wallpapers/ImageCache.h"
#include "main/wallpapers/WallpaperCache.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

namespace {

constexpr int kFirstSheet = 4;

// Runs the event loop until `done`, measuring the gaps between turns of a zero-interval timer.
struct LoopWatch {
    double maxStallMs = 0;
    int overFrame = 0;
    void runUntil(const std::function<bool()>& done) {
        QElapsedTimer gap;
        gap.start();
        QTimer tick;
        tick.setInterval(0);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const double ms = double(gap.nsecsElapsed()) / 1e6;
            maxStallMs = std::max(maxStallMs, ms);
            if (ms > 16.7) ++overFrame;
            gap.restart();
        });
        tick.start();
        while (!done()) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
};

QString fileIn(const QTemporaryDir& dir, const QString& key) { return dir.filePath(key + QStringLiteral(".jpg")); }

void firstSheetWarm(benchmark::State& state) {
    QTemporaryDir dir;
    {
        // Warm the disk cache once, as an earlier launch of the same build would have.
        kb::WallpaperStore store({}, [&](const QString& k) { return fileIn(dir, k); });
        kb::DesktopSnapshots snapshots(&store, [&](const QString& k) { return fileIn(dir, k); });
        for (int i = 0; i < kFirstSheet; ++i) snapshots.image(kb::allSkins[size_t(i)]);
        LoopWatch().runUntil([&] { return !snapshots.isWorking() && snapshots.queued().empty(); });
    }
    for (auto _ : state) {
        kb::WallpaperStore store({}, [&](const QString& k) { return fileIn(dir, k); });
        kb::DesktopSnapshots snapshots(&store, [&](const QString& k) { return fileIn(dir, k); });
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < kFirstSheet; ++i) snapshots.image(kb::allSkins[size_t(i)]);
        LoopWatch().runUntil([&] {
            for (int i = 0; i < kFirstSheet; ++i)
                if (snapshots.picture(kb::DesktopSnapshots::presetKey(kb::allSkins[size_t(i)])).isNull()) return false;
            return true;
        });
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        if (snapshots.renders() != 0) state.SkipWithError("the warm cache was not read");
    }
}

void queueCold(benchmark::State& state) {
    double maxStall = 0;
    int over = 0;
    for (auto _ : state) {
        QTemporaryDir dir;
        kb::WallpaperStore store({}, [&](const QString& k) { return fileIn(dir, k); });
        kb::DesktopSnapshots snapshots(&store, [&](const QString& k) { return fileIn(dir, k); });
        QElapsedTimer t;
        t.start();
        for (kb::Skin s : kb::allSkins) snapshots.image(s);
        LoopWatch watch;
        watch.runUntil([&] { return !snapshots.isWorking() && snapshots.queued().empty(); });
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        maxStall = std::max(maxStall, watch.maxStallMs);
        over += watch.overFrame;
    }
    state.counters["max_stall_ms"] = maxStall;
    state.counters["stalls_over_16ms"] = benchmark::Counter(over, benchmark::Counter::kAvgIterations);
}

}  // namespace

const kb::bench::Setup setup([] {
    benchmark::RegisterBenchmark("firstSheet/warm", firstSheetWarm)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::RegisterBenchmark("queue/cold", queueCold)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
});
