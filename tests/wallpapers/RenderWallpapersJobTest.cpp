// The wallpaper render job: one timing line per skin, files named after the raw values, and a
// failure status with a reason on stderr when a file could not be written.
#include "main/wallpapers/RenderWallpapersJob.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>

namespace kb {
namespace {

QString readAll(FILE* f) {
    std::fflush(f);
    std::rewind(f);
    QByteArray data;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) data.append(buffer, static_cast<qsizetype>(n));
    return QString::fromUtf8(data);
}

TEST(RenderWallpapersJobTest, WritesTheNamedSkin) {
    QTemporaryDir dir;
    qputenv("SKIN", "fieldDark");
    FILE* out = std::tmpfile();
    FILE* err = std::tmpfile();
    EXPECT_EQ(runRenderWallpapers(dir.path(), 120.5, 80, out, err), 0);
    qunsetenv("SKIN");
    const QString lines = readAll(out);
    EXPECT_TRUE(QRegularExpression("^fieldDark \\d+\\.\\d\\ds\\n$").match(lines).hasMatch()) << lines.toStdString();
    EXPECT_TRUE(readAll(err).isEmpty());
    const QImage image(dir.filePath("fieldDark.png"));
    EXPECT_EQ(image.size(), QSize(120, 80));
    std::fclose(out);
    std::fclose(err);
}

TEST(RenderWallpapersJobTest, MissingFolderPrintsEveryLineAndFails) {
    QTemporaryDir dir;
    const QString missing = dir.filePath("not-there");
    qputenv("SKIN", "Glass");  // wrong case: every skin
    FILE* out = std::tmpfile();
    FILE* err = std::tmpfile();
    EXPECT_EQ(runRenderWallpapers(missing, 40, 30, out, err), 1);
    qunsetenv("SKIN");
    const QStringList lines = readAll(out).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 30);
    EXPECT_TRUE(lines.first().startsWith("paper "));
    EXPECT_TRUE(lines.last().startsWith("velvet "));
    EXPECT_EQ(readAll(err).split('\n', Qt::SkipEmptyParts).size(), 30);
    EXPECT_FALSE(QDir(missing).exists());
    std::fclose(out);
    std::fclose(err);
}

TEST(RenderWallpapersJobTest, UnusableSizeIsReported) {
    QTemporaryDir dir;
    qputenv("SKIN", "mono");
    FILE* out = std::tmpfile();
    FILE* err = std::tmpfile();
    EXPECT_EQ(runRenderWallpapers(dir.path(), 0, 1800, out, err), 1);
    qunsetenv("SKIN");
    EXPECT_TRUE(readAll(out).startsWith("mono "));
    EXPECT_TRUE(readAll(err).contains("mono"));
    EXPECT_FALSE(QFile::exists(dir.filePath("mono.png")));
    std::fclose(out);
    std::fclose(err);
}

}  // namespace
}  // namespace kb
