// The application as launched, with the settings file in trouble: a full disk (a file-size limit
// on the process), a damaged file, values of the wrong type. A theme file opened with the
// application makes it save. Nothing the user had is lost in any of them, and the user is told on
// standard error and once by a notification (a fake notification server on a bus of our own).
#include "tests/support/TestSupport.h"
#include "tests/x11/FakeTrays.h"
#include "tests/x11/X11TestSupport.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <csignal>
#include <sys/resource.h>

namespace {

using kb::test::appBinary;

class FakeNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    QStringList received;  // "summary: body"

public slots:
    uint Notify(const QString&, uint, const QString&, const QString& summary, const QString& body, const QStringList&,
                const QVariantMap&, int) {
        received << summary + ": " + body;
        return uint(received.size());
    }
};

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// 200 saved desktops as the settings file stores them.
QByteArray savedDesktops() {
    QByteArray list = "[";
    for (int i = 0; i < 200; ++i) {
        if (i) list += ',';
        list += R"({\"created\":757382400,\"id\":\"0F8A3C2E-6B1D-4E8F-9A2B-)" + QByteArray::number(100000000000LL + i) +
                R"(\",\"name\":\"Desk )" + QByteArray::number(i) + R"(\",\"wallpaper\":\"glass\",\"widgets\":[]})";
    }
    return list + "]";
}

class StoredDataLaunch : public ::testing::Test {
protected:
    void SetUp() override {
        if (!QFile::exists(appBinary())) GTEST_SKIP() << "the application is not built";
        daemon.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
        ASSERT_TRUE(daemon.waitForStarted());
        ASSERT_TRUE(QTest::qWaitFor([&] { return daemon.canReadLine(); }, 5000));
        address = QString::fromLatin1(daemon.readLine()).trimmed();
        bus = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, "stored-data-notifications"));
        ASSERT_TRUE(bus->isConnected());
        ASSERT_TRUE(bus->registerObject("/org/freedesktop/Notifications", &notifications, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(bus->registerService("org.freedesktop.Notifications"));
        // A tray is there, so the only notices are about the settings.
        ASSERT_TRUE(watcher.publish(*bus));
        theme = home.path() + "/Desk.kestrelboard";
        ASSERT_TRUE(QFile::copy(kb::test::fixture("themes/desk.kestrelboard"), theme));
    }
    void TearDown() override {
        if (app.state() != QProcess::NotRunning) {
            app.terminate();
            app.waitForFinished(10000);
        }
        if (bus) {
            bus->unregisterService("org.freedesktop.Notifications");
            QDBusConnection::disconnectFromBus("stored-data-notifications");
        }
        daemon.kill();
        daemon.waitForFinished();
    }

    QString settingsFile() const { return home.path() + "/config/kestrelboard/defaults.json"; }

    // Starts the application with the theme file; `fileSizeLimit` > 0 is a full disk for it alone.
    void launch(long fileSizeLimit = 0) {
        app.setProcessEnvironment(kb::test::launchEnvironment(home.path(), address));
        if (fileSizeLimit > 0)
            app.setChildProcessModifier([fileSizeLimit] {
                std::signal(SIGXFSZ, SIG_IGN);
                rlimit limit{};
                getrlimit(RLIMIT_FSIZE, &limit);
                limit.rlim_cur = static_cast<rlim_t>(fileSizeLimit);
                setrlimit(RLIMIT_FSIZE, &limit);
            });
        app.start(appBinary(), {theme});
        ASSERT_TRUE(app.waitForStarted());
    }

    // Ends the application with SIGTERM; its standard error.
    QString finish() {
        app.terminate();
        EXPECT_TRUE(app.waitForFinished(10000));
        EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
        return QString::fromLocal8Bit(app.readAllStandardError());
    }

    QProcess daemon;
    QString address;
    std::unique_ptr<QDBusConnection> bus;
    FakeNotifications notifications;
    kb::test::FakeTrayWatcher watcher;
    QTemporaryDir home;
    QString theme;
    QProcess app;
};

}  // namespace

