// One frame of every groove face, each built, laid out and painted at scale 2 on its card, as a
// widget draws it: the clock and the now-playing face (its record turning while the track plays)
// step a second a frame; the others redraw at every new reading. Fills stay on the painting
// thread, as in a widget window. Target: well under the 2 ms a face may take per frame.
#include "bench/support/ComposedFrames.h"
#include "bench/support/SampleFaces.h"
#include "bench/support/SkinFaceFrames.h"
#include "main/services/NowPlayingService.h"
#include "main/skins/groove/GrooveFaces.h"
#include "platform/view/SerialFills.h"

using namespace kb;

namespace {

void BM_GrooveFace(benchmark::State& state) {
    const view::SerialFills serial;
    bench::skinFaceFrames(state, Skin::groove, WidgetKind(state.range(0)), QDateTime(QDate(2026, 12, 11), QTime(21, 5, 7)),
                          std::chrono::seconds(1));
}
BENCHMARK(BM_GrooveFace)
    ->DenseRange(int(WidgetKind::clock), int(WidgetKind::nowPlaying))
    ->Unit(benchmark::kMillisecond);

// The record's label as the window composes it, a frame a second while the sample track plays
// (the printed label), at scale 1 and 2. Target: 60 µs a frame at scale 2.
void BM_GrooveRecordComposed(benchmark::State& state) {
    const view::SerialFills serial;
    const QDateTime start(QDate(2026, 12, 11), QTime(21, 5, 7));
    const bench::SampleFaces sample(start);
    const QSizeF size = kb::size(sizeClass(Skin::groove, WidgetKind::nowPlaying));
    const view::View face = GrooveSkin::Player{sample.env.nowPlaying}.body().frame(size.width(), size.height());
    bench::composedFrames(state, TileChrome::skinTile(face, Skin::groove, WidgetKind::nowPlaying), size, int(state.range(0)), start, 1);
}
BENCHMARK(BM_GrooveRecordComposed)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
