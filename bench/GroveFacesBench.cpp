// One frame of every grove face, each built, laid out and painted at scale 2 on its pane, as a
// widget draws it: the now-playing face (its bloom turns every second while a track plays) steps a
// second a frame; the others redraw at every new reading. Fills stay on the painting thread, as in
// a widget window. Target: well under the 2 ms a face may take per frame.
#include "bench/support/SkinFaceFrames.h"
#include "bench/support/SkinFaceSteps.h"
#include "platform/view/SerialFills.h"

using namespace kb;

namespace {

void BM_GroveFace(benchmark::State& state) {
    const view::SerialFills serial;
    bench::skinFaceFrames(state, Skin::grove, WidgetKind(state.range(0)), QDateTime(QDate(2026, 12, 11), QTime(21, 5, 7)),
                          std::chrono::seconds(1));
}
BENCHMARK(BM_GroveFace)
    ->DenseRange(int(WidgetKind::clock), int(WidgetKind::nowPlaying))
    ->Unit(benchmark::kMillisecond);

// The clock's sprigs as a widget window takes their frames (fifteen a second), at scale 2 (most
// screens at 1 as well): the swaying sprig laid out again alone and drawn again over the kept
// picture beneath it; also with the caches cold. Target: 60 µs a frame.
void BM_GroveSprigFrame(benchmark::State& state) {
    bench::skinFaceSteps(state, Skin::grove, WidgetKind::clock, int(state.range(0)), state.range(1) != 0,
                         QDateTime(QDate(2026, 12, 11), QTime(21, 5, 7)), [](const view::View& face) {
                             return TileChrome::skinTile(face, Skin::grove, WidgetKind::clock);
                         });
}
BENCHMARK(BM_GroveSprigFrame)->Args({2, 0})->Args({1, 0})->Args({2, 1})->Unit(benchmark::kMicrosecond);

}  // namespace
