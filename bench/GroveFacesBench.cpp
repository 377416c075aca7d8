// One frame of every grove face, each built, laid out and painted at scale 2 on its pane, as a
// widget draws it: the clock steps a second a frame, its sprigs swaying; the now-playing face (its bloom turns every second while a track plays) steps a
// second a frame; the others redraw at every new reading. Fills stay on the painting thread, as in
// a widget window. Target: well under the 2 ms a face may take per frame.
#include "bench/support/ComposedFrames.h"
#include "bench/support/SkinFaceFrames.h"
#include "bench/support/SkinFaceSteps.h"
#include "main/skins/grove/GroveFaces.h"
#include "platform/view/SerialFills.h"

using namespace kb;

namespace {

void BM_GroveFace(benchmark::State& state) {
    const view::SerialFills serial;
    bench::skinFaceFrames(state, Skin::grove, WidgetKind(state.range(0)), QDateTime(QDate(2026, 12, 11), QTime(21, 5, 7)),
                          std::chrono::seconds(1));
}
BENCHMARK(BM_GroveFace)
    ->DenseRange(int(WidgetKind::clock), int(WidgetKind::nowPlaying))
    ->Unit(benchmark::kMillisecond);

// The clock's sprigs as a widget window takes their frames (fifteen a second): laid out again
// alone and drawn again over the kept picture beneath them, at scale 2 and 1, and at 2 with the
// caches cold; and as the window composes them itself (BM_GroveSprigsComposed), at scale 1 and 2.
// Target: 60 µs a frame at scale 2.
void BM_GroveSprigFrame(benchmark::State& state) {
    bench::skinFaceSteps(state, Skin::grove, WidgetKind::clock, int(state.range(0)), state.range(1) != 0,
                         QDateTime(QDate(2026, 12, 11), QTime(21, 5, 7)), [](const view::View& face) {
                             return TileChrome::skinTile(face, Skin::grove, WidgetKind::clock);
                         });
}
BENCHMARK(BM_GroveSprigFrame)->Args({2, 0})->Args({1, 0})->Args({2, 1})->Unit(benchmark::kMicrosecond);

void BM_GroveSprigsComposed(benchmark::State& state) {
    const QDateTime start(QDate(2026, 12, 11), QTime(21, 5, 7));
    const QSizeF size = kb::size(sizeClass(Skin::grove, WidgetKind::clock));
    const view::View face = GroveSkin::Clock{}.content(start).frame(size.width(), size.height());
    bench::composedFrames(state, TileChrome::skinTile(face, Skin::grove, WidgetKind::clock), size, int(state.range(0)), start, 15);
}
BENCHMARK(BM_GroveSprigsComposed)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
