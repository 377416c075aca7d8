// One frame of every hi-fi face, each built, laid out and painted at scale 2 on its faceplate, as a
// widget draws it: the clock steps a second a frame (its colon blinks), the now-playing face steps
// a second a frame while its track plays; the others redraw at every new reading. Fills stay on
// the painting thread, as in a widget window. Target: well under the 2 ms a face may take per
// frame.
#include "bench/support/ComposedFrames.h"
#include "bench/support/SkinFaceFrames.h"
#include "main/skins/hifi/HiFiFaces.h"
#include "platform/view/SerialFills.h"

using namespace kb;

namespace {

void BM_HiFiFace(benchmark::State& state) {
    const view::SerialFills serial;
    bench::skinFaceFrames(state, Skin::hifi, WidgetKind(state.range(0)), QDateTime(QDate(2026, 12, 11), QTime(21, 5, 7)),
                          std::chrono::seconds(1));
}
BENCHMARK(BM_HiFiFace)
    ->DenseRange(int(WidgetKind::clock), int(WidgetKind::nowPlaying))
    ->Unit(benchmark::kMillisecond);

// The processor meter's needle as the window composes it (fifteen frames a second), at scale 1
// and 2. Target: 60 µs a frame at scale 2.
void BM_HiFiNeedleComposed(benchmark::State& state) {
    const view::SerialFills serial;
    const QDateTime start(QDate(2026, 12, 11), QTime(21, 5, 7));
    const QSizeF size = kb::size(sizeClass(Skin::hifi, WidgetKind::cpu));
    const view::View face = HiFiSkin::CPU::meter(0.42).body().frame(size.width(), size.height());
    bench::composedFrames(state, TileChrome::skinTile(face, Skin::hifi, WidgetKind::cpu), size, int(state.range(0)), start, 15);
}
BENCHMARK(BM_HiFiNeedleComposed)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
