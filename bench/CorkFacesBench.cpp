// One frame of every cork face, each built, laid out and painted at scale 2 on its scrap of paper
// and turned by its tilt, as a widget draws it: the clock steps a second a frame (it changes with
// the minute) and the ticket a second a frame (its elapsed time moves while a track plays); the
// others redraw at every new reading. Fills stay on the painting thread, as in a widget window.
// Target: well under the 2 ms a face may take per frame.
#include "bench/support/SkinFaceFrames.h"
#include "bench/support/SkinFaceSteps.h"
#include "platform/view/SerialFills.h"

using namespace kb;

namespace {

void BM_CorkFace(benchmark::State& state) {
    const view::SerialFills serial;
    bench::skinFaceFrames(state, Skin::cork, WidgetKind(state.range(0)), QDateTime(QDate(2026, 12, 11), QTime(21, 5, 7)),
                          std::chrono::seconds(1));
}
BENCHMARK(BM_CorkFace)
    ->DenseRange(int(WidgetKind::clock), int(WidgetKind::nowPlaying))
    ->Unit(benchmark::kMillisecond);

// The ticket's second as a widget window takes it, at scale 2 and 1: the one moving part of the
// skin, the elapsed time of a playing track; also with the caches cold.
void BM_CorkTicketSecond(benchmark::State& state) {
    bench::skinFaceSteps(state, Skin::cork, WidgetKind::nowPlaying, int(state.range(0)), state.range(1) != 0,
                         QDateTime(QDate(2026, 12, 11), QTime(21, 5, 7)), [](const view::View& face) {
                             return TileChrome::skinTile(face, Skin::cork, WidgetKind::nowPlaying);
                         });
}
BENCHMARK(BM_CorkTicketSecond)->Args({2, 0})->Args({1, 0})->Args({2, 1})->Unit(benchmark::kMicrosecond);

}  // namespace
