// One frame of the shared faces that redraw most: the running focus timer (every second) and the
// moon and sun face (every minute, two shadows), built, laid out and painted at scale 2 inside
// their tile chrome, as a widget does. Target: well under the 2 ms a face may take per frame.
// Also a countdown face whose title is 100,000 characters long, drawn whole with its text service
// emptied first: under 50 ms, what a face of a short title costs.
#include "main/core/base/Fonts.h"
#include "main/skins/SkinRegistry.h"
#include "main/core/SkinStyle.h"
#include "main/faces/FocusFace.h"
#include "main/faces/SkyFace.h"
#include "main/skins/SkinChrome.h"
#include "main/tools/PreviewRenderer.h"
#include "main/widgets/WidgetBody.h"
#include "platform/view/TextService.h"
#include "main/services/FocusTimer.h"
#include "main/services/WeatherService.h"
#include "platform/Clock.h"
#include "platform/view/Layout.h"

#include <benchmark/benchmark.h>
#include <cstring>

using namespace kb;
using namespace kb::view;

namespace {

const QDateTime kNow(QDate(2025, 12, 11), QTime(14, 20, 0), Qt::LocalTime);

void frames(benchmark::State& state, const std::function<View(int)>& build) {
    QImage img(QSize(170, 170) * 2, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(2);
    int tick = 0;
    LayoutOptions o;
    o.environment.motionActive = false;
    for (auto _ : state) {
        std::memset(img.bits(), 0, size_t(img.sizeInBytes()));
        o.now = kNow.addSecs(tick++);
        QPainter p(&img);
        render(build(tick), p, QSizeF(170, 170), o);
    }
}

void BM_FocusRunning(benchmark::State& state) {
    const Skin skin = Skin(state.range(0));
    FixedClock clock(kNow);
    Clock::setShared(&clock);
    FocusTimer timer([] { return FocusTimer::Settings{}; }, nullptr, nullptr);
    timer.reset();
    timer.start();
    frames(state, [&](int) { return TileChrome::skinTile(FocusFace::view(style(skin), dial(skin), timer).frame(170, 170), skin, WidgetKind::focus); });
    timer.pause();
    Clock::setShared(nullptr);
    state.SetLabel(rawValue(skin).toStdString());
}
BENCHMARK(BM_FocusRunning)->Arg(int(Skin::glass))->Arg(int(Skin::hifi))->Arg(int(Skin::neon))->Unit(benchmark::kMillisecond);

void BM_SkyFace(benchmark::State& state) {
    WeatherSnapshot w;
    w.sunrise = QDateTime(kNow.date(), QTime(7, 35));
    w.sunset = QDateTime(kNow.date(), QTime(16, 58));
    const Skin skin = Skin::obsidian;
    frames(state, [&](int) { return TileChrome::skinTile(SkyFace::view(style(skin), &w).frame(170, 170), skin, WidgetKind::sky); });
}
BENCHMARK(BM_SkyFace)->Unit(benchmark::kMillisecond);

void BM_LongCountdownTitle(benchmark::State& state) {
    WidgetConfig c(WidgetKind::countdown, Skin::neon, WidgetScale::medium, QPointF());
    QString title;
    while (title.size() < 100000) title += QStringLiteral("Ünïcode words ");
    c.countdownTitle = title.left(100000);
    for (auto _ : state) {
        TextService::shared().clear();
        benchmark::DoNotOptimize(
            renderImage(widgetBody(c, false, {}, false), c.size(), 1, PreviewRenderer::renderOptions(1)));
    }
}
BENCHMARK(BM_LongCountdownTitle)->Unit(benchmark::kMillisecond);

}  // namespace
