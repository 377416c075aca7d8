// A live frame of each motion a widget window composes itself, as the window composes it: what
// lies beneath the pixels the frame and the one before touch put back from the kept copy, the
// frame composed over it and what lies over it laid on (the puts to the window aside). Polar's
// frost rim on a small and a medium panel, abyss's sonar beam under its contacts and its ballast's
// bubbles under the tank's glass, each at scale 1 and 2; `px` counts the pixels a frame touches. Target: 30 µs a window at scale 1, 60 µs
// at scale 2.
#include "bench/support/SampleFaces.h"
#include "main/skins/SkinChrome.h"
#include "main/skins/SkinFaces.h"
#include "platform/view/ComposedMotion.h"
#include "platform/view/Layout.h"
#include "platform/view/Timeline.h"

#include <QPainter>
#include <benchmark/benchmark.h>
#include <functional>
#include <vector>

using namespace kb;
using namespace kb::view;

namespace {

const QDateTime kNow(QDate(2026, 12, 11), QTime(21, 5, 7), Qt::LocalTime);

void composedFrames(benchmark::State& state, Skin skin, WidgetKind kind, double fps) {
    const int scale = int(state.range(0));
    const QSizeF size = kb::size(sizeClass(skin, kind));
    LayoutOptions o;
    o.environment.motionActive = true;
    o.now = kNow;
    Layout l;
    {
        const bench::SampleFaces sample(kNow);
        l = layout(TileChrome::skinTile(SkinFaces::face(skin, kind, sample.env).frame(size.width(), size.height()), skin, kind), size, o);
    }
    // The motion's timeline and the views it lies in.
    Layout::Stepped step;
    std::vector<const LayoutBox*> path;
    const std::function<void(const LayoutBox&)> find = [&](const LayoutBox& b) {
        path.push_back(&b);
        if (b.children.size() == 1 && composedFrameOf(b.children[0])) {
            step.box = &b;
            step.path = path;
        }
        for (const LayoutBox& c : b.children) find(c);
        path.pop_back();
    };
    find(l.root());
    if (!step.box) return state.SkipWithError("no composed motion");
    const LayoutBox& leaf = step.box->children[0];
    const ComposedFrame frame = *composedFrameOf(leaf);
    const ComposedPlace place = composedPlace(leaf.rect, QTransform::fromScale(scale, scale));
    QImage img((size * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    ComposedLayers layers;
    layers.plate = sharedPlate(*frame.art, place.size, place.scale);
    layers.origin = place.origin;
    layers.area = layers.plate->area().translated(place.origin) & img.rect();
    step.area = layers.area;
    const auto drawn = [&](bool beneath) {
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.scale(scale, scale);
        if (beneath) return l.paintBeneath(p, layers.area, step);
        const ComposedMotionsHidden hidden;
        l.paintFrom(p, layers.area, step);
    };
    drawn(false);
    layers.above = KeptPixels(img, layers.area, true);
    drawn(true);
    layers.beneath = KeptPixels(img, layers.area);
    double t = frame.t;
    layers.compose(img, t);
    long long touched = 0;
    for (auto _ : state) {
        const double next = t + 1 / fps;
        for (const QRect& r : layers.compose(img, next, t)) touched += qint64(r.width()) * r.height();
        t = next;
        benchmark::DoNotOptimize(img.constBits());
    }
    state.counters["px"] = benchmark::Counter(double(touched), benchmark::Counter::kAvgIterations);
}

// Polar's rim on the processor's small panel and under the weather's medium face.
void BM_PolarRimFrame(benchmark::State& state) { composedFrames(state, Skin::polar, WidgetKind(state.range(1)), 8); }
BENCHMARK(BM_PolarRimFrame)
    ->Args({1, int(WidgetKind::cpu)})
    ->Args({2, int(WidgetKind::cpu)})
    ->Args({1, int(WidgetKind::weather)})
    ->Args({2, int(WidgetKind::weather)})
    ->Unit(benchmark::kMicrosecond);

void BM_AbyssSonarBeamFrame(benchmark::State& state) { composedFrames(state, Skin::abyss, WidgetKind::network, 10); }
BENCHMARK(BM_AbyssSonarBeamFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_AbyssBubblesFrame(benchmark::State& state) { composedFrames(state, Skin::abyss, WidgetKind::memory, 15); }
BENCHMARK(BM_AbyssBubblesFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
