// One frame of every kyoto face, each built, laid out and painted at scale 2 on the hanging scroll,
// as a widget draws it: the clock (its ensō grows every second) and the now-playing face (its
// progress stroke every second while a track plays) step a second a frame; the others redraw at
// every new reading. Fills stay on the painting thread, as in a widget window. Target: well under
// the 2 ms a face may take per frame.
#include "bench/support/SkinFaceFrames.h"
#include "platform/view/SerialFills.h"

using namespace kb;

namespace {

void BM_KyotoFace(benchmark::State& state) {
    const view::SerialFills serial;
    bench::skinFaceFrames(state, Skin::kyoto, WidgetKind(state.range(0)), QDateTime(QDate(2026, 12, 11), QTime(21, 5, 7)),
                          std::chrono::seconds(1));
}
BENCHMARK(BM_KyotoFace)
    ->DenseRange(int(WidgetKind::clock), int(WidgetKind::nowPlaying))
    ->Unit(benchmark::kMillisecond);

// The clock's second as a widget window takes it: the ring's timeline laid out again alone and its
// area drawn again at scale 2 (the whole face is built afresh only when the minute turns, counted
// as `rebuilds`); `restep_us` is the laying out alone. The ensō is the skin's only motion.
void BM_KyotoClockSecond(benchmark::State& state) {
    const view::SerialFills serial;
    const QDateTime start(QDate(2026, 12, 11), QTime(21, 5, 7));
    FixedClock clock(start);
    Clock::setShared(&clock);
    const QSizeF size = kb::size(sizeClass(Skin::kyoto, WidgetKind::clock));
    const int scale = 2;
    QImage img((size * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(scale);
    const auto tile = [size] {
        return TileChrome::skinTile(SkinFaces::face(Skin::kyoto, WidgetKind::clock, {}).frame(size.width(), size.height()),
                                    Skin::kyoto, WidgetKind::clock);
    };
    view::LayoutOptions o;
    o.now = start;
    auto full = [&] {
        img.fill(Qt::transparent);
        QPainter p(&img);
        return view::render(tile(), p, size, o);
    };
    view::Layout l = full();
    QDateTime now = start;
    long long pixels = 0, rebuilds = 0, steps = 0;
    double restepNs = 0;
    for (auto _ : state) {
        now = l.nextUpdate().value_or(now.addSecs(1)).toLocalTime();
        clock.set(now);
        const auto t0 = std::chrono::steady_clock::now();
        const auto area = l.restep(now, scale, nullptr, true);
        restepNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
        ++steps;
        if (!area) {
            o.now = now;
            l = full();
            ++rebuilds;
            continue;
        }
        QRegion points;
        for (const QRect& r : *area)
            points += QRect(r.topLeft() / scale, (r.bottomRight() + QPoint(scale, scale)) / scale - QPoint(1, 1));
        QPainter p(&img);
        p.setClipRegion(points);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(points.boundingRect(), Qt::transparent);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        l.paint(p, *area);
        for (const QRect& r : *area) pixels += qint64(r.width()) * r.height();
    }
    Clock::setShared(nullptr);
    state.counters["pixels"] = benchmark::Counter(double(pixels), benchmark::Counter::kAvgIterations);
    state.counters["rebuilds"] = double(rebuilds);
    state.counters["restep_us"] = restepNs / 1000 / double(std::max(1LL, steps));
}
BENCHMARK(BM_KyotoClockSecond)->Unit(benchmark::kMicrosecond);

}  // namespace
