#include "platform/DesktopEntries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace de = kb::DesktopEntries;

TEST(DesktopEntries, ExecSplitsWithoutAShell) {
    struct Case {
        QString exec;
        std::optional<QStringList> argv;
    } cases[] = {
        {"gnome-clocks", QStringList{"gnome-clocks"}},
        {"gnome-control-center datetime %U", QStringList{"gnome-control-center", "datetime"}},
        {"\"/opt/My App/run\" --flag %f", QStringList{"/opt/My App/run", "--flag"}},
        {"app \"a \\\"quoted\\\" word\" 100%%", QStringList{"app", "a \"quoted\" word", "100%"}},
        {"sh -c 'rm -rf ~'; reboot", QStringList{"sh", "-c", "'rm", "-rf", "~';", "reboot"}},  // no shell reads it
        {"app $(whoami) `id`", QStringList{"app", "$(whoami)", "`id`"}},
        {"app \"100%% sure\"", QStringList{"app", "100% sure"}},
        {"app \"unterminated", std::nullopt},
        {"   ", QStringList{}},
    };
    for (const auto& c : cases) EXPECT_EQ(de::splitExec(c.exec), c.argv) << c.exec.toStdString();
}

TEST(DesktopEntries, FindAndLaunchTheFirstInstalledCandidate) {
    QTemporaryDir dir;
    const QString apps = dir.path() + "/applications";
    QDir().mkpath(apps);
    const QString marker = dir.path() + "/launched";
    auto write = [&](const QString& name, const QByteArray& text) {
        QFile f(apps + '/' + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    write("missing.desktop", "[Desktop Entry]\nExec=/no/such/program\n");
    write("hidden.desktop", "[Desktop Entry]\nHidden=true\nExec=/usr/bin/touch " + marker.toUtf8() + ".hidden\n");
    write("good.desktop", "[Desktop Action x]\nExec=/bin/false\n\n[Desktop Entry]\nName=Good\nExec=/usr/bin/touch " +
                              marker.toUtf8() + " %U\n");
    EXPECT_TRUE(de::find("../applications/good.desktop", {apps}).isEmpty());  // ids are not paths
    EXPECT_FALSE(de::find("good.desktop", {apps}).isEmpty());
    EXPECT_FALSE(de::launchFirst({"absent.desktop", "missing.desktop"}, {apps}));
    EXPECT_TRUE(de::launchFirst({"absent.desktop", "hidden.desktop", "missing.desktop", "good.desktop"}, {apps}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(marker); }, 5000));
    EXPECT_FALSE(QFileInfo::exists(marker + ".hidden"));
}
