// Units::time reads the locale's hour cycle on every call; faces call it on each redraw.
#include "main/core/Units.h"

#include <benchmark/benchmark.h>

static void BM_UnitsTime(benchmark::State& state) {
    const QLocale locale(QStringLiteral("en_US"));
    const QDateTime moment(QDate(2026, 3, 9), QTime(13, 45));
    for (auto _ : state) benchmark::DoNotOptimize(kb::Units::time(moment, locale));
}
BENCHMARK(BM_UnitsTime);

static void BM_UnitsSize(benchmark::State& state) {
    std::uint64_t bytes = 1234567;
    for (auto _ : state) benchmark::DoNotOptimize(kb::Units::size(bytes++));
}
BENCHMARK(BM_UnitsSize);
