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
#include "platform/view/ComposedMotion.h"
#include "platform/view/Layout.h"
#include "platform/view/Timeline.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <functional>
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

void BM_MinimalStep(benchmark::State& state) {
    const Skin skin = Skin(state.range(0));
    bench::skinFaceSteps(state, skin, WidgetKind(state.range(1)), int(state.range(2)), state.range(3) != 0, kNow,
                         [skin](const View& face) { return face.background(MinimalSkin::Panel{MinimalLook::of(skin), false}.body()); });
}
// The rim of polar as the layout steps it (in a window it is composed instead: BM_PolarRimFrame),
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

// A live frame of polar's rim as a widget window composes it: what lies beneath its area put back
// from the kept copy and the rim composed over it (the puts to the window aside), for a medium
// and a large panel. Target: 30 µs a window at scale 1, 60 µs at scale 2.
void BM_PolarRimFrame(benchmark::State& state) {
    const int scale = int(state.range(0));
    const QSizeF size = kb::size(sizeClass(Skin::polar, WidgetKind(state.range(1))));
    LayoutOptions o;
    o.environment.motionActive = true;
    o.now = kNow;
    const Layout l = layout(MinimalSkin::Panel{MinimalLook::of(Skin::polar), false}.body(), size, o);
    const LayoutBox* leaf = nullptr;
    const std::function<void(const LayoutBox&)> find = [&](const LayoutBox& b) {
        if (composedFrameOf(b)) leaf = &b;
        for (const LayoutBox& c : b.children) find(c);
    };
    find(l.root());
    if (!leaf) return state.SkipWithError("no composed rim");
    const ComposedPlace place = composedPlace(leaf->rect, QTransform::fromScale(scale, scale));
    const auto plate = sharedPlate(*composedFrameOf(*leaf)->art, place.size, place.scale);
    QImage img((size * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor(20, 30, 45, 200));
    const QRegion area = plate->area().translated(place.origin) & img.rect();
    std::vector<quint32> beneath;
    for (const QRect& r : area)
        for (int y = r.top(); y <= r.bottom(); ++y) {
            const auto* row = reinterpret_cast<const quint32*>(img.constScanLine(y)) + r.left();
            beneath.insert(beneath.end(), row, row + r.width());
        }
    double t = Schedule::secondsSinceReference(kNow);
    for (auto _ : state) {
        const quint32* from = beneath.data();
        for (const QRect& r : area)
            for (int y = r.top(); y <= r.bottom(); ++y, from += r.width())
                std::memcpy(reinterpret_cast<quint32*>(img.scanLine(y)) + r.left(), from, size_t(r.width()) * 4);
        plate->compose(img, place.origin, t, &area);
        t += 0.125;
        benchmark::DoNotOptimize(img.constBits());
    }
    state.SetLabel(QStringLiteral("%1 px").arg(beneath.size()).toStdString());
}
BENCHMARK(BM_PolarRimFrame)
    ->Args({1, int(WidgetKind::cpu)})
    ->Args({2, int(WidgetKind::cpu)})
    ->Args({1, int(WidgetKind::calendar)})
    ->Args({2, int(WidgetKind::calendar)})
    ->Unit(benchmark::kMicrosecond);
