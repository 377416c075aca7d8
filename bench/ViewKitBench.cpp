// Building, laying out and painting a face-sized view tree (about 60 nodes, text, gradients and
// two shadows) at scale 2, as a widget does once a second. Target: under 2 ms per frame.
#include "platform/view/Effects.h"
#include "platform/view/Layout.h"
#include "platform/view/TextService.h"

#include <benchmark/benchmark.h>
#include <cstring>

using namespace kb::view;
using kb::withOpacity;

namespace {

// Times a view tree on its way from construction to pixels, and sets parts of that cost apart. The
// clock face is rebuilt in each iteration, then either laid out and painted into one reused image,
// or only laid out. Two further cases paint a single shadowed rectangle, one leaving the effects
// cache alone and one emptying it before each paint, so their difference shows what the cache
// saves.
kb::Font font(double size, kb::FontWeight w = kb::FontWeight::regular) {
    return kb::Fonts::system(size, w, kb::FontDesign::standard);
}

// A clock face with a small month strip: ~60 nodes once modifiers are counted; two shadows: the
// panel's (static) and a glow on the seconds (new every frame). `wholeFaceShadow` adds a third
// around everything, which changes every frame: the worst case.
View face(int second, bool wholeFaceShadow = false) {
    const QColor ink(30, 30, 36), soft(130, 130, 140), accent(230, 80, 70);
    Views days;
    // Index 4 gets the filled circle: its letter is F and its number 7 + 4 = 11, in step with the
    // Friday, December 11 written elsewhere on the face.
    for (int i = 0; i < 7; ++i)
        days.push_back(vstack(1, {text(QString("MTWTFSS").mid(i, 1)).font(font(10.5)).foreground(soft),
                                  text(QString::number(7 + i)).font(font(10.5)).frame(19, 15)
                                      .background(i == 4 ? View(circle().fill(accent).frame(20, 20)) : View())})
                           .frame({.maxWidth = infinity}));
    // The end radius of 12 is half the 24-point circle it fills, so the glow fades to nothing at
    // the rim.
    const Paint glow = RadialGradient{evenStops({withOpacity(accent, 0.6), withOpacity(accent, 0)}), UnitPoint::center, 0, 12};
    // The bar at the bottom has 350 - 2 * 22 = 306 points to fill: second 30 gives 153, while
    // second 0 gives the minimum of 3, so some accent stays visible.
    const View v = vstack(HAlign::leading, 4, {
        hstack({text("Friday").font(font(11, kb::FontWeight::semibold)).uppercased().tracking(1).foreground(soft), spacer(),
                circle().fill(glow).frame(24, 24)}),
        hstack(VAlign::firstTextBaseline, 8, {
            text("21:05").font(font(54.5, kb::FontWeight::light)).monospacedDigit().lineLimit(1).minimumScaleFactor(0.6),
            text(QString::asprintf("%02d", second)).font(font(22)).foreground(accent).monospacedDigit().shadow(withOpacity(accent, 0.6), 4),
        }),
        hstack(0, days),
        spacer(0),
        hstack({text("December 11, 2026").uppercased().font(font(12)).tracking(0.5).foreground(soft), spacer(),
                circle().fill(withOpacity(accent, 0.675)).frame(5, 5), text("CET").font(font(11)).foreground(soft)}),
        zstack(Alignment::leading, {capsule().fill(withOpacity(ink, 0.1)),
                                    capsule().fill(accent).frame(std::max(3.0, 306.0 * second / 60), std::nullopt)})
            .frame(std::nullopt, 3),
    }).padding(Edge::horizontal, 22).padding(Edge::vertical, 18).foreground(ink)
      .frame(350, 170)
      .background(roundedRectangle(22).fill(QColor(246, 246, 248)).shadow(QColor(0, 0, 0, 60), 12, 0, 6))
      .overlay(roundedRectangle(22).strokeBorder(withOpacity(ink, 0.08), 1));
    return wholeFaceShadow ? v.shadow(QColor(0, 0, 0, 30), 2, 0, 1) : v;
}

int countNodes(const LayoutBox& b) {
    int n = 1;
    for (const auto& c : b.children) n += countNodes(c);
    return n;
}

void BM_FaceFrame(benchmark::State& state) {
    QImage img(QSize(380, 200) * 2, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(2);
    int second = 0;
    Layout last;
    for (auto _ : state) {
        // The image is reused, so it goes back to transparent first; otherwise translucent shadows
        // would build up from frame to frame. This clearing is part of the measured time.
        std::memset(img.bits(), 0, size_t(img.sizeInBytes()));
        QPainter p(&img);
        last = render(face(second, state.range(0) != 0), p, QSizeF(380, 200));
        second = (second + 1) % 60;  // the seconds change every frame, as on a clock
    }
    // The counters describe the last frame's layout alone, not a sum over the iterations.
    state.counters["nodes"] = countNodes(last.root());
    state.counters["measures"] = double(last.counters().measures);
    state.counters["memoHits"] = double(last.counters().memoHits);
}
BENCHMARK(BM_FaceFrame)->Arg(0)->Arg(1)->ArgName("wholeFaceShadow")->Unit(benchmark::kMillisecond);

void BM_FaceLayoutOnly(benchmark::State& state) {
    LayoutOptions o;
    // Matches the device pixel ratio of 2 that the painted case sets on its image.
    o.pixelScale = 2;
    for (auto _ : state) benchmark::DoNotOptimize(layout(face(7), QSizeF(380, 200), o));
}
BENCHMARK(BM_FaceLayoutOnly)->Unit(benchmark::kMicrosecond);

void BM_ShadowCached(benchmark::State& state) {
    const View v = rectangle().fill(QColor(Qt::white)).frame(100, 40).shadow(QColor(0, 0, 0, 120), 10, 0, 3);
    QImage img(QSize(200, 120) * 2, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(2);
    for (auto _ : state) {
        QPainter p(&img);
        render(v, p, QSizeF(200, 120));
    }
}
BENCHMARK(BM_ShadowCached)->Unit(benchmark::kMicrosecond);

void BM_ShadowUncached(benchmark::State& state) {
    const View v = rectangle().fill(QColor(Qt::white)).frame(100, 40).shadow(QColor(0, 0, 0, 120), 10, 0, 3);
    QImage img(QSize(200, 120) * 2, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(2);
    for (auto _ : state) {
        // Inside the timed loop, so the figure includes the clearing as well as making the shadow
        // again.
        Effects::clearCache();
        QPainter p(&img);
        render(v, p, QSizeF(200, 120));
    }
}
BENCHMARK(BM_ShadowUncached)->Unit(benchmark::kMicrosecond);

}  // namespace
