// Painting: deterministic pixels (twice, and from eight threads at once), the shadow falloff, the
// blur in place, the PNG writer (also from a busy thread pool), squircle corners, clipping, trims
// and tap targets.
#include "platform/view/Effects.h"
#include "platform/view/Layout.h"
#include "platform/view/PngWriter.h"
#include "platform/view/SerialFills.h"
#include "platform/view/Squircle.h"
#include "tests/support/TestSupport.h"

#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrent>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>
#include <gtest/gtest.h>

using namespace kb::view;

namespace {

using kb::test::textFont;

// A face-sized tree with text, gradients, strokes and two shadows.
View sample() {
    const Paint g = LinearGradient{evenStops({QColor(255, 140, 80), QColor(200, 60, 140)}), UnitPoint::top, UnitPoint::bottom};
    return vstack(HAlign::leading, 4, {
        text("Friday").font(textFont(11)).uppercased().tracking(1),
        hstack(VAlign::firstTextBaseline, 8, {text("21:05").font(textFont(54.5)).monospacedDigit(), text("07").font(textFont(22))}),
        spacer(),
        hstack({circle().fill(g).frame(18, 18).shadow(QColor(0, 0, 0, 90), 6, 0, 2), text("December 11, 2026").font(textFont(12)),
                spacer(), circle().trim(0, 0.6).stroke(QColor(30, 120, 200), 3).frame(16, 16)}),
    }).padding(18).frame(350, 170).background(roundedRectangle(22).fill(QColor(245, 245, 248)).shadow(QColor(0, 0, 0, 80), 12, 0, 5));
}

int alphaAt(const QImage& img, double x, double y, double scale) {
    return qAlpha(img.pixel(int(x * scale), int(y * scale)));
}

}  // namespace

TEST(Render, SameViewGivesIdenticalPixels) {
    Effects::clearCache();
    const QImage a = renderImage(sample(), QSizeF(380, 200), 2);
    const QImage b = renderImage(sample(), QSizeF(380, 200), 2);  // the second from the caches
    ASSERT_EQ(a.size(), QSize(760, 400));
    EXPECT_EQ(a, b);
    // Eight threads at once, on cold caches, give the same picture as one.
    Effects::clearCache();
    QList<int> jobs(8);
    const QList<QImage> images = QtConcurrent::blockingMapped(jobs, [](int) { return renderImage(sample(), QSizeF(380, 200), 2); });
    for (const QImage& img : images) EXPECT_EQ(img, a);
}

TEST(Render, ShadowFallsOffOverItsRadius) {
    for (double radius : {4.0, 10.0, 20.0}) {
        SCOPED_TRACE(radius);
        const View v = rectangle().fill(QColor(Qt::white)).frame(100, 40).shadow(QColor(Qt::black), radius);
        const QImage img = renderImage(v, QSizeF(200, 200), 2);
        const double edge = 150;  // the rectangle's right edge (centred in 200)
        const double y = 100;
        // Half the alpha at the edge; a few percent one radius out; smooth and monotonic between.
        EXPECT_NEAR(alphaAt(img, edge + 0.25, y, 2), 128, 20);
        EXPECT_LT(alphaAt(img, edge + radius, y, 2), 12);
        EXPECT_GT(alphaAt(img, edge + radius * 0.5, y, 2), 25);
        int previous = alphaAt(img, edge + 0.25, y, 2);
        for (double x = edge + 0.25; x < edge + radius * 1.5; x += 0.5) {
            const int a = alphaAt(img, x, y, 2);
            EXPECT_LE(a, previous);
            EXPECT_LE(previous - a, 40);  // no cliff
            previous = a;
        }
    }
    // Cached: the second render of a static shadow is a cache hit.
    Effects::clearCache();
    const View v = rectangle().frame(100, 40).shadow(QColor(Qt::black), 10);
    renderImage(v, QSizeF(200, 200), 2);
    const auto first = Effects::cacheStats();
    renderImage(v, QSizeF(200, 200), 2);
    EXPECT_EQ(Effects::cacheStats().misses, first.misses);
    EXPECT_GT(Effects::cacheStats().hits, first.hits);
}

