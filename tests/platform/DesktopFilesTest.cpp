// The application entry, the theme file type and the icon that the setup installs for the user
// (scripts/install-desktop-files.sh, which scripts/run.sh and scripts/install-user.sh run).
#include "platform/BundleInfo.h"
#include "platform/DesktopEntries.h"
#include "platform/LoginItem.h"
#include "platform/Resources.h"
#include "platform/SourceTree.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace kb;

namespace {

struct Outcome {
    int status = -1;
    QString output;
};

Outcome run(const QString& program, const QStringList& args, const QProcessEnvironment& env) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    p.closeWriteChannel();  // nothing may wait for an answer
    Outcome r;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.output = QString::fromUtf8(p.readAll());
    return r;
}

// A user's folders in a scratch home, and a stand-in for the program that writes down the
// arguments it was started with, one per line.
struct Home {
    QTemporaryDir dir;
    QString data = dir.filePath("data");
    QString opened = dir.filePath("opened");

    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", dir.filePath("home"));
        env.insert("XDG_DATA_HOME", data);
        env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
        // A desktop xdg-open does not know: it opens files through the entries itself, and, failing
        // that, starts no browser.
        for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID",
                                 "XDG_DATA_DIRS", "XDG_CONFIG_DIRS"})
            env.remove(name);
        env.insert("BROWSER", "false");
        return env;
    }
    QString standIn(const QString& folder) const {
        const QString path = dir.filePath(folder) + "/kestrelboard";
        QDir().mkpath(dir.filePath(folder));
        test::writeBytes(path, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + QFile::encodeName(opened) + "'\n");
        QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
        return path;
    }
    Outcome install(const QString& binary, const QString& icons = {}) const {
        QStringList args{QString::fromUtf8(sourceTree()) + "/scripts/install-desktop-files.sh", binary};
        if (!icons.isEmpty()) args << icons;
        return run("bash", args, environment());
    }
    QString entry() const { return data + "/applications/com.halvorine.kestrelboard.desktop"; }
    QStringList openedWith() const {
        const auto bytes = test::fileBytes(opened);
        return bytes ? QString::fromUtf8(*bytes).split('\n', Qt::SkipEmptyParts) : QStringList();
    }
};

QString execLine(const QString& entryPath) {
    const auto text = test::fileBytes(entryPath);
    if (!text) return {};
    for (const QByteArray& line : text->split('\n'))
        if (line.startsWith("Exec=")) return QString::fromUtf8(line);
    return {};
}

}  // namespace

TEST(DesktopFiles, EntryOpensThemeFilesAndValidates) {
    const QString path = kb::Resources::path("linux/com.halvorine.kestrelboard.desktop");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const kb::DesktopEntries::Entry entry = kb::DesktopEntries::parse(file.readAll());
    EXPECT_EQ(kb::DesktopEntries::splitExec(entry.exec), QStringList{"kestrelboard"});  // %F expands to the files
    if (const QString validate = QStandardPaths::findExecutable("desktop-file-validate"); !validate.isEmpty()) {
        QProcess p;
        p.start(validate, {path});
        ASSERT_TRUE(p.waitForFinished(10000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardOutput().toStdString();
    }
    QFile mime(kb::Resources::path("linux/com.halvorine.kestrelboard.mime.xml"));
    ASSERT_TRUE(mime.open(QIODevice::ReadOnly));
    const QByteArray xml = mime.readAll();
    EXPECT_TRUE(xml.contains("application/x-kestrelboard-theme"));
    EXPECT_TRUE(xml.contains("*.kestrelboard"));
}

// A dock pairs windows with their entry by the windows' X class: every entry the program writes
// names the class its windows have.
TEST(DesktopFiles, EveryEntryNamesTheWindowsClass) {
    Home home;
    ASSERT_EQ(home.install(home.standIn("bin")).status, 0);
    const auto shipped = test::fileBytes(kb::Resources::path("linux/com.halvorine.kestrelboard.desktop"));
    const auto installed = test::fileBytes(home.entry());
    ASSERT_TRUE(shipped && installed);
    struct Case {
        const char* what;
        QByteArray text;
    } cases[] = {
        {"the shipped entry", *shipped},
        {"the entry the setup installs", *installed},
        {"the login item", LoginItem::entryText("/opt/kestrelboard/current/bin/kestrelboard")},
    };
    for (const Case& c : cases) {
        QStringList classes;
        for (const QByteArray& line : c.text.split('\n'))
            if (line.startsWith("StartupWMClass=")) classes << QString::fromUtf8(line.mid(15));
        EXPECT_EQ(classes, QStringList{BundleInfo::kWindowClass}) << c.what;
    }
}

TEST(DesktopFiles, InstalledEntryNamesTheProgramAsTheLoginItemDoes) {
    // The script writes the program's path by the rule the program's own entries follow: quoted
    // only where the format requires it. A launcher that follows the format (gio) starts the path
    // as it is in every case.
    const QString gio = QStandardPaths::findExecutable("gio");
    ASSERT_FALSE(gio.isEmpty()) << "gio (libglib2.0-bin) is in scripts/packages.txt";
    struct Case {
        QString folder;
        bool gioFindsIt = true;
    } cases[] = {
        {"bin"}, {"My Apps"}, {"$HOME `id` (x)"}, {"it's \"here\""}, {"back\\slash ~ü"},
        // GLib looks the program up before it undoes the doubled %, and finds nothing.
        {"100%", false},
    };
    for (const auto& [folder, gioFindsIt] : cases) {
        Home home;
        const QString binary = home.standIn(folder);
        const Outcome installed = home.install(binary);
        ASSERT_EQ(installed.status, 0) << installed.output.toStdString();
        EXPECT_EQ(execLine(home.entry()), "Exec=" + DesktopEntries::escapeValue(DesktopEntries::execArgument(binary)) + " %F");
        const QString exec = DesktopEntries::parse(*test::fileBytes(home.entry())).exec;
        EXPECT_EQ(DesktopEntries::splitExec(exec), QStringList{binary}) << exec.toStdString();
        if (!gioFindsIt) continue;
        const QString theme = home.dir.filePath("Work desk.kestrelboard");
        test::writeBytes(theme, "{}");
        const Outcome launched = run(gio, {"launch", home.entry(), theme}, home.environment());
        EXPECT_EQ(launched.status, 0) << launched.output.toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !home.openedWith().isEmpty(); }, 10000)) << folder.toStdString();
        EXPECT_EQ(home.openedWith(), QStringList{theme}) << folder.toStdString();
    }
}

