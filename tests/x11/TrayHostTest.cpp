// A desktop without a system tray: the watch sees a tray come up on either protocol, the status
// item waits for one and says once that there is none, and the application, launched without a
// tray, tells the user on standard error and through a notification server, then docks when a
// tray starts. Also the start-up lines for a misspelt flag or a missing display.
#include "main/widgets/StatusItemController.h"
#include "platform/TrayHostWatch.h"
#include "platform/notify/Notifier.h"
#include "tests/services/PrivateBus.h"
#include "tests/support/TestSupport.h"
#include "tests/x11/FakeTrays.h"
#include "tests/x11/X11TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <sstream>

using namespace kb;
using kb::test::FakeTrayWatcher;
using kb::test::FakeXEmbedTray;

namespace {

using kb::test::appBinary;

struct RecordingNotifier : Notifier {
    QStringList posted;
    void post(const QString& title, const QString& body) override { posted << title + " | " + body; }
};

int linesWith(const QString& text, const QString& part) {
    int n = 0;
    for (const QString& line : text.split('\n'))
        if (line.contains(part)) ++n;
    return n;
}

}  // namespace

TEST(TrayHostWatch, AWatcherWithAHostOrAnXEmbedTrayCounts) {
    test::PrivateBus bus;
    ASSERT_TRUE(bus.ok());
    TrayHostWatch watch(bus.connection());
    int appeared = 0;
    QObject::connect(&watch, &TrayHostWatch::appeared, [&] { ++appeared; });
    ASSERT_FALSE(watch.present());

    // A watcher alone is no host: Qt would not use it.
    FakeTrayWatcher watcher(false);
    QDBusConnection peer = bus.connection();
    ASSERT_TRUE(watcher.publish(peer));
    QTest::qWait(300);
    EXPECT_FALSE(watch.statusNotifierHost());
    EXPECT_EQ(appeared, 0);
    watcher.registerHost();
    EXPECT_TRUE(QTest::qWaitFor([&] { return appeared > 0; }, 5000));
    EXPECT_TRUE(watch.statusNotifierHost());
    EXPECT_FALSE(watch.xembedTray());

    // The X side on its own (this watch has no bus).
    TrayHostWatch xOnly{QDBusConnection(QString())};
    int xAppeared = 0;
    QObject::connect(&xOnly, &TrayHostWatch::appeared, [&] { ++xAppeared; });
    EXPECT_FALSE(xOnly.present());
    {
        FakeXEmbedTray tray;
        ASSERT_TRUE(tray.start());
        EXPECT_TRUE(QTest::qWaitFor([&] { return xAppeared > 0; }, 5000));
        EXPECT_TRUE(xOnly.xembedTray());
    }
    // The selection goes with the tray's connection.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !xOnly.present(); }, 5000));
}

TEST(StatusItem, NoTrayIsToldOnceAndTheItemComesWithTheTray) {
    test::PrivateBus bus;
    ASSERT_TRUE(bus.ok());
    auto notifier = std::make_shared<RecordingNotifier>();
    std::ostringstream err;
    StatusItemController controller(new TrayHostWatch(bus.connection()), notifier, err);
    EXPECT_EQ(controller.item(), nullptr);
    EXPECT_EQ(err.str(), std::string(StatusItemController::kNoTrayLine) + "\n");
    ASSERT_EQ(notifier->posted.size(), 1);
    EXPECT_TRUE(notifier->posted.front().startsWith(StatusItemController::kNoTrayTitle));

    FakeTrayWatcher watcher;
    QDBusConnection peer = bus.connection();
    ASSERT_TRUE(watcher.publish(peer));
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.item() != nullptr; }, 5000));
    EXPECT_TRUE(controller.item()->isVisible());
    EXPECT_EQ(controller.item()->contextMenu(), controller.menu());
    EXPECT_EQ(notifier->posted.size(), 1);
    EXPECT_EQ(err.str(), std::string(StatusItemController::kNoTrayLine) + "\n");

    // With a tray from the start, nothing is said.
    std::ostringstream quiet;
    auto none = std::make_shared<RecordingNotifier>();
    StatusItemController withTray(new TrayHostWatch(bus.connection()), none, quiet);
    EXPECT_NE(withTray.item(), nullptr);
    EXPECT_EQ(quiet.str(), "");
    EXPECT_TRUE(none->posted.isEmpty());
}

