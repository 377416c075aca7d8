#include "main/wallpapers/Perlin.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace kb {

double smoothstep(double edge0, double edge1, double x) {
    double t = (x - edge0) / (edge1 - edge0);
    // NaN (equal edges) counts as 0 so that no NaN leaks into a pixel.
    t = !(t > 0) ? 0.0 : (t > 1 ? 1.0 : t);
    return t * t * (3 - 2 * t);
}

Perlin::Perlin(uint64_t seed) {
    SeededRandom rng(seed);
    std::vector<int> perm(256);
    std::iota(perm.begin(), perm.end(), 0);
    rng.shuffle(perm);
    for (int i = 0; i < 256; ++i) {
        p_[i] = perm[i];
        p_[i + 256] = perm[i];
    }
}

namespace {
inline double fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }
inline double grad(int h, double x, double y) {
    switch (h & 7) {
    case 0: return x + y;
    case 1: return y - x;
    case 2: return x - y;
    case 3: return -x - y;
    case 4: return x;
    case 5: return -x;
    case 6: return y;
    default: return -y;
    }
}

// The noise at a point, written once for noise(), fbm() and ridged(), which are each built twice,
// the second for processors with SSE4.1: its rounding instruction takes the floors in place of a
// library call (a third of the time), and the sums take the noise inline. Both give the same bits.
inline __attribute__((always_inline)) double noiseAt(const std::array<int, 512>& p, double x, double y) {
    const double X = std::floor(x);
    const double Y = std::floor(y);
    const int xi = static_cast<int>(static_cast<int64_t>(X) & 255);
    const int yi = static_cast<int>(static_cast<int64_t>(Y) & 255);
    const double xf = x - X;
    const double yf = y - Y;
    const int A = p[xi] + yi;
    const int B = p[xi + 1] + yi;
    const double u = fade(xf);
    const double v = fade(yf);
    const double g00 = grad(p[A], xf, yf);
    const double g10 = grad(p[B], xf - 1, yf);
    const double g01 = grad(p[A + 1], xf, yf - 1);
    const double g11 = grad(p[B + 1], xf - 1, yf - 1);
    const double x1 = g00 + u * (g10 - g00);
    const double x2 = g01 + u * (g11 - g01);
    return x1 + v * (x2 - x1);
}
}  // namespace

__attribute__((target_clones("sse4.1", "default"))) double Perlin::noise(double x, double y) const {
    return noiseAt(p_, x, y);
}

__attribute__((target_clones("sse4.1", "default"))) double Perlin::fbm(double x, double y, int octaves, double lacunarity,
                                                                      double gain) const {
    double sum = 0, amplitude = 0.5, frequency = 1;
    for (int o = 0; o < octaves; ++o) {
        sum += amplitude * noiseAt(p_, frequency * x, frequency * y);
        frequency *= lacunarity;
        amplitude *= gain;
    }
    return std::clamp(sum * 0.9 + 0.5, 0.0, 1.0);
}

__attribute__((target_clones("sse4.1", "default"))) double Perlin::ridged(double x, double y, int octaves) const {
    double sum = 0, frequency = 1, amplitude = 0.5, weight = 1;
    for (int o = 0; o < octaves; ++o) {
        double n = 1 - std::fabs(noiseAt(p_, frequency * x, frequency * y));
        n = n * (weight * n);
        weight = std::clamp(2 * n, 0.0, 1.0);
        sum += amplitude * n;
        frequency *= 2;
        amplitude *= 0.5;
    }
    return std::min(sum, 1.0);
}

}  // namespace kb