TEST(DesktopFiles, XdgOpenOpensAThemeFileWithTheInstalledEntry) {
    // As on a desktop xdg-open does not know (openbox, i3 …): it finds the entry by the file's type
    // and runs the Exec line's first word as it stands.
    const QString xdgOpen = QStandardPaths::findExecutable("xdg-open");
    ASSERT_FALSE(xdgOpen.isEmpty()) << "xdg-utils is in scripts/packages.txt";
    Home home;
    const QString binary = home.standIn("bin");
    const Outcome installed = home.install(binary);
    ASSERT_EQ(installed.status, 0) << installed.output.toStdString();
    QProcessEnvironment env = home.environment();
    if (env.value("DISPLAY").isEmpty()) env.insert("DISPLAY", ":0");  // xdg-open asks the entries only with one
    const QString theme = home.dir.filePath("Work desk.kestrelboard");
    test::writeBytes(theme, R"({"format":"kestrelboard","version":1,"name":"Work desk"})");
    EXPECT_EQ(run("xdg-mime", {"query", "filetype", theme}, env).output.trimmed(), "application/x-kestrelboard-theme");
    const Outcome opened = run(xdgOpen, {theme}, env);
    EXPECT_EQ(opened.status, 0) << opened.output.toStdString();
    EXPECT_EQ(home.openedWith(), QStringList{theme});
}

TEST(DesktopFiles, TheIconIsInstalledInEverySizeTheBuildDrew) {
    // The build draws the icon's PNG sizes from its SVG into build/icons/hicolor.
    const QString icons = QDir(QCoreApplication::applicationDirPath() + "/../icons").canonicalPath();
    ASSERT_FALSE(icons.isEmpty()) << "the build draws the icons beside the program";
    Home home;
    const Outcome installed = home.install(home.standIn("bin"), icons);
    ASSERT_EQ(installed.status, 0) << installed.output.toStdString();
    const QString hicolor = home.data + "/icons/hicolor";
    QStringList found;
    QDirIterator it(hicolor, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) found << QDir(hicolor).relativeFilePath(it.next());
    found.sort();
    QStringList expected{"scalable/apps/com.halvorine.kestrelboard.svg"};
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        expected << QStringLiteral("%1x%1/apps/com.halvorine.kestrelboard.png").arg(size);
    expected.sort();
    EXPECT_EQ(found, expected);
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QImage png(QStringLiteral("%1/%2x%2/apps/com.halvorine.kestrelboard.png").arg(hicolor).arg(size));
        ASSERT_EQ(png.size(), QSize(size, size)) << size;
        // The mark: the cream tile's top edge in the middle, its dark grid near the centre's left,
        // its rounded corners clear.
        EXPECT_EQ(qAlpha(png.pixel(size / 2, 0)), 255) << size;
        EXPECT_LT(qGray(png.pixel(size * 3 / 8, size * 3 / 8)), 100) << size;
        EXPECT_LT(qAlpha(png.pixel(0, 0)), 64) << size;
    }
    EXPECT_EQ(test::fileBytes(hicolor + "/scalable/apps/com.halvorine.kestrelboard.svg"),
              test::fileBytes(QString::fromUtf8(sourceTree()) + "/resources/linux/com.halvorine.kestrelboard.svg"));

    // Again: nothing changed, nothing written.
    const QDateTime before = QFileInfo(hicolor + "/48x48/apps/com.halvorine.kestrelboard.png").lastModified();
    QTest::qWait(20);
    ASSERT_EQ(home.install(home.standIn("bin"), icons).status, 0);
    EXPECT_EQ(QFileInfo(hicolor + "/48x48/apps/com.halvorine.kestrelboard.png").lastModified(), before);
}
