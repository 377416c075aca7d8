// What laying out one screen's widgets costs when the screens change or the program starts: a
// preset moved whole onto a laptop's screen, one that must shrink (one linear program per axis),
// twenty staggered bodies with plates above them shrunk by the same solve (solved again for each
// pair it brings together), stand-ins packed beside a laptop panel's own preset, and twenty bodies
// that cover too much to lie apart, where every solve fails and every order the packing may try is
// tried before they are laid out least covered (the worst case). Each must stay well under 50 ms.
// Besides, the box a skin paints around its preset (drawnAround/...), which the layout asks once for
// each arrangement on a screen: a few milliseconds at most; and a preset carried to a laptop's
// screen with it (carriedWithDrawing/...).
// Run: ScreenLayoutBench [--benchmark_filter=unpackable]
#include "bench/support/BenchMain.h"
#include "main/skins/SkinRegistry.h"
#include "main/themes/Presets.h"
#include "main/widgets/WidgetGeometry.h"

#include <benchmark/benchmark.h>

namespace {

namespace g = kb::WidgetGeometry;
using kb::WidgetPlacement::Screens;

Screens oneScreen(QSizeF size) {
    Screens s;
    s.list.push_back({"A", QRectF(QPointF(), size), QRectF(QPointF(), size)});
    return s;
}

g::Stored placed(QRectF frame, QRectF area, bool standingIn = false) {
    g::Stored w;
    w.frame = frame;
    w.area = area;
    w.display = standingIn ? QStringLiteral("B") : QStringLiteral("A");
    w.standingIn = standingIn;
    return w;
}

std::vector<g::Stored> presetOn(kb::Skin skin, const QRectF& area, bool standingIn = false) {
    std::vector<g::Stored> out;
    for (const kb::PlacedWidget& p : kb::preset(skin).frames(skin, area.size())) {
        g::Stored w = placed(QRectF(kb::WidgetPlacement::presetOrigin(area, p.frame), p.config.size()), area, standingIn);
        w.reach = kb::ornamentReach(skin);
        w.holder = kb::reachHolder(skin);
        w.clock = p.config.kind == kb::WidgetKind::clock;
        out.push_back(w);
    }
    return out;
}

void run(benchmark::State& state, const std::vector<g::Stored>& widgets, const Screens& screens) {
    for (auto _ : state) benchmark::DoNotOptimize(g::shownPlaces(widgets, screens));
}

void movedWhole(benchmark::State& state) {
    run(state, presetOn(kb::Skin::hifi, QRectF(0, 0, 1920, 1080)), oneScreen({1366, 768}));
}

void shrunk(benchmark::State& state) {
    run(state, presetOn(kb::Skin::paper, QRectF(0, 0, 1920, 1080)), oneScreen({1280, 800}));
}

// Twenty bodies in staggered rows, each with a plate above it, made for 2560 x 1440.
void twentySolved(benchmark::State& state) {
    std::vector<g::Stored> widgets;
    for (int i = 0; i < 20; ++i) {
        const double shift = (i / 5) % 2 ? 150 : 0;
        widgets.push_back(placed(QRectF(60 + shift + (i % 5) * 460, 60 + (i / 5) * 340, 200 + (i % 3) * 30, 150),
                                 QRectF(0, 0, 2560, 1440)));
        widgets.back().reach = QMarginsF(4, 26, 4, 0);
    }
    run(state, widgets, oneScreen({1366, 768}));
}

void standInsPacked(benchmark::State& state) {
    std::vector<g::Stored> widgets = presetOn(kb::Skin::hifi, QRectF(0, 0, 960, 540));
    const std::vector<g::Stored> away = presetOn(kb::Skin::hifi, QRectF(0, 0, 1920, 1080), true);
    for (size_t i : {0, 4, 7, 9}) widgets.push_back(away[i]);
    run(state, widgets, oneScreen({960, 540}));
}

// Twenty bodies of 200 x 200 made for a large screen, on one that holds eighteen at most.
void unpackable(benchmark::State& state) {
    std::vector<g::Stored> widgets;
    for (int i = 0; i < 20; ++i)
        widgets.push_back(placed(QRectF(40 + (i % 5) * 300, 40 + (i / 5) * 250, 200, 200), QRectF(0, 0, 1920, 1080)));
    run(state, widgets, oneScreen({1300, 640}));
}

// The skin's preset made for 1920 x 1080, where the user left it.
void drawnAround(benchmark::State& state, kb::Skin skin) {
    const std::vector<g::Stored> widgets = presetOn(skin, QRectF(0, 0, 1920, 1080));
    std::vector<std::pair<kb::Skin, kb::WidgetKind>> wearing;
    for (const kb::PlacedWidget& p : kb::preset(skin).frames(skin, {1920, 1080})) wearing.emplace_back(skin, p.config.kind);
    std::vector<QRectF> frames;
    for (const g::Stored& w : widgets) frames.push_back(w.frame);
    for (auto _ : state) benchmark::DoNotOptimize(g::drawnAroundGroup(wearing, frames));
}

// A preset carried to a smaller screen with the decoration shown: what the skin draws around the
// group is measured where it was made, and again where the solve brings the bodies.
void carriedWithDrawing(benchmark::State& state, kb::Skin skin) {
    const std::vector<g::Stored> widgets = presetOn(skin, QRectF(0, 0, 1920, 1080));
    std::vector<std::pair<kb::Skin, kb::WidgetKind>> wearing;
    for (const kb::PlacedWidget& p : kb::preset(skin).frames(skin, {1920, 1080})) wearing.emplace_back(skin, p.config.kind);
    const g::DrawnAround drawn = [&](const std::vector<size_t>& which, const std::vector<QRectF>& frames) {
        std::vector<std::pair<kb::Skin, kb::WidgetKind>> some;
        for (size_t i : which) some.push_back(wearing[i]);
        return g::drawnAroundGroup(some, frames);
    };
    const Screens screen = oneScreen({1366, 768});
    for (auto _ : state) benchmark::DoNotOptimize(g::shownPlaces(widgets, screen, drawn));
}

}  // namespace

BENCHMARK(movedWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(shrunk)->Unit(benchmark::kMillisecond);
BENCHMARK(twentySolved)->Unit(benchmark::kMillisecond);
BENCHMARK(standInsPacked)->Unit(benchmark::kMillisecond);
BENCHMARK(unpackable)->Unit(benchmark::kMillisecond);
// A dot grid stamped by the thousand, a wide blurred beam, a masthead of text, flat shapes, cables
// with their shadows, a glowing thread of beads.
BENCHMARK_CAPTURE(drawnAround, midnight, kb::Skin::midnight)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(drawnAround, prism, kb::Skin::prism)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(drawnAround, paper, kb::Skin::paper)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(drawnAround, bauhaus, kb::Skin::bauhaus)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(drawnAround, hifi, kb::Skin::hifi)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(drawnAround, obsidian, kb::Skin::obsidian)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(carriedWithDrawing, midnight, kb::Skin::midnight)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(carriedWithDrawing, prism, kb::Skin::prism)->Unit(benchmark::kMillisecond);
