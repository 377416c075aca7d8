// The site export's folders and files when the output folder is hostile or broken: links planted by
// whoever else can write there are never followed, before the run or during it, a skin stops at
// the first folder it cannot make with the real reason, "exported" and the document speak only of
// what was written.
#include "main/core/ThemeAccent.h"
#include "main/tools/SiteExporter.h"
#include "main/tools/SiteOrnament.h"
#include "tests/support/TestSupport.h"
#include "tests/tools/RenderTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <cstring>
#include <chrono>
#include <functional>
#include <thread>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace kb;
using kb::test::envOf;

namespace {

struct Export {
    int status;
    std::string out, err;
};

Export exportInto(const QString& root, std::vector<Skin> skins) {
    SiteExporter::Options options;
    options.scale = 0.25;
    options.skins = std::move(skins);
    std::ostringstream out, err;
    const int status = SiteExporter::run(root, envOf({{"KB_RENDER_TIME", test::fixedTime}}), options, out, err);
    return {status, out.str(), err.str()};
}

QJsonObject document(const QString& root) {
    const std::optional<QByteArray> bytes = test::fileBytes(QDir(root).filePath("themes.json"));
    return bytes ? QJsonDocument::fromJson(*bytes).object() : QJsonObject();
}

QStringList themeIds(const QJsonObject& doc) {
    QStringList ids;
    for (const QJsonValue& t : doc.value("themes").toArray()) ids << t.toObject().value("id").toString();
    return ids;
}

}  // namespace

// Links where the export's folders and document go: each is refused by name, nothing is written
// where it points, and the rest of the export goes on.
TEST(SiteExportFolders, PlantedLinksAreNeverFollowed) {
    test::ScopedDefaults defaults;
    ThemeAccent::reload();
    struct Case {
        const char* name;
        std::vector<const char*> links;  // made inside the output folder, each to a folder or file outside
        std::vector<Skin> skins;
        int status;
        const char* out;
        const char* refused;  // the first link named on standard error
        QStringList themes;   // in the document; none when it is not written
        int variants;
    };
    const Case cases[] = {
        {"the themes folder", {"themes"}, {Skin::paper}, 1, "", "themes", {}, -1},
        {"the document", {"themes.json"}, {Skin::paper}, 1, "exported paper\n", "themes.json", {}, -1},
        {"a skin and the accents", {"themes/paper", "accent"}, {Skin::paper, Skin::hifi}, 1, "exported hifi\n",
         "themes/paper", {"hifi"}, 0},
        {"a skin's widgets", {"themes/hifi/widgets"}, {Skin::paper, Skin::hifi}, 1, "exported paper\n",
         "themes/hifi/widgets", {"paper"}, 5},
        {"a sprite", {"themes/hifi/sprites/plate.png"}, {Skin::paper, Skin::hifi}, 1, "exported paper\n",
         "themes/hifi/sprites/plate.png", {"paper"}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir, outside;
        const QString root = QDir(dir.path()).filePath("site");
        const QString victim = QDir(outside.path()).filePath("victim.txt");
        test::writeBytes(victim, "someone's file");
        for (const char* link : c.links) {
            const QString at = QDir(root).filePath(link);
            QDir().mkpath(QFileInfo(at).absolutePath());
            ASSERT_TRUE(QFile::link(QString(link).contains('.') ? victim : outside.path(), at));
        }
        const Export run = exportInto(root, c.skins);
        EXPECT_EQ(run.status, c.status);
        const std::string refused = QDir::cleanPath(QDir(root).filePath(c.refused)).toStdString();
        EXPECT_NE(run.err.find(refused.substr(refused.rfind('/') + 1) + " is a symbolic link"), std::string::npos)
            << run.err;
        EXPECT_EQ(run.out.substr(0, std::min(run.out.size(), std::strlen(c.out))), c.out) << run.out;
        EXPECT_EQ(run.out.find("exported", std::strlen(c.out)), std::string::npos) << run.out;
        // Nothing reached the other side of a link.
        EXPECT_EQ(test::entries(outside.path()), QStringList{"victim.txt"});
        EXPECT_EQ(test::fileBytes(victim), QByteArray("someone's file"));
        for (const char* link : c.links) EXPECT_TRUE(QFileInfo(QDir(root).filePath(link)).isSymLink()) << link;
        if (c.variants < 0) {
            if (QString(c.refused) != "themes.json") {
                EXPECT_FALSE(QFileInfo::exists(QDir(root).filePath("themes.json")));
            }
            continue;
        }
        const QJsonObject doc = document(root);
        EXPECT_EQ(themeIds(doc), c.themes);
        EXPECT_EQ(doc.value("accentDemo").toObject().value("variants").toArray().size(), c.variants);
    }
    ThemeAccent::reload();
}

// An output folder that cannot take the export: one line with the real reason, status 1, no
// "exported" line and no document.
TEST(SiteExportFolders, AFolderThatCannotBeMadeStopsWithItsReason) {
    test::ScopedDefaults defaults;
    QTemporaryDir dir;
    const QString base = QDir::cleanPath(QFileInfo(dir.path()).absoluteFilePath());

    const QString file = base + "/a-file";
    test::writeBytes(file, "not a folder");
    Export run = exportInto(file, {Skin::paper, Skin::hifi});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "kestrelboard: " + file.toStdString() + " is not a folder\n");
    EXPECT_EQ(test::fileBytes(file), QByteArray("not a folder"));

    // A folder of someone else's (or a read-only one): privileges would let a superuser in.
    if (::geteuid() != 0) {
        const QString locked = base + "/locked";
        ASSERT_TRUE(QDir().mkdir(locked));
        ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        run = exportInto(locked + "/site", {Skin::paper});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "kestrelboard: cannot create the folder " + locked.toStdString() + "/site: Permission denied\n");
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}

