// What one wake-up of a desktop costs: twelve widgets of one skin (the kinds of the first-launch
// desktop) in real windows on an X server (run it through bench/wake-cost.sh, which provides a
// private X session with a compositor). The clock is held still and moved from one wake-up of the
// frame clock to the next, so each figure is the processor time (every thread of the process) of
// one wake-up, whole: from the frame clock's tick through every build, composition and paint to
// the last put and flush, with the caches emptied between wake-ups as other programs would. Two
// kinds of wake-up are told apart:
//   - the sampling tick (every 2 s): every reading taken, each face that shows them built and
//     drawn again, and the busiest processes, which arrive from their worker a moment later;
//   - a frame: a motion's frame or a face's step (a second hand), with no sampling.
//
//   WakeCostBench SKIN [simulated seconds = 30]
#include "main/core/Skin.h"
#include "main/core/WidgetKinds.h"
#include "main/services/SystemMonitor.h"
#include "main/widgets/WidgetController.h"
#include "main/widgets/WidgetManager.h"
#include "platform/Clock.h"
#include "platform/LocalZone.h"
#include "platform/view/Ticker.h"
#include "platform/x11/WindowPixels.h"
#include "platform/x11/X11WindowPuts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <numeric>
#include <vector>

namespace {

// The system clock held still: the same dates as the system clock's (local time, made from an
// instant), moved from one wake-up to the next.
class HeldClock final : public kb::Clock {
public:
    explicit HeldClock(qint64 ms) : ms_(ms), startMs_(ms) {}
    QDateTime now() const override { return QDateTime::fromMSecsSinceEpoch(ms_); }
    std::int64_t monotonicMs() const override { return ms_ - startMs_; }
    std::int64_t epochMs() const override { return ms_; }
    void set(qint64 ms) { ms_ = ms; }

private:
    qint64 ms_, startMs_;
};

// Between wake-ups a desktop's caches hold other programs' memory: what a wake-up reads it reads
// from main memory, as on a machine that does anything else.
void evictCaches() {
    static std::vector<char> other(32u << 20, 1);
    for (size_t i = 0; i < other.size(); i += 64) ++other[i];
}

double cpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Runs the event loop for `ms` of real time (first paints, window manager, compositor).
void settle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Figures {
    std::vector<double> ms;
    std::uint64_t puts = 0;
    void print(const char* what) const {
        if (ms.empty()) {
            std::printf("%-6s none\n", what);
            return;
        }
        std::vector<double> s = ms;
        std::sort(s.begin(), s.end());
        const double mean = std::accumulate(s.begin(), s.end(), 0.0) / double(s.size());
        std::printf("%-6s n=%-5zu cpu median %.3f ms  mean %.3f ms  p90 %.3f ms  max %.3f ms  puts/wake %.1f\n", what,
                    s.size(), s[s.size() / 2], mean, s[s.size() * 9 / 10], s.back(), double(puts) / double(s.size()));
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    kb::x11::X11WindowPuts::install();
    kb::LocalZone::watch();  // as the program starts: the zone named once, not looked up at each date
    const auto skin = argc > 1 ? kb::skinFromRaw(QString::fromUtf8(argv[1])) : std::optional<kb::Skin>(kb::Skin::glass);
    if (!skin) {
        std::fprintf(stderr, "WakeCostBench: no skin named %s\n", argv[1]);
        return 2;
    }
    const double seconds = argc > 2 ? std::max(2.0, atof(argv[2])) : 30.0;

    // Held still between wake-ups; 09:41:00 local, a little before an even second of the grid.
    HeldClock clock(QDateTime(QDate(2026, 3, 14), QTime(9, 41, 0)).toMSecsSinceEpoch());
    kb::Clock::setShared(&clock);
    auto& monitor = kb::SystemMonitor::shared();
    monitor.start(2.0);
    auto& manager = kb::WidgetManager::shared();
    manager.load();
    manager.removeAll();
    const kb::WidgetKind kinds[] = {kb::WidgetKind::clock,   kb::WidgetKind::weather,    kb::WidgetKind::calendar,
                                    kb::WidgetKind::events,  kb::WidgetKind::battery,    kb::WidgetKind::photo,
                                    kb::WidgetKind::nowPlaying, kb::WidgetKind::cpu,     kb::WidgetKind::memory,
                                    kb::WidgetKind::network, kb::WidgetKind::disk,       kb::WidgetKind::processes};
    for (int i = 0; i < 12; ++i)  // a grid of four columns, centres in global points, y up
        manager.add(kinds[i], *skin, QPointF(260 + (i % 4) * 460, 1080 - 80 - (i / 4 + 1) * 300 + 150));
    settle(1500);

    bool sampled = false, processes = false;
    QObject::connect(&monitor, &kb::SystemMonitor::changed, [&] { sampled = true; });
    QObject::connect(&monitor, &kb::SystemMonitor::processesChanged, [&] { processes = true; });
    auto& ticker = kb::view::Ticker::shared();
    Figures frames, ticks;
    int wakes = 0;
    const qint64 start = clock.epochMs();
    // The first two seconds settle (first frames, plates, the first sample); then each wake-up counts.
    const qint64 measureFrom = start + 2000, end = start + qint64((2 + seconds) * 1000);
    while (clock.epochMs() < end) {
        const auto next = ticker.nextWake();
        if (!next) {
            std::fprintf(stderr, "WakeCostBench: the frame clock waits for nothing\n");
            break;
        }
        clock.set(std::max<qint64>(next->toMSecsSinceEpoch(), clock.epochMs()));
        sampled = processes = false;
        evictCaches();
        const std::uint64_t puts0 = kb::x11::WindowPixels::putCount();
        const double t0 = cpuMs();
        ticker.fire();
        QCoreApplication::sendPostedEvents();
        // The busiest processes come from their worker: their rows are built at the wake-up they arrive.
        if (sampled && monitor.wantsProcesses()) {
            QEventLoop loop;
            QObject::connect(&monitor, &kb::SystemMonitor::processesChanged, &loop, &QEventLoop::quit);
            QTimer::singleShot(2000, &loop, &QEventLoop::quit);
            if (!processes) loop.exec();
            QCoreApplication::sendPostedEvents();
        }
        QCoreApplication::processEvents();
        kb::x11::WindowPixels::flush();
        const double ms = cpuMs() - t0;
        if (clock.epochMs() < measureFrom) continue;
        ++wakes;
        Figures& f = sampled ? ticks : frames;
        f.ms.push_back(ms);
        f.puts += kb::x11::WindowPixels::putCount() - puts0;
    }
    std::printf("skin %s: 12 widgets, %.0f s held clock, %d wake-ups (%.1f a second)\n", argv[argc > 1 ? 1 : 0],
                seconds, wakes, wakes / seconds);
    ticks.print("tick");
    frames.print("frame");
    manager.removeAll();
    kb::Clock::setShared(nullptr);
    return 0;
}
