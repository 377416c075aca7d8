// One frame of every cockpit face, each built, laid out and painted at scale 2 on its bezel, as a
// widget draws it: the clock and the now-playing face step a second a frame; the others redraw at
// every new reading. Fills stay on the painting thread, as in a widget window. Target: well under
// the 2 ms a face may take per frame.
#include "bench/support/ComposedFrames.h"
#include "bench/support/SkinFaceFrames.h"
#include "main/skins/SkinChrome.h"
#include "main/skins/cockpit/CockpitFaces.h"
#include "platform/view/SerialFills.h"

using namespace kb;

namespace {

const QDateTime kStart(QDate(2026, 12, 11), QTime(21, 5, 7));

void BM_CockpitFace(benchmark::State& state) {
    const view::SerialFills serial;
    bench::skinFaceFrames(state, Skin::cockpit, WidgetKind(state.range(0)), kStart, std::chrono::seconds(1));
}
BENCHMARK(BM_CockpitFace)
    ->DenseRange(int(WidgetKind::clock), int(WidgetKind::nowPlaying))
    ->Unit(benchmark::kMillisecond);

// The radar's sweep as the weather window composes it (fifteen frames a second) under the scope's
// ring, at scale 1 and 2. Target: 60 µs a frame at scale 2.
void BM_CockpitSweepComposed(benchmark::State& state) {
    const QSizeF size = kb::size(sizeClass(Skin::cockpit, WidgetKind::weather));
    WeatherSnapshot snapshot;
    snapshot.place = QStringLiteral("Lisbon");
    snapshot.temperature = 18;
    snapshot.code = 61;
    const view::View face = CockpitSkin::Weather::content(snapshot, {}).frame(size.width(), size.height());
    bench::composedFrames(state, TileChrome::skinTile(face, Skin::cockpit, WidgetKind::weather), size, int(state.range(0)), kStart, 15);
}
BENCHMARK(BM_CockpitSweepComposed)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
