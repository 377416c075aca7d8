// The application entry and the theme file type that the setup installs for the user.
#include "platform/DesktopEntries.h"
#include "platform/Resources.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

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
