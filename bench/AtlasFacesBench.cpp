// One frame of every atlas face, each built, laid out and painted at scale 2 on its legend card,
// as a widget draws it: the clock and the now-playing face step a second a frame; the others
// redraw at every new reading. Fills stay on the painting thread, as in a widget window. Target:
// well under the 2 ms a face may take per frame.
#include "bench/support/SkinFaceFrames.h"
#include "bench/support/SkinFaceSteps.h"
#include "platform/view/SerialFills.h"

using namespace kb;

namespace {

void BM_AtlasFace(benchmark::State& state) {
    const view::SerialFills serial;
    bench::skinFaceFrames(state, Skin::atlas, WidgetKind(state.range(0)), QDateTime(QDate(2026, 12, 11), QTime(21, 5, 7)),
                          std::chrono::seconds(1));
}
BENCHMARK(BM_AtlasFace)
    ->DenseRange(int(WidgetKind::clock), int(WidgetKind::nowPlaying))
    ->Unit(benchmark::kMillisecond);

// The skin's one motion, the compass needle sweeping a step a second, as a widget window takes it:
// the needle laid out again alone and drawn again over the kept picture beneath it, at scale 2
// and 1, and at 2 with the caches cold. Target: 60 µs a step at scale 2.
void BM_AtlasNeedleStep(benchmark::State& state) {
    bench::skinFaceSteps(state, Skin::atlas, WidgetKind::clock, int(state.range(0)), state.range(1) != 0,
                         QDateTime(QDate(2026, 12, 11), QTime(21, 5, 7)), [](const view::View& face) {
                             return TileChrome::skinTile(face, Skin::atlas, WidgetKind::clock);
                         });
}
BENCHMARK(BM_AtlasNeedleStep)->Args({2, 0})->Args({1, 0})->Args({2, 1})->Unit(benchmark::kMicrosecond);

}  // namespace
