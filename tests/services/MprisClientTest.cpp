// The MPRIS client against real peers on the test session's private bus: a player object served
// by this process, a player that never answers, and mpv with its MPRIS plugin.
#include "main/services/NowPlayingService.h"
#include "platform/mpris/MprisClient.h"
#include "ServiceTestSupport.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtConcurrent>
#include <QtEndian>
#include <cmath>
#include <gtest/gtest.h>

using namespace kb;
using kb::test::waitUntil;

namespace {

// Runs a blocking bus call on a worker while this thread keeps serving the in-process player.
template <typename F>
auto onWorker(F f) {
    auto future = QtConcurrent::run(std::move(f));
    EXPECT_TRUE(waitUntil([&] { return future.isFinished(); }, 20000));
    return future.result();
}

bool sessionBusUp() { return QDBusConnection::sessionBus().isConnected(); }

// The real backend, limited to the players a test owns: tests share one private bus when run in
// parallel.
class OwnPlayers : public DBusMprisBackend {
public:
    OwnPlayers(QStringList names, int timeoutMs)
        : DBusMprisBackend(QDBusConnection::sessionBus(), timeoutMs), names_(std::move(names)) {}
    QStringList listPlayers() override {
        QStringList found;
        for (const QString& n : DBusMprisBackend::listPlayers())
            if (names_.contains(n)) found << n;
        return found;
    }

private:
    QStringList names_;
};

}  // namespace

// A minimal player object, with the odd value types some players send.
class FakePlayerAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(qlonglong Position READ position)
public:
    explicit FakePlayerAdaptor(QObject* parent) : QDBusAbstractAdaptor(parent) {}
    QString playbackStatus() const { return status; }
    QVariantMap metadata() const { return meta; }
    // A fixed 42 s, or, for a playing track, the time since `playingSinceMs` as a player counts it.
    qlonglong position() const {
        return playingSinceMs ? (QDateTime::currentMSecsSinceEpoch() - *playingSinceMs) * 1000 : 42'000'000;
    }
    std::optional<qint64> playingSinceMs;
    QString status = "Paused";
    QVariantMap meta;
    int nexts = 0, toggles = 0, previous = 0;
public slots:
    void Next() { ++nexts; }
    void PlayPause() { ++toggles; }
    void Previous() { ++previous; }
};

TEST(MprisClient, ReadsAndCommandsAPlayerOnTheBus) {
    ASSERT_TRUE(sessionBusUp());
    QDBusConnection conn = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "fake-spotify");
    QObject root;
    auto* player = new FakePlayerAdaptor(&root);
    player->meta = {{"xesam:title", "Fake <b>Song</b>"},
                    {"xesam:artist", "Single Artist Text"},
                    {"mpris:length", 180.5e6},  // a double where an int64 belongs
                    {"mpris:artUrl", "https://covers.invalid/a.jpg"}};
    ASSERT_TRUE(conn.registerObject("/org/mpris/MediaPlayer2", &root, QDBusConnection::ExportAdaptors));
    ASSERT_TRUE(conn.registerService(kSpotifyBusName));

    auto backend = std::make_shared<DBusMprisBackend>(QDBusConnection::sessionBus(), 3000);
    const QStringList players = onWorker([backend] { return backend->listPlayers(); });
    EXPECT_TRUE(players.contains(kSpotifyBusName));

    const auto reading = onWorker([backend] { return backend->read(kSpotifyBusName); });
    ASSERT_TRUE(reading);
    EXPECT_EQ(reading->title, "Fake <b>Song</b>");  // kept as plain text, never interpreted
    EXPECT_EQ(reading->artist, "Single Artist Text");
    EXPECT_DOUBLE_EQ(reading->duration, 180.5);
    EXPECT_DOUBLE_EQ(reading->position, 42);
    EXPECT_FALSE(reading->isPlaying);
    EXPECT_EQ(reading->artworkURL, QString("https://covers.invalid/a.jpg"));

    EXPECT_TRUE(onWorker([backend] { return backend->send(kSpotifyBusName, MprisCommand::Next); }));
    EXPECT_TRUE(onWorker([backend] { return backend->send(kSpotifyBusName, MprisCommand::PlayPause); }));
    EXPECT_EQ(player->nexts, 1);
    EXPECT_EQ(player->toggles, 1);
    // A name nobody owns gives no reading rather than an error.
    EXPECT_FALSE(onWorker([backend] { return backend->read("org.mpris.MediaPlayer2.nobody"); }));
    conn.unregisterService(kSpotifyBusName);
    QDBusConnection::disconnectFromBus("fake-spotify");
}

