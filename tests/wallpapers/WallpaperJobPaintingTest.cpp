// The wallpaper job end to end with the real painters: the file decodes to the asked size.
#include "main/app/WallpaperJob.h"
#include "main/wallpapers/Wallpaper.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sstream>

TEST(WallpaperJobPainting, WritesTheNamedSkinAtTheAskedSize) {
    QTemporaryDir dir;
    const kb::WallpaperRenderer render = [](kb::Skin skin, QSizeF pixels, QString* why) -> std::optional<QByteArray> {
        QByteArray data = kb::Wallpaper::png(skin, pixels, why);
        if (data.isEmpty()) return std::nullopt;
        return data;
    };
    std::ostringstream out, err;
    EXPECT_EQ(kb::runWallpaperJob(dir.path(), kb::WallpaperJobOptions{{120.5, 80}, kb::Skin::fieldDark}, render, out, err), 0);
    EXPECT_TRUE(err.str().empty());
    EXPECT_EQ(QImage(dir.filePath("fieldDark.png")).size(), QSize(120, 80));
    // A size the painters refuse is a reported failure, not an empty file.
    std::ostringstream out2, err2;
    EXPECT_EQ(kb::runWallpaperJob(dir.path(), kb::WallpaperJobOptions{{0, 1800}, kb::Skin::mono}, render, out2, err2), 1);
    EXPECT_NE(err2.str().find("mono"), std::string::npos);
    EXPECT_FALSE(QFile::exists(dir.filePath("mono.png")));
}
