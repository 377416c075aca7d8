// The generator, its draw mappings, noise, ridges and the raster's sampling rules: the fixed
// arithmetic every wallpaper depends on.
#include "main/wallpapers/Perlin.h"
#include "main/core/base/SeededRandom.h"
#include "main/wallpapers/Wallpaper.h"
#include "main/wallpapers/WallpaperPainter.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstring>

namespace kb {
namespace {

TEST(SeededRandomTest, SplitMix64KnownValues) {
    SeededRandom zero(0);
    EXPECT_EQ(zero.next(), 0xe220a8397b1dcdafULL);
    EXPECT_EQ(zero.next(), 0x6e789e6aa1b965f4ULL);
    EXPECT_EQ(zero.next(), 0x06c45d188009454fULL);
    EXPECT_EQ(zero.draws, 3u);

    // Two generators of one seed give one sequence; the paper seed is the djb2 of "paper".
    SeededRandom a(Wallpaper::seed(Skin::paper)), b(210723984189ULL);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.next(), b.next());
}

TEST(SeededRandomTest, SeedsOfRawValues) {
    EXPECT_EQ(Wallpaper::seed(Skin::paper), 210723984189ULL);
    // djb2 by hand for a longer raw value.
    uint64_t h = 5381;
    for (char ch : std::string("fieldDark")) h = h * 33 + static_cast<uint8_t>(ch);
    EXPECT_EQ(Wallpaper::seed(Skin::fieldDark), h);
}

TEST(SeededRandomTest, MappingsConsumeAndBound) {
    SeededRandom r(42);
    // U(a, a) is a and still consumes a value.
    const uint64_t before = r.draws;
    EXPECT_EQ(r.U(3.25, 3.25), 3.25);
    EXPECT_GE(r.draws, before + 1);

    for (int i = 0; i < 20000; ++i) {
        const double u = r.U(-0.5, 0.5);
        ASSERT_GE(u, -0.5);
        ASSERT_LE(u, 0.5);
        const int64_t k = r.I(-3, 3);
        ASSERT_GE(k, -3);
        ASSERT_LE(k, 3);
        ASSERT_LT(r.N(7), 7u);
    }
    // N(1) is always 0.
    EXPECT_EQ(r.N(1), 0u);

    // coin reads bit 17 of one value.
    SeededRandom c1(9), c2(9);
    const bool coin = c1.coin();
    EXPECT_EQ(coin, ((c2.next() >> 17) & 1) == 0);

    // U is k * 2^-53 scaled, from N(2^53 + 1): the first value of state 0 by hand.
    SeededRandom u1(0), u2(0);
    const uint64_t raw = u2.next();
    const unsigned __int128 m = static_cast<unsigned __int128>(raw) * ((uint64_t{1} << 53) + 1);
    ASSERT_GE(static_cast<uint64_t>(m), 0x1ffffffffff801ULL);  // no rejection for this value
    const double unit = static_cast<double>(static_cast<uint64_t>(m >> 64)) * 0x1p-53;
    EXPECT_EQ(u1.U(2, 10), 8 * unit + 2);
}

TEST(SeededRandomTest, ShuffleAndPick) {
    std::vector<int> one = {5};
    SeededRandom r(1);
    r.shuffle(one);
    EXPECT_EQ(r.draws, 0u);  // fewer than two elements draw nothing
    std::vector<int> list = {0, 1, 2, 3, 4, 5, 6, 7};
    r.shuffle(list);
    EXPECT_EQ(r.draws, 7u);
    std::vector<int> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST(PerlinTest, LatticeZerosPeriodAndSums) {
    const Perlin p(1234);
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {3, 7}, {-5, 12}, {255, 256}, {1000, -3}})
        EXPECT_EQ(p.noise(x, y), 0.0) << x << "," << y;
    EXPECT_EQ(p.noise(256.5, 0.25), p.noise(0.5, 0.25));
    EXPECT_EQ(p.noise(0.5, 256.25), p.noise(0.5, 0.25));
    EXPECT_EQ(p.noise(-0.5, 0.25), p.noise(255.5, 0.25));
    EXPECT_EQ(p.fbm(0.3, 0.7, 0), 0.5);
    EXPECT_EQ(p.ridged(0.3, 0.7, 0), 0.0);
    for (int i = 0; i < 2000; ++i) {
        const double x = i * 0.173 - 50, y = i * 0.0917 + 3;
        ASSERT_GE(p.fbm(x, y), 0.0);
        ASSERT_LE(p.fbm(x, y), 1.0);
        ASSERT_GE(p.ridged(x, y), 0.0);
        ASSERT_LE(p.ridged(x, y), 1.0);
        ASSERT_LE(std::fabs(p.noise(x, y)), 1.0);
    }
}

