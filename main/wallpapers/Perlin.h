#pragma once
// Seeded gradient noise with fractal and ridged sums, the two scalar helpers every per-pixel
// colour function uses, and the RGBA colour record those functions return.
#include "main/core/base/SeededRandom.h"

#include <array>
#include <cstdint>

namespace kb {

struct RGBA {
    double r = 0, g = 0, b = 0, a = 1;

    // Each component moves from this colour toward `other` by t (0 keeps this, 1 gives other).
    RGBA mixed(const RGBA& other, double t) const {
        return {(other.r - r) * t + r, (other.g - g) * t + g, (other.b - b) * t + b, (other.a - a) * t + a};
    }
    // Red, green and blue multiplied by k; alpha unchanged.
    RGBA scaled(double k) const { return {r * k, g * k, b * k, a}; }
};

double smoothstep(double edge0, double edge1, double x);
inline double mix(double a, double b, double t) { return (b - a) * t + a; }

class Perlin {
public:
    // The permutation of 0...255 shuffled by a generator of this seed, stored twice.
    explicit Perlin(uint64_t seed);

    // Roughly -1...1; exactly 0 on every integer lattice point; period 256 on both axes.
    double noise(double x, double y) const;
    // 0...1; 0.5 for no octaves.
    double fbm(double x, double y, int octaves = 5, double lacunarity = 2.0, double gain = 0.5) const;
    // 0...1; 0 for no octaves.
    double ridged(double x, double y, int octaves = 5) const;

    const std::array<int, 512>& table() const { return p_; }

private:
    std::array<int, 512> p_{};
};

}  // namespace kb
