// One frame of the minimal faces that redraw most: the clock (every second, with its breathing
// dot), the now-playing face (every second) and the cpu face (every sampling tick, with its
// chart), each built, laid out and painted at scale 2 on its panel, as a widget does. The frost
// panel (polar) redraws its rim 8 times a second; its steps are measured at scale 1 (most screens)
// and 2. Target: well under the 2 ms a face may take per frame.
#include "bench/support/SkinFaceSteps.h"
#include "main/services/NowPlayingService.h"
#include "main/services/SystemMonitor.h"
#include "main/skins/minimal/MinimalLook.h"
#include "main/skins/minimal/MinimalChrome.h"
#include "main/skins/SkinFaces.h"
#include "platform/Clock.h"
#include "platform/view/Layout.h"

#include <benchmark/benchmark.h>
#include <cstring>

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

void BM_MinimalStep(benchmark::State& state) {
    const Skin skin = Skin(state.range(0));
    bench::skinFaceSteps(state, skin, WidgetKind(state.range(1)), int(state.range(2)), state.range(3) != 0, kNow,
                         [skin](const View& face) { return face.background(MinimalSkin::Panel{MinimalLook::of(skin), false}.body()); });
}
// The rim of polar as the layout steps it (in a window it is composed instead: ComposedMotionBench),
// alone under the processor's face and under the views the photo, weather and calendar faces lay
// over it; the minimal clock's seconds and breathing dot (steps whose entries take the same room);
// each also cold.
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
