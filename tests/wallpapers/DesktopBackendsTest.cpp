// The desktop-picture backends: which one a session gets, and the exact programs and bus calls
// each makes, with paths that hold spaces, quotes, backslashes and non-ASCII letters. A recording
// runner stands in for the desktop; GNOME's is also run against the real `gsettings` with its
// keyfile backend, so the quoting is proven on the tool itself.
#include "platform/desktop/DesktopPicture.h"
#include "platform/desktop/DesktopRunner.h"
#include "platform/desktop/GnomeDesktopPicture.h"
#include "platform/desktop/KdeDesktopPicture.h"
#include "platform/desktop/PortalDesktopPicture.h"
#include "platform/desktop/XfceDesktopPicture.h"

#include "tests/services/PrivateBus.h"

#include <gtest/gtest.h>

#include <QDBusUnixFileDescriptor>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>

namespace kb {
namespace {

const QString kNasty = QString::fromUtf8("/home/åse/My Pictures/l'été \"chaud\" \\ $(rm -rf ~) ; `x`.png");

class RecordingRunner final : public DesktopRunner {
public:
    std::vector<Command> commands;
    std::vector<BusCall> calls;
    std::function<CommandResult(const Command&)> answer = [](const Command&) { return CommandResult{true, {}, {}}; };
    std::function<BusReply(const BusCall&)> reply = [](const BusCall&) { return BusReply{true, {}, {}}; };

