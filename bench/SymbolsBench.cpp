// Cost of drawing one symbol: the first draw parses the picture, later draws reuse it.
#include "platform/view/Symbols.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

void drawSymbol(benchmark::State& state, const char* name) {
    const int side = static_cast<int>(state.range(0));
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter p(&image);
        kb::Symbols::draw(p, QString::fromLatin1(name), QRectF(0, 0, side, side), QColor(240, 200, 80),
                          kb::FontWeight::semibold);
    }
}

void BM_DrawCloudSunFill(benchmark::State& state) { drawSymbol(state, "cloud.sun.fill"); }
void BM_DrawGlobe(benchmark::State& state) { drawSymbol(state, "globe"); }
BENCHMARK(BM_DrawCloudSunFill)->Arg(12)->Arg(24)->Arg(96);
BENCHMARK(BM_DrawGlobe)->Arg(12)->Arg(24)->Arg(96);

}  // namespace