// A full disk: the folders are made, no picture fits. No skin is "exported", every file's line
// gives the real reason, and no document describes pictures that do not exist.
TEST(SiteExportFolders, AFullDiskExportsNothingAndWritesNoDocument) {
    test::ScopedDefaults defaults;
    QTemporaryDir dir;
    const QString root = QDir::cleanPath(QFileInfo(dir.path()).absoluteFilePath());
    Export run;
    {
        test::FileSizeLimit full(16);
        run = exportInto(root, {Skin::paper});
    }
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    const QString err = QString::fromStdString(run.err);
    // The preset, wallpaper, ornament and twenty widgets, the sprites, five accent pictures.
    const qsizetype files = 23 + qsizetype(SiteOrnament::sprites(Skin::paper).size()) + 5;
    EXPECT_EQ(err.count("kestrelboard: could not write "), files) << run.err;
    EXPECT_EQ(err.count(": File too large\n"), files) << run.err;
    EXPECT_TRUE(err.endsWith("kestrelboard: nothing was exported, so " + root + "/themes.json was not written\n"))
        << run.err;
    EXPECT_FALSE(QFileInfo::exists(root + "/themes.json"));
}

// In a shared folder, another user owns `themes` and swaps a skin's folder for a link to one of the
// exporting user's folders once the export has made it, before its pictures are written: they
// still land in the folder the export made, wherever it now is, and nothing reaches the link's
// other side.
TEST(SiteExportFolders, AFolderSwappedForALinkDuringTheRunIsNotFollowed) {
    if (!QFile::exists(test::program())) GTEST_SKIP() << "the application is not built";
    QTemporaryDir shared, mine;
    const QString root = shared.path() + "/site", themes = root + "/themes";
    ASSERT_TRUE(QDir().mkpath(themes));
    ::chmod(QFile::encodeName(themes).constData(), 0777);
    if (::chown(QFile::encodeName(themes).constData(), 65534, 65534) != 0)
        GTEST_LOG_(INFO) << "themes stays the test's own: giving it to another user needs root";
    test::writeBytes(mine.path() + "/notes.txt", "mine");

    QProcess job;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KB_RENDER_TIME", test::fixedTime);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    job.setProcessEnvironment(env);
    job.start(test::program(), {"--export-site", root});
    ASSERT_TRUE(job.waitForStarted());
    // The first skin's folders made, its pictures not yet written: its wallpaper is being painted.
    // Watched closely, as the other user would.
    QString skin;
    const auto madeAll = [&] {
        const QStringList made = QDir(themes).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        if (made.isEmpty() || !QFileInfo(themes + '/' + made.front() + "/widgets").isDir()) return false;
        skin = made.front();
        const bool sprites = !SiteOrnament::sprites(skinFromRaw(skin).value_or(Skin::glass)).empty();
        return !sprites || QFileInfo(themes + '/' + skin + "/sprites").isDir();
    };
    for (int tries = 0; !madeAll() && tries < 300000; ++tries) std::this_thread::sleep_for(std::chrono::microseconds(100));
    const QString folder = themes + '/' + skin;
    ASSERT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty()) << "the pictures came before the swap";
    ASSERT_TRUE(QDir().rename(folder, folder + ".moved"));
    ASSERT_TRUE(QFile::link(mine.path(), folder));

    // Once the next skin is begun, this one's files have all been written.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return job.state() == QProcess::NotRunning || QDir(themes).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size() > 2; },
        60000));
    job.kill();
    job.waitForFinished();
    EXPECT_EQ(test::entries(mine.path()), QStringList{"notes.txt"});
    for (const char* file : {"wallpaper.png", "preset.png", "ornament.png", "widgets/clock.png"})
        EXPECT_TRUE(QFileInfo::exists(folder + ".moved/" + file)) << file;
}
