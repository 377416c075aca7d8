// Frames of the abyss faces that redraw on their own (the chronometer every second, the sonar ten
// times a second, the hydrophone every second, the ballast's bubbles fifteen times a second) at
// scale 2 on the riveted hull: build and paint together. Target: well under the 2 ms a face may
// take per frame.
#include "main/services/NowPlayingService.h"
#include "main/services/SystemMonitor.h"
#include "main/skins/abyss/AbyssChrome.h"
#include "main/skins/abyss/AbyssFaces.h"
#include "platform/Clock.h"
#include "platform/view/Layout.h"

#include <benchmark/benchmark.h>
#include <cstring>

using namespace kb;
using namespace kb::view;

namespace {

const QDateTime kNow(QDate(2026, 12, 11), QTime(21, 5, 7), Qt::LocalTime);

void frames(benchmark::State& state, QSizeF size, const std::function<View()>& build, double step) {
    QImage img((size * 2).toSize(), QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(2);
    int tick = 0;
    LayoutOptions o;
    o.environment.motionActive = true;
    for (auto _ : state) {
        std::memset(img.bits(), 0, size_t(img.sizeInBytes()));
        o.now = kNow.addMSecs(qint64(1000 * step * tick++));
        QPainter p(&img);
        render(build().frame(size.width(), size.height()).background(AbyssSkin::Hull{}.body()), p, size, o);
    }
}

struct Services {
    FixedClock clock{kNow};
    Services() { Clock::setShared(&clock); }
    ~Services() { Clock::setShared(nullptr); }
    SystemMonitor monitor{SystemMonitor::procSources()};
    NowPlayingService player;
};

void BM_AbyssClock(benchmark::State& state) {
    frames(state, QSizeF(350, 170), [] { return AbyssSkin::Clock{}.body(); }, 1);
}
BENCHMARK(BM_AbyssClock)->Unit(benchmark::kMillisecond);

void BM_AbyssSonar(benchmark::State& state) {
    Services s;
    s.monitor.loadPreviewData();
    frames(state, QSizeF(350, 170), [&] { return AbyssSkin::Sonar{&s.monitor}.body(); }, 0.1);
}
BENCHMARK(BM_AbyssSonar)->Unit(benchmark::kMillisecond);

void BM_AbyssHydrophone(benchmark::State& state) {
    Services s;
    // The wave placeholder is the face's own drawing; a cover is a plain picture.
    s.player.loadPreviewData();
    frames(state, QSizeF(350, 170), [&] { return AbyssSkin::Hydrophone{&s.player}.body(); }, 1);
}
BENCHMARK(BM_AbyssHydrophone)->Unit(benchmark::kMillisecond);

void BM_AbyssBallast(benchmark::State& state) {
    Services s;
    s.monitor.loadPreviewData();
    frames(state, QSizeF(170, 170), [&] { return AbyssSkin::Ballast{&s.monitor}.body(); }, 1.0 / 15);
}
BENCHMARK(BM_AbyssBallast)->Unit(benchmark::kMillisecond);

// The hull alone, what every face above includes.
void BM_AbyssHullOnly(benchmark::State& state) {
    frames(state, QSizeF(350, 170), [] { return color(Qt::transparent); }, 1);
}
BENCHMARK(BM_AbyssHullOnly)->Unit(benchmark::kMillisecond);

}  // namespace
