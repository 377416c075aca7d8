// The login item as an XDG autostart entry: the exact file, the Exec quoting that brings awkward
// paths back unchanged, the state read from the user's and the system's folders, and failures
// that leave everything as it was.
#include "platform/DesktopEntries.h"
#include "platform/LoginItem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kb;

namespace {

struct Folders {
    QTemporaryDir dir;
    QString home() const { return dir.path() + "/home"; }
    QString system() const { return dir.path() + "/xdg"; }
    LoginItem item(const QString& program) const { return LoginItem(program, home(), {system()}); }
    void write(const QString& path, const QByteArray& text) const {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QByteArray read(const QString& path) const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString systemEntry() const { return system() + "/autostart/com.halvorine.kestrelboard.desktop"; }
};

const QString kProgram = QStringLiteral("/opt/kestrelboard/current/bin/kestrelboard");

}  // namespace

TEST(LoginItem, WritesTheEntryAndRemovesIt) {
    Folders f;
    const LoginItem item = f.item(kProgram);
    EXPECT_EQ(item.path(), f.home() + "/autostart/com.halvorine.kestrelboard.desktop");
    EXPECT_EQ(item.status(), LoginItem::Status::notRegistered);

    EXPECT_EQ(item.setEnabled(true), std::nullopt);
    EXPECT_EQ(f.read(item.path()), QByteArray("[Desktop Entry]\n"
                                              "Type=Application\n"
                                              "Name=Kestrelboard\n"
                                              "Comment=Live widgets on your desktop, dressed in thirty skins\n"
                                              "Icon=com.halvorine.kestrelboard\n"
                                              "Exec=/opt/kestrelboard/current/bin/kestrelboard\n"
                                              "Terminal=false\n"
                                              "StartupWMClass=kestrelboard\n"
                                              "X-GNOME-Autostart-enabled=true\n"));
    EXPECT_EQ(item.status(), LoginItem::Status::enabled);
    EXPECT_EQ(item.setEnabled(true), std::nullopt);  // again: the same file
    EXPECT_EQ(QDir(f.home() + "/autostart").entryList(QDir::Files | QDir::Hidden), QStringList{"com.halvorine.kestrelboard.desktop"});

    EXPECT_EQ(item.setEnabled(false), std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(item.path()));
    EXPECT_EQ(item.status(), LoginItem::Status::notRegistered);
    EXPECT_EQ(item.setEnabled(false), std::nullopt);  // already off
}

TEST(LoginItem, ExecLineGivesAwkwardPathsBack) {
    // Each program path goes through the file's value escapes and the Exec quoting and must come
    // back from a desktop's reading of the file as one unchanged argument.
    struct Case {
        QString program;
        QByteArray execLine;
    } cases[] = {
        // Quoted only where the format requires it: a launcher that takes the first word as it
        // stands (xdg-open on a desktop it does not know) would run the quotes too.
        {"/opt/kestrelboard-1.2/bin/kestrelboard", "Exec=/opt/kestrelboard-1.2/bin/kestrelboard"},
        {"/home/ann/Ünïcode/kb", "Exec=/home/ann/Ünïcode/kb"},
        {"/home/ann/100%/kb", "Exec=/home/ann/100%%/kb"},
        {"/home/ann/~old/kb", "Exec=\"/home/ann/~old/kb\""},
        {"/home/ann/a(1);b&c|d*e?f#g<h>i/kb", "Exec=\"/home/ann/a(1);b&c|d*e?f#g<h>i/kb\""},
        {"/home/ann/tab\there/kb", "Exec=\"/home/ann/tab\\there/kb\""},
        {"/home/ann/My Apps/kestrelboard", "Exec=\"/home/ann/My Apps/kestrelboard\""},
        {"/home/ann/\"quoted\"/kb", "Exec=\"/home/ann/\\\\\"quoted\\\\\"/kb\""},
        {"/home/ann/back\\slash/kb", "Exec=\"/home/ann/back\\\\\\\\slash/kb\""},
        {"/home/ann/$HOME/`id`/kb", "Exec=\"/home/ann/\\\\$HOME/\\\\`id\\\\`/kb\""},
        {"/home/ann/100% sure/kb", "Exec=\"/home/ann/100%% sure/kb\""},
        {"/home/ann/%1 %2 %f/kb", "Exec=\"/home/ann/%%1 %%2 %%f/kb\""},
        {"/home/ann/it's here/kb", "Exec=\"/home/ann/it's here/kb\""},
        {"/home/ann/Ünïcode ☂/kb", "Exec=\"/home/ann/Ünïcode ☂/kb\""},
    };
    for (const Case& c : cases) {
        Folders f;
        const LoginItem item = f.item(c.program);
        ASSERT_EQ(item.setEnabled(true), std::nullopt) << c.program.toStdString();
        const QByteArray text = f.read(item.path());
        EXPECT_TRUE(text.split('\n').contains(c.execLine)) << text.toStdString();
        const auto argv = DesktopEntries::splitExec(DesktopEntries::parse(text).exec);
        EXPECT_EQ(argv, QStringList{c.program}) << c.program.toStdString();
        EXPECT_EQ(item.status(), LoginItem::Status::enabled) << c.program.toStdString();
    }
}

TEST(LoginItem, StateReadBack) {
    const QByteArray exec = "Exec=" + kProgram.toUtf8() + "\n";
    struct Case {
        const char* name;
        QByteArray user;    // empty: no entry of the user's
        QByteArray system;  // empty: none in the system's folders
        LoginItem::Status status;
    } cases[] = {
        {"missing", {}, {}, LoginItem::Status::notRegistered},
        {"ours", "[Desktop Entry]\n" + exec, {}, LoginItem::Status::enabled},
        {"hidden", "[Desktop Entry]\nHidden=true\n" + exec, {}, LoginItem::Status::disabled},
        {"gnome off", "[Desktop Entry]\n" + exec + "X-GNOME-Autostart-enabled=false\n", {}, LoginItem::Status::disabled},
        {"gnome on", "[Desktop Entry]\n" + exec + "X-GNOME-Autostart-enabled=true\n", {}, LoginItem::Status::enabled},
        {"other program", "[Desktop Entry]\nExec=/old/place/kestrelboard\n", {}, LoginItem::Status::otherProgram},
        {"no exec", "[Desktop Entry]\nName=Kestrelboard\n", {}, LoginItem::Status::otherProgram},
        {"exec in another group", "[Desktop Action x]\n" + exec + "[Desktop Entry]\nName=K\n", {},
         LoginItem::Status::otherProgram},
        {"system only", {}, "[Desktop Entry]\n" + exec, LoginItem::Status::enabled},
        {"user hides system", "[Desktop Entry]\nHidden=true\n", "[Desktop Entry]\n" + exec, LoginItem::Status::disabled},
    };
    for (const Case& c : cases) {
        Folders f;
        const LoginItem item = f.item(kProgram);
        if (!c.user.isEmpty()) f.write(item.path(), c.user);
        if (!c.system.isEmpty()) f.write(f.systemEntry(), c.system);
        EXPECT_EQ(item.status(), c.status) << c.name;
    }
}

TEST(LoginItem, OffHidesTheSystemsEntryAndOnTakesOver) {
    Folders f;
    f.write(f.systemEntry(), "[Desktop Entry]\nExec=" + kProgram.toUtf8() + "\n");
    const LoginItem item = f.item(kProgram);
    ASSERT_EQ(item.status(), LoginItem::Status::enabled);
    EXPECT_EQ(item.setEnabled(false), std::nullopt);
    EXPECT_TRUE(DesktopEntries::parse(f.read(item.path())).hidden);
    EXPECT_EQ(item.status(), LoginItem::Status::disabled);
    EXPECT_EQ(item.setEnabled(true), std::nullopt);
    EXPECT_EQ(item.status(), LoginItem::Status::enabled);
    EXPECT_EQ(f.read(item.path()), LoginItem::entryText(kProgram));
}

TEST(LoginItem, FailuresSayWhyAndChangeNothing) {
    {
        // The autostart folder is a file.
        Folders f;
        f.write(f.home() + "/autostart", "not a folder");
        const LoginItem item = f.item(kProgram);
        const auto error = item.setEnabled(true);
        ASSERT_TRUE(error);
        EXPECT_TRUE(error->contains(f.home() + "/autostart")) << error->toStdString();
        EXPECT_EQ(item.status(), LoginItem::Status::notRegistered);
        EXPECT_EQ(f.read(f.home() + "/autostart"), "not a folder");
    }
    {
        // A folder stands where the entry belongs: neither written over nor removed.
        Folders f;
        const LoginItem item = f.item(kProgram);
        QDir().mkpath(item.path() + "/inside");
        for (bool on : {true, false}) {
            const auto error = item.setEnabled(on);
            ASSERT_TRUE(error) << on;
            EXPECT_TRUE(error->contains(item.path())) << error->toStdString();
            EXPECT_TRUE(QFileInfo(item.path() + "/inside").isDir());
            EXPECT_EQ(item.status(), LoginItem::Status::notRegistered);
        }
    }
}
