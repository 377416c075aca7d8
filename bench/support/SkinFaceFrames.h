#pragma once
// Frames of one skin's face as a widget draws them: the face over the sample services, framed to
// its tile, in the skin's tile chrome, built, laid out and painted at scale 2, the clock moving on
// by `step` each frame.
#include "bench/support/SampleFaces.h"
#include "main/skins/SkinChrome.h"
#include "main/skins/SkinFaces.h"
#include "platform/view/Layout.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>

namespace kb::bench {

inline void skinFaceFrames(benchmark::State& state, Skin skin, WidgetKind kind, const QDateTime& start,
                           std::chrono::milliseconds step) {
    SampleFaces sample(start);
    const QSizeF size = kb::size(sizeClass(skin, kind));
    QImage img((size * 2).toSize(), QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(2);
    view::LayoutOptions o;
    qint64 tick = 0;
    for (auto _ : state) {
        std::memset(img.bits(), 0, size_t(img.sizeInBytes()));
        o.now = start.addMSecs(step.count() * tick++);
        sample.clock.set(*o.now);
        QPainter p(&img);
        const view::View face = SkinFaces::face(skin, kind, sample.env).frame(size.width(), size.height());
        view::render(TileChrome::skinTile(face, skin, kind), p, size, o);
    }
    state.SetLabel(rawValue(kind).toStdString());
}

}  // namespace kb::bench
