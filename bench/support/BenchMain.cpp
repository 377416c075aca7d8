#include "bench/support/BenchMain.h"

#include "main/core/base/Fonts.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <vector>

namespace kb::bench {

namespace {
// Filled during static initialisation, so a function-local static, not a global of unknown order.
std::vector<std::function<void()>>& setups() {
    static std::vector<std::function<void()>> list;
    return list;
}
}  // namespace

Setup::Setup(std::function<void()> run) { setups().push_back(std::move(run)); }

}  // namespace kb::bench

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt sees only the program name: the flags are Google Benchmark's.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    kb::Fonts::registerBundled();
    for (const auto& setup : kb::bench::setups()) setup();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
