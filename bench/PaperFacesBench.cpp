// One frame of the paper faces, each built, laid out and painted at scale 2 on the clear tile, as
// a widget does: the clock and the now-playing face redraw every second, the network face (two
// charts on a shared scale) and the weather face (the most marks of the skin) at every new
// reading. Target: well under the 2 ms a face may take per frame.
#include "main/services/NowPlayingService.h"
#include "main/services/SystemMonitor.h"
#include "main/services/WeatherService.h"
#include "main/skins/SkinFaces.h"
#include "platform/Clock.h"
#include "platform/view/Layout.h"

#include <benchmark/benchmark.h>
#include <cstring>

using namespace kb;
using namespace kb::view;

namespace {

const QDateTime kNow(QDate(2026, 12, 11), QTime(21, 5, 7));

void BM_PaperFace(benchmark::State& state) {
    const WidgetKind kind = WidgetKind(state.range(0));
    FixedClock clock(kNow);
    Clock::setShared(&clock);
    SystemMonitor monitor(SystemMonitor::procSources());
    monitor.loadPreviewData();
    NowPlayingService player;
    player.loadPreviewData();
    WeatherService weather{nullptr, nullptr, nullptr};
    weather.loadPreviewData();
    FaceEnvironment env;
    env.monitor = &monitor;
    env.nowPlaying = &player;
    env.weather = &weather;
    const QSizeF size = kb::size(sizeClass(Skin::paper, kind));
    QImage img((size * 2).toSize(), QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(2);
    LayoutOptions o;
    int tick = 0;
    for (auto _ : state) {
        std::memset(img.bits(), 0, size_t(img.sizeInBytes()));
        o.now = kNow.addSecs(tick++);
        clock.set(*o.now);
        QPainter p(&img);
        render(SkinFaces::face(Skin::paper, kind, env).frame(size.width(), size.height()), p, size, o);
    }
    Clock::setShared(nullptr);
    state.SetLabel(rawValue(kind).toStdString());
}
BENCHMARK(BM_PaperFace)
    ->Arg(int(WidgetKind::clock))
    ->Arg(int(WidgetKind::nowPlaying))
    ->Arg(int(WidgetKind::network))
    ->Arg(int(WidgetKind::weather))
    ->Unit(benchmark::kMillisecond);

}  // namespace
