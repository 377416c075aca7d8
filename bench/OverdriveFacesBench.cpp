// One frame of every overdrive face on its chamfered panel, as a widget draws it: the clock steps
// a second a frame (its seconds move every second, its time, date and bar code with the minute),
// the player a second a frame (its bars and time move while a track plays); the others redraw at
// every new reading. Fills stay on the painting thread, as in a widget window. Target: well under
// the 2 ms a face may take per frame.
//
// The motion frames: the glitching figures and the clock's blinking square are composed by the
// window itself (ComposedMotionBench has their rows).
#include "bench/support/SkinFaceFrames.h"
#include "platform/view/SerialFills.h"

using namespace kb;

namespace {

const QDateTime kStart(QDate(2026, 12, 11), QTime(21, 5, 7));

void BM_OverdriveFace(benchmark::State& state) {
    const view::SerialFills serial;
    bench::skinFaceFrames(state, Skin::overdrive, WidgetKind(state.range(0)), kStart, std::chrono::seconds(1));
}
BENCHMARK(BM_OverdriveFace)
    ->DenseRange(int(WidgetKind::clock), int(WidgetKind::nowPlaying))
    ->Unit(benchmark::kMillisecond);

}  // namespace
