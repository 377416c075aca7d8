#include "platform/view/Symbols.h"

#include "main/core/WidgetKinds.h"
#include "platform/Resources.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QtConcurrent/QtConcurrent>
#include <gtest/gtest.h>

namespace {

QStringList indexNames() {
    QFile file(kb::Resources::path(QStringLiteral("symbols/INDEX.txt")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    QStringList names;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (!line.trimmed().isEmpty()) names.append(QString::fromUtf8(line.trimmed()));
    return names;
}

QImage render(const QString& name, int side, const QColor& tint = Qt::black,
              kb::FontWeight weight = kb::FontWeight::regular) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    kb::Symbols::draw(p, name, QRectF(0, 0, side, side), tint, weight);
    return image;
}

// Total alpha of the picture, in whole pixels.
double ink(const QImage& image) {
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) sum += qAlpha(image.pixel(x, y)) / 255.0;
    return sum;
}

}  // namespace

TEST(Symbols, IndexListsExactlyTheShippedFiles) {
    const QStringList index = indexNames();
    ASSERT_FALSE(index.isEmpty()) << "resources/symbols/INDEX.txt is missing or empty";
    for (int i = 1; i < index.size(); ++i)
        EXPECT_LT(index[i - 1].toUtf8(), index[i].toUtf8()) << "INDEX.txt is not sorted and unique at " << index[i].toStdString();
    EXPECT_EQ(kb::Symbols::allNames(), index);
    for (const QString& name : index) EXPECT_TRUE(kb::Symbols::exists(name)) << name.toStdString();
}

TEST(Symbols, EveryIndexedSymbolDrawsAPartialMask) {
    for (const QString& name : indexNames()) {
        const QImage image = render(name, 24);
        const double covered = ink(image);
        EXPECT_GT(covered, 24.0) << name.toStdString() << " draws (almost) nothing";
        EXPECT_LT(covered, 24.0 * 24 * 0.8) << name.toStdString() << " fills its box";
        // Something inside the box stays clear, and nothing is drawn only at the very edge.
        EXPECT_GT(ink(image.copy(4, 4, 16, 16)), 4.0) << name.toStdString();
    }
}

TEST(Symbols, FilledVariantsCarryMoreInkThanTheirOutlines) {
    const QStringList names = indexNames();
    int pairs = 0;
    for (const QString& name : names) {
        if (!name.endsWith(QStringLiteral(".fill"))) continue;
        const QString outline = name.chopped(5);
        if (!names.contains(outline)) continue;
        ++pairs;
        EXPECT_GT(ink(render(name, 48)), ink(render(outline, 48)) * 1.05) << name.toStdString();
    }
    EXPECT_GE(pairs, 10);
}

TEST(Symbols, EveryWidgetKindSymbolShips) {
    const QStringList index = indexNames();
    for (kb::WidgetKind kind : kb::allWidgetKinds) {
        const QString name = kb::symbol(kind);
        EXPECT_TRUE(index.contains(name)) << name.toStdString();
        EXPECT_TRUE(kb::Symbols::exists(name)) << name.toStdString();
    }
}

TEST(Symbols, WeatherSymbolsShipFilledAndAsOutlines) {
    // Several faces draw the weather code's symbol with ".fill" taken out of the name.
    for (const char* filled : {"sun.max.fill", "moon.stars.fill", "cloud.sun.fill", "cloud.moon.fill", "cloud.fill",
                               "cloud.fog.fill", "cloud.drizzle.fill", "cloud.rain.fill", "cloud.snow.fill",
                               "cloud.heavyrain.fill", "cloud.bolt.rain.fill"}) {
        const QString name = QString::fromLatin1(filled);
        EXPECT_TRUE(kb::Symbols::exists(name)) << filled;
        EXPECT_TRUE(kb::Symbols::exists(QString(name).remove(QStringLiteral(".fill")))) << filled;
    }
}

TEST(Symbols, TintColoursEveryDrawnPixel) {
    const QColor tint(200, 30, 40);
    const QImage image = render(QStringLiteral("square.grid.2x2.fill"), 48, tint);
    // The middle of the top-left square is solid.
    EXPECT_EQ(image.pixelColor(12, 12), tint);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() < 255) continue;
            ASSERT_EQ(c.rgb(), tint.rgb()) << x << "," << y;
        }
    // A translucent tint keeps its alpha.
    const QImage faint = render(QStringLiteral("square.grid.2x2.fill"), 48, QColor(0, 0, 255, 128));
    EXPECT_NEAR(faint.pixelColor(12, 12).alpha(), 128, 1);
    EXPECT_EQ(faint.pixelColor(12, 12).blue(), 255);
}