// The service follows the bus's announcements: with the clock held still, its 2-s poll never
// comes, so a player is shown when it arrives and its track goes when it leaves only because the
// bus told.
TEST(MprisClient, PlayersComingAndGoingAreSeenWithoutPolling) {
    ASSERT_TRUE(sessionBusUp());
    kb::test::ScopedClock clock(QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC));
    auto backend = std::make_shared<DBusMprisBackend>(QDBusConnection::sessionBus(), 3000);
    NowPlayingService service(backend);
    service.start();
    ASSERT_TRUE(waitUntil([&] { return !backend->mayHavePlayers(); }));
    EXPECT_FALSE(service.track());

    for (const char* title : {"Arrived", "Came Back"}) {
        SCOPED_TRACE(title);
        QObject root;
        auto* player = new FakePlayerAdaptor(&root);
        player->status = "Playing";
        player->meta = {{"xesam:title", title}};
        {
            QDBusConnection conn = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "coming-player");
            ASSERT_TRUE(conn.registerObject("/org/mpris/MediaPlayer2", &root, QDBusConnection::ExportAdaptors));
            ASSERT_TRUE(conn.registerService("org.mpris.MediaPlayer2.coming"));
        }
        ASSERT_TRUE(waitUntil([&] { return service.track() && service.track()->title == title; }));
        EXPECT_TRUE(backend->mayHavePlayers());

        // A player that quits without giving its name back: the bus announces it all the same.
        QDBusConnection::disconnectFromBus("coming-player");
        EXPECT_TRUE(waitUntil([&] { return !service.track(); }));
        EXPECT_FALSE(backend->mayHavePlayers());
    }
}

TEST(MprisClient, HungPlayerCostsOnlyItsTimeout) {
    ASSERT_TRUE(sessionBusUp());
    // A peer that owns a player name but never answers a call.
    QProcess hung;
    hung.start("/usr/bin/python3",
               {"-c",
                "import dbus,sys,time\n"
                "b=dbus.SessionBus()\n"
                "b.request_name('org.mpris.MediaPlayer2.hung')\n"
                "print('ready',flush=True)\n"
                "time.sleep(120)\n"});
    ASSERT_TRUE(hung.waitForStarted());
    ASSERT_TRUE(waitUntil([&] { return hung.readAllStandardOutput().contains("ready"); }, 20000));

    QDBusConnection conn = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "fake-music");
    QObject root;
    auto* player = new FakePlayerAdaptor(&root);
    player->status = "Paused";
    player->meta = {{"xesam:title", "Still Here"}};
    ASSERT_TRUE(conn.registerObject("/org/mpris/MediaPlayer2", &root, QDBusConnection::ExportAdaptors));
    ASSERT_TRUE(conn.registerService("org.mpris.MediaPlayer2.zzz"));

    // The hung player is asked first (by name); the poll still ends with the other reading.
    NowPlayingService service(std::make_shared<OwnPlayers>(
        QStringList{"org.mpris.MediaPlayer2.hung", "org.mpris.MediaPlayer2.zzz"}, 300));
    service.poll();
    ASSERT_TRUE(waitUntil([&] { return service.track().has_value(); }, 20000));
    EXPECT_EQ(service.track()->title, "Still Here");
    EXPECT_EQ(service.track()->app, "Music");
    // The next poll is not blocked by the previous one.
    int polls = 0;
    QObject::connect(&service, &NowPlayingService::trackChanged, [&] { ++polls; });
    service.poll();
    EXPECT_TRUE(waitUntil([&] { return polls == 1; }, 20000));

    hung.kill();
    hung.waitForFinished();
    conn.unregisterService("org.mpris.MediaPlayer2.zzz");
    QDBusConnection::disconnectFromBus("fake-music");
}