TEST_F(StoredDataLaunch, FullDiskKeepsEverySettingAndSaysSoOnce) {
    const QByteArray before = R"({"hasLaunchedBefore":true,"savedThemes.v1":")" + savedDesktops() +
                              R"(","widgets.v2":"[{\"id\":\"5B0C1D2E-3F40-4152-8364-758697A8B9CA\",\"kind\":\"clock\",)"
                              R"(\"origin\":[10,10],\"scale\":\"small\",\"skin\":\"paper\"}]"})";
    writeFile(settingsFile(), before);
    launch(64);
    // Importing the theme file saves the saved desktops (and its accents): neither fits.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !notifications.received.isEmpty(); }, 20000));
    QTest::qWait(1000);  // room for a second notice, which must not come
    const QString err = finish();
    ASSERT_EQ(notifications.received.size(), 1) << notifications.received.join('\n').toStdString();
    EXPECT_TRUE(notifications.received.front().startsWith("Settings cannot be saved: "));
    EXPECT_TRUE(notifications.received.front().contains("File too large")) << notifications.received.front().toStdString();
    EXPECT_EQ(err.count("cannot save the settings to " + settingsFile()), 1) << err.toStdString();
    EXPECT_EQ(readFile(settingsFile()), before);
    // No temporary or copy is left; the single-instance lock stays (its address went with the app).
    EXPECT_EQ(QDir(home.path() + "/config/kestrelboard").entryList(QDir::Files), (QStringList{"defaults.json", "kestrelboard.lock"}));
}

TEST_F(StoredDataLaunch, DamagedFileIsKeptAsideBeforeTheFirstSave) {
    const QByteArray damaged = R"({"hasLaunchedBefore":true,"savedThemes.v1":")" + savedDesktops().chopped(40);
    writeFile(settingsFile(), damaged);
    launch();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !notifications.received.isEmpty(); }, 20000));
    const QString err = finish();
    const QStringList copies =
        QDir(home.path() + "/config/kestrelboard").entryList({"defaults.json.unreadable-*"}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    const QString copy = home.path() + "/config/kestrelboard/" + copies.front();
    EXPECT_EQ(readFile(copy), damaged);
    ASSERT_EQ(notifications.received.size(), 1);
    EXPECT_TRUE(notifications.received.front().contains(copy)) << notifications.received.front().toStdString();
    EXPECT_TRUE(err.contains("it was kept at " + copy)) << err.toStdString();
    // The import was saved, in a file that reads again.
    const QJsonObject now = QJsonDocument::fromJson(readFile(settingsFile())).object();
    EXPECT_TRUE(now.value("savedThemes.v1").toString().contains("Work desk")) << readFile(settingsFile()).toStdString();
}

TEST_F(StoredDataLaunch, ValuesOfAnotherTypeAreNoFirstLaunchAndStayAsTheyAre) {
    writeFile(settingsFile(), R"({"hasLaunchedBefore":"yes","widgets.v2":[{"kind":"clock","origin":[10,10]}]})");
    launch();
    // Saving the imported desktop comes after the launch steps, first launch included.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return QJsonDocument::fromJson(readFile(settingsFile())).object().contains("savedThemes.v1"); }, 20000));
    finish();
    const QJsonObject now = QJsonDocument::fromJson(readFile(settingsFile())).object();
    EXPECT_EQ(now.value("hasLaunchedBefore"), QJsonValue("yes"));
    EXPECT_EQ(now.value("widgets.v2").toArray().size(), 1);
    EXPECT_FALSE(now.contains("widgets.v2.unreadable"));  // no widget was saved: nobody changed one
    EXPECT_TRUE(notifications.received.isEmpty()) << notifications.received.join('\n').toStdString();
}

#include "StoredDataLaunchTest.moc"
