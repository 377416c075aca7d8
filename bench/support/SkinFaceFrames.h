#pragma once
// Frames of one skin's face as a widget draws them: the face over the sample services, framed to
// its tile, in the skin's tile chrome, built, laid out and painted at scale 2, the clock moving on
// by `step` each frame.
#include "main/services/NowPlayingService.h"
#include "main/services/SystemMonitor.h"
#include "main/services/WeatherService.h"
#include "main/skins/SkinChrome.h"
#include "main/skins/SkinFaces.h"
#include "platform/Clock.h"
#include "platform/view/Layout.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>

namespace kb::bench {

inline void skinFaceFrames(benchmark::State& state, Skin skin, WidgetKind kind, const QDateTime& start,
                           std::chrono::milliseconds step) {
    FixedClock clock(start);
    Clock::setShared(&clock);
    SystemMonitor monitor(SystemMonitor::procSources());
    monitor.loadPreviewData();
    NowPlayingService player;
    player.loadPreviewData();
    WeatherService weather{nullptr, nullptr, nullptr};
    weather.loadPreviewData();
    FaceEnvironment env;
    env.monitor = &monitor;
    env.nowPlaying = &player;
    env.weather = &weather;
    const QSizeF size = kb::size(sizeClass(skin, kind));
    QImage img((size * 2).toSize(), QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(2);
    view::LayoutOptions o;
    qint64 tick = 0;
    for (auto _ : state) {
        std::memset(img.bits(), 0, size_t(img.sizeInBytes()));
        o.now = start.addMSecs(step.count() * tick++);
        clock.set(*o.now);
        QPainter p(&img);
        const view::View face = SkinFaces::face(skin, kind, env).frame(size.width(), size.height());
        view::render(TileChrome::skinTile(face, skin, kind), p, size, o);
    }
    Clock::setShared(nullptr);
    state.SetLabel(rawValue(kind).toStdString());
}

}  // namespace kb::bench