TEST(PerlinTest, TablesFromSeedsAndPinnedValues) {
    const Perlin a(77), b(77), c(78);
    EXPECT_EQ(a.table(), b.table());
    EXPECT_NE(a.table(), c.table());
    for (int i = 0; i < 256; ++i) EXPECT_EQ(a.table()[i], a.table()[i + 256]);
    std::array<int, 256> sorted{};
    std::copy(a.table().begin(), a.table().begin() + 256, sorted.begin());
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 256; ++i) ASSERT_EQ(sorted[i], i);

    // The table is the identity shuffled by the shuffle mapping of a generator of the seed.
    std::vector<int> expected(256);
    std::iota(expected.begin(), expected.end(), 0);
    SeededRandom r(77);
    r.shuffle(expected);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), a.table().begin()));

    // Values at fixed points, computed by hand from the gradient table for a chosen point.
    const auto& P = a.table();
    const double x = 1.25, y = 2.5;
    auto fade = [](double t) { return t * t * t * (t * (t * 6 - 15) + 10); };
    auto grad = [](int hash, double gx, double gy) {
        switch (hash & 7) {
        case 0: return gx + gy; case 1: return gy - gx; case 2: return gx - gy; case 3: return -gx - gy;
        case 4: return gx; case 5: return -gx; case 6: return gy; default: return -gy;
        }
    };
    const int A = P[1] + 2, B = P[2] + 2;
    const double u = fade(0.25), v = fade(0.5);
    const double g00 = grad(P[A], 0.25, 0.5), g10 = grad(P[B], -0.75, 0.5), g01 = grad(P[A + 1], 0.25, -0.5),
                 g11 = grad(P[B + 1], -0.75, -0.5);
    const double x1 = g00 + u * (g10 - g00), x2 = g01 + u * (g11 - g01);
    EXPECT_EQ(a.noise(x, y), x1 + v * (x2 - x1));

    // The same bits as the plain formula with the library's floor wherever the point falls: the
    // noise is built for several instruction sets, and the one this processor runs must agree.
    auto plain = [&](double px, double py) {
        const double X = std::floor(px), Y = std::floor(py);
        const int xi = static_cast<int>(static_cast<int64_t>(X) & 255), yi = static_cast<int>(static_cast<int64_t>(Y) & 255);
        const double xf = px - X, yf = py - Y;
        const int pa = P[xi] + yi, pb = P[xi + 1] + yi;
        const double pu = fade(xf), pv = fade(yf);
        const double h00 = grad(P[pa], xf, yf), h10 = grad(P[pb], xf - 1, yf), h01 = grad(P[pa + 1], xf, yf - 1),
                     h11 = grad(P[pb + 1], xf - 1, yf - 1);
        const double top = h00 + pu * (h10 - h00), bottom = h01 + pu * (h11 - h01);
        return top + pv * (bottom - top);
    };
    const double coordinates[] = {0.0, -0.0, 0.3, -0.3, 1.0, -1.0, 2.999999999, -7.5, 255.75, 1e-300, -1e-300, 12345.678, -98765.4321};
    for (const double px : coordinates)
        for (const double py : coordinates) {
            const double got = a.noise(px, py), want = plain(px, py);
            EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << px << ", " << py;
            // The sums take the same noise.
            double sum = 0, amplitude = 0.5, frequency = 1, ridges = 0, weight = 1;
            for (int o = 0; o < 5; ++o) {
                sum += amplitude * plain(frequency * px, frequency * py);
                double n = 1 - std::fabs(plain(frequency * px, frequency * py));
                n = n * (weight * n);
                weight = std::clamp(2 * n, 0.0, 1.0);
                ridges += amplitude * n;
                frequency *= 2;
                amplitude *= 0.5;
            }
            const double fbm = a.fbm(px, py), fbmWant = std::clamp(sum * 0.9 + 0.5, 0.0, 1.0);
            const double ridged = a.ridged(px, py), ridgedWant = std::min(ridges, 1.0);
            EXPECT_EQ(std::memcmp(&fbm, &fbmWant, sizeof fbm), 0) << px << ", " << py;
            EXPECT_EQ(std::memcmp(&ridged, &ridgedWant, sizeof ridged), 0) << px << ", " << py;
        }
}