    CommandResult run(const Command& command) override {
        commands.push_back(command);
        return answer(command);
    }
    BusReply call(const BusCall& call) override {
        calls.push_back(call);
        return reply(call);
    }
    bool hasProgram(const QString&) override { return true; }
    bool hasService(const QString&) override { return true; }
};

DesktopScreen screen(const QString& name, QRect geometry, double scale = 1) { return {name, geometry, scale}; }

TEST(DesktopBackendTest, SelectionFollowsTheNamedDesktopAndWhatAnswers) {
    const QStringList gnome = {"org.gnome.desktop.background", "org.gnome.desktop.interface"};
    const QStringList all = gnome + QStringList{"org.cinnamon.desktop.background", "org.mate.background"};
    struct Case {
        QStringList desktops;
        bool wayland, x11, plasma, xfconf;
        QStringList schemas;
        bool portal;
        DesktopBackend expected;
    };
    const std::vector<Case> cases = {
        {{"KDE"}, false, true, true, false, {}, true, DesktopBackend::kde},
        {{"KDE"}, false, true, false, false, {}, false, DesktopBackend::rootPixmap},  // plasmashell not running
        {{"XFCE"}, false, true, false, true, all, false, DesktopBackend::xfce},
        {{"XFCE"}, false, true, false, false, {}, false, DesktopBackend::rootPixmap},
        {{"UBUNTU", "GNOME"}, false, true, false, false, gnome, true, DesktopBackend::gnome},
        {{"BUDGIE", "GNOME"}, false, true, false, false, gnome, false, DesktopBackend::gnome},
        {{"X-CINNAMON"}, false, true, false, false, all, false, DesktopBackend::cinnamon},
        {{"X-CINNAMON"}, false, true, false, false, gnome, false, DesktopBackend::rootPixmap},  // no Cinnamon schema
        {{"MATE"}, false, true, false, false, all, false, DesktopBackend::mate},
        {{"GNOME"}, true, false, false, false, {}, true, DesktopBackend::portal},  // no schema
        {{"SWAY"}, true, true, false, false, {}, true, DesktopBackend::portal},    // XWayland's root is not what shows
        {{"SWAY"}, true, true, false, false, {}, false, DesktopBackend::none},
        {{}, false, true, false, false, all, true, DesktopBackend::rootPixmap},     // a bare window manager
        {{"OPENBOX"}, false, true, true, true, all, true, DesktopBackend::rootPixmap},  // other desktops' facilities ignored
        {{}, false, false, false, false, {}, true, DesktopBackend::portal},
        {{}, false, false, false, false, {}, false, DesktopBackend::none},
    };
    for (const Case& c : cases) {
        const SessionFacts facts{c.desktops, c.wayland, c.x11, c.plasma, c.xfconf, c.schemas, c.portal};
        EXPECT_EQ(rawValue(chooseBackend(facts)), rawValue(c.expected)) << c.desktops.join(':').toStdString();
    }
}

TEST(DesktopBackendTest, FileUrisEncodeEverythingButUnreservedCharactersAndComeBackWhole) {
    EXPECT_EQ(fileUri("/a b/c'd\"e.png"), "file:///a%20b/c%27d%22e.png");
    EXPECT_EQ(fileUri(QString::fromUtf8("/ü")), "file:///%C3%BC");
    EXPECT_EQ(pathFromUri(fileUri(kNasty)), kNasty);
    EXPECT_EQ(pathFromUri("/plain/path.png"), "/plain/path.png");
    EXPECT_EQ(pathFromUri("https://example.com/x.png"), "");
}

TEST(DesktopBackendTest, GnomeSetsBothPictureKeysAndZoomWithOneQuotedArgument) {
    RecordingRunner runner;
    GnomeDesktopPicture gnome(runner);
    const QStringList errors = gnome.set({{screen("DP-1", {0, 0, 1920, 1080}), "/pics/a b's.png"},
                                          {screen("HDMI-1", {1920, 0, 1280, 1024}), "/pics/other.png"}});
    EXPECT_EQ(errors, QStringList({"", ""}));
    const std::vector<Command> expected = {
        {"gsettings", {"set", "org.gnome.desktop.background", "picture-uri", "'file:///pics/a%20b%27s.png'"}},
        {"gsettings", {"set", "org.gnome.desktop.background", "picture-uri-dark", "'file:///pics/a%20b%27s.png'"}},
        {"gsettings", {"set", "org.gnome.desktop.background", "picture-options", "'zoom'"}},
    };
    EXPECT_EQ(runner.commands, expected);

    // Cinnamon takes a URI without a dark twin, MATE a plain path.
    RecordingRunner cinnamon, mate;
    GnomeDesktopPicture(cinnamon, GnomeDesktopPicture::Flavour::cinnamon).set({{screen("DP-1", {0, 0, 10, 10}), kNasty}});
    GnomeDesktopPicture(mate, GnomeDesktopPicture::Flavour::mate).set({{screen("DP-1", {0, 0, 10, 10}), kNasty}});
    const std::vector<Command> cinnamonExpected = {
        {"gsettings", {"set", "org.cinnamon.desktop.background", "picture-uri", GnomeDesktopPicture::quoted(fileUri(kNasty))}},
        {"gsettings", {"set", "org.cinnamon.desktop.background", "picture-options", "'zoom'"}},
    };
    const std::vector<Command> mateExpected = {
        {"gsettings", {"set", "org.mate.background", "picture-filename", GnomeDesktopPicture::quoted(kNasty)}},
        {"gsettings", {"set", "org.mate.background", "picture-options", "'zoom'"}},
    };
    EXPECT_EQ(cinnamon.commands, cinnamonExpected);
    EXPECT_EQ(mate.commands, mateExpected);
    EXPECT_EQ(GnomeDesktopPicture::quoted("a'b\\c"), "'a\\'b\\\\c'");

    // A refused first key fails every screen with the tool's message.
    RecordingRunner refusing;
    refusing.answer = [](const Command&) { return CommandResult{false, {}, "No such schema"}; };
    EXPECT_EQ(GnomeDesktopPicture(refusing).set({{screen("DP-1", {0, 0, 10, 10}), "/x.png"}}), QStringList{"No such schema"});
}

TEST(DesktopBackendTest, GnomeQuotingSurvivesTheRealGsettingsTool) {
    if (QStandardPaths::findExecutable("gsettings").isEmpty()) GTEST_SKIP() << "gsettings is not installed";
    QTemporaryDir config;
    qputenv("GSETTINGS_BACKEND", "keyfile");
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    GnomeDesktopPicture gnome(DesktopRunner::system());
    const DesktopScreen main = screen("DP-1", {0, 0, 800, 600});
    ASSERT_EQ(gnome.set({{main, kNasty}}), QStringList{""});
    EXPECT_EQ(gnome.current(main), kNasty);
    // The literal is read back by the same rules.
    EXPECT_EQ(GnomeDesktopPicture::unquoted(GnomeDesktopPicture::quoted(kNasty)), kNasty);
}

TEST(DesktopBackendTest, KdeSendsOneScriptPerScreenWithThePathOnlyInsideItsJsonLiteral) {
    RecordingRunner runner;
    KdeDesktopPicture kde(runner);
    const DesktopScreen left = screen("DP-1", {0, 0, 1920, 1080});
    const DesktopScreen right = screen("HDMI-1", {1920, 0, 1280, 1024});
    const QString withSeparator = QString("/p/line") + QChar(0x2028) + QString("sep.png");
    EXPECT_EQ(kde.set({{left, kNasty}, {right, withSeparator}}), QStringList({"", ""}));
    ASSERT_EQ(runner.calls.size(), 2u);
    const std::vector<std::pair<DesktopScreen, QString>> sent = {{left, kNasty}, {right, withSeparator}};
    for (size_t i = 0; i < 2; ++i) {
        const BusCall& call = runner.calls[i];
        EXPECT_EQ(call.service, "org.kde.plasmashell");
        EXPECT_EQ(call.path, "/PlasmaShell");
        EXPECT_EQ(call.interface, "org.kde.PlasmaShell");
        EXPECT_EQ(call.method, "evaluateScript");
        ASSERT_EQ(call.arguments.size(), 1);
        const QString script = call.arguments[0].toString();
        // The first line holds all our data; the rest is the fixed template.
        const QString first = script.section('\n', 0, 0);
        ASSERT_TRUE(first.startsWith("var target = ") && first.endsWith(";")) << first.toStdString();
        const QString json = first.mid(13, first.size() - 14);
        EXPECT_FALSE(json.contains(QChar(0x2028)));
        const QJsonObject target = QJsonDocument::fromJson(json.toUtf8()).object();
        EXPECT_EQ(target.value("x").toInt(), sent[i].first.geometry.x());
        EXPECT_EQ(target.value("y").toInt(), sent[i].first.geometry.y());
        EXPECT_EQ(pathFromUri(target.value("image").toString()), sent[i].second);
        EXPECT_EQ(script.section('\n', 1), KdeDesktopPicture::setScript(screen("", {}), "/").section('\n', 1));
        EXPECT_TRUE(script.contains("d.writeConfig(\"Image\", target.image);"));
        EXPECT_TRUE(script.contains("d.writeConfig(\"FillMode\", 2);"));
    }

    // Reading back: the printed URL of the screen's containment.
    RecordingRunner reader;
    reader.reply = [](const BusCall&) { return BusReply{true, {fileUri(kNasty) + "\n"}, {}}; };
    EXPECT_EQ(KdeDesktopPicture(reader).current(left), kNasty);
    ASSERT_EQ(reader.calls.size(), 1u);
    EXPECT_TRUE(reader.calls[0].arguments[0].toString().contains("print(d.readConfig(\"Image\"));"));

    // A script error fails that screen only.
    RecordingRunner failing;
    int n = 0;
    failing.reply = [&](const BusCall&) { return ++n == 1 ? BusReply{false, {}, "org.kde.Error: locked"} : BusReply{true, {}, {}}; };
    EXPECT_EQ(KdeDesktopPicture(failing).set({{left, "/a.png"}, {right, "/b.png"}}), QStringList({"org.kde.Error: locked", ""}));
}

TEST(DesktopBackendTest, XfceSetsEveryWorkspaceOfTheMonitorOrCreatesTheFirst) {
    RecordingRunner runner;
    runner.answer = [](const Command& c) {
        if (c.arguments.contains("-l"))
            return CommandResult{true,
                                 "/backdrop/screen0/monitorHDMI-1/workspace0/last-image\n"
                                 "/backdrop/screen0/monitorHDMI-1/workspace0/image-style\n"
                                 "/backdrop/screen0/monitorHDMI-1/workspace3/last-image\n"
                                 "/backdrop/screen0/monitorHDMI-10/workspace0/last-image\n"
                                 "/backdrop/screen0/monitorDP-1/workspace0/last-image-old\n",
                                 {}};
        return CommandResult{true, {}, {}};
    };
    XfceDesktopPicture xfce(runner);
    EXPECT_EQ(xfce.set({{screen("HDMI-1", {0, 0, 1920, 1080}), kNasty}, {screen("DP-1", {1920, 0, 800, 600}), "/b.png"}}),
              QStringList({"", ""}));
    const QString m = "/backdrop/screen0/monitorHDMI-1/workspace";
    const QString d = "/backdrop/screen0/monitorDP-1/workspace";
    const std::vector<Command> expected = {
        {"xfconf-query", {"-c", "xfce4-desktop", "-l"}},
        {"xfconf-query", {"-c", "xfce4-desktop", "-p", m + "0/last-image", "-n", "-t", "string", "-s", kNasty}},
        {"xfconf-query", {"-c", "xfce4-desktop", "-p", m + "0/image-style", "-n", "-t", "int", "-s", "5"}},
        {"xfconf-query", {"-c", "xfce4-desktop", "-p", m + "3/last-image", "-n", "-t", "string", "-s", kNasty}},
        {"xfconf-query", {"-c", "xfce4-desktop", "-p", m + "3/image-style", "-n", "-t", "int", "-s", "5"}},
        {"xfconf-query", {"-c", "xfce4-desktop", "-p", d + "0/last-image", "-n", "-t", "string", "-s", "/b.png"}},
        {"xfconf-query", {"-c", "xfce4-desktop", "-p", d + "0/image-style", "-n", "-t", "int", "-s", "5"}},
    };
    EXPECT_EQ(runner.commands, expected);

    RecordingRunner reader;
    reader.answer = [&](const Command& c) {
        if (c.arguments.contains("-l")) return CommandResult{true, m + "2/last-image\n", {}};
        return CommandResult{true, kNasty + "\n", {}};
    };
    EXPECT_EQ(XfceDesktopPicture(reader).current(screen("HDMI-1", {})), kNasty);
    ASSERT_EQ(reader.commands.size(), 2u);
    EXPECT_EQ(reader.commands[1], (Command{"xfconf-query", {"-c", "xfce4-desktop", "-p", m + "2/last-image"}}));
}

TEST(DesktopBackendTest, PortalHandsTheFileAsADescriptor) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromUtf8("ä b'c.png"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("picture");
    }
    RecordingRunner runner;
    PortalDesktopPicture portal(runner);
    EXPECT_EQ(portal.current(screen("DP-1", {})), std::nullopt);
    EXPECT_EQ(portal.set({{screen("DP-1", {0, 0, 10, 10}), path}, {screen("DP-2", {10, 0, 10, 10}), "/other.png"}}),
              QStringList({"", ""}));
    ASSERT_EQ(runner.calls.size(), 1u);
    const BusCall& call = runner.calls[0];
    EXPECT_EQ(call.service, "org.freedesktop.portal.Desktop");
    EXPECT_EQ(call.path, "/org/freedesktop/portal/desktop");
    EXPECT_EQ(call.interface, "org.freedesktop.portal.Wallpaper");
    EXPECT_EQ(call.method, "SetWallpaperFile");
    ASSERT_EQ(call.arguments.size(), 3);
    EXPECT_EQ(call.arguments[0].toString(), "");
    EXPECT_TRUE(call.arguments[1].value<QDBusUnixFileDescriptor>().isValid());
    const QVariantMap options = call.arguments[2].toMap();
    EXPECT_EQ(options.value("set-on").toString(), "background");
    EXPECT_EQ(options.value("show-preview").toBool(), false);
    EXPECT_EQ(portal.current(screen("DP-1", {})), path);

