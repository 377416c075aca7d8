// Frames of the glass faces that redraw every second (the world clock, now playing) at scale 2
// on their pane, flat (previews) and frosted from a 5K desktop picture (a live widget: the
// blurred crop is found in the cache), and the first frost of a pane (cache cleared: what a
// widget pays once after it moves). Target: well under the 2 ms a face may take per frame.
#include "main/services/NowPlayingService.h"
#include "main/skins/glass/GlassChrome.h"
#include "main/skins/glass/GlassFaces.h"
#include "main/skins/glass/GlassPieces.h"
#include "main/wallpapers/Wallpaper.h"
#include "platform/Clock.h"
#include "platform/view/Effects.h"
#include "platform/view/Layout.h"

#include <benchmark/benchmark.h>
#include <cstring>

using namespace kb;
using namespace kb::view;

namespace {

const QDateTime kNow(QDate(2026, 12, 11), QTime(21, 5, 7), Qt::LocalTime);

const QImage& desktop() {
    static const QImage picture = [] {
        QImage img(QSize(5120, 2880), QImage::Format_ARGB32_Premultiplied);
        img.setDevicePixelRatio(2);
        QPainter p(&img);
        Wallpaper::draw(p, Skin::glass, QRectF(0, 0, 2560, 1440));
        return img;
    }();
    return picture;
}

void frames(benchmark::State& state, QSizeF size, const std::function<View(int)>& build, bool clearEachFrame = false) {
    QImage img((size * 2).toSize(), QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(2);
    int tick = 0;
    LayoutOptions o;
    o.environment.motionActive = false;
    for (auto _ : state) {
        if (clearEachFrame) Effects::clearCache();
        std::memset(img.bits(), 0, size_t(img.sizeInBytes()));
        o.now = kNow.addSecs(tick++);
        QPainter p(&img);
        render(build(tick), p, size, o);
    }
}

GlassSkin::Pane pane(bool live) {
    GlassSkin::Pane pane{.isPicture = !live};
    if (live) pane.backdrop = DesktopBackdrop{desktop(), QPointF(900, 400)};
    return pane;
}

void BM_GlassClock(benchmark::State& state) {
    const GlassSkin::Pane p = pane(state.range(0));
    frames(state, QSizeF(350, 170), [&](int) {
        return GlassSkin::Clock{}.body().frame(350, 170).background(p.body());
    });
    state.SetLabel(state.range(0) ? "frosted" : "flat");
}
BENCHMARK(BM_GlassClock)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_GlassPlayer(benchmark::State& state) {
    FixedClock clock(kNow);
    Clock::setShared(&clock);
    NowPlayingService player;
    player.loadPreviewData();
    const GlassSkin::Pane p = pane(state.range(0));
    frames(state, QSizeF(350, 170), [&](int) {
        return GlassSkin::Player{&player}.body().frame(350, 170).background(p.body());
    });
    Clock::setShared(nullptr);
    state.SetLabel(state.range(0) ? "frosted" : "flat");
}
BENCHMARK(BM_GlassPlayer)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_GlassFirstFrost(benchmark::State& state) {
    const GlassSkin::Pane p = pane(true);
    frames(state, QSizeF(350, 170), [&](int) { return color(Qt::transparent).frame(350, 170).background(p.body()); }, true);
}
BENCHMARK(BM_GlassFirstFrost)->Unit(benchmark::kMillisecond);

}  // namespace