TEST(Render, ShadowsUnusedForAWhileGoAsNewOnesComeIn) {
    // A reading's old glow stays cached only while it is drawn: once unused for the idle span,
    // the next new entry pushes it out, while one drawn meanwhile stays.
    Effects::clearCache();
    Effects::setCacheIdleSpan(std::chrono::milliseconds(500));
    const auto glow = [](int width) { return rectangle().frame(width, 20).shadow(QColor(Qt::black), 4); };
    renderImage(glow(40), QSizeF(100, 60), 1);  // an old reading
    renderImage(glow(50), QSizeF(100, 60), 1);  // a label
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    renderImage(glow(50), QSizeF(100, 60), 1);  // the label drawn again
    renderImage(glow(60), QSizeF(100, 60), 1);  // a new reading
    const auto misses = Effects::cacheStats().misses;
    renderImage(glow(50), QSizeF(100, 60), 1);
    EXPECT_EQ(Effects::cacheStats().misses, misses) << "the label drawn meanwhile was dropped";
    renderImage(glow(40), QSizeF(100, 60), 1);
    EXPECT_GT(Effects::cacheStats().misses, misses) << "the old reading's glow was kept";
    Effects::setCacheIdleSpan(Effects::cacheIdleSpan);
    Effects::clearCache();
}

TEST(Render, ATallShadowDrawnBandByBandMatchesItsPictureDrawnWhole) {
    // On the pixel grid a shadow is tinted a band of rows at a time; the picture must be the one
    // its whole tinted picture gives, translucent or not, at either scale.
    struct Case { double scale, opacity; };
    for (const Case c : {Case{2, 1}, Case{1, 1}, Case{2, 0.5}}) {
        SCOPED_TRACE(c.scale);
        SCOPED_TRACE(c.opacity);
        const QColor tint(200, 40, 90, 180);
        // A 60 × 100 rectangle centred in 100 × 140, its shadow of radius 6 (sigma 3, margin 10) 3 points down.
        const View v = rectangle().fill(QColor(Qt::white)).frame(60, 100).shadow(tint, 6, 0, 3).opacity(c.opacity);
        const QImage drawn = renderImage(v, QSizeF(100, 140), c.scale);

        const QImage content = renderImage(rectangle().fill(QColor(Qt::white)).frame(60, 100).padding(10), QSizeF(80, 120), c.scale);
        QImage expected(drawn.size(), QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::transparent);
        {
            QPainter p(&expected);
            p.setOpacity(c.opacity);
            QImage shadow = Effects::shadow(content, 3 * c.scale, tint);
            shadow.setDevicePixelRatio(1);
            QImage layer = content;
            layer.setDevicePixelRatio(1);
            p.drawImage(QPointF(10, 13) * c.scale, shadow);
            p.drawImage(QPointF(10, 10) * c.scale, layer);
        }
        EXPECT_EQ(drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied), expected);
    }
}

TEST(Render, OffsetAndColourOfShadows) {
    const View v = rectangle().fill(QColor(Qt::white)).frame(40, 40).shadow(QColor(255, 0, 0), 2, 0, 10);
    const QImage img = renderImage(v, QSizeF(100, 100), 1);
    const QRgb below = img.pixel(50, 72);  // under the rectangle, inside the offset shadow
    EXPECT_GT(qRed(below), 200);
    EXPECT_EQ(qGreen(below), 0);
    EXPECT_LT(qAlpha(img.pixel(50, 25)), 10);  // nothing above
}