    // A file that cannot be opened never reaches the portal.
    RecordingRunner untouched;
    EXPECT_FALSE(PortalDesktopPicture(untouched).set({{screen("DP-1", {}), dir.filePath("missing.png")}})[0].isEmpty());
    EXPECT_TRUE(untouched.calls.empty());
}

// The real bus path: a script full of quotes and non-ASCII letters and a file descriptor reach a
// stand-in plasmashell and portal intact.
TEST(DesktopBackendTest, TheSystemRunnerCarriesScriptsAndDescriptorsOverARealBus) {
    test::PrivateBus bus;
    ASSERT_TRUE(bus.ok());
    // Before anything in this process opens the session bus.
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
    ASSERT_TRUE(bus.startMock({"org.kde.plasmashell", "/PlasmaShell", "org.kde.PlasmaShell"}, "org.kde.plasmashell"));
    QDBusConnection mock = bus.connection();
    auto addMethod = [&](const QString& service, const QString& path, const QString& iface, const QString& name, const QString& in,
                         const QString& out, const QString& code) {
        QDBusMessage m = QDBusMessage::createMethodCall(service, path, "org.freedesktop.DBus.Mock", "AddMethod");
        m.setArguments({iface, name, in, out, code});
        return mock.call(m).type() == QDBusMessage::ReplyMessage;
    };
    ASSERT_TRUE(addMethod("org.kde.plasmashell", "/PlasmaShell", "org.kde.PlasmaShell", "evaluateScript", "s", "s", "ret = args[0]"));
    DesktopRunner& runner = DesktopRunner::system();
    EXPECT_TRUE(runner.hasService("org.kde.plasmashell"));
    const DesktopScreen left = screen("DP-1", {0, 0, 1920, 1080});
    const QString script = KdeDesktopPicture::setScript(left, kNasty);
    const BusReply echoed = runner.call({"org.kde.plasmashell", "/PlasmaShell", "org.kde.PlasmaShell", "evaluateScript", {script}});
    ASSERT_TRUE(echoed.ok) << echoed.error.toStdString();
    EXPECT_EQ(echoed.values.value(0).toString(), script);
    KdeDesktopPicture kde(runner);
    EXPECT_EQ(kde.set({{left, kNasty}}), QStringList{""});

    // The portal reads the picture through the descriptor it is handed.
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromUtf8("ü 'x'.png"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("PICTURE-BYTES");
    }
    const QString portalName = "org.freedesktop.portal.Desktop", portalPath = "/org/freedesktop/portal/desktop";
    ASSERT_TRUE(bus.startMock({portalName, portalPath, "org.freedesktop.portal.Wallpaper"}, portalName));
    ASSERT_TRUE(addMethod(portalName, portalPath, "org.freedesktop.portal.Wallpaper", "SetWallpaperFile", "sha{sv}", "o",
                          "import os\n"
                          "fd = args[1].take()\n"
                          "self.read = os.read(fd, 64).decode()\n"
                          "os.close(fd)\n"
                          "self.setOn = str(args[2]['set-on'])\n"
                          "ret = dbus.ObjectPath('/org/freedesktop/portal/desktop/request/1')"));
    ASSERT_TRUE(addMethod(portalName, portalPath, "org.freedesktop.portal.Wallpaper", "Read", "", "s",
                          "ret = self.read + '|' + self.setOn"));
    PortalDesktopPicture portal(runner);
    EXPECT_EQ(portal.set({{left, path}}), QStringList{""});
    const BusReply read = runner.call({portalName, portalPath, "org.freedesktop.portal.Wallpaper", "Read", {}});
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    EXPECT_EQ(read.values.value(0).toString(), "PICTURE-BYTES|background");
}

}  // namespace
}  // namespace kb