TEST(Symbols, UnknownNamesDrawNothing) {
    for (const QString& name : {QString(), QStringLiteral("no.such.symbol"), QStringLiteral("../Info"),
                                QStringLiteral("INDEX"), QStringLiteral("cloud.sun.fill.svg"),
                                QStringLiteral("Cloud")}) {
        EXPECT_FALSE(kb::Symbols::exists(name)) << name.toStdString();
        EXPECT_EQ(ink(render(name, 24)), 0.0) << name.toStdString();
        EXPECT_TRUE(kb::Symbols::naturalSize(name, 17, kb::FontWeight::regular).isEmpty());
    }
    // A degenerate box or a transparent tint draws nothing either.
    QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    kb::Symbols::draw(p, QStringLiteral("xmark"), QRectF(0, 0, 0, 24), Qt::black, kb::FontWeight::regular);
    kb::Symbols::draw(p, QStringLiteral("xmark"), QRectF(0, 0, 24, 24), Qt::transparent, kb::FontWeight::regular);
    p.end();
    EXPECT_EQ(ink(image), 0.0);
}

TEST(Symbols, NaturalSizeIsOneBoxPerPoint) {
    EXPECT_EQ(kb::Symbols::naturalSize(QStringLiteral("play.fill"), 17, kb::FontWeight::regular), QSizeF(17, 17));
    EXPECT_EQ(kb::Symbols::naturalSize(QStringLiteral("globe"), 10.5, kb::FontWeight::bold), QSizeF(10.5, 10.5));
    EXPECT_TRUE(kb::Symbols::naturalSize(QStringLiteral("globe"), 0, kb::FontWeight::bold).isEmpty());
    EXPECT_TRUE(kb::Symbols::naturalSize(QStringLiteral("globe"), std::nan(""), kb::FontWeight::bold).isEmpty());
}

TEST(Symbols, AspectKeptAndCentredInAWideBox) {
    QImage image(72, 24, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    kb::Symbols::draw(p, QStringLiteral("square.grid.2x2.fill"), QRectF(0, 0, 72, 24), Qt::black,
                      kb::FontWeight::regular);
    p.end();
    EXPECT_EQ(ink(image.copy(0, 0, 24, 24)), 0.0);
    EXPECT_EQ(ink(image.copy(48, 0, 24, 24)), 0.0);
    EXPECT_NEAR(ink(image.copy(24, 0, 24, 24)), ink(render(QStringLiteral("square.grid.2x2.fill"), 24)), 0.5);
}

TEST(Symbols, HeavierWeightsDrawThickerOutlines) {
    const double light = ink(render(QStringLiteral("xmark"), 48, Qt::black, kb::FontWeight::ultraLight));
    const double regular = ink(render(QStringLiteral("xmark"), 48, Qt::black, kb::FontWeight::regular));
    const double black = ink(render(QStringLiteral("xmark"), 48, Qt::black, kb::FontWeight::black));
    EXPECT_LT(light * 1.5, regular);
    EXPECT_LT(regular * 1.4, black);
    for (int w = 0; w < 9; ++w) EXPECT_GT(kb::Symbols::strokeScale(static_cast<kb::FontWeight>(w)), 0.0);
    EXPECT_EQ(kb::Symbols::strokeScale(kb::FontWeight::regular), 1.0);
}

TEST(Symbols, DrawsAtTheDeviceResolution) {
    // Painter scaled by 2, and an image with device pixel ratio 2, both give the 48-pixel picture.
    const QImage direct = render(QStringLiteral("globe"), 48);
    QImage scaled(48, 48, QImage::Format_ARGB32_Premultiplied);
    scaled.fill(Qt::transparent);
    {
        QPainter p(&scaled);
        p.scale(2, 2);
        kb::Symbols::draw(p, QStringLiteral("globe"), QRectF(0, 0, 24, 24), Qt::black, kb::FontWeight::regular);
    }
    QImage retina(48, 48, QImage::Format_ARGB32_Premultiplied);
    retina.setDevicePixelRatio(2);
    retina.fill(Qt::transparent);
    {
        QPainter p(&retina);
        kb::Symbols::draw(p, QStringLiteral("globe"), QRectF(0, 0, 24, 24), Qt::black, kb::FontWeight::regular);
    }
    int differing = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            if (std::abs(qAlpha(direct.pixel(x, y)) - qAlpha(scaled.pixel(x, y))) > 8) ++differing;
            if (std::abs(qAlpha(direct.pixel(x, y)) - qAlpha(retina.pixel(x, y))) > 8) ++differing;
        }
    EXPECT_EQ(differing, 0);
}

TEST(Symbols, ConcurrentDrawingGivesTheSamePictures) {
    const QStringList names = indexNames().mid(0, 24);
    QList<QImage> expected;
    for (const QString& name : names) expected.append(render(name, 32, Qt::black, kb::FontWeight::semibold));
    QList<int> jobs;
    for (int i = 0; i < names.size() * 4; ++i) jobs.append(i);
    const QList<bool> same = QtConcurrent::blockingMapped(jobs, [&](int i) {
        const int n = i % names.size();
        return render(names[n], 32, Qt::black, kb::FontWeight::semibold) == expected[n];
    });
    for (bool s : same) EXPECT_TRUE(s);
}
