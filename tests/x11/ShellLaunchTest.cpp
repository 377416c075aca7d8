// The application as launched: `kestrelboard` on the private X server with a tray host (a fake
// StatusNotifierWatcher on a D-Bus bus of this test's own). Its tray item appears with the quick
// menu's entries in order, the first launch lays out the default preset, later launches hand a
// theme file (or a request to show the main window) to the first and exit, and SIGTERM ends it
// cleanly.
#include "tests/services/PrivateBus.h"
#include "tests/x11/FakeTrays.h"
#include "tests/support/TestSupport.h"
#include "tests/x11/X11TestSupport.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <cstring>

using kb::test::FakeTrayWatcher;

namespace {

using kb::test::appBinary;

QString gdbus(const QString& address, const QStringList& args) {
    QProcess p;
    p.start("gdbus", QStringList{"call", "--address", address} + args);
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The labels of the menu's top level in order, separators as "-".
QStringList menuLabels(const QString& layout) {
    QStringList out;
    static const QRegularExpression item(R"(\(\d+, \{([^}]*)\}, @?a?v? ?\[[^\]]*\]\))");
    static const QRegularExpression label(R"('label': <'((?:[^'\\]|\\.)*)'>)");
    auto it = item.globalMatch(layout);
    while (it.hasNext()) {
        const QString props = it.next().captured(1);
        if (props.contains("'type': <'separator'>")) {
            out << "-";
            continue;
        }
        const auto m = label.match(props);
        // dbusmenu marks a mnemonic with "_" and writes a literal underscore as "__".
        if (m.hasMatch()) out << m.captured(1).replace("__", "\x01").remove('_').replace('\x01', '_');
    }
    return out;
}

// Starts a session bus of the test's own in `daemon`; its address, empty when it did not start.
QString startBus(QProcess& daemon) {
    daemon.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
    if (!daemon.waitForStarted() || !QTest::qWaitFor([&] { return daemon.canReadLine(); }, 5000)) return {};
    return QString::fromLatin1(daemon.readLine()).trimmed();
}

QJsonObject defaultsIn(const QString& config) {
    QFile f(config + "/kestrelboard/defaults.json");
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

}  // namespace

TEST(ShellLaunch, TrayMenuFirstLaunchSecondLaunchAndSigterm) {
    if (!QFile::exists(appBinary())) GTEST_SKIP() << "the application is not built";
    // A bus of this test's own, so the watcher's well-known name never meets another test.
    QProcess daemon;
    const QString address = startBus(daemon);
    ASSERT_FALSE(address.isEmpty());
    QDBusConnection bus = QDBusConnection::connectToBus(address, "shell-launch-watcher");
    ASSERT_TRUE(bus.isConnected());
    FakeTrayWatcher watcher;
    ASSERT_TRUE(watcher.publish(bus));

    QTemporaryDir home;
    const QProcessEnvironment env = kb::test::launchEnvironment(home.path(), address);

    QProcess app;
    app.setProcessEnvironment(env);
    app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    app.start(appBinary(), {});
    ASSERT_TRUE(app.waitForStarted());

    // The tray item registers with the watcher.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !watcher.registered.isEmpty(); }, 15000));
    const QString owner = watcher.registered.front().section(' ', 0, 0);
    const QString menuPath = gdbus(address, {"--dest", owner, "--object-path", "/StatusNotifierItem", "--method",
                                             "org.freedesktop.DBus.Properties.Get", "org.kde.StatusNotifierItem", "Menu"})
                                 .section('\'', 1, 1);
    ASSERT_FALSE(menuPath.isEmpty());
    const QString tooltip = gdbus(address, {"--dest", owner, "--object-path", "/StatusNotifierItem", "--method",
                                            "org.freedesktop.DBus.Properties.Get", "org.kde.StatusNotifierItem", "ToolTip"});
    EXPECT_TRUE(tooltip.contains("Kestrelboard")) << tooltip.toStdString();

    // The host asks for the menu the way a panel does: about to show, then the layout.
    gdbus(address, {"--dest", owner, "--object-path", menuPath, "--method", "com.canonical.dbusmenu.AboutToShow", "0"});
    const QString layout = gdbus(address, {"--dest", owner, "--object-path", menuPath, "--method",
                                           "com.canonical.dbusmenu.GetLayout", "--", "0", "-1", "@as []"});
    EXPECT_EQ(menuLabels(layout),
              (QStringList{"Open Kestrelboard", "Themes", "Add Widgets", "-", "Start Focus", "-", "Edit & Move Widgets",
                           "Lock Widget Positions", "-", "Settings…", "Quit Kestrelboard"}))
        << layout.toStdString();

    // The first launch laid out the default skin's preset and remembered that it ran.
    EXPECT_TRUE(QTest::qWaitFor([&] { return defaultsIn(home.path() + "/config").value("hasLaunchedBefore").toBool(); }, 5000));
    EXPECT_FALSE(defaultsIn(home.path() + "/config").value("widgets.v2").toString().isEmpty());

    // A second launch with a theme file hands it over and ends; the first imports it.
    const QString theme = home.path() + "/Desk.kestrelboard";
    ASSERT_TRUE(QFile::copy(kb::test::fixture("themes/desk.kestrelboard"), theme));
    QProcess second;
    second.setProcessEnvironment(env);
    second.start(appBinary(), {theme});
    ASSERT_TRUE(second.waitForFinished(15000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return defaultsIn(home.path() + "/config").contains("savedThemes.v1"); }, 5000));
    EXPECT_EQ(app.state(), QProcess::Running);

    // A second launch without files asks the first to show itself and ends as well.
    QProcess plain;
    plain.setProcessEnvironment(env);
    plain.start(appBinary(), {});
    ASSERT_TRUE(plain.waitForFinished(15000));
    EXPECT_EQ(plain.exitCode(), 0);
    EXPECT_EQ(app.state(), QProcess::Running);

    app.terminate();  // SIGTERM
    ASSERT_TRUE(app.waitForFinished(10000));
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.exitCode(), 0);

