// One frame of the paper faces, each built, laid out and painted at scale 2 on the clear tile, as
// a widget does: the clock and the now-playing face redraw every second, the network face (two
// charts on a shared scale) and the weather face (the most marks of the skin) at every new
// reading. Target: well under the 2 ms a face may take per frame.
#include "bench/support/SkinFaceFrames.h"

using namespace kb;

namespace {

void BM_PaperFace(benchmark::State& state) {
    bench::skinFaceFrames(state, Skin::paper, WidgetKind(state.range(0)), QDateTime(QDate(2026, 12, 11), QTime(21, 5, 7)),
                          std::chrono::seconds(1));
}
BENCHMARK(BM_PaperFace)
    ->Arg(int(WidgetKind::clock))
    ->Arg(int(WidgetKind::nowPlaying))
    ->Arg(int(WidgetKind::network))
    ->Arg(int(WidgetKind::weather))
    ->Unit(benchmark::kMillisecond);

}  // namespace