// The application as launched with no tray of either kind: one line on standard error, one
// notification on the bus, and its item registers with a StatusNotifierWatcher that comes later
// (one run) or docks into an XEmbed tray that comes later (another run).
TEST(ShellWithoutTray, SaysSoOnceAndDocksWhenATrayStarts) {
    if (!QFile::exists(appBinary())) GTEST_SKIP() << "the application is not built";
    for (const bool xembed : {false, true}) {
        SCOPED_TRACE(xembed ? "XEmbed tray" : "StatusNotifierWatcher");
        test::PrivateBus bus;
        ASSERT_TRUE(bus.ok());
        QTemporaryDir home;
        const QString log = home.filePath("notify.log");
        ASSERT_TRUE(bus.startMock({"--template", "notification_daemon", "-l", log}, "org.freedesktop.Notifications"));
        const auto logged = [&] {
            QFile f(log);
            return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
        };

        QProcess app;
        app.setProcessEnvironment(test::launchEnvironment(home.path(), bus.address()));
        app.start(appBinary(), {});
        ASSERT_TRUE(app.waitForStarted());
        QString err;
        const auto readErr = [&] { return err += QString::fromUtf8(app.readAllStandardError()); };
        ASSERT_TRUE(QTest::qWaitFor([&] { return readErr().contains(StatusItemController::kNoTrayLine); }, 15000)) << err.toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return logged().contains(StatusItemController::kNoTrayTitle); }, 10000))
            << logged().toStdString();

        FakeTrayWatcher watcher;
        FakeXEmbedTray tray;
        QDBusConnection peer = bus.connection();
        if (xembed) {
            ASSERT_TRUE(tray.start());
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    const auto pids = tray.dockedPids();
                    return std::find(pids.begin(), pids.end(), std::uint32_t(app.processId())) != pids.end();
                },
                15000));
        } else {
            ASSERT_TRUE(watcher.publish(peer));
            EXPECT_TRUE(QTest::qWaitFor([&] { return !watcher.registered.isEmpty(); }, 15000));
        }

        app.terminate();
        ASSERT_TRUE(app.waitForFinished(10000));
        EXPECT_EQ(app.exitCode(), 0) << readErr().toStdString();
        readErr();
        EXPECT_EQ(linesWith(err, "no system tray"), 1) << err.toStdString();
        EXPECT_EQ(linesWith(logged(), "Notify"), 1) << logged().toStdString();
    }
}

// No job flag and no display, or a job flag misspelt: one line naming the problem, status 1, and
// Qt never gets to abort. A theme file's path is no option, whatever it starts with.
TEST(StartUp, MisspeltFlagOrMissingDisplayEndsWithALine) {
    if (!QFile::exists(appBinary())) GTEST_SKIP() << "the application is not built";
    QTemporaryDir dir;
    const QString dashTheme = dir.filePath("-desk.kestrelboard");
    QFile(dashTheme).open(QIODevice::WriteOnly);
    struct Case {
        const char* name;
        QStringList args;
        std::optional<QString> display;  // none: DISPLAY unset
        QString line;
    };
    const QString unknown = "kestrelboard: unknown option \"%1\" (the options are --render-previews DIR, "
                            "--render-wallpapers DIR, --render-window DIR, --render-ui DIR, --check-update and "
                            "--export-site DIR)\n";
    const QString noDisplay = "; the desktop application needs an X11 session (jobs such as --render-previews DIR do not)\n";
    const std::vector<Case> cases = {
        {"no display", {}, std::nullopt, "kestrelboard: DISPLAY is not set" + noDisplay},
        {"a display nobody serves", {}, QString(":4711"), "kestrelboard: cannot open the X display \":4711\"" + noDisplay},
        {"misspelt flag", {"--render-previews=out"}, std::nullopt, unknown.arg("--render-previews=out")},
        {"theme file that starts with a dash", {"-desk.kestrelboard"}, std::nullopt, "kestrelboard: DISPLAY is not set" + noDisplay},
        {"folder flag without its folder", {"--render-window"}, std::nullopt,
         "kestrelboard: --render-window needs a folder after it; ignored\nkestrelboard: DISPLAY is not set" + noDisplay},
    };
    for (const Case& c : cases) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("QT_QPA_PLATFORM");
        env.remove("DISPLAY");
        if (c.display) env.insert("DISPLAY", *c.display);
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir.path());
        p.start(appBinary(), c.args);
        ASSERT_TRUE(p.waitForFinished(20000)) << c.name;
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << c.name;
        EXPECT_EQ(p.exitCode(), 1) << c.name;
        EXPECT_EQ(QString::fromUtf8(p.readAllStandardError()), c.line) << c.name;
        EXPECT_TRUE(p.readAllStandardOutput().isEmpty()) << c.name;
    }
}
