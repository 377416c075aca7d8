// One frame of every cockpit face, each built, laid out and painted at scale 2 on its bezel, as a
// widget draws it: the clock and the now-playing face step a second a frame; the others redraw at
// every new reading. Fills stay on the painting thread, as in a widget window. Target: well under
// the 2 ms a face may take per frame. The radar's sweep, which the weather window composes itself,
// is measured with the other composed motions (ComposedMotionBench).
#include "bench/support/SkinFaceFrames.h"
#include "platform/view/SerialFills.h"

using namespace kb;

namespace {

const QDateTime kStart(QDate(2026, 12, 11), QTime(21, 5, 7));

void BM_CockpitFace(benchmark::State& state) {
    const view::SerialFills serial;
    bench::skinFaceFrames(state, Skin::cockpit, WidgetKind(state.range(0)), kStart, std::chrono::seconds(1));
}
BENCHMARK(BM_CockpitFace)
    ->DenseRange(int(WidgetKind::clock), int(WidgetKind::nowPlaying))
    ->Unit(benchmark::kMillisecond);

}  // namespace