TEST(WallpaperKitTest, RidgeAndSmoothing) {
    SeededRandom r(5);
    const auto two = Wallpaper::ridge(2, 0.5, r);
    EXPECT_EQ(two.size(), 2u);
    EXPECT_GE(r.draws, 2u);
    EXPECT_LE(r.draws, 3u);  // a rejection is possible but rare
    SeededRandom s(6);
    const auto many = Wallpaper::ridge(129, 0.5, s);
    EXPECT_EQ(many.size(), 129u);
    EXPECT_GE(s.draws, 129u);
    EXPECT_LE(s.draws, 131u);

    const std::vector<double> values = {1, 2, 3, 10};
    EXPECT_EQ(Wallpaper::smoothed(values, 0), values);
    for (double v : Wallpaper::smoothed(values, 10)) EXPECT_DOUBLE_EQ(v, 4.0);
    EXPECT_EQ(Wallpaper::smoothed(values, 1), (std::vector<double>{1.5, 2.0, 5.0, 6.5}));
    EXPECT_EQ(smoothstep(0, 1, 0.5), 0.5);
    EXPECT_EQ(smoothstep(1, 1, 1), 0.0);  // equal edges give no NaN
    EXPECT_EQ(smoothstep(1, 1, 3), 1.0);
}

TEST(WallpaperKitTest, RasterBytesClampAndGuardNaN) {
    struct Case { RGBA colour; std::array<uint8_t, 4> bytes; };
    const Case cases[] = {
        {{2, 0.5, -1, 1.5}, {255, 127, 0, 255}},
        {{1, 1, 1, -0.2}, {0, 0, 0, 0}},
        {{NAN, 1, 0.5, 1}, {0, 255, 127, 255}},
        {{1, 1, 1, NAN}, {0, 0, 0, 0}},
        {{0.5, 0.5, 0.5, 0.5}, {63, 63, 63, 127}},
    };
    for (const Case& c : cases) {
        std::array<uint8_t, 4> out{};
        Wallpaper::rasterBytes(c.colour, out.data());
        EXPECT_EQ(out, c.bytes);
    }
}

TEST(WallpaperKitTest, RasterSamplesCellCentresTopRowFirst) {
    QImage image(40, 30, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    Canvas canvas(painter, QSizeF(40, 30), Canvas::flipFor(30), &image);
    std::vector<std::pair<double, double>> samples;
    // A rect 4 units wide at scale 3 still gets 2 columns, sampled at the centres of its halves.
    Wallpaper::raster(canvas, canvas.size(), QRectF(10, 3, 4, 6), 3.0, [&](double x, double y) {
        samples.emplace_back(x, y);
        return RGBA{1, 1, 1, 1};
    });
    ASSERT_EQ(samples.size(), 4u);  // 2 x 2, one thread's order not assumed
    std::sort(samples.begin(), samples.end());
    EXPECT_DOUBLE_EQ(samples[0].first, 11.0 / 30);
    EXPECT_DOUBLE_EQ(samples[2].first, 13.0 / 30);
    EXPECT_DOUBLE_EQ(samples[0].second, 4.5 / 30);
    EXPECT_DOUBLE_EQ(samples[1].second, 7.5 / 30);
}

TEST(WallpaperKitTest, StarsAndGrainLeaveGeneratorWhenEmpty) {
    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    Canvas canvas(painter, QSizeF(10, 10), Canvas::flipFor(10), &image);
    SeededRandom r(3);
    Wallpaper::stars(canvas, canvas.size(), 0, 1.0, r);
    Wallpaper::grain(canvas, canvas.size(), 0.5, r);  // 100 square units: no dot
    EXPECT_EQ(r.draws, 0u);
    Wallpaper::grain(canvas, QSizeF(20, 40), 0.5, r);  // 800 square units: two dots of 3 draws
    EXPECT_GE(r.draws, 6u);
    EXPECT_LE(r.draws, 7u);
}

TEST(WallpaperKitTest, BandedStrokesAreThreadCountIndependent) {
    // Long translucent strokes crossing many bands and short ones ending near band edges, each
    // band stroking only what reaches it: the bytes must not depend on which thread painted what.
    const QSize size(640, 400);
    SeededRandom rng(7);
    std::vector<QLineF> lines;
    for (int i = 0; i < 400; ++i) {
        const double x = rng.U(-40, 680), y = rng.U(-20, 420), l = rng.U(5, 300), a = rng.U(-1.2, 1.2);
        lines.emplace_back(x, y, x + l * std::cos(a), y + l * std::sin(a));
    }
    const QPen pen = Canvas::pen(QColor(200, 220, 255, 60), 2.5);
    auto paint = [&](int threads) {
        WallpaperThreads::setCount(threads);
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(20, 10, 30));
        {
            QPainter painter(&image);
            Canvas canvas(painter, QSizeF(size), Canvas::flipFor(size.height()), &image);
            canvas.paintBanded([&](QPainter& p, const QRectF& band) {
                const double pad = 2.5 * 5 + 1;
                for (const QLineF& line : lines) {
                    if (std::max(line.y1(), line.y2()) + pad < band.top() || std::min(line.y1(), line.y2()) - pad > band.bottom()) continue;
                    QPainterPath path;
                    path.moveTo(line.p1());
                    path.lineTo(line.p2());
                    p.strokePath(path, pen);
                }
            });
        }
        WallpaperThreads::setCount(0);
        return image;
    };
    const QImage one = paint(1);
    EXPECT_NE(one.pixel(320, 200), QColor(20, 10, 30).rgb());
    for (const int threads : {3, 8}) EXPECT_EQ(paint(threads), one) << threads << " threads";
}

