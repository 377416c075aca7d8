// Painting and PNG encoding of every skin's wallpaper, measured apart and together (what a
// desktop picture costs), at 2880 x 1800 and 5120 x 2880.
// Run: WallpaperBench [--benchmark_filter='png/.*/5120'] (KB_WALLPAPER_THREADS sets the threads)
#include "bench/support/BenchMain.h"
#include "main/core/Skin.h"
#include "platform/view/PngWriter.h"
#include "main/wallpapers/Wallpaper.h"

#include <QString>
#include <benchmark/benchmark.h>

namespace {

// Times the painting of a wallpaper, its PNG encoding, and both in one call, for each skin at two
// sizes. The cases are registered from the skin list at run time, once the application exists, and
// each receives its skin and size as extra arguments. Results go through DoNotOptimize so that the
// compiler can't drop the work.
void paint(benchmark::State& state, kb::Skin skin, QSizeF size) {
    for (auto _ : state) {
        QImage image = kb::Wallpaper::render(skin, size);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void encode(benchmark::State& state, kb::Skin skin, QSizeF size) {
    // Painted once, ahead of the loop, so that only the encoding is timed.
    const QImage image = kb::Wallpaper::render(skin, size);
    int64_t bytes = 0;
    for (auto _ : state) {
        const QByteArray data = kb::view::encodeOpaquePng(image);
        bytes = data.size();
        benchmark::DoNotOptimize(data.constData());
    }
    // Size of the last encoded file in units of 1,000,000 bytes, not MiB.
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

void paintAndEncode(benchmark::State& state, kb::Skin skin, QSizeF size) {
    for (auto _ : state) {
        const QByteArray data = kb::Wallpaper::png(skin, size);
        benchmark::DoNotOptimize(data.constData());
    }
}

}  // namespace

const kb::bench::Setup setup([] {
    for (const QSizeF size : {QSizeF(2880, 1800), QSizeF(5120, 2880)}) {
        // Gives "/2880x1800" or "/5120x2880"; coming last in the name, it lets a filter pick one
        // size across all skins.
        const std::string suffix =
            QStringLiteral("/%1x%2").arg(static_cast<int>(size.width())).arg(static_cast<int>(size.height())).toStdString();
        for (const kb::Skin skin : kb::allSkins) {
            const std::string raw = kb::rawValue(skin).toStdString();
            // Wall time is used because work spread over other threads would not show in the main
            // thread's processor time.
            benchmark::RegisterBenchmark((std::string("paint/") + raw + suffix).c_str(), paint, skin, size)->Unit(benchmark::kMillisecond)->UseRealTime();
            benchmark::RegisterBenchmark((std::string("encode/") + raw + suffix).c_str(), encode, skin, size)->Unit(benchmark::kMillisecond)->UseRealTime();
            benchmark::RegisterBenchmark((std::string("png/") + raw + suffix).c_str(), paintAndEncode, skin, size)->Unit(benchmark::kMillisecond)->UseRealTime();
        }
    }
});
