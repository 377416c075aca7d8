// One frame of every bauhaus face, each built, laid out and painted at scale 2 on its cream card,
// as a widget draws it: the clock (its hands step every second) and the now-playing face (its
// record turns every second while a track plays) step a second a frame; the others redraw at every
// new reading. Fills stay on the painting thread, as in a widget window. Target: well under the
// 2 ms a face may take per frame.
#include "bench/support/SkinFaceFrames.h"
#include "bench/support/SkinFaceSteps.h"
#include "platform/view/SerialFills.h"

using namespace kb;

namespace {

void BM_BauhausFace(benchmark::State& state) {
    const view::SerialFills serial;
    bench::skinFaceFrames(state, Skin::bauhaus, WidgetKind(state.range(0)), QDateTime(QDate(2026, 12, 11), QTime(21, 5, 7)),
                          std::chrono::seconds(1));
}
BENCHMARK(BM_BauhausFace)
    ->DenseRange(int(WidgetKind::clock), int(WidgetKind::nowPlaying))
    ->Unit(benchmark::kMillisecond);

// The clock's second as a widget window takes it, at scale 2 (most screens at 1 as well): the
// hands' timeline laid out again alone and drawn again over the kept picture of the dial, the
// skin's motion (the record turns the same way while a track plays); also with the caches cold.
void BM_BauhausClockSecond(benchmark::State& state) {
    bench::skinFaceSteps(state, Skin::bauhaus, WidgetKind::clock, int(state.range(0)), state.range(1) != 0,
                         QDateTime(QDate(2026, 12, 11), QTime(21, 5, 7)), [](const view::View& face) {
                             return TileChrome::skinTile(face, Skin::bauhaus, WidgetKind::clock);
                         });
}
BENCHMARK(BM_BauhausClockSecond)->Args({2, 0})->Args({1, 0})->Args({2, 1})->Unit(benchmark::kMicrosecond);

}  // namespace
