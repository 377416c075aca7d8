// "--render-ui": the preset desktops and the main window's screens as pictures.
#include "main/app/InterfaceScreens.h"
#include "main/settings/AppPalette.h"
#include "main/themes/DesktopSnapshots.h"
#include "tests/support/TestSupport.h"
#include "tests/tools/RenderTestSupport.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

using namespace kb;
using kb::test::digest;
using kb::test::envOf;
using kb::test::fixedTime;
using kb::test::program;

namespace {

// Every file of a full run, in the order it is written.
QStringList allFiles() {
    QStringList files;
    for (Skin skin : allSkins) files << QStringLiteral("preset-") + rawValue(skin) + QStringLiteral(".png");
    for (const char* name : {"ui-themes", "ui-widgets", "ui-wallpapers", "ui-settings", "ui-mythemes"})
        files << QString::fromLatin1(name) + QStringLiteral(".png");
    return files;
}

}  // namespace

TEST(InterfaceScreens, TheFiveScreens) {
    const std::vector<InterfaceScreens::Screen> screens = InterfaceScreens::screens();
    ASSERT_EQ(screens.size(), 5u);
    struct Expected {
        const char* file;
        MainTab tab;
        ThemesSection section;
        bool welcome;
        QSize pixels;
    };
    const Expected expected[] = {
        {"ui-themes.png", MainTab::themes, ThemesSection::themes, true, {1680, 1500}},
        {"ui-widgets.png", MainTab::widgets, ThemesSection::themes, false, {1680, 1500}},
        {"ui-wallpapers.png", MainTab::wallpapers, ThemesSection::themes, false, {1680, 3150}},
        {"ui-settings.png", MainTab::settings, ThemesSection::themes, false, {1680, 1500}},
        {"ui-mythemes.png", MainTab::themes, ThemesSection::mine, false, {1680, 1350}},
    };
    for (std::size_t i = 0; i < screens.size(); ++i) {
        const auto& s = screens[i];
        const auto& e = expected[i];
        EXPECT_EQ(s.file, QString::fromLatin1(e.file));
        EXPECT_EQ(s.tab, e.tab) << e.file;
        EXPECT_EQ(s.section, e.section) << e.file;
        EXPECT_EQ(s.welcome, e.welcome) << e.file;
        EXPECT_EQ(s.size * InterfaceScreens::screenScale, e.pixels) << e.file;
    }
}

// The window as a picture: the whole frame drawn at the scale, the sidebar in its colour, and the
// tab content laid out to the frame's bottom rather than clipped to a scrolling viewport.
TEST(InterfaceScreens, WindowPicture) {
    test::ScopedDefaults defaults;
    MainWindowModel model;
    model.setTab(MainTab::settings);
    const QImage picture = InterfaceScreens::renderWindow(model, QSize(1120, 1000), 1.5);
    ASSERT_EQ(picture.size(), QSize(1680, 1500));
    EXPECT_EQ(picture.devicePixelRatio(), 1.0);
    EXPECT_EQ(picture.pixelColor(150, 1200).rgb(), AppPalette::sidebar().rgb());
    for (const QPoint p : {QPoint(0, 0), QPoint(1679, 1499), QPoint(1679, 0), QPoint(0, 1499)})
        EXPECT_EQ(picture.pixelColor(p).alpha(), 255) << p.x() << "," << p.y();
    // Something other than the bare background low down in the tab: the unrolled groups.
    const QRgb background = picture.pixel(1600, 1490);
    bool content = false;
    for (int y = 1000; y < 1490 && !content; y += 3)
        for (int x = 400; x < 1600 && !content; x += 3) content = picture.pixel(x, y) != background;
    EXPECT_TRUE(content);
}

// SKIN: that skin's preset desktop only, at 1440 × 900, opaque; no preview of the theme cards is
// made; the same bytes on a second run at the same time.
TEST(InterfaceScreens, OneSkinDrawsOnlyItsPreset) {
    test::ScopedDefaults defaults;
    QTemporaryDir dir;
    const Environment env = envOf({{"SKIN", "chalk"}, {"KB_RENDER_TIME", fixedTime}});
    const int rendersBefore = DesktopSnapshots::shared().renders();
    std::ostringstream out, err;
    ASSERT_EQ(InterfaceScreens::run(dir.path(), env, out, err), 0) << err.str();
    EXPECT_EQ(out.str(), "wrote preset-chalk.png\n");
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(test::entries(dir.path()), QStringList{"preset-chalk.png"});
    EXPECT_EQ(DesktopSnapshots::shared().renders(), rendersBefore);
    const QString path = QDir(dir.path()).filePath("preset-chalk.png");
    const QImage preset(path);
    ASSERT_EQ(preset.size(), QSize(1440, 900));
    EXPECT_FALSE(preset.hasAlphaChannel());
    const QByteArray first = digest(path);

    std::ostringstream out2, err2;
    ASSERT_EQ(InterfaceScreens::run(dir.path(), env, out2, err2), 0);
    EXPECT_EQ(out2.str(), out.str());
    EXPECT_EQ(digest(path), first);
}