// A player that owns its name on the bus but answers every GetAll only after `delay` seconds
// (longer than the caller's timeout: never), paused.
const char* const kSlowPlayer = R"(
import sys, time, dbus, dbus.service, dbus.mainloop.glib
from gi.repository import GLib
dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
bus = dbus.SessionBus()
name = dbus.service.BusName(sys.argv[1], bus)
class Player(dbus.service.Object):
    @dbus.service.method('org.freedesktop.DBus.Properties', in_signature='s', out_signature='a{sv}')
    def GetAll(self, interface):
        time.sleep(float(sys.argv[2]))
        return {'PlaybackStatus': 'Paused', 'Position': dbus.Int64(0),
                'Metadata': dbus.Dictionary({'xesam:title': 'Slow'}, signature='sv')}
Player(bus, '/org/mpris/MediaPlayer2')
print('ready', flush=True)
GLib.MainLoop().run()
)";

TEST(MprisClient, SlowPlayerAskedFirstDoesNotAgeThePlayingOne) {
    ASSERT_TRUE(sessionBusUp());
    struct Case {
        const char* name;
        double delay;   // seconds the slow player takes to answer
        int timeoutMs;  // how long the backend waits for any answer
    };
    const Case cases[] = {{"answers late", 1.2, 3000}, {"never answers", 30, 1200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Asked first: names are asked in order, and "aaa" sorts before "zzz".
        const QString slowName = "org.mpris.MediaPlayer2.aaaslow";
        const QString realName = "org.mpris.MediaPlayer2.zzzplaying";
        QProcess slow;
        slow.start("/usr/bin/python3", {"-c", kSlowPlayer, slowName, QString::number(c.delay)});
        ASSERT_TRUE(slow.waitForStarted());
        ASSERT_TRUE(waitUntil([&] { return slow.readAllStandardOutput().contains("ready"); }, 20000));

        QDBusConnection conn = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "real-player");
        QObject root;
        auto* player = new FakePlayerAdaptor(&root);
        player->status = "Playing";
        player->meta = {{"xesam:title", "Playing Now"}, {"mpris:length", qlonglong(600'000'000)}};
        player->playingSinceMs = QDateTime::currentMSecsSinceEpoch() - 10'000;
        ASSERT_TRUE(conn.registerObject("/org/mpris/MediaPlayer2", &root, QDBusConnection::ExportAdaptors));
        ASSERT_TRUE(conn.registerService(realName));

        NowPlayingService service(std::make_shared<OwnPlayers>(QStringList{slowName, realName}, c.timeoutMs));
        service.poll();
        ASSERT_TRUE(waitUntil([&] { return service.track().has_value(); }, 40000));
        ASSERT_EQ(service.track()->title, "Playing Now");
        // What the face shows now against where the player really is now.
        const QDateTime now = QDateTime::currentDateTime();
        const double truth = (now.toMSecsSinceEpoch() - *player->playingSinceMs) / 1000.0;
        EXPECT_NEAR(service.track()->positionAt(now), truth, 0.3);

        slow.kill();
        slow.waitForFinished();
        conn.unregisterService(realName);
        QDBusConnection::disconnectFromBus("real-player");
    }
}