    bus.unregisterService("org.kde.StatusNotifierWatcher");
    daemon.kill();
    daemon.waitForFinished();
}

TEST(ShellLaunch, AFirstLaunchSaysOnStandardErrorWhichOfItsFilesItCouldNotOpen) {
    if (!QFile::exists(appBinary())) GTEST_SKIP() << "the application is not built";
    QProcess daemon;
    const QString address = startBus(daemon);
    ASSERT_FALSE(address.isEmpty());

    QTemporaryDir home;
    const QString garbage = home.path() + "/Notes.kestrelboard";
    kb::test::writeBytes(garbage, "not a theme");
    const QString missing = home.path() + "/Gone.kestrelboard";
    QProcess app;
    app.setProcessEnvironment(kb::test::launchEnvironment(home.path(), address));
    app.start(appBinary(), {garbage, missing});
    ASSERT_TRUE(app.waitForStarted());
    QByteArray err;
    const auto told = [&] {
        err += app.readAllStandardError();
        return err.contains("Notes.kestrelboard") && err.contains("Gone.kestrelboard");
    };
    EXPECT_TRUE(QTest::qWaitFor(told, 15000)) << err.toStdString();
    const QString text = QString::fromUtf8(err);
    EXPECT_TRUE(text.contains("couldn't open \u201C" + garbage + "\u201D: not a Kestrelboard theme file, or made by a newer version"))
        << err.toStdString();
    EXPECT_TRUE(text.contains("couldn't open \u201C" + missing + "\u201D: " + QString::fromLocal8Bit(std::strerror(ENOENT))))
        << err.toStdString();
    app.terminate();
    ASSERT_TRUE(app.waitForFinished(10000));
    daemon.kill();
    daemon.waitForFinished();
}