// Files that cannot be written: a line on standard error each, status 1, the run goes on; a
// missing folder draws nothing at all.
TEST(InterfaceScreens, UnwritableFiles) {
    test::ScopedDefaults defaults;
    QTemporaryDir dir;
    const QString missing = QDir(dir.path()).filePath("absent");
    std::ostringstream out, err;
    EXPECT_EQ(InterfaceScreens::run(missing, envOf({}), out, err), 1);
    EXPECT_EQ(out.str(), "");
    std::istringstream lines(err.str());
    std::string line;
    int n = 0;
    for (const QString& file : allFiles()) {
        ASSERT_TRUE(std::getline(lines, line));
        EXPECT_EQ(line, "kestrelboard: could not write " + QDir(missing).filePath(file).toStdString() + ": no such folder");
        ++n;
    }
    EXPECT_FALSE(std::getline(lines, line));
    EXPECT_EQ(n, 35);
    EXPECT_FALSE(QFileInfo::exists(missing));

    // A folder standing where the file should go.
    QDir(dir.path()).mkdir("preset-velvet.png");
    std::ostringstream out2, err2;
    EXPECT_EQ(InterfaceScreens::run(dir.path(), envOf({{"SKIN", "velvet"}}), out2, err2), 1);
    EXPECT_EQ(out2.str(), "");
    const std::string one = err2.str();
    EXPECT_EQ(std::count(one.begin(), one.end(), '\n'), 1);
    EXPECT_EQ(one.rfind("kestrelboard: could not write " + QDir(dir.path()).filePath("preset-velvet.png").toStdString() + ": ", 0),
              0u);
}

// The program: every file in order at its size, no socket opened, and a second process at the
// same fixed time writes the same bytes; a file that cannot be written fails the run alone.
TEST(RenderModes, ProgramWritesInterfaceScreens) {
    const QString strace = QStandardPaths::findExecutable("strace");
    ASSERT_FALSE(strace.isEmpty()) << "strace is in scripts/packages.txt";
    ASSERT_TRUE(QFileInfo(program()).isExecutable());
    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KB_RENDER_TIME", fixedTime);
    env.remove("SKIN");
    env.remove("QT_QPA_PLATFORM");  // job modes choose the offscreen platform themselves
    const QString first = QDir(dir.path()).filePath("first");
    const QString second = QDir(dir.path()).filePath("second");
    const QString blocked = QDir(dir.path()).filePath("blocked");
    QDir().mkpath(first);
    QDir().mkpath(second);

    const QString trace = QDir(dir.path()).filePath("trace");
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(strace, {"-f", "-qq", "--seccomp-bpf", "-e", "trace=connect,sendto,sendmsg", "-o", trace, program(), "--render-ui", first});
    ASSERT_TRUE(p.waitForFinished(600000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QByteArray expected;
    for (const QString& file : allFiles()) expected += "wrote " + file.toUtf8() + '\n';
    EXPECT_EQ(p.readAllStandardOutput(), expected);
    const auto calls = test::fileBytes(trace);
    ASSERT_TRUE(calls);
    for (const QByteArray& call : calls->split('\n')) {
        if (!call.trimmed().isEmpty()) {
            EXPECT_TRUE(call.contains("/nscd/socket")) << call.toStdString();
        }
    }

    const std::map<QString, QSize> sizes = {{"ui-themes.png", {1680, 1500}},    {"ui-widgets.png", {1680, 1500}},
                                            {"ui-wallpapers.png", {1680, 3150}}, {"ui-settings.png", {1680, 1500}},
                                            {"ui-mythemes.png", {1680, 1350}}};
    for (const QString& file : allFiles()) {
        const QImage picture(QDir(first).filePath(file));
        const auto it = sizes.find(file);
        EXPECT_EQ(picture.size(), it == sizes.end() ? QSize(1440, 900) : it->second) << file.toStdString();
    }

    // A second process (one skin is enough) writes the same bytes, and one file that cannot be
    // written fails the run alone.
    env.insert("SKIN", "neon");
    QProcess again;
    again.setProcessEnvironment(env);
    again.start(program(), {"--render-ui", second});
    ASSERT_TRUE(again.waitForFinished(600000));
    EXPECT_EQ(again.exitCode(), 0) << again.readAllStandardError().toStdString();
    EXPECT_EQ(again.readAllStandardOutput(), "wrote preset-neon.png\n");
    EXPECT_EQ(digest(QDir(second).filePath("preset-neon.png")), digest(QDir(first).filePath("preset-neon.png")));
    QDir().mkpath(QDir(blocked).filePath("preset-neon.png"));  // a folder in the file's place
    QProcess refused;
    refused.setProcessEnvironment(env);
    refused.start(program(), {"--render-ui", blocked});
    ASSERT_TRUE(refused.waitForFinished(600000));
    EXPECT_EQ(refused.exitCode(), 1);
    EXPECT_EQ(refused.readAllStandardOutput(), "");
    const QByteArray why = refused.readAllStandardError();
    EXPECT_EQ(why.count('\n'), 1);
    EXPECT_TRUE(why.startsWith("kestrelboard: could not write " + QDir(blocked).filePath("preset-neon.png").toUtf8() + ": "))
        << why.toStdString();
}