namespace {

// A 16-bit mono WAV of a sine tone with RIFF INFO tags (title, artist), which mpv reads.
QByteArray toneWav(const QByteArray& title, const QByteArray& artist, int seconds) {
    const int rate = 8000;
    QByteArray data;
    data.resize(rate * seconds * 2);
    for (int i = 0; i < rate * seconds; ++i) {
        const auto s = static_cast<qint16>(6000 * std::sin(2 * M_PI * 440 * i / rate));
        qToLittleEndian(s, data.data() + 2 * i);
    }
    auto u32 = [](quint32 v) {
        QByteArray b(4, 0);
        qToLittleEndian(v, b.data());
        return b;
    };
    auto u16 = [](quint16 v) {
        QByteArray b(2, 0);
        qToLittleEndian(v, b.data());
        return b;
    };
    auto sub = [&](const char* tag, QByteArray text) {
        text.append('\0');
        if (text.size() % 2) text.append('\0');
        return QByteArray(tag) + u32(text.size()) + text;
    };
    const QByteArray info = "INFO" + sub("INAM", title) + sub("IART", artist);
    const QByteArray fmt = "fmt " + u32(16) + u16(1) + u16(1) + u32(rate) + u32(rate * 2) + u16(2) + u16(16);
    const QByteArray body = "WAVE" + fmt + "LIST" + u32(info.size()) + info + "data" + u32(data.size()) + data;
    return "RIFF" + u32(body.size()) + body;
}

}  // namespace

TEST(MprisClient, RealPlayerMpv) {
    ASSERT_TRUE(sessionBusUp());
    const QString plugin = "/usr/lib/mpv-mpris/mpris.so";
    if (QStandardPaths::findExecutable("mpv").isEmpty() || !QFile::exists(plugin)) {
        GTEST_SKIP() << "mpv with mpv-mpris is not installed";
    }
    QTemporaryDir dir;
    for (auto [name, title, artist] : {std::tuple{"a.wav", "Test Track", "Test Artist"},
                                       std::tuple{"b.wav", "Second Track", "Other Artist"}}) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(toneWav(title, artist, 60));
    }
    QProcess mpv;
    mpv.setProcessChannelMode(QProcess::MergedChannels);
    mpv.start("mpv", {"--no-config", "--script=" + plugin, "--ao=null", "--vo=null", "--idle=no",
                      dir.filePath("a.wav"), dir.filePath("b.wav")});
    ASSERT_TRUE(mpv.waitForStarted());
    auto bus = QDBusConnection::sessionBus().interface();
    ASSERT_TRUE(waitUntil([&] { return bus->isServiceRegistered("org.mpris.MediaPlayer2.mpv").value(); }, 20000));

    NowPlayingService service(std::make_shared<OwnPlayers>(QStringList{"org.mpris.MediaPlayer2.mpv"}, 3000));
    auto pollOnce = [&] {
        int before = 0;
        auto c = QObject::connect(&service, &NowPlayingService::trackChanged, [&] { ++before; });
        service.poll();
        const bool ok = waitUntil([&] { return before > 0; }, 20000);
        QObject::disconnect(c);
        return ok;
    };
    // Position moves while it plays.
    ASSERT_TRUE(waitUntil([&] { return pollOnce() && service.track() && service.track()->position > 0.2; }, 20000));
    const NowPlaying first = *service.track();
    EXPECT_EQ(first.title, "Test Track");
    EXPECT_EQ(first.artist, "Test Artist");
    EXPECT_EQ(first.app, "Music");
    EXPECT_TRUE(first.isPlaying);
    EXPECT_NEAR(first.duration, 60, 0.5);

    service.send(PlayerCommand::playPause);
    EXPECT_TRUE(waitUntil([&] { return pollOnce() && service.track() && !service.track()->isPlaying; }, 20000));
    service.send(PlayerCommand::next);
    EXPECT_TRUE(waitUntil([&] { return pollOnce() && service.track() && service.track()->title == "Second Track"; }, 20000));
    EXPECT_EQ(service.track()->artist, "Other Artist");

    mpv.kill();
    mpv.waitForFinished();
}

#include "MprisClientTest.moc"
