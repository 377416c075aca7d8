// One frame of the neon faces that cost most: the weather face (the retro sun's banded disc and
// its glow, a chrome temperature, two signs), the now-playing face (every second, the cassette
// and its glows), the clock (every second) and the cpu sign board (every sampling tick), each
// built, laid out and painted at scale 2 on the neon card, as a widget does. The frames step by
// an eighth of a second, so the signs' flicker bursts come round too. Target: well under the 2 ms
// a face may take per frame.
#include "bench/support/SkinFaceFrames.h"

using namespace kb;

namespace {

// An eighth of a second a frame, so the signs' flicker bursts come round too.
void BM_NeonFace(benchmark::State& state) {
    bench::skinFaceFrames(state, Skin::neon, WidgetKind(state.range(0)), QDateTime(QDate(2026, 12, 11), QTime(12, 5, 7)),
                          std::chrono::milliseconds(125));
}
BENCHMARK(BM_NeonFace)
    ->Arg(int(WidgetKind::weather))
    ->Arg(int(WidgetKind::nowPlaying))
    ->Arg(int(WidgetKind::clock))
    ->Arg(int(WidgetKind::cpu))
    ->Unit(benchmark::kMillisecond);

}  // namespace
