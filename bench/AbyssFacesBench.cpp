// One frame of every abyss face on its riveted hull, built, laid out and painted at scale 2 as a
// widget draws it: the chronometer and the hydrophone step a second a frame, the sonar a tenth of
// a second (its beam turns), the ballast a fifteenth (its bubbles rise); the others redraw at every
// new reading. Fills stay on the painting thread, as in a widget window. Target: well under the
// 2 ms a face may take per frame.
#include "bench/support/SkinFaceFrames.h"
#include "platform/view/SerialFills.h"

#include <cstring>

using namespace kb;

namespace {

const QDateTime kNow(QDate(2026, 12, 11), QTime(21, 5, 7), Qt::LocalTime);

// Arguments: the kind, and the milliseconds a frame moves the clock on.
void BM_AbyssFace(benchmark::State& state) {
    const view::SerialFills serial;
    bench::skinFaceFrames(state, Skin::abyss, WidgetKind(state.range(0)), kNow, std::chrono::milliseconds(state.range(1)));
}
BENCHMARK(BM_AbyssFace)
    ->Args({int(WidgetKind::clock), 1000})
    ->Args({int(WidgetKind::calendar), 1000})
    ->Args({int(WidgetKind::cpu), 1000})
    ->Args({int(WidgetKind::memory), 67})
    ->Args({int(WidgetKind::disk), 1000})
    ->Args({int(WidgetKind::battery), 1000})
    ->Args({int(WidgetKind::network), 100})
    ->Args({int(WidgetKind::downloads), 1000})
    ->Args({int(WidgetKind::processes), 1000})
    ->Args({int(WidgetKind::weather), 1000})
    ->Args({int(WidgetKind::events), 1000})
    ->Args({int(WidgetKind::nowPlaying), 1000})
    ->Unit(benchmark::kMillisecond);

// The hull alone, what every face above includes.
void BM_AbyssHullOnly(benchmark::State& state) {
    const view::SerialFills serial;
    const QSizeF size(350, 170);
    QImage img((size * 2).toSize(), QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(2);
    const view::View tile = TileChrome::skinTile(view::color(Qt::transparent).frame(size.width(), size.height()), Skin::abyss);
    for (auto _ : state) {
        std::memset(img.bits(), 0, size_t(img.sizeInBytes()));
        QPainter p(&img);
        view::render(tile, p, size, {});
    }
}
BENCHMARK(BM_AbyssHullOnly)->Unit(benchmark::kMillisecond);

}  // namespace
