// One frame of the minimal faces that redraw most: the clock (every second, with its breathing
// dot), the now-playing face (every second) and the cpu face (every sampling tick, with its
// chart), each built, laid out and painted at scale 2 on its panel, as a widget does. The frost
// panel (polar) redraws its rim 8 times a second; its steps are measured at scale 1 (most screens)
// and 2. Target: well under the 2 ms a face may take per frame.
#include "main/services/NowPlayingService.h"
#include "main/services/SystemMonitor.h"
#include "main/skins/minimal/MinimalLook.h"
#include "main/skins/minimal/MinimalChrome.h"
#include "main/skins/SkinFaces.h"
#include "platform/Clock.h"
#include "platform/LocalZone.h"
#include "platform/view/Layout.h"
#include "platform/view/SerialFills.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <vector>

using namespace kb;
using namespace kb::view;

namespace {

const QDateTime kNow(QDate(2026, 12, 11), QTime(21, 5, 7));

void frames(benchmark::State& state, Skin skin, WidgetKind kind, bool motion) {
    FixedClock clock(kNow);
    Clock::setShared(&clock);
    SystemMonitor monitor(SystemMonitor::procSources());
    monitor.loadPreviewData();
    NowPlayingService player;
    player.loadPreviewData();
    FaceEnvironment env;
    env.monitor = &monitor;
    env.nowPlaying = &player;
    const QSizeF size = kb::size(sizeClass(skin, kind));
    QImage img((size * 2).toSize(), QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(2);
    LayoutOptions o;
    o.environment.motionActive = motion;
    int tick = 0;
    for (auto _ : state) {
        std::memset(img.bits(), 0, size_t(img.sizeInBytes()));
        o.now = kNow.addMSecs(125 * tick++);
        clock.set(*o.now);
        QPainter p(&img);
        const View tile = SkinFaces::face(skin, kind, env)
                              .frame(size.width(), size.height())
                              .background(MinimalSkin::Panel{MinimalLook::of(skin), false}.body());
        render(tile, p, size, o);
    }
    Clock::setShared(nullptr);
    state.SetLabel((rawValue(skin) + "/" + rawValue(kind)).toStdString());
}

// One motion step of a laid-out tile, as a widget window takes it: the due timelines laid out again
// alone and only their area drawn again over the kept picture, over a kept copy of what lies
// beneath a lone timeline. `restep_us` is the laying out alone.
void steps(benchmark::State& state, Skin skin, WidgetKind kind, int scale, bool cold) {
    LocalZone::refresh();  // the zone pinned, as the program does: local times read no zone file
    FixedClock clock(kNow);
    Clock::setShared(&clock);
    SystemMonitor monitor(SystemMonitor::procSources());
    monitor.loadPreviewData();
    FaceEnvironment env;
    env.monitor = &monitor;
    const QSizeF size = kb::size(sizeClass(skin, kind));
    QImage img((size * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(scale);
    img.fill(Qt::transparent);
    LayoutOptions o;
    o.environment.motionActive = true;
    o.now = kNow;
    Layout l;
    {
        QPainter p(&img);
        l = render(SkinFaces::face(skin, kind, env)
                       .frame(size.width(), size.height())
                       .background(MinimalSkin::Panel{MinimalLook::of(skin), false}.body()),
                   p, size, o);
    }
    long long pixels = 0;
    QImage beneath;
    QRegion keptArea;
    QDateTime now = kNow;
    SerialFills serial;  // as a widget window paints
    // A widget steps after sleeping, its data and code long gone from the caches: `cold` walks
    // through more memory than the caches hold before every step, outside the timing.
    std::vector<char> evict(cold ? size_t(64) << 20 : 0, 1);
    double restepNs = 0;
    int n = 0;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            for (size_t i = 0; i < evict.size(); i += 64) evict[i]++;
            state.ResumeTiming();
        }
        const auto next = l.nextUpdate();
        now = next ? next->toLocalTime() : now.addMSecs(125);  // the shared clock reads local time
        clock.set(now);
        std::vector<Layout::Stepped> stepped;
        const auto t0 = std::chrono::steady_clock::now();
        const auto area = l.restep(now, scale, &stepped, true);
        restepNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
        if (!area) {
            state.SkipWithError("the step needed a rebuild");
            break;
        }
        QRegion points;
        for (const QRect& r : *area) points += QRect(r.topLeft() / scale, (r.bottomRight() + QPoint(scale, scale)) / scale - QPoint(1, 1));
        // What lies beneath a lone step comes from a copy drawn at the first step, as a widget keeps it.
        const bool split = stepped.size() == 1 && !stepped.front().path.empty();
        const bool kept = split && keptArea == *area;
        if (kept)
            for (const QRect& r : *area)
                for (int y = r.top(); y <= r.bottom(); ++y)
                    std::memcpy(img.scanLine(y) + size_t(r.left()) * 4, beneath.constScanLine(y) + size_t(r.left()) * 4, size_t(r.width()) * 4);
        QPainter p(&img);
        p.setClipRegion(points);
        if (!kept) {
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.fillRect(points.boundingRect(), Qt::transparent);
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
        if (!split) {
            l.paint(p, *area);
        } else {
            if (!kept) {
                l.paintBeneath(p, *area, stepped.front());
                beneath = img.copy();
                keptArea = *area;
            }
            l.paintFrom(p, *area, stepped.front());
        }
        for (const QRect& r : *area) pixels += qint64(r.width()) * r.height();
        ++n;
    }
    state.counters["restep_us"] = restepNs / 1000 / std::max(1, n);
    Clock::setShared(nullptr);
    state.counters["pixels"] = benchmark::Counter(double(pixels), benchmark::Counter::kAvgIterations);
    state.SetLabel((rawValue(skin) + "/" + rawValue(kind) + " @" + QString::number(scale) + "x").toStdString());
}

void BM_MinimalStep(benchmark::State& state) {
    steps(state, Skin(state.range(0)), WidgetKind(state.range(1)), int(state.range(2)), state.range(3) != 0);
}
// The rim of polar, alone under the processor's face and under the views the photo, weather and
// calendar faces lay over it (each rim frame draws them again); the minimal clock's seconds and
// breathing dot (steps whose entries take the same room); each also cold.
BENCHMARK(BM_MinimalStep)
    ->Args({int(Skin::polar), int(WidgetKind::cpu), 1, 0})
    ->Args({int(Skin::polar), int(WidgetKind::photo), 1, 0})
    ->Args({int(Skin::polar), int(WidgetKind::weather), 1, 0})
    ->Args({int(Skin::polar), int(WidgetKind::calendar), 1, 0})
    ->Args({int(Skin::polar), int(WidgetKind::cpu), 2, 0})
    ->Args({int(Skin::slate), int(WidgetKind::clock), 1, 0})
    ->Args({int(Skin::polar), int(WidgetKind::cpu), 1, 1})
    ->Args({int(Skin::slate), int(WidgetKind::clock), 1, 1})
    ->Unit(benchmark::kMicrosecond);

void BM_MinimalClock(benchmark::State& state) { frames(state, Skin(state.range(0)), WidgetKind::clock, true); }
BENCHMARK(BM_MinimalClock)->Arg(int(Skin::polar))->Arg(int(Skin::slate))->Arg(int(Skin::field))->Unit(benchmark::kMillisecond);

void BM_MinimalPlayer(benchmark::State& state) { frames(state, Skin(state.range(0)), WidgetKind::nowPlaying, true); }
BENCHMARK(BM_MinimalPlayer)->Arg(int(Skin::mono))->Arg(int(Skin::lumen))->Unit(benchmark::kMillisecond);

void BM_MinimalCpu(benchmark::State& state) { frames(state, Skin(state.range(0)), WidgetKind::cpu, true); }
BENCHMARK(BM_MinimalCpu)->Arg(int(Skin::polar))->Arg(int(Skin::fieldDark))->Unit(benchmark::kMillisecond);

}  // namespace
