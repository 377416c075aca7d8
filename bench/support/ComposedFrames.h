#pragma once
// Live frames of a composed motion as a widget window takes them: what lies beneath the pixels the
// frame and the one before touch put back from the kept copy, the frame composed over it and what
// lies over it laid on (the puts to the window aside). `tile` is laid out at `size`; its first
// composed motion is the one measured, stepping at `fps` from `start`; `px` counts the pixels a
// frame touches, `plateKB` the heap its plate keeps (what a window showing it holds for it).
#include "platform/view/ComposedMotion.h"
#include "platform/view/Layout.h"
#include "platform/view/Timeline.h"

#include <QPainter>
#include <benchmark/benchmark.h>
#include <functional>
#include <malloc.h>
#include <vector>

namespace kb::bench {

inline void composedFrames(benchmark::State& state, const view::View& tile, QSizeF size, int scale, const QDateTime& start,
                           double fps) {
    using namespace kb::view;
    LayoutOptions o;
    o.environment.motionActive = true;
    o.now = start;
    const Layout l = layout(tile, size, o);
    // The motion's timeline and the views it lies in.
    Layout::Stepped step;
    std::vector<const LayoutBox*> path;
    const std::function<void(const LayoutBox&)> find = [&](const LayoutBox& b) {
        path.push_back(&b);
        if (!step.box && b.children.size() == 1 && composedFrameOf(b.children[0])) {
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
    double plateKB = 0;
    {
        // A plate of its own (the shared one may have been made by an earlier run).
        const size_t heapBefore = mallinfo2().uordblks;
        const auto own = frame.art->plate(place.size, place.scale);
        plateKB = (double(mallinfo2().uordblks) - double(heapBefore)) / 1024;
    }
    layers.plate = sharedPlate(frame.art, place.size, place.scale);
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
    state.counters["plateKB"] = plateKB;
}

}  // namespace kb::bench