TEST(WallpaperKitTest, LargeFillsInBandsMatchOneWholeFill) {
    // Translucent ellipses, curved paths, fractional rectangles and a small translucent picture
    // stretched smoothly, big enough to go in bands,
    // overlapping and crossing band edges: the same bytes as drawn whole on one painter (a canvas
    // that is not told its bitmap never bands), for one thread and several.
    const QSize size(900, 700);
    SeededRandom rng(5);
    struct Shape { int kind; QRectF rect; QColor color; };
    std::vector<Shape> shapes;
    QImage picture(7, 5, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) {
            const int a = 60 + 25 * x;
            picture.setPixel(x, y, qRgba(a * (y % 2), a * ((x + y) % 3 == 0), a / (1 + y), a));
        }
    for (int i = 0; i < 24; ++i) {
        const QRectF rect(rng.U(-100, 800), rng.U(-100, 600), rng.U(380, 700), rng.U(380, 600));
        shapes.push_back({i % 4, rect, QColor(int(rng.U(0, 255)), int(rng.U(0, 255)), int(rng.U(0, 255)), int(rng.U(40, 200)))});
    }
    auto paint = [&](bool tellBitmap) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(30, 40, 50));
        {
            QPainter painter(&image);
            Canvas canvas(painter, QSizeF(size), Canvas::flipFor(size.height()), tellBitmap ? &image : nullptr);
            for (const Shape& s : shapes) {
                canvas.setFill(s.color);
                if (s.kind == 0) {
                    canvas.fillEllipse(s.rect);
                } else if (s.kind == 1) {
                    QPainterPath path;
                    path.moveTo(s.rect.bottomLeft());
                    path.quadTo(s.rect.topLeft(), s.rect.center());
                    path.quadTo(s.rect.bottomRight(), s.rect.topRight());
                    path.closeSubpath();
                    canvas.fillPath(path);
                } else if (s.kind == 2) {
                    canvas.fillRect(s.rect.adjusted(0.3, 0.7, -0.2, -0.45));
                } else {
                    canvas.drawImage(picture, s.rect.adjusted(0.4, 0.1, 0.25, -0.3), true);
                }
            }
        }
        return image;
    };
    const QImage whole = paint(false);
    for (const int threads : {1, 8}) {
        WallpaperThreads::setCount(threads);
        EXPECT_EQ(paint(true), whole) << threads << " threads";
        WallpaperThreads::setCount(0);
    }
}

