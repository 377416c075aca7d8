#pragma once
// One motion step of a laid-out tile, as a widget window takes it: the due timelines laid out again
// alone and only their area drawn again over the kept picture, over a kept copy of what lies
// beneath a lone timeline, with the fills on the painting thread. `restep_us` is the laying out
// alone. With `cold`, the step comes after sleeping, its data and code long gone from the caches:
// more memory than the caches hold is walked before every step, outside the timing.
#include "bench/support/SampleFaces.h"
#include "main/skins/SkinFaces.h"
#include "platform/LocalZone.h"
#include "platform/view/Layout.h"
#include "platform/view/SerialFills.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <functional>
#include <vector>

namespace kb::bench {

// `tile` puts the face, framed to its size class, in its tile.
inline void skinFaceSteps(benchmark::State& state, Skin skin, WidgetKind kind, int scale, bool cold, const QDateTime& start,
                          const std::function<view::View(const view::View& face)>& tile) {
    using namespace kb::view;
    LocalZone::refresh();  // the zone pinned, as the program does: local times read no zone file
    SampleFaces sample(start);
    FixedClock& clock = sample.clock;
    const FaceEnvironment& env = sample.env;
    const QSizeF size = kb::size(sizeClass(skin, kind));
    QImage img((size * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(scale);
    img.fill(Qt::transparent);
    LayoutOptions o;
    o.environment.motionActive = true;
    o.now = start;
    Layout l;
    {
        QPainter p(&img);
        l = render(tile(SkinFaces::face(skin, kind, env).frame(size.width(), size.height())), p, size, o);
    }
    long long pixels = 0;
    QImage beneath;
    QRegion keptArea;
    QDateTime now = start;
    SerialFills serial;  // as a widget window paints
    std::vector<char> evict(cold ? size_t(64) << 20 : 0, 1);
    double restepNs = 0;
    int n = 0;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            for (size_t i = 0; i < evict.size(); i += 64) evict[i]++;
            state.ResumeTiming();
        }
        const auto next = l.nextUpdate();
        now = next ? next->toLocalTime() : now.addMSecs(125);  // the shared clock reads local time
        clock.set(now);
        std::vector<Layout::Stepped> stepped;
        const auto t0 = std::chrono::steady_clock::now();
        const auto area = l.restep(now, scale, &stepped, true);
        restepNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
        if (!area) {
            state.SkipWithError("the step needed a rebuild");
            break;
        }
        QRegion points;
        for (const QRect& r : *area) points += QRect(r.topLeft() / scale, (r.bottomRight() + QPoint(scale, scale)) / scale - QPoint(1, 1));
        // What lies beneath a lone step comes from a copy drawn at the first step, as a widget keeps it.
        const bool split = stepped.size() == 1 && !stepped.front().path.empty();
        const bool kept = split && keptArea == *area;
        if (kept)
            for (const QRect& r : *area)
                for (int y = r.top(); y <= r.bottom(); ++y)
                    std::memcpy(img.scanLine(y) + size_t(r.left()) * 4, beneath.constScanLine(y) + size_t(r.left()) * 4, size_t(r.width()) * 4);
        QPainter p(&img);
        p.setClipRegion(points);
        if (!kept) {
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.fillRect(points.boundingRect(), Qt::transparent);
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
        if (!split) {
            l.paint(p, *area);
        } else {
            if (!kept) {
                l.paintBeneath(p, *area, stepped.front());
                beneath = img.copy();
                keptArea = *area;
            }
            l.paintFrom(p, *area, stepped.front());
        }
        for (const QRect& r : *area) pixels += qint64(r.width()) * r.height();
        ++n;
    }
    state.counters["restep_us"] = restepNs / 1000 / std::max(1, n);
    state.counters["pixels"] = benchmark::Counter(double(pixels), benchmark::Counter::kAvgIterations);
    state.SetLabel((rawValue(skin) + "/" + rawValue(kind) + " @" + QString::number(scale) + "x").toStdString());
}

}  // namespace kb::bench
