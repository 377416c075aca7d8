// One frame of the neon faces that cost most: the weather face (the retro sun's banded disc and
// its glow, a chrome temperature, two signs), the now-playing face (every second, the cassette
// and its glows), the clock (every second) and the cpu sign board (every sampling tick), each
// built, laid out and painted at scale 2 on the neon card, as a widget does. The frames step by
// an eighth of a second, so the signs' flicker bursts come round too. Target: well under the 2 ms
// a face may take per frame.
#include "main/services/NowPlayingService.h"
#include "main/services/SystemMonitor.h"
#include "main/services/WeatherService.h"
#include "main/skins/neon/NeonChrome.h"
#include "main/skins/SkinFaces.h"
#include "platform/Clock.h"
#include "platform/view/Layout.h"

#include <benchmark/benchmark.h>
#include <cstring>

using namespace kb;
using namespace kb::view;

namespace {

const QDateTime kNow(QDate(2026, 12, 11), QTime(12, 5, 7));

void frames(benchmark::State& state, WidgetKind kind) {
    FixedClock clock(kNow);
    Clock::setShared(&clock);
    SystemMonitor monitor(SystemMonitor::procSources());
    monitor.loadPreviewData();
    NowPlayingService player;
    player.loadPreviewData();
    WeatherService weather(nullptr, nullptr, nullptr);
    weather.loadPreviewData();
    FaceEnvironment env;
    env.monitor = &monitor;
    env.nowPlaying = &player;
    env.weather = &weather;
    const QSizeF size = kb::size(sizeClass(Skin::neon, kind));
    QImage img((size * 2).toSize(), QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(2);
    LayoutOptions o;
    int tick = 0;
    for (auto _ : state) {
        std::memset(img.bits(), 0, size_t(img.sizeInBytes()));
        o.now = kNow.addMSecs(125 * tick++);
        clock.set(*o.now);
        QPainter p(&img);
        const View tile = SkinFaces::face(Skin::neon, kind, env)
                              .frame(size.width(), size.height())
                              .background(NeonSkin::card(kind));
        render(tile, p, size, o);
    }
    Clock::setShared(nullptr);
    state.SetLabel(rawValue(kind).toStdString());
}

void BM_NeonFace(benchmark::State& state) { frames(state, WidgetKind(state.range(0))); }
BENCHMARK(BM_NeonFace)
    ->Arg(int(WidgetKind::weather))
    ->Arg(int(WidgetKind::nowPlaying))
    ->Arg(int(WidgetKind::clock))
    ->Arg(int(WidgetKind::cpu))
    ->Unit(benchmark::kMillisecond);

}  // namespace
