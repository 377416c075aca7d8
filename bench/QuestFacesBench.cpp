// One frame of every quest face on its dialog window, under the hard shadow that covers the whole
// face, as a widget draws it: the clock steps a second a frame (its date line carries the
// seconds), the player a second a frame (its elapsed time moves while a track plays); the others
// redraw at every new reading. Fills stay on the painting thread, as in a widget window.
// Target: well under the 2 ms a face may take per frame.
//
// The motion frames: the hand of the party and the music menu hops twelve times a second; a step
// lays out and draws again only what it changes.
#include "bench/support/SkinFaceFrames.h"
#include "bench/support/SkinFaceSteps.h"
#include "platform/view/SerialFills.h"

using namespace kb;

namespace {

const QDateTime kStart(QDate(2026, 12, 11), QTime(21, 5, 7));

void BM_QuestFace(benchmark::State& state) {
    const view::SerialFills serial;
    bench::skinFaceFrames(state, Skin::quest, WidgetKind(state.range(0)), kStart, std::chrono::seconds(1));
}
BENCHMARK(BM_QuestFace)
    ->DenseRange(int(WidgetKind::clock), int(WidgetKind::nowPlaying))
    ->Unit(benchmark::kMillisecond);

// A hop of the cursor at scale 2 and 1, and with the caches cold.
void BM_QuestCursorHop(benchmark::State& state) {
    bench::skinFaceSteps(state, Skin::quest, WidgetKind(state.range(0)), int(state.range(1)), state.range(2) != 0, kStart,
                         [](const view::View& face) { return TileChrome::skinTile(face, Skin::quest, WidgetKind::processes); });
}
BENCHMARK(BM_QuestCursorHop)
    ->Args({int(WidgetKind::processes), 2, 0})
    ->Args({int(WidgetKind::processes), 1, 0})
    ->Args({int(WidgetKind::processes), 2, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
