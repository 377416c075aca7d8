// One frame of every kyoto face, each built, laid out and painted at scale 2 on the hanging scroll,
// as a widget draws it: the clock (its ensō grows every second) and the now-playing face (its
// progress stroke every second while a track plays) step a second a frame; the others redraw at
// every new reading. Fills stay on the painting thread, as in a widget window. Target: well under
// the 2 ms a face may take per frame.
#include "bench/support/SkinFaceFrames.h"
#include "bench/support/SkinFaceSteps.h"
#include "platform/view/SerialFills.h"

using namespace kb;

namespace {

void BM_KyotoFace(benchmark::State& state) {
    const view::SerialFills serial;
    bench::skinFaceFrames(state, Skin::kyoto, WidgetKind(state.range(0)), QDateTime(QDate(2026, 12, 11), QTime(21, 5, 7)),
                          std::chrono::seconds(1));
}
BENCHMARK(BM_KyotoFace)
    ->DenseRange(int(WidgetKind::clock), int(WidgetKind::nowPlaying))
    ->Unit(benchmark::kMillisecond);

// The clock's second as a widget window takes it, at scale 2 (most screens at 1 as well): the
// ring's timeline laid out again alone and drawn again over the kept picture of the scroll, the
// face's only motion; also with the caches cold.
void BM_KyotoClockSecond(benchmark::State& state) {
    bench::skinFaceSteps(state, Skin::kyoto, WidgetKind::clock, int(state.range(0)), state.range(1) != 0,
                         QDateTime(QDate(2026, 12, 11), QTime(21, 5, 7)), [](const view::View& face) {
                             return TileChrome::skinTile(face, Skin::kyoto, WidgetKind::clock);
                         });
}
BENCHMARK(BM_KyotoClockSecond)->Args({2, 0})->Args({1, 0})->Args({2, 1})->Unit(benchmark::kMicrosecond);

}  // namespace
