// The "--render-previews" job: every skin's sheet (1580 × 2660 pixels) rendered and written, the
// whole run as the command line does it (target: under 20 s), and each skin's sheet on its own.
#include <benchmark/benchmark.h>

#include "main/tools/PreviewRenderer.h"

#include <QTemporaryDir>
#include <sstream>

using namespace kb;

namespace {

Environment fixedEnv(std::optional<Skin> skin) {
    return [skin](const char* name) -> std::optional<QString> {
        if (std::string(name) == "KB_RENDER_TIME") return QStringLiteral("2026-03-14T09:41:00");
        if (std::string(name) == "SKIN" && skin) return rawValue(*skin);
        return std::nullopt;
    };
}

void BM_RenderPreviewsAll(benchmark::State& state) {
    QTemporaryDir dir;
    for (auto _ : state) {
        std::ostringstream out, err;
        if (PreviewRenderer::run(dir.path(), fixedEnv(std::nullopt), out, err) != 0) state.SkipWithError(err.str().c_str());
    }
}
BENCHMARK(BM_RenderPreviewsAll)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_RenderPreviewSheet(benchmark::State& state) {
    const Skin skin = allSkins[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(rawValue(skin).toStdString());
    QTemporaryDir dir;
    for (auto _ : state) {
        std::ostringstream out, err;
        if (PreviewRenderer::run(dir.path(), fixedEnv(skin), out, err) != 0) state.SkipWithError(err.str().c_str());
    }
}
BENCHMARK(BM_RenderPreviewSheet)->DenseRange(0, 29)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
