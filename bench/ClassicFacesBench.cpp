// One frame of the classic faces in their windows: the clock and the music window redraw every
// second, the network face (two plots on dotted grids) and the memory face (three bars) at every
// reading, the weather face (the boxed table) at every forecast, the disk face (its checkerboard
// bar) at every volume reading. Target: well under the 2 ms a face may take per frame.
#include "bench/support/SkinFaceFrames.h"

using namespace kb;

namespace {

void BM_ClassicFace(benchmark::State& state) {
    bench::skinFaceFrames(state, Skin::classic, WidgetKind(state.range(0)), QDateTime(QDate(2026, 12, 11), QTime(21, 5, 7)),
                          std::chrono::seconds(1));
}
BENCHMARK(BM_ClassicFace)
    ->Arg(int(WidgetKind::clock))
    ->Arg(int(WidgetKind::memory))
    ->Arg(int(WidgetKind::network))
    ->Arg(int(WidgetKind::weather))
    ->Arg(int(WidgetKind::nowPlaying))
    ->Arg(int(WidgetKind::disk))
    ->Unit(benchmark::kMillisecond);

}  // namespace
