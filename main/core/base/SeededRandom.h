#pragma once
// The deterministic generator (SplitMix64) behind everything drawn at random, wallpapers and
// hand-drawn strokes alike, and the fixed ways in which integers, doubles, booleans and list
// elements are drawn from it. A picture depends on every value drawn and on the order of the
// draws, so painters must draw exactly what their layout asks for.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace kb {

struct SeededRandom {
    uint64_t state = 0;
    // How many values next() has produced; tests use it to pin each painter's draw order.
    uint64_t draws = 0;

    explicit SeededRandom(uint64_t seed) : state(seed) {}

    uint64_t next() {
        ++draws;
        state += 0x9e3779b97f4a7c15ULL;
        uint64_t z = state;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }

    // N(n): an unbiased integer 0 <= k < n (n >= 1), by the multiply-high method with rejection.
    uint64_t N(uint64_t n) {
        uint64_t r = next();
        unsigned __int128 m = static_cast<unsigned __int128>(r) * n;
        if (static_cast<uint64_t>(m) < n) {
            const uint64_t t = (0 - n) % n;  // (2^64 - n) mod n
            while (static_cast<uint64_t>(m) < t) {
                r = next();
                m = static_cast<unsigned __int128>(r) * n;
            }
        }
        return static_cast<uint64_t>(m >> 64);
    }

    // I(a, b): an integer in a...b, both included.
    int64_t I(int64_t a, int64_t b) { return a + static_cast<int64_t>(N(static_cast<uint64_t>(b - a + 1))); }

    // U(lo, hi): a double in lo...hi, both included; exactly hi once in 2^53 + 1.
    double U(double lo, double hi) {
        const uint64_t k = N((uint64_t{1} << 53) + 1);
        if (k == (uint64_t{1} << 53)) return hi;
        const double unit = static_cast<double>(k) * 0x1p-53;
        const double span = hi - lo;
        const double scaled = span * unit;
        return scaled + lo;
    }

    // coin: true when bit 17 of one value is clear.
    bool coin() { return ((next() >> 17) & 1) == 0; }

    template <typename T>
    const T& pick(const std::vector<T>& list) { return list[N(list.size())]; }

    template <typename T>
    void shuffle(std::vector<T>& list) {
        if (list.size() < 2) return;
        for (size_t i = 0; i + 1 < list.size(); ++i) {
            const size_t j = i + N(list.size() - i);
            if (j != i) std::swap(list[i], list[j]);
        }
    }
};

}  // namespace kb
