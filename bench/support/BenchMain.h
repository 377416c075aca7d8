#pragma once
// The one entry point of the benchmarks (bench/support/BenchMain.cpp): an offscreen
// QApplication, the bundled fonts, then Google Benchmark with its usual flags.
//
// A benchmark file that registers its cases from data, or prepares files first, does so in a
// Setup at file scope; every Setup runs once the application and the fonts are there, before
// the benchmarks.
#include <functional>

namespace kb::bench {

struct Setup {
    explicit Setup(std::function<void()> run);
};

}  // namespace kb::bench
