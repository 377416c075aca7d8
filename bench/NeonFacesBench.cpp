// One frame of every neon face, each built, laid out and painted at scale 2 on the neon card, as a
// widget draws it: the weather face (the retro sun's banded disc and its glow, a chrome
// temperature, two signs), the now-playing face (every second, the cassette and its glows), the
// clock (every second), the sign boards of the readings. The frames step by an eighth of a second,
// so the signs' flicker bursts come round too. Fills stay on the painting thread, as in a widget
// window. Target: well under the 2 ms a face may take per frame.
#include "bench/support/SkinFaceFrames.h"
#include "platform/view/SerialFills.h"

using namespace kb;

namespace {

void BM_NeonFace(benchmark::State& state) {
    const view::SerialFills serial;
    bench::skinFaceFrames(state, Skin::neon, WidgetKind(state.range(0)), QDateTime(QDate(2026, 12, 11), QTime(12, 5, 7)),
                          std::chrono::milliseconds(125));
}
BENCHMARK(BM_NeonFace)
    ->DenseRange(int(WidgetKind::clock), int(WidgetKind::nowPlaying))
    ->Unit(benchmark::kMillisecond);

}  // namespace