TEST(WallpaperKitTest, BlurIsThreeBoxPassesOverRowsThenColumns) {
    // Against a plain reference in doubles, zeros outside: widths that fill column groups
    // exactly, leave a ragged last group, or are a single column.
    auto box = [](std::vector<double>& v, int count, size_t stride, double* data, int radius) {
        for (int k = 0; k < 3; ++k) {
            for (int i = 0; i < count; ++i) v[i] = data[i * stride];
            for (int i = 0; i < count; ++i) {
                double sum = 0;
                for (int j = i - radius; j <= i + radius; ++j) sum += (j >= 0 && j < count) ? v[j] : 0.0;
                data[i * stride] = sum / (2 * radius + 1);
            }
        }
    };
    SeededRandom rng(11);
    for (const int width : {1, 16, 37, 100}) {
        const int height = 41;
        std::vector<float> plane(static_cast<size_t>(width) * height);
        for (float& v : plane) v = rng.U(0, 1) < 0.2 ? static_cast<float>(rng.U(0, 255)) : 0.0f;
        std::vector<double> expected(plane.begin(), plane.end()), line(std::max(width, height));
        const int radius = 3;  // sigma 3: three boxes of 7
        for (int y = 0; y < height; ++y) box(line, width, 1, expected.data() + static_cast<size_t>(y) * width, radius);
        for (int x = 0; x < width; ++x) box(line, height, width, expected.data() + x, radius);
        for (const int threads : {1, 4}) {
            WallpaperThreads::setCount(threads);
            std::vector<float> blurred = plane;
            blurAlpha(blurred.data(), width, height, 3.0);
            WallpaperThreads::setCount(0);
            for (size_t i = 0; i < blurred.size(); ++i)
                ASSERT_NEAR(blurred[i], expected[i], 0.01) << width << " wide, pixel " << i << ", " << threads << " threads";
        }
    }
}

TEST(WallpaperKitTest, BlurGivesTheBitsOfOneLineAtATime) {
    // Wallpapers keep their bytes only while every value sees the same float operations in the
    // same order: a running sum over one line, then the next, as plainly as it can be written.
    // Planes whose lines fill the blurred groups exactly, leave a ragged one, are narrower than
    // the box, or are a single line.
    auto slide = [](float* data, int count, size_t stride, int radius, float norm) {
        std::vector<float> in(static_cast<size_t>(count));
        for (int k = 0; k < 3; ++k) {
            for (int i = 0; i < count; ++i) in[i] = data[i * stride];
            float sum = 0.0f;
            for (int i = -radius; i <= radius; ++i) sum += (i >= 0 && i < count) ? in[i] : 0.0f;
            for (int i = 0; i < count; ++i) {
                data[i * stride] = sum * norm;
                if (i - radius >= 0) sum -= in[i - radius];
                if (i + radius + 1 < count) sum += in[i + radius + 1];
            }
        }
    };
    struct Case {
        int width, height;
        double sigma;
    };
    SeededRandom rng(5);
    for (const Case c : {Case{16, 33, 3.0}, Case{37, 20, 2.2}, Case{100, 1, 6.0}, Case{1, 50, 3.0}, Case{5, 7, 20.0}}) {
        std::vector<float> plane(static_cast<size_t>(c.width) * c.height);
        for (float& v : plane) v = rng.U(0, 1) < 0.3 ? static_cast<float>(rng.U(0, 255)) : 0.0f;
        const int radius = std::max(1, static_cast<int>(std::lround((std::sqrt(4 * c.sigma * c.sigma + 1) - 1) / 2)));
        const float norm = 1.0f / static_cast<float>(2 * radius + 1);
        std::vector<float> expected = plane;
        for (int y = 0; y < c.height; ++y) slide(expected.data() + static_cast<size_t>(y) * c.width, c.width, 1, radius, norm);
        for (int x = 0; x < c.width; ++x) slide(expected.data() + x, c.height, c.width, radius, norm);
        for (const int threads : {1, 3}) {
            WallpaperThreads::setCount(threads);
            std::vector<float> blurred = plane;
            blurAlpha(blurred.data(), c.width, c.height, c.sigma);
            WallpaperThreads::setCount(0);
            EXPECT_EQ(std::memcmp(blurred.data(), expected.data(), blurred.size() * sizeof(float)), 0)
                << c.width << " x " << c.height << ", sigma " << c.sigma << ", " << threads << " threads";
        }
    }
}

TEST(WallpaperKitTest, VignetteKeepsCentreAndDarkensCorners) {
    QImage image(200, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(200, 200, 200));
    {
        QPainter painter(&image);
        Canvas canvas(painter, QSizeF(200, 100), Canvas::flipFor(100), &image);
        Wallpaper::vignette(canvas, canvas.size(), 0.5);
    }
    EXPECT_EQ(image.pixel(100, 50), qRgb(200, 200, 200));
    EXPECT_EQ(qRed(image.pixel(0, 0)), 101);  // 200 x (1 - 0.5 x 0.989) at the corner pixel centre
    EXPECT_LT(qRed(image.pixel(199, 99)), 105);
}

}  // namespace
}  // namespace kb
