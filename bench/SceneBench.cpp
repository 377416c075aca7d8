// What one refresh of the desktop decoration costs on the main thread for a 2880 × 1800 screen
// (1440 × 900 points at two pixels a point) with twelve widgets: the ornament drawn, the covered
// area found and cut out; without a compositor, the shape made too. Between refreshes the
// decoration does nothing. Run: SceneBench [--benchmark_filter=midnight]
#include "bench/support/BenchMain.h"
#include "main/scene/SceneWindow.h"

#include <benchmark/benchmark.h>

namespace {

// Three rows of four, as a full desktop lays them out.
std::vector<kb::ornament::Item> twelve() {
    using kb::WidgetKind;
    const WidgetKind kinds[] = {WidgetKind::clock, WidgetKind::cpu,     WidgetKind::memory,  WidgetKind::disk,
                                WidgetKind::battery, WidgetKind::weather, WidgetKind::events, WidgetKind::network,
                                WidgetKind::downloads, WidgetKind::calendar, WidgetKind::nowPlaying, WidgetKind::quote};
    std::vector<kb::ornament::Item> items;
    for (int i = 0; i < 12; ++i)
        items.push_back({kinds[i], QRectF(140 + (i % 4) * 300, 120 + (i / 4) * 230, 170, 170)});
    return items;
}

void refresh(benchmark::State& state, kb::Skin skin, bool composited) {
    const std::vector<kb::ornament::Item> items = twelve();
    for (auto _ : state) {
        kb::SceneWindow::Composed c = kb::SceneWindow::compose(skin, items, QSize(1440, 900), 2, composited);
        benchmark::DoNotOptimize(c.picture.constBits());
    }
}

}  // namespace

BENCHMARK_CAPTURE(refresh, obsidian, kb::Skin::obsidian, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(refresh, midnight, kb::Skin::midnight, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(refresh, pulse, kb::Skin::pulse, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(refresh, prism, kb::Skin::prism, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(refresh, carbon, kb::Skin::carbon, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(refresh, velvet, kb::Skin::velvet, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(refresh, polar, kb::Skin::polar, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(refresh, mono, kb::Skin::mono, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(refresh, field, kb::Skin::field, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(refresh, midnightShaped, kb::Skin::midnight, false)->Unit(benchmark::kMillisecond);
