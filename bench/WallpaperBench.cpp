// Painting and PNG encoding of every skin's wallpaper, measured apart, at 2880 x 1800 and
// 5120 x 2880. Run: WallpaperBench [--benchmark_filter=paint/glass]
#include "bench/support/BenchMain.h"
#include "main/core/Skin.h"
#include "platform/view/PngWriter.h"
#include "main/wallpapers/Wallpaper.h"

#include <benchmark/benchmark.h>

namespace {

void paint(benchmark::State& state, kb::Skin skin, QSizeF size) {
    for (auto _ : state) {
        QImage image = kb::Wallpaper::render(skin, size);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void encode(benchmark::State& state, kb::Skin skin, QSizeF size) {
    const QImage image = kb::Wallpaper::render(skin, size);
    int64_t bytes = 0;
    for (auto _ : state) {
        const QByteArray data = kb::view::encodeOpaquePng(image);
        bytes = data.size();
        benchmark::DoNotOptimize(data.constData());
    }
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

}  // namespace

const kb::bench::Setup setup([] {
    for (const QSizeF size : {QSizeF(2880, 1800), QSizeF(5120, 2880)}) {
        const std::string suffix = "/" + std::to_string(static_cast<int>(size.width())) + "x" + std::to_string(static_cast<int>(size.height()));
        for (const kb::Skin skin : kb::allSkins) {
            const std::string raw = kb::rawValue(skin).toStdString();
            benchmark::RegisterBenchmark(("paint/" + raw + suffix).c_str(), paint, skin, size)->Unit(benchmark::kMillisecond)->UseRealTime();
            benchmark::RegisterBenchmark(("encode/" + raw + suffix).c_str(), encode, skin, size)->Unit(benchmark::kMillisecond)->UseRealTime();
        }
    }
});
