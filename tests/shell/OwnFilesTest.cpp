// Every file the program writes in its own folders (settings, data, cache, autostart) is replaced
// by name within its folder. Run as root, as the tests run in CI: a link planted in its place to
// another user's file, or that user's file itself, stays as it was, bytes and owner, however often
// the program writes it, and the refusal is logged once with the file's path.
#include "main/core/Skin.h"
#include "main/wallpapers/DesktopPictures.h"
#include "main/wallpapers/ImageCache.h"
#include "main/widgets/WidgetManager.h"
#include "platform/LoginItem.h"
#include "platform/UserDefaults.h"
#include "tests/support/FakeDesktopPicture.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace kb {
namespace {

constexpr uid_t kNobody = 65534;
// What the other user's file holds: a settings file that reads well, so nothing is kept aside.
const QByteArray kTheirs = R"({"theirs":true})";

std::optional<uid_t> ownerOf(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
    return st.st_uid;
}

struct Written {
    const char* what;
    QString path;                 // where the program writes it
    std::function<void()> write;  // has the program write it; returns once it wrote or gave up
    bool usesAFileThere = false;  // a regular file by its name is used as it is, not written
};

TEST(OwnFiles, NoneIsWrittenThroughALinkNorOverAnotherUsersFile) {
    test::FakeDesktopPicture desktop;
    QTemporaryDir elsewhere;
    const QString mine = elsewhere.filePath("mine.png"), theirs = elsewhere.filePath("theirs.json");
    ASSERT_TRUE(QImage(QSize(8, 8), QImage::Format_RGB32).save(mine, "PNG"));
    const DesktopScreen small{"small", QRect(0, 0, 16, 10), 1};
    const LoginItem login(QStringLiteral("/usr/bin/kestrelboard"));

    const Written files[] = {
        {"the settings, with the widget list and the saved desktops", UserDefaults::standardPath(),
         [] { UserDefaults(UserDefaults::standardPath()).set(QString::fromLatin1(WidgetManager::storageKey), "[]"); }},
        {"the record of the desktop's pictures", QFileInfo(Wallpaper::folder()).path() + "/desktop-pictures.json",
         [&] {
             test::waitForPicture([&](QString* e, Wallpaper::PictureDone done) { return Wallpaper::applyPicture(mine, e, done); },
                                  nullptr);
         }},
        {"a painted wallpaper", Wallpaper::folder() + '/' + Wallpaper::fileName(Skin::paper, {16, 10}),
         [&] {
             bool finished = false;
             if (Wallpaper::apply(Skin::paper, QList<DesktopScreen>{small}, nullptr, [&] { finished = true; })) {
                 EXPECT_TRUE(QTest::qWaitFor([&] { return finished; }, 60000));
             }
         }},
        {"an extra picture copied in", Wallpaper::installedPath(mine),
         [&] {
             test::waitForPicture([&](QString* e, Wallpaper::PictureDone done) { return Wallpaper::applyExtra(mine, e, done); },
                                  nullptr);
         },
         true},
        {"a cached preview", ImageDiskCache::url(QStringLiteral("probe")),
         [] { ImageDiskCache::write(QImage(QSize(8, 8), QImage::Format_RGB32), ImageDiskCache::url(QStringLiteral("probe"))); }},
        {"the login item", login.path(), [&] { (void)login.setEnabled(true); }},
    };
    struct Planted {
        const char* what;
        std::function<bool(const QString& path)> plant;  // false: cannot be made here
        const char* refusal;
        bool link = false;
    } plants[] = {
        {"a link to another user's file", [&](const QString& path) { return QFile::link(theirs, path); }, "is a symbolic link", true},
        {"another user's file",
         [](const QString& path) {
             test::writeBytes(path, kTheirs);
             return ::geteuid() == 0 && ::chown(QFile::encodeName(path).constData(), kNobody, kNobody) == 0;
         },
         "belongs to another user"},
    };
    for (const Planted& p : plants) {
        for (const Written& file : files) {
            SCOPED_TRACE(std::string(file.what) + ", " + p.what);
            ASSERT_FALSE(file.path.isEmpty());
            ASSERT_TRUE(QDir().mkpath(QFileInfo(file.path).path()));
            QFile::remove(file.path);
            test::writeBytes(theirs, kTheirs);
            if (::geteuid() == 0) {
                ASSERT_EQ(::chown(QFile::encodeName(theirs).constData(), kNobody, kNobody), 0);
            }
            if (!p.plant(file.path)) continue;
            const std::optional<uid_t> owner = ownerOf(file.path);

            test::CollectedWarnings warnings("kb.platform.files");
            file.write();
            file.write();
            EXPECT_EQ(test::fileBytes(file.path), kTheirs);
            EXPECT_EQ(ownerOf(file.path), owner);
            EXPECT_EQ(QFileInfo(file.path).isSymLink(), p.link);
            EXPECT_EQ(test::fileBytes(theirs), kTheirs);
            if (::geteuid() == 0) {
                EXPECT_EQ(ownerOf(theirs), kNobody);
            }
            const bool refused = p.link || !file.usesAFileThere;
            EXPECT_EQ(warnings.lines(), refused ? QStringList{file.path + ' ' + p.refusal + ", so it is not written"} : QStringList{});
            const QString name = QFileInfo(file.path).fileName();
            for (const QString& left : test::entries(QFileInfo(file.path).path()))
                EXPECT_FALSE(left.startsWith(name + '.')) << "a temporary left: " << left.toStdString();
        }
    }
}

}  // namespace
}  // namespace kb
