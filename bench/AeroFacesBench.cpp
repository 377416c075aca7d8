// One frame of every aero face, each built, laid out and painted at scale 2 on its glass, as a
// widget draws it: the clock and the now-playing face step a second a frame; the others redraw at
// every new reading. Fills stay on the painting thread, as in a widget window. Target: well under
// the 2 ms a face may take per frame. The gels' sheens, which the windows compose themselves, are
// measured with the other composed motions (ComposedMotionBench).
#include "bench/support/SkinFaceFrames.h"
#include "platform/view/SerialFills.h"

using namespace kb;

namespace {

void BM_AeroFace(benchmark::State& state) {
    const view::SerialFills serial;
    bench::skinFaceFrames(state, Skin::aero, WidgetKind(state.range(0)), QDateTime(QDate(2026, 12, 11), QTime(21, 5, 7)),
                          std::chrono::seconds(1));
}
BENCHMARK(BM_AeroFace)
    ->DenseRange(int(WidgetKind::clock), int(WidgetKind::nowPlaying))
    ->Unit(benchmark::kMillisecond);

}  // namespace
