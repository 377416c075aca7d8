// One frame of every apollo face on its enamel panel, as a widget draws it: the clock steps a
// second a frame (its lamps and R1 are looked at every second), the player a second a frame (its
// elapsed time moves while a track plays); the others redraw at every new reading. Fills stay on
// the painting thread, as in a widget window. Target: well under the 2 ms a face may take per
// frame.
//
// The motion frames: the clock's activity lamp flickers at eight frames a second, composed by the
// window itself (ComposedMotionBench has its row).
#include "bench/support/SkinFaceFrames.h"
#include "platform/view/SerialFills.h"

using namespace kb;

namespace {

const QDateTime kStart(QDate(2026, 12, 11), QTime(21, 5, 7));

void BM_ApolloFace(benchmark::State& state) {
    const view::SerialFills serial;
    bench::skinFaceFrames(state, Skin::apollo, WidgetKind(state.range(0)), kStart, std::chrono::seconds(1));
}
BENCHMARK(BM_ApolloFace)
    ->DenseRange(int(WidgetKind::clock), int(WidgetKind::nowPlaying))
    ->Unit(benchmark::kMillisecond);

}  // namespace
