// What one desktop preview costs on the main thread: the glass and mono presets' miniature
// desktops rendered at the cards' 720 × 450 with sample data, and a preview read back from the
// disk cache instead. Run: DesktopPreviewBench [--benchmark_filter=render]
#include "bench/support/BenchMain.h"
#include "main/themes/DesktopCanvas.h"
#include "main/themes/PreviewServices.h"
#include "main/wallpapers/ImageCache.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

namespace {

QImage flatWallpaper() {
    QImage image(1152, 720, QImage::Format_RGB32);
    image.fill(QColor(40, 90, 160));
    return image;
}

void render(benchmark::State& state, kb::Skin skin) {
    kb::PreviewServices services;
    const kb::DesktopCanvas canvas = kb::DesktopCanvas::preset(skin, flatWallpaper());
    for (auto _ : state) {
        QImage picture = canvas.render(0.5, services.environment());
        benchmark::DoNotOptimize(picture.constBits());
    }
}

void fromDisk(benchmark::State& state) {
    QTemporaryDir dir;
    kb::PreviewServices services;
    const QString file = dir.filePath("preset-glass-b1-r16.jpg");
    kb::ImageDiskCache::write(kb::DesktopCanvas::preset(kb::Skin::glass, flatWallpaper()).render(0.5, services.environment()), file);
    for (auto _ : state) {
        QImage picture = kb::ImageDiskCache::read(file);
        benchmark::DoNotOptimize(picture.constBits());
    }
}

}  // namespace

const kb::bench::Setup setup([] {
    benchmark::RegisterBenchmark("render/glass", render, kb::Skin::glass)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("render/mono", render, kb::Skin::mono)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("fromDisk/glass", fromDisk)->Unit(benchmark::kMillisecond);
});
