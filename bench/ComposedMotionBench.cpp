// A live frame of each motion a widget window composes itself, as the window composes it: what
// lies beneath the pixels the frame and the one before touch put back from the kept copy, the
// frame composed over it and what lies over it laid on (the puts to the window aside). Polar's
// frost rim on a small and a medium panel, abyss's sonar beam under its contacts and its ballast's
// bubbles under the tank's glass, apollo's activity lamp beside the clock, hi-fi's VU needle
// under its pivot cover, quest's hand hopping before the party's first member and before the
// music menu's middle entry, overdrive's glitching figure on the processor's readout and the
// clock's blinking square, atlas's compass needle stepping over its card, neon's signs flickering
// (the clock's weekday, the disk's "storage"), aero's gel sheens on the processor meter and the
// busiest apps' four gels, and groove's record label turning beside the player's stepping time,
// each at scale 1 and 2. Target: 30 µs a window at scale 1, 60 µs at scale 2.
#include "bench/support/ComposedFrames.h"
#include "bench/support/SampleFaces.h"
#include "main/skins/SkinChrome.h"
#include "main/skins/SkinFaces.h"
#include "main/skins/abyss/AbyssPieces.h"
#include "main/skins/quest/QuestPieces.h"

#include <benchmark/benchmark.h>

using namespace kb;

namespace {

const QDateTime kNow(QDate(2026, 12, 11), QTime(21, 5, 7), Qt::LocalTime);

void composedFrames(benchmark::State& state, Skin skin, WidgetKind kind, double fps) {
    const QSizeF size = kb::size(sizeClass(skin, kind));
    const bench::SampleFaces sample(kNow);
    const view::View tile = TileChrome::skinTile(SkinFaces::face(skin, kind, sample.env).frame(size.width(), size.height()), skin, kind);
    bench::composedFrames(state, tile, size, int(state.range(0)), kNow, fps);
}

// Polar's rim on the processor's small panel and under the weather's medium face.
void BM_PolarRimFrame(benchmark::State& state) { composedFrames(state, Skin::polar, WidgetKind(state.range(1)), 8); }
BENCHMARK(BM_PolarRimFrame)
    ->Args({1, int(WidgetKind::cpu)})
    ->Args({2, int(WidgetKind::cpu)})
    ->Args({1, int(WidgetKind::weather)})
    ->Args({2, int(WidgetKind::weather)})
    ->Unit(benchmark::kMicrosecond);

void BM_AbyssSonarBeamFrame(benchmark::State& state) { composedFrames(state, Skin::abyss, WidgetKind::network, AbyssSkin::SonarBeam::fps); }
BENCHMARK(BM_AbyssSonarBeamFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_AbyssBubblesFrame(benchmark::State& state) { composedFrames(state, Skin::abyss, WidgetKind::memory, AbyssSkin::BallastBubbles::fps); }
BENCHMARK(BM_AbyssBubblesFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_CockpitSweepFrame(benchmark::State& state) { composedFrames(state, Skin::cockpit, WidgetKind::weather, 15); }
BENCHMARK(BM_CockpitSweepFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// Apollo's activity lamp beside the clock's display, eight frames a second.
void BM_ApolloActivityLampFrame(benchmark::State& state) { composedFrames(state, Skin::apollo, WidgetKind::clock, 8); }
BENCHMARK(BM_ApolloActivityLampFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// Hi-fi's VU needle over the processor's dial, under its pivot cover and the dial's rim.
void BM_HiFiNeedleFrame(benchmark::State& state) { composedFrames(state, Skin::hifi, WidgetKind::cpu, 15); }
BENCHMARK(BM_HiFiNeedleFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// Quest's hand before the party's first member and before the music menu's middle entry.
void BM_QuestCursorFrame(benchmark::State& state) {
    composedFrames(state, Skin::quest, WidgetKind(state.range(1)), QuestSkin::Cursor::fps);
}
BENCHMARK(BM_QuestCursorFrame)
    ->Args({1, int(WidgetKind::processes)})
    ->Args({2, int(WidgetKind::processes)})
    ->Args({1, int(WidgetKind::nowPlaying)})
    ->Args({2, int(WidgetKind::nowPlaying)})
    ->Unit(benchmark::kMicrosecond);

// Overdrive's processor figure glitching at its bursts' rate, and the clock's blinking square.
void BM_OverdriveGlitchFrame(benchmark::State& state) { composedFrames(state, Skin::overdrive, WidgetKind::cpu, 28); }
BENCHMARK(BM_OverdriveGlitchFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_OverdriveLiveSquareFrame(benchmark::State& state) { composedFrames(state, Skin::overdrive, WidgetKind::clock, 1.5); }
BENCHMARK(BM_OverdriveLiveSquareFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// Atlas's compass needle, a step a second over the clock's card.
void BM_AtlasCompassNeedleFrame(benchmark::State& state) { composedFrames(state, Skin::atlas, WidgetKind::clock, 1); }
BENCHMARK(BM_AtlasCompassNeedleFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// Neon's flickering signs: the clock's leaning weekday and the disk's "storage", at the bursts' rate.
void BM_NeonSignFrame(benchmark::State& state) { composedFrames(state, Skin::neon, WidgetKind(state.range(1)), 28); }
BENCHMARK(BM_NeonSignFrame)
    ->Args({1, int(WidgetKind::clock)})
    ->Args({2, int(WidgetKind::clock)})
    ->Args({1, int(WidgetKind::disk)})
    ->Args({2, int(WidgetKind::disk)})
    ->Unit(benchmark::kMicrosecond);

// Aero's sheen crossing the processor meter's gel, and the four gels of the busiest apps in one window.
void BM_AeroSheenFrame(benchmark::State& state) { composedFrames(state, Skin::aero, WidgetKind(state.range(1)), 15); }
BENCHMARK(BM_AeroSheenFrame)
    ->Args({1, int(WidgetKind::cpu)})
    ->Args({2, int(WidgetKind::cpu)})
    ->Args({1, int(WidgetKind::processes)})
    ->Args({2, int(WidgetKind::processes)})
    ->Unit(benchmark::kMicrosecond);

// Groove's record label, a frame a second while the sample track plays.
void BM_GrooveRecordFrame(benchmark::State& state) { composedFrames(state, Skin::groove, WidgetKind::nowPlaying, 1); }
BENCHMARK(BM_GrooveRecordFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
