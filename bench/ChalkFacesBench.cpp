// One frame of every chalk face, each built, laid out and painted at scale 2 with its dust glow and,
// for the boxed kinds, its chalk frame, as a widget draws it: the clock and the now-playing face
// step a second a frame; the others redraw at every new reading. Fills stay on the painting
// thread, as in a widget window. Target: well under the 2 ms a face may take per frame. The skin
// has no motion between redraws (its clock shows no seconds; the player's line moves with the
// once-a-second redraw measured here), so there is no step to measure apart.
#include "bench/support/SkinFaceFrames.h"
#include "platform/view/SerialFills.h"

using namespace kb;

namespace {

void BM_ChalkFace(benchmark::State& state) {
    const view::SerialFills serial;
    bench::skinFaceFrames(state, Skin::chalk, WidgetKind(state.range(0)), QDateTime(QDate(2026, 12, 11), QTime(21, 5, 7)),
                          std::chrono::seconds(1));
}
BENCHMARK(BM_ChalkFace)
    ->DenseRange(int(WidgetKind::clock), int(WidgetKind::nowPlaying))
    ->Unit(benchmark::kMillisecond);

}  // namespace