TEST(Render, PngIsByteStableAndLossless) {
    const QImage img = renderImage(sample(), QSizeF(380, 200), 2);
    QString error;
    const QByteArray a = encodePng(img, &error), b = encodePng(img);
    ASSERT_FALSE(a.isEmpty()) << error.toStdString();
    EXPECT_EQ(a, b);
    QImage back;
    ASSERT_TRUE(back.loadFromData(a, "PNG"));
    EXPECT_EQ(back.convertToFormat(QImage::Format_RGBA8888), img.convertToFormat(QImage::Format_RGBA8888));
    QTemporaryDir dir;
    EXPECT_TRUE(writePng(img, dir.filePath("x.png")));
    EXPECT_FALSE(writePng(img, dir.filePath("missing/x.png"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(encodePng(QImage()).isEmpty());
}

// The strip encoder with alpha: what encodePng decodes to, whatever the rows' count against the
// strips (one short strip, several with a remainder), with the same bytes every time.
TEST(Render, QuickPngKeepsTranslucentPixels) {
    for (const QSizeF size : {QSizeF(31, 20), QSizeF(380, 200), QSizeF(70, 64)}) {
        const QImage img = renderImage(sample(), size, 1.5);
        const QByteArray quick = encodeQuickPng(img);
        ASSERT_FALSE(quick.isEmpty());
        EXPECT_EQ(quick, encodeQuickPng(img));
        QImage back, reference;
        ASSERT_TRUE(back.loadFromData(quick, "PNG"));
        ASSERT_TRUE(reference.loadFromData(encodePng(img), "PNG"));
        EXPECT_TRUE(back.hasAlphaChannel());
        EXPECT_EQ(back.convertToFormat(QImage::Format_RGBA8888), reference.convertToFormat(QImage::Format_RGBA8888))
            << size.width();
    }
    EXPECT_TRUE(encodeQuickPng(QImage()).isEmpty());
}

// Holds Qt's global pool to a number of threads for a scope, as on a machine with that many
// processors.
struct HeldPool {
    explicit HeldPool(int threads) : before(QThreadPool::globalInstance()->maxThreadCount()) {
        QThreadPool::globalInstance()->setMaxThreadCount(threads);
    }
    ~HeldPool() { QThreadPool::globalInstance()->setMaxThreadCount(before); }
    int before;
};

// The strip encoders called from every thread of Qt's global pool at once, with more callers
// queued behind them: no caller waits on strips queued to the pool it occupies. The bytes are
// those of a caller that has the pool to itself.
TEST(Render, StripPngsFinishWhenEveryPoolThreadEncodes) {
    const QImage img = renderImage(sample(), QSizeF(380, 200), 2);  // 400 rows: several strips
    const QByteArray opaque = encodeOpaquePng(img), quick = encodeQuickPng(img);
    ASSERT_FALSE(opaque.isEmpty());
    ASSERT_FALSE(quick.isEmpty());
    for (const int threads : {1, 2}) {
        const HeldPool held(threads);
        std::vector<QFuture<std::pair<QByteArray, QByteArray>>> callers;
        for (int i = 0; i < 4; ++i)
            callers.push_back(QtConcurrent::run(QThreadPool::globalInstance(), [&img] {
                return std::pair(encodeOpaquePng(img), encodeQuickPng(img));
            }));
        const auto allFinished = [&] {
            return std::all_of(callers.begin(), callers.end(), [](const auto& f) { return f.isFinished(); });
        };
        ASSERT_TRUE(QTest::qWaitFor(allFinished, 60000)) << threads << " pool threads";
        for (const auto& caller : callers) {
            EXPECT_EQ(caller.result().first, opaque) << threads;
            EXPECT_EQ(caller.result().second, quick) << threads;
        }
    }
}

TEST(Render, ContinuousCornersSitBetweenSquareAndCircular) {
    auto coverage = [](const View& v) {
        const QImage img = renderImage(v, QSizeF(100, 100), 1);
        long long sum = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) sum += qAlpha(img.pixel(x, y));
        return sum;
    };
    const long long square = coverage(rectangle().frame(80, 80));
    const long long circular = coverage(roundedRectangle(20, false).frame(80, 80));
    const long long continuous = coverage(roundedRectangle(20, true).frame(80, 80));
    EXPECT_LT(continuous, circular);
    EXPECT_LT(circular, square);
    // Symmetric, inside its rectangle, and degrading gracefully on small rectangles.
    const QPainterPath p = squirclePath(QRectF(10, 10, 80, 40), 30);
    EXPECT_TRUE(QRectF(10, 10, 80, 40).adjusted(-1e-9, -1e-9, 1e-9, 1e-9).contains(p.boundingRect()));
    EXPECT_TRUE(p.contains(QPointF(50, 30)));
    EXPECT_EQ(p.contains(QPointF(12, 12)), p.contains(QPointF(88, 48)));
    EXPECT_FALSE(squirclePath(QRectF(0, 0, 0, 10), 5).contains(QPointF(0, 5)));
    // A radius per corner: equal radii give the uniform path; a square corner keeps its point;
    // deep top corners cut more than shallow bottom ones; radii past half the shorter side are held.
    const QRectF r(0, 0, 100, 60);
    EXPECT_EQ(squirclePath(r, CornerRadii{12, 12, 12, 12}), squirclePath(r, 12));
    EXPECT_EQ(squirclePath(r, CornerRadii{}), squirclePath(r, 0));
    const QPainterPath uneven = squirclePath(r, CornerRadii{32, 32, 6, 0});
    EXPECT_FALSE(uneven.contains(QPointF(3, 3)));
    EXPECT_FALSE(uneven.contains(QPointF(97, 3)));
    EXPECT_TRUE(uneven.contains(QPointF(97, 57)));
    EXPECT_FALSE(uneven.contains(QPointF(99.8, 59.8)));
    EXPECT_TRUE(uneven.contains(QPointF(0.2, 59.8)));
    EXPECT_TRUE(r.adjusted(-1e-9, -1e-9, 1e-9, 1e-9).contains(uneven.boundingRect()));
    EXPECT_EQ(squirclePath(r, CornerRadii{500, 500, 500, 500}), squirclePath(r, 30));
}

TEST(Render, TrimStartsAtThreeOClockAndRunsClockwise) {
    // A quarter of a circle: from 3 o'clock to 6 o'clock.
    StrokeStyle s;
    s.lineWidth = 4;
    const QImage img = renderImage(circle().trim(0, 0.25).stroke(QColor(Qt::black), s).frame(80, 80), QSizeF(100, 100), 1);
    EXPECT_GT(qAlpha(img.pixel(50 + 28, 50 + 28)), 100);  // lower right
    EXPECT_EQ(qAlpha(img.pixel(50 - 28, 50 + 28)), 0);    // lower left
    EXPECT_EQ(qAlpha(img.pixel(50 + 28, 50 - 28)), 0);    // upper right
}

TEST(Render, ClipsAndMasksCutTheContent) {
    for (bool aa : {true, false}) {
        SCOPED_TRACE(aa);
        const QImage img = renderImage(color(QColor(Qt::red)).frame(60, 60).clipShape(Shape::circle(), aa), QSizeF(100, 100), 2);
        EXPECT_EQ(qAlpha(img.pixel(100, 100)), 255);
        EXPECT_EQ(qAlpha(img.pixel(2 * 22, 2 * 22)), 0);  // a corner of the square, outside the circle
    }
    const QImage masked = renderImage(color(QColor(Qt::red)).frame(60, 60).mask(circle().frame(20, 20)), QSizeF(100, 100), 1);
    EXPECT_EQ(qAlpha(masked.pixel(50, 50)), 255);
    EXPECT_EQ(qAlpha(masked.pixel(30, 50)), 0);
}

TEST(Render, TapTargetsFollowShapesAndTransforms) {
    int hits = 0, background = 0;
    const View v = zstack({
        color(QColor(Qt::gray)).onTap([&] { ++background; }),
        circle().frame(40, 40).contentShape(Shape::circle()).onTap([&] { ++hits; }),
    });
    const Layout l = layout(v, QSizeF(100, 100));
    auto tap = [&](QPointF p) { if (auto* a = l.tapAt(p)) (*a)(); };
    tap({50, 50});  // the circle
    tap({32, 32});  // inside its frame, outside the circle: the background
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(background, 1);
    // A button rotated by 90° about its centre is hit where it is drawn.
    int rotated = 0;
    const Layout r = layout(color(QColor(Qt::gray)).frame(60, 10).onTap([&] { ++rotated; }).rotation(90), QSizeF(100, 100));
    EXPECT_EQ(r.tapAt({50, 25}) != nullptr, true);
    EXPECT_EQ(r.tapAt({25, 50}), nullptr);
}

TEST(Render, BlurredCropIsSmoothAndStable) {
    // A checkerboard of black and white blurs to an even grey; the crop keeps its own size.
    QImage board(400, 300, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < board.height(); ++y)
        for (int x = 0; x < board.width(); ++x) board.setPixel(x, y, ((x / 4 + y / 4) % 2) ? 0xffffffffu : 0xff000000u);
    const QImage a = Effects::blurredCrop(board, QRectF(0, 0, 200, 100), QSize(200, 100), 20);
    const QImage b = Effects::blurredCrop(board, QRectF(0, 0, 200, 100), QSize(200, 100), 20);
    ASSERT_EQ(a.size(), QSize(200, 100));
    EXPECT_EQ(a, b);
    for (QPoint p : {QPoint(0, 0), QPoint(100, 50), QPoint(199, 99)}) {
        const QRgb c = a.pixel(p);
        EXPECT_EQ(qAlpha(c), 255) << p.x();  // edges repeat outwards: no dark or clear rim
        EXPECT_NEAR(qRed(c), 128, 24) << p.x();
    }
}

TEST(Render, BlursAlikeAcrossAndDownWithoutTouchingTheirSource) {
    // The columns pass reads the rows pass through a ring of rows and writes back in place: a dot's
    // blur falls off down its column exactly as along its row, at every size (the image shorter
    // than the kernel, one row, a wide blur done on a reduced copy), and the caller's picture and
    // the cache stay as they were.
    struct Case { int w, h; double sigma; };
    for (const Case c : {Case{41, 41, 3}, Case{41, 7, 3}, Case{33, 1, 2}, Case{90, 90, 9}, Case{64, 40, 0.7}}) {
        QImage dot(c.w, c.h, QImage::Format_ARGB32_Premultiplied);
        dot.fill(Qt::transparent);
        const int cx = c.w / 2, cy = c.h / 2;
        dot.setPixel(cx, cy, 0xffffffffu);
        const QImage kept = dot.copy();
        Effects::clearCache();
        const QImage a = Effects::blur(dot, c.sigma);
        EXPECT_EQ(dot, kept) << c.w << "x" << c.h;
        const auto cached = Effects::cacheStats().bytes;
        const QImage b = Effects::uncachedBlur(dot, c.sigma);
        EXPECT_EQ(Effects::cacheStats().bytes, cached) << c.w << "x" << c.h;
        EXPECT_EQ(a, b) << c.w << "x" << c.h;
        EXPECT_EQ(dot, kept) << c.w << "x" << c.h;
        QImage moved = dot.copy();
        EXPECT_EQ(Effects::uncachedBlur(std::move(moved), c.sigma), a) << c.w << "x" << c.h;
        EXPECT_GT(qAlpha(a.pixel(cx, cy)), 0) << c.w << "x" << c.h;
        if (c.h == c.w)
            for (int d = 0; d <= cx; ++d) {
                EXPECT_EQ(a.pixel(cx + d, cy), a.pixel(cx, cy + d)) << c.w << " at " << d;
                EXPECT_EQ(a.pixel(cx - d, cy), a.pixel(cx, cy - d)) << c.w << " at " << d;
            }
    }
}

TEST(Render, StackedShadowsAreNotCutByEachOther) {
    // The outer shadow's layer must hold the inner glow's whole spread, or its edge shows as a
    // square step in the glow.
    const View v = circle().fill(QColor(Qt::white)).frame(20, 20).shadow(QColor(0, 0, 255), 12).shadow(QColor(0, 0, 255, 150), 2);
    const QImage img = renderImage(v, QSizeF(120, 120), 2);
    int previous = alphaAt(img, 70.5, 60, 2);
    for (double x = 70.5; x < 100; x += 0.5) {
        const int a = alphaAt(img, x, 60, 2);
        EXPECT_LE(a, previous + 1) << x;
        EXPECT_LE(previous - a, 30) << x;
        previous = a;
    }
    EXPECT_GT(alphaAt(img, 78, 60, 2), 8);  // beyond the outer shadow's own reach, the inner glow still shows
}

TEST(Render, GradientsWithoutStopsPaintNothing) {
    const Paint gradients[] = {LinearGradient{{}, UnitPoint::top, UnitPoint::bottom},
                               RadialGradient{{}, UnitPoint::center, 0, 20}};
    for (const Paint& p : gradients) {
        const QImage img = renderImage(rectangle().fill(p).frame(40, 40), QSizeF(40, 40), 1);
        EXPECT_EQ(qAlpha(img.pixel(5, 5)), 0);
        EXPECT_EQ(qAlpha(img.pixel(35, 35)), 0);
    }
}

TEST(Render, ScalesBelowOneShrinkThePictureWithoutCropping) {
    // In 200×120 points: a circle-clipped red square (x 12…52), a white square with a shadow
    // (x 68…108), text (x 124…188), all on y 40…80, and a green corner mark at the bottom right.
    // Edges sit on whole pixels down to scale 0.25.
    const View v = zstack(Alignment::bottomTrailing, {
        hstack(16, {color(QColor(Qt::red)).frame(40, 40).clipShape(Shape::circle()),
                    rectangle().fill(QColor(Qt::white)).frame(40, 40).shadow(QColor(Qt::black), 8),
                    text("Ag").font(textFont(30)).frame(64, 40)})
            .frame(200, 120),
        color(QColor(Qt::green)).frame(8, 8),
    });
    const QImage full = renderImage(v, QSizeF(200, 120), 1);
    for (double scale : {0.25, 0.5, 2.0, 3.0}) {
        SCOPED_TRACE(scale);
        const QImage img = renderImage(v, QSizeF(200, 120), scale);
        ASSERT_EQ(img.size(), QSize(int(200 * scale), int(120 * scale)));
        EXPECT_DOUBLE_EQ(img.devicePixelRatio(), scale);
        // The 1× picture brought to the same size: equal where it is flat, close in the falloff.
        const QImage reference = full.scaled(img.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        auto probe = [&](double x, double y) { return img.pixel(int(x * scale), int(y * scale)); };
        auto expected = [&](double x, double y) { return reference.pixel(int(x * scale), int(y * scale)); };
        EXPECT_EQ(probe(32, 60), qRgb(255, 0, 0));      // the clipped square's middle
        EXPECT_EQ(qAlpha(probe(13, 41)), 0);            // its corner, cut by the circle
        EXPECT_EQ(probe(88, 60), qRgb(255, 255, 255));  // the shadowed square
        EXPECT_EQ(probe(197, 117), qRgb(0, 255, 0));    // bottom right: nothing cropped
        if (scale < 1) {
            EXPECT_EQ(probe(199.9, 119.9), qRgb(0, 255, 0));
        }
        for (double x : {109.0, 111.0, 113.0, 116.0}) {
            SCOPED_TRACE(x);
            EXPECT_NEAR(qAlpha(probe(x, 60)), qAlpha(expected(x, 60)), 24);
        }
        EXPECT_GT(qAlpha(probe(109, 60)), qAlpha(probe(113, 60)));
        // The text is drawn, in the same place.
        int ink = 0, inkOutside = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const bool inText = x >= 124 * scale && x < 188 * scale && y >= 40 * scale && y < 80 * scale;
                if (qAlpha(img.pixel(x, y)) > 0 && x >= 124 * scale && !(x >= 190 * scale && y >= 112 * scale))
                    (inText ? ink : inkOutside)++;
            }
        EXPECT_GT(ink, 0);
        EXPECT_EQ(inkOutside, 0);
    }
}

TEST(Render, APictureShownMuchSmallerKeepsItsFinePatternsEven) {
    // Fine regular patterns shown at a fifth of their size and less: each device pixel takes the
    // average of its area, so the picture keeps its tone and beats far less than when the painter
    // samples a few source pixels for each device pixel.
    struct Case {
        const char* name;
        std::function<bool(int x, int y)> ink;
        double share;  // of the picture that is ink
    };
    const Case cases[] = {
        {"checker", [](int x, int y) { return (x + y) % 2 == 0; }, 0.5},
        {"dot grid", [](int x, int y) { return x % 6 < 2 && y % 6 < 2; }, 4.0 / 36},
        {"hairlines", [](int x, int) { return x % 3 == 0; }, 1.0 / 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage pattern(1152, 720, QImage::Format_RGB32);
        for (int y = 0; y < pattern.height(); ++y)
            for (int x = 0; x < pattern.width(); ++x) pattern.setPixel(x, y, c.ink(x, y) ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
        for (const QSizeF shown : {QSizeF(230, 144), QSizeF(173, 108), QSizeF(120, 75)}) {
            for (double scale : {1.0, 2.0}) {
                if (pattern.width() < 4 * shown.width() * scale) continue;  // a pattern still resolved there
                const auto tone = [](const QImage& img) {
                    double sum = 0, sumSq = 0;
                    int n = 0;
                    for (int y = 2; y < img.height() - 2; ++y)
                        for (int x = 2; x < img.width() - 2; ++x, ++n) {
                            const double v = qGray(img.pixel(x, y));
                            sum += v;
                            sumSq += v * v;
                        }
                    const double mean = sum / n;
                    return std::pair(mean, std::sqrt(std::max(0.0, sumSq / n - mean * mean)));
                };
                const QImage img = renderImage(image(pattern).resizable().frame(shown.width(), shown.height()), shown, scale);
                QImage sampled(img.size(), QImage::Format_RGB32);
                {
                    QPainter p(&sampled);
                    p.setRenderHint(QPainter::SmoothPixmapTransform);
                    p.drawImage(QRectF(sampled.rect()), pattern);
                }
                const auto [mean, spread] = tone(img);
                const auto [sampledMean, sampledSpread] = tone(sampled);
                SCOPED_TRACE(QStringLiteral("%1 at %2: spread %3, sampled %4").arg(shown.width()).arg(scale).arg(spread).arg(sampledSpread).toStdString());
                EXPECT_NEAR(mean, 255 * c.share, 4);
                EXPECT_LT(spread, std::max(6.0, sampledSpread / 2));
            }
        }
    }
    // Shown at its own size or larger, the picture is drawn as it is.
    QImage small(40, 20, QImage::Format_RGB32);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) small.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    const QImage same = renderImage(image(small).resizable().frame(40, 20), QSizeF(40, 20), 1);
    EXPECT_EQ(same.convertToFormat(QImage::Format_RGB32), small);
}

TEST(Render, ShapeIdentitiesTellEveryBuiltInShapeApartAndLeaveCustomOnesWithout) {
    // The identity stands in for the path in content keys and the rim's holes: a change of kind,
    // radius or inset must give another (else a data tick would keep the old drawing), the same
    // shape the same, drawing the same path.
    const auto make = [] {
        return std::vector<Shape>{Shape::rect(), Shape::roundedRect(8), Shape::roundedRect(9), Shape::roundedRect(8, false),
                                  Shape::roundedRect(QSizeF(8, 4)), Shape::roundedRect(QSizeF(4, 8)), Shape::capsule(),
                                  Shape::circle(), Shape::ellipse(), Shape::roundedRect(8).inset(2),
                                  Shape::roundedRect(8).inset(3), Shape::circle().inset(2)};
    };
    const auto shapes = make(), again = make();
    for (size_t i = 0; i < shapes.size(); ++i) {
        ASSERT_FALSE(shapes[i].identity().isEmpty()) << i;
        EXPECT_EQ(shapes[i].identity(), again[i].identity()) << i;
        EXPECT_EQ(shapes[i].path(QRectF(3, 4, 120, 60)), again[i].path(QRectF(3, 4, 120, 60))) << i;
        for (size_t j = i + 1; j < shapes.size(); ++j) EXPECT_NE(shapes[i].identity(), shapes[j].identity()) << i << " " << j;
    }
    const Shape custom = Shape::custom([](const QRectF& r) { QPainterPath p; p.addRect(r); return p; });
    EXPECT_TRUE(custom.identity().isEmpty());
    EXPECT_TRUE(custom.inset(2).identity().isEmpty());
}

TEST(Render, ARebuildMarksEveryChangedSymbolClipAndShapeAndNothingElse) {
    // Content keys stand in for drawing: a kept picture is drawn again only where they differ, so
    // every input of a symbol, a clip or a shape must reach its key.
    struct Look {
        QString symbol = "cloud.sun.fill";
        QColor tint = QColor(30, 120, 200);
        kb::FontWeight weight = kb::FontWeight::regular;
        double clipRadius = 12;
        QString clipped = "42";
        double panelRadius = 10;
        double panelInset = 2;
    };
    auto face = [](const Look& l) {
        return zstack({
            shape(Shape::roundedRect(l.panelRadius).inset(l.panelInset)).fill(QColor(20, 40, 60)),
            hstack({
                symbol(l.symbol).font(kb::Fonts::system(14, l.weight, kb::FontDesign::standard)).foreground(l.tint),
                zstack({color(QColor(200, 80, 40)), text(l.clipped)}).frame(60, 40).clipShape(Shape::roundedRect(l.clipRadius)),
            }),
        });
    };
    const QSizeF size(200, 100);
    const Layout before = layout(face(Look{}), size);
    struct Case {
        const char* what;
        void (*change)(Look&);
        bool changes;
    };
    const Case cases[] = {
        {"nothing", [](Look&) {}, false},
        {"symbol name", [](Look& l) { l.symbol = "cloud.fill"; }, true},
        {"symbol tint", [](Look& l) { l.tint = QColor(30, 120, 201); }, true},
        {"symbol weight", [](Look& l) { l.weight = kb::FontWeight::bold; }, true},
        {"clip radius", [](Look& l) { l.clipRadius = 13; }, true},
        {"text inside the clip", [](Look& l) { l.clipped = "43"; }, true},
        {"panel radius", [](Look& l) { l.panelRadius = 11; }, true},
        {"panel inset", [](Look& l) { l.panelInset = 3; }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Look look;
        c.change(look);
        const auto area = layout(face(look), size).changedFrom(before, 1);
        ASSERT_TRUE(area);
        EXPECT_EQ(!area->isEmpty(), c.changes);
    }
}

TEST(Render, ADrawingGroupIsOnePictureTurnedWholeAndDrawnAgainWhole) {
    // Upright, a drawing group draws exactly what its content draws. Turned, it is one picture
    // turned: the same ink as the turned content drawn directly, give or take its filtered edges.
    // A change inside a turned group draws the whole group again, so the picture then has the
    // pixels of a fresh drawing (a filtered part drawn alone would not).
    const View still = sample();
    for (double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        EXPECT_EQ(renderImage(still.drawingGroup(), QSizeF(380, 200), scale), renderImage(still, QSizeF(380, 200), scale));
        const QImage group = renderImage(still.drawingGroup().rotation(2.5), QSizeF(380, 200), scale);
        const QImage direct = renderImage(still.rotation(2.5), QSizeF(380, 200), scale);
        double inkGroup = 0, inkDirect = 0, apart = 0;
        for (int y = 0; y < group.height(); ++y)
            for (int x = 0; x < group.width(); ++x) {
                const QRgb g = group.pixel(x, y), d = direct.pixel(x, y);
                inkGroup += qAlpha(g);
                inkDirect += qAlpha(d);
                apart += std::abs(qGray(g) - qGray(d));
            }
        EXPECT_NEAR(inkGroup / inkDirect, 1.0, 0.002);
        EXPECT_LT(apart / (group.width() * group.height()), 2.0);  // grey levels a pixel, on average
    }
    auto turned = [](const QString& seconds) {
        return vstack(HAlign::leading, 6, {
                   text("Seconds").font(textFont(12)),
                   text(seconds).font(textFont(30)).monospacedDigit().frame(150, 40).id("seconds"),
               })
            .padding(16)
            .background(rectangle().fill(QColor(250, 240, 200)).shadow(QColor(0, 0, 0, 100), 4, 1, 2))
            .drawingGroup()
            .rotation(-2);
    };
    const QSizeF size(240, 130);
    const SerialFills serial;  // as a window draws, so a part drawn again matches the whole
    for (int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        LayoutOptions o;
        o.pixelScale = scale;
        auto picture = [&](const Layout& l, QImage img = QImage(), const QRegion& area = QRegion()) {
            if (img.isNull()) {
                img = QImage((size * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
                img.setDevicePixelRatio(scale);
                img.fill(Qt::transparent);
            }
            QPainter p(&img);
            if (area.isEmpty()) {
                l.paint(p);
                return img;
            }
            QRegion points;
            for (const QRect& r : area) points += QRect(r.topLeft() / scale, (r.bottomRight() + QPoint(scale, scale)) / scale - QPoint(1, 1));
            p.setClipRegion(points);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.fillRect(points.boundingRect(), Qt::transparent);
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
            l.paint(p, area);
            return img;
        };
        const Layout before = layout(turned("21:30:40"), size, o);
        const Layout after = layout(turned("21:30:41"), size, o);
        const auto area = after.changedFrom(before, scale);
        ASSERT_TRUE(area);
        const auto seconds = after.frame("seconds");
        ASSERT_TRUE(seconds);
        // The whole group with its paddings, not just the changed text.
        EXPECT_GE(area->boundingRect().width(), (seconds->width() + 32) * scale);
        EXPECT_EQ(picture(after, picture(before), *area), picture(after));
    }
}
