#include "main/services/NowPlayingService.h"
#include "platform/Clock.h"
#include "platform/mpris/ArtworkFetcher.h"
#include "platform/mpris/MprisClient.h"
#include "ServiceTestSupport.h"

#include <QBuffer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUrl>
#include <sys/stat.h>
#include <gtest/gtest.h>
#include <map>
#include <mutex>

using namespace kb;
using kb::test::waitUntil;

namespace {

const QString kSpotify = QStringLiteral("org.mpris.MediaPlayer2.spotify");
const QString kVlc = QStringLiteral("org.mpris.MediaPlayer2.vlc");
const QString kMpv = QStringLiteral("org.mpris.MediaPlayer2.mpv");

MprisReading reading(bool playing, QString title, QString artist = "Band", QString art = {}) {
    MprisReading r;
    r.isPlaying = playing;
    r.title = std::move(title);
    r.artist = std::move(artist);
    r.duration = 200;
    r.position = 10;
    if (!art.isEmpty()) r.artworkURL = art;
    return r;
}

// Players on the other side of the protocol; thread-safe, since polls run on a worker.
class FakeBackend : public MprisBackend {
public:
    void set(const QString& bus, std::optional<MprisReading> r) {
        std::lock_guard lock(m_);
        players_[bus] = std::move(r);
    }
    void quit(const QString& bus) {
        std::lock_guard lock(m_);
        players_.erase(bus);
    }
    int lists() {
        std::lock_guard lock(m_);
        return lists_;
    }
    int reads(const QString& bus) {
        std::lock_guard lock(m_);
        return reads_[bus];
    }
    int totalReads() {
        std::lock_guard lock(m_);
        int n = 0;
        for (auto& [k, v] : reads_) n += v;
        return n;
    }
    std::vector<std::pair<QString, MprisCommand>> commands() {
        std::lock_guard lock(m_);
        return commands_;
    }
    // Knows its players as the real backend does once it follows the bus's names.
    bool mayHavePlayers() override {
        std::lock_guard lock(m_);
        return !players_.empty();
    }
    QStringList listPlayers() override {
        std::lock_guard lock(m_);
        ++lists_;
        QStringList names;
        for (auto& [k, v] : players_) names << k;
        return names;
    }
    std::optional<MprisReading> read(const QString& bus) override {
        std::lock_guard lock(m_);
        ++reads_[bus];
        return players_[bus];
    }
    bool send(const QString& bus, MprisCommand c) override {
        std::lock_guard lock(m_);
        commands_.emplace_back(bus, c);
        return true;
    }

private:
    std::mutex m_;
    std::map<QString, std::optional<MprisReading>> players_;
    std::map<QString, int> reads_;
    std::vector<std::pair<QString, MprisCommand>> commands_;
    int lists_ = 0;
};

// Holds every fetch until the test answers it.
class FakeFetcher : public ArtworkFetcher {
public:
    void fetch(const QString& url, Done done) override { pending.emplace_back(url, std::move(done)); }
    std::vector<std::pair<QString, Done>> pending;
};

QImage solid(QColor c) {
    QImage img(4, 4, QImage::Format_ARGB32);
    img.fill(c);
    return img;
}

}  // namespace

TEST(NowPlayingChoice, PlayerTable) {
    using R = std::optional<MprisReading>;
    struct Case {
        const char* name;
        std::vector<std::pair<QString, R>> players;
        std::optional<QString> expectedTitle;
        std::optional<QString> expectedApp;
        bool expectedPlaying;
        std::vector<QString> notAsked;
    };
    const std::vector<Case> cases = {
        {"nothing runs", {}, std::nullopt, std::nullopt, false, {}},
        {"music paused only", {{kVlc, reading(false, "M")}}, "M", "Music", false, {}},
        {"spotify paused, music playing",
         {{kSpotify, reading(false, "S")}, {kVlc, reading(true, "M")}}, "M", "Music", true, {}},
        {"both paused", {{kSpotify, reading(false, "S")}, {kVlc, reading(false, "M")}}, "S", "Spotify", false, {}},
        {"both playing", {{kSpotify, reading(true, "S")}, {kVlc, reading(true, "M")}}, "S", "Spotify", true, {kVlc}},
        {"stopped spotify is passed over", {{kSpotify, std::nullopt}, {kVlc, reading(false, "M")}}, "M", "Music", false, {}},
        {"all stopped", {{kSpotify, std::nullopt}, {kVlc, std::nullopt}}, std::nullopt, std::nullopt, false, {}},
        {"two others: first paused by name loses to a playing one",
         {{kVlc, reading(false, "V")}, {kMpv, reading(true, "P")}}, "P", "Music", true, {kVlc}},
        {"two others paused: first by bus name", {{kVlc, reading(false, "V")}, {kMpv, reading(false, "P")}}, "P", "Music", false, {}},
        {"the playerctld proxy is never asked",
         {{"org.mpris.MediaPlayer2.playerctld", reading(true, "X")}, {kVlc, reading(false, "V")}}, "V", "Music", false,
         {"org.mpris.MediaPlayer2.playerctld"}},
    };
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
    const FixedClock clock(now);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeBackend backend;
        for (auto& [bus, r] : c.players) backend.set(bus, r);
        const auto got = readNowPlaying(backend, clock);
        ASSERT_EQ(got.has_value(), c.expectedTitle.has_value());
        if (got) {
            EXPECT_EQ(got->title, *c.expectedTitle);
            EXPECT_EQ(got->app, *c.expectedApp);
            EXPECT_EQ(got->isPlaying, c.expectedPlaying);
            EXPECT_EQ(got->sampledAt, now);
        }
        for (const QString& bus : c.notAsked) EXPECT_EQ(backend.reads(bus), 0) << bus.toStdString();
    }
}

TEST(NowPlayingChoice, OrderPutsSpotifyFirstAndDropsForeignNames) {
    EXPECT_EQ(orderMprisPlayers({kVlc, "org.freedesktop.Notifications", kSpotify, kMpv,
                                 "org.mpris.MediaPlayer2.", "org.mpris.MediaPlayer2.playerctld"}),
              (QStringList{kSpotify, kMpv, kVlc}));
}

TEST(MprisDecoding, OddTypes) {
    auto props = [](QVariant status, QVariantMap meta, QVariant pos = QVariant()) {
        QVariantMap p{{"PlaybackStatus", status}, {"Metadata", meta}};
        if (pos.isValid()) p["Position"] = pos;
        return p;
    };
    {
        const auto r = decodeMprisPlayer(props("Playing",
                                               {{"xesam:title", "Song"},
                                                {"xesam:artist", QStringList{"A", "B"}},
                                                {"mpris:length", qlonglong(214'500'000)},
                                                {"mpris:artUrl", "https://i.example/x.jpg"}},
                                               qlonglong(12'250'000)));
        ASSERT_TRUE(r);
        EXPECT_TRUE(r->isPlaying);
        EXPECT_EQ(r->artist, "A, B");
        EXPECT_DOUBLE_EQ(r->duration, 214.5);
        EXPECT_DOUBLE_EQ(r->position, 12.25);
        EXPECT_EQ(r->artworkURL, QString("https://i.example/x.jpg"));
    }
    struct NumberCase {
        QVariant length;
        double expected;
    };
    const std::vector<NumberCase> lengths = {
        {qulonglong(3'000'000), 3},  {int(2'000'000), 2},          {double(1.5e6), 1.5},
        {QString("4000000"), 4},     {QString(" 5000000 "), 5},    {QString("5e6x"), 0},
        {QString("abc"), 0},         {QVariant(), 0},              {QStringList{"1"}, 0},
        {double(NAN), 0},            {double(INFINITY), 0},        {true, 0},
    };
    for (const auto& c : lengths) {
        SCOPED_TRACE(c.length.toString().toStdString());
        const auto r = decodeMprisPlayer(props("Paused", {{"xesam:title", "T"}, {"mpris:length", c.length}}));
        ASSERT_TRUE(r);
        EXPECT_FALSE(r->isPlaying);
        EXPECT_DOUBLE_EQ(r->duration, c.expected);
    }
    // A lone artist text, control characters and a line feed in the title.
    const auto odd = decodeMprisPlayer(
        props("Paused", {{"xesam:title", QString("Line\none\x01\x1b[31m")}, {"xesam:artist", "Solo"},
                         {"mpris:artUrl", 42}}));
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->title, "Line one[31m");
    EXPECT_EQ(odd->artist, "Solo");
    EXPECT_FALSE(odd->artworkURL);
    // Long titles are capped.
    const auto longTitle = decodeMprisPlayer(props("Playing", {{"xesam:title", QString(5000, 'x')}}));
    ASSERT_TRUE(longTitle);
    EXPECT_EQ(longTitle->title.size(), 512);
    // No reading: stopped, unknown state, missing title, metadata of the wrong type.
    EXPECT_FALSE(decodeMprisPlayer(props("Stopped", {{"xesam:title", "T"}})));
    EXPECT_FALSE(decodeMprisPlayer(props("playing", {{"xesam:title", "T"}})));
    EXPECT_FALSE(decodeMprisPlayer(props(3, {{"xesam:title", "T"}})));
    EXPECT_FALSE(decodeMprisPlayer(props("Playing", {{"xesam:artist", "A"}})));
    EXPECT_FALSE(decodeMprisPlayer(QVariantMap{{"PlaybackStatus", "Playing"}, {"Metadata", "no map"}}));
}

TEST(NowPlayingTrack, PositionAndProgress) {
    const QDateTime t0 = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
    NowPlaying np;
    np.duration = 214;
    np.position = 94;
    np.sampledAt = t0;
    np.isPlaying = false;
    EXPECT_DOUBLE_EQ(np.positionAt(t0.addSecs(500)), 94);
    EXPECT_NEAR(np.progressAt(t0.addSecs(500)), 94.0 / 214.0, 1e-12);
    np.isPlaying = true;
    EXPECT_DOUBLE_EQ(np.positionAt(t0.addSecs(10)), 104);
    EXPECT_DOUBLE_EQ(np.positionAt(t0.addSecs(200)), 214);
    EXPECT_DOUBLE_EQ(np.progressAt(t0.addSecs(200)), 1.0);
    EXPECT_DOUBLE_EQ(np.positionAt(t0.addSecs(-4)), 90);  // no lower bound
    np.duration = 0;
    EXPECT_DOUBLE_EQ(np.progressAt(t0.addSecs(1)), 0);
    np.duration = -5;
    EXPECT_DOUBLE_EQ(np.progressAt(t0.addSecs(1)), 0);
    np.duration = NAN;
    EXPECT_DOUBLE_EQ(np.progressAt(t0.addSecs(1)), 0);
    np.app = "Spotify";
    np.title = "Song";
    np.artist = "Band";
    EXPECT_EQ(np.identity(), "Spotify|Song|Band");

    // A face ticks only while the position it shows moves.
    struct Case { bool playing; double position, duration; } cases[] = {
        {false, 94, 214}, {true, 94, 214}, {true, 214, 214}, {true, 300, 214},
        {true, 0, 0}, {true, 3, -5}, {true, 3, NAN}, {false, 3, NAN},
    };
    for (const Case& c : cases) {
        np.isPlaying = c.playing;
        np.position = c.position;
        np.duration = c.duration;
        const double a = np.positionAt(t0.addSecs(1)), b = np.positionAt(t0.addSecs(2));
        EXPECT_EQ(np.advances(), !(a == b)) << c.playing << " " << c.position << " " << c.duration;
    }
}

TEST(NowPlayingService, CoverFollowsIdentityAndDropsLateResults) {
    auto backend = std::make_shared<FakeBackend>();
    auto* fetcher = new FakeFetcher;
    NowPlayingService service(backend, fetcher);
    fetcher->setParent(&service);

    backend->set(kSpotify, reading(true, "One", "Band", "https://covers/one"));
    service.poll();
    ASSERT_TRUE(waitUntil([&] { return service.track().has_value(); }));
    ASSERT_EQ(fetcher->pending.size(), 1u);
    EXPECT_EQ(fetcher->pending[0].first, "https://covers/one");

    // Same track, new position: no second fetch.
    auto again = reading(true, "One", "Band", "https://covers/one");
    again.position = 50;
    backend->set(kSpotify, again);
    service.poll();
    ASSERT_TRUE(waitUntil([&] { return service.track()->position == 50; }));
    EXPECT_EQ(fetcher->pending.size(), 1u);

    // The track changes while the first cover is still loading; the late cover is dropped.
    backend->set(kSpotify, reading(true, "Two", "Band", "https://covers/two"));
    service.poll();
    ASSERT_TRUE(waitUntil([&] { return service.track()->title == "Two"; }));
    ASSERT_EQ(fetcher->pending.size(), 2u);
    fetcher->pending[0].second(solid(Qt::red));
    EXPECT_TRUE(service.artwork().isNull());
    fetcher->pending[1].second(solid(Qt::blue));
    EXPECT_EQ(service.artwork().pixelColor(0, 0), QColor(Qt::blue));

    // No player: track and cover go; every such poll still assigns the track.
    backend->set(kSpotify, std::nullopt);
    int assignments = 0;
    QObject::connect(&service, &NowPlayingService::trackChanged, [&] { ++assignments; });
    service.poll();
    ASSERT_TRUE(waitUntil([&] { return assignments == 1; }));
    service.poll();
    ASSERT_TRUE(waitUntil([&] { return assignments == 2; }));
    EXPECT_FALSE(service.track());
    EXPECT_TRUE(service.artwork().isNull());
}

TEST(NowPlayingService, APollWithNoPlayerOnTheBusAsksNothing) {
    // An idle desktop polls every 2 s: without a player it must cost no worker and no bus call,
    // and a player that quits still takes its track away.
    auto backend = std::make_shared<FakeBackend>();
    NowPlayingService service(backend, new FakeFetcher);
    int assignments = 0;
    QObject::connect(&service, &NowPlayingService::trackChanged, [&] { ++assignments; });
    service.poll();
    service.poll();
    kb::test::spin(100);
    EXPECT_EQ(backend->lists(), 0);
    EXPECT_EQ(assignments, 0);
    EXPECT_FALSE(service.track());

    backend->set(kVlc, reading(true, "Now"));
    service.poll();
    ASSERT_TRUE(waitUntil([&] { return service.track().has_value(); }));
    EXPECT_EQ(backend->lists(), 1);
    backend->quit(kVlc);
    service.poll();
    EXPECT_FALSE(service.track());
    EXPECT_EQ(backend->lists(), 1);
}

TEST(NowPlayingService, SendGoesToTheTracksPlayerThenPollsAgain) {
    auto backend = std::make_shared<FakeBackend>();
    NowPlayingService service(backend, new FakeFetcher);
    service.send(PlayerCommand::next);  // no track: nothing happens
    kb::test::spin(100);
    EXPECT_TRUE(backend->commands().empty());

    backend->set(kSpotify, reading(true, "S"));
    backend->set(kVlc, reading(false, "M"));
    service.poll();
    ASSERT_TRUE(waitUntil([&] { return service.track().has_value(); }));
    const int readsBefore = backend->totalReads();
    service.send(PlayerCommand::next);
    ASSERT_TRUE(waitUntil([&] { return backend->totalReads() > readsBefore; }));
    const auto cmds = backend->commands();
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(cmds[0].first, kSpotify);
    EXPECT_EQ(cmds[0].second, MprisCommand::Next);
}

TEST(NowPlayingService, PreviewTouchesNoPlayer) {
    kb::test::ScopedClock clock(QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC));
    auto backend = std::make_shared<FakeBackend>();
    auto* fetcher = new FakeFetcher;
    NowPlayingService service(backend, fetcher);
    service.loadPreviewData(solid(Qt::green));
    ASSERT_TRUE(service.track());
    const NowPlaying& t = *service.track();
    EXPECT_EQ(t.app, "Music");
    EXPECT_EQ(t.title, "La Primavera");
    EXPECT_FALSE(t.artist.isEmpty());
    EXPECT_EQ(t.duration, 214);
    EXPECT_EQ(t.position, 94);
    EXPECT_TRUE(t.isPlaying);
    EXPECT_EQ(t.sampledAt, clock.clock().now());
    EXPECT_EQ(service.artwork().pixelColor(0, 0), QColor(Qt::green));
    kb::test::spin(50);
    EXPECT_EQ(backend->totalReads(), 0);
    EXPECT_TRUE(fetcher->pending.empty());
}

TEST(ArtworkFetcher, LocalFilesAreCappedAndOnlyKnownSchemesFollowed) {
    QTemporaryDir dir;
    const QString png = dir.filePath("cover.png");
    ASSERT_TRUE(solid(Qt::red).save(png));
    const QString big = dir.filePath("big.bin");
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(2048, 'x'));
    }
    EXPECT_FALSE(readLocalArtwork(png, 4096).isEmpty());
    EXPECT_TRUE(readLocalArtwork(big, 1024).isEmpty());
    EXPECT_TRUE(readLocalArtwork(dir.path(), 1 << 20).isEmpty());  // a folder
    EXPECT_TRUE(readLocalArtwork("relative/cover.png").isEmpty());
    const QString fifo = dir.filePath("fifo");
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    EXPECT_TRUE(readLocalArtwork(fifo).isEmpty());  // would block forever if opened

    NetworkArtworkFetcher fetcher(nullptr, 2000, 1024);
    struct Case {
        QString url;
        bool image;
    };
    const std::vector<Case> cases = {
        {QUrl::fromLocalFile(png).toString(), true},
        {QUrl::fromLocalFile(big).toString(), false},
        {"ftp://example.invalid/cover.png", false},
        {"httpx://example.invalid/cover.png", false},
        {"data:image/png;base64,AAAA", false},
        {"not a url at all", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        std::optional<QImage> got;
        fetcher.fetch(c.url, [&](QImage img) { got = img; });
        ASSERT_TRUE(waitUntil([&] { return got.has_value(); }));
        EXPECT_EQ(!got->isNull(), c.image);
    }
}

namespace {

// A loopback HTTP server with one canned answer per path.
class TinyHttpServer : public QObject {
public:
    struct Answer {
        QByteArray headers;  // extra header lines, each ending in \r\n
        QByteArray body;
        bool hang = false;   // send the headers, then nothing more
    };
    QMap<QByteArray, Answer> answers;

    TinyHttpServer() {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    const QByteArray request = s->readAll();
                    const QByteArray path = request.split(' ').value(1);
                    const Answer a = answers.value(path);
                    s->write("HTTP/1.1 200 OK\r\nConnection: close\r\n" + a.headers + "\r\n");
                    if (a.hang) return;
                    s->write(a.body);
                    s->disconnectFromHost();
                });
            }
        });
    }
    QString url(const char* path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(QLatin1String(path));
    }

private:
    QTcpServer server_;
};

QByteArray pngBytes() {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    solid(Qt::red).save(&buffer, "PNG");
    return bytes;
}

}  // namespace

TEST(ArtworkFetcher, DownloadsAreBoundedInSizeAndTime) {
    TinyHttpServer http;
    const QByteArray png = pngBytes();
    const qint64 cap = 4096;
    ASSERT_LT(png.size(), cap);
    http.answers["/small.png"] = {"Content-Length: " + QByteArray::number(png.size()) + "\r\n", png};
    // Declares more than the cap.
    http.answers["/declared.png"] = {"Content-Length: 100000\r\n", png + QByteArray(100000 - png.size(), 0)};
    // Declares nothing and streams past the cap.
    http.answers["/streamed.png"] = {"", png + QByteArray(2 * cap, 'x')};
    // Never finishes.
    http.answers["/hung.png"] = {"Content-Length: 500\r\n", {}, true};
    http.answers["/not-an-image"] = {"Content-Length: 5\r\n", "hello"};

    NetworkArtworkFetcher fetcher(nullptr, 500, cap);
    struct Case {
        const char* path;
        bool image;
    };
    for (const Case& c : {Case{"/small.png", true}, Case{"/declared.png", false}, Case{"/streamed.png", false},
                          Case{"/hung.png", false}, Case{"/not-an-image", false}}) {
        SCOPED_TRACE(c.path);
        std::optional<QImage> got;
        fetcher.fetch(http.url(c.path), [&](QImage img) { got = img; });
        ASSERT_TRUE(waitUntil([&] { return got.has_value(); }, 20000));
        EXPECT_EQ(!got->isNull(), c.image);
    }
}

TEST(NowPlayingService, StartPollsAtOnceAndOnlyOnce) {
    kb::test::ScopedClock clock(QDateTime::fromString("2026-12-11T21:30:40.250Z", Qt::ISODateWithMs));
    auto backend = std::make_shared<FakeBackend>();
    backend->set(kVlc, reading(true, "Now"));
    NowPlayingService service(backend, new FakeFetcher);
    service.start();
    service.start();
    ASSERT_TRUE(waitUntil([&] { return service.track().has_value(); }));
    EXPECT_EQ(service.track()->title, "Now");
    kb::test::spin(200);
    EXPECT_EQ(backend->reads(kVlc), 1);  // the next is on the next even second, which the clock never reaches
}

// The shared service is made before anything knows whether it will run live: preview data must
// open neither the session bus nor the network. The backend comes with the first poll, the
// fetcher with the first cover to load.
TEST(NowPlayingService, BackendAndFetcherAreMadeOnFirstUseOnly) {
    kb::test::ScopedClock clock(QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC));
    auto backend = std::make_shared<FakeBackend>();
    backend->set(kVlc, reading(true, "Now", "Band", "https://covers/now"));
    int backends = 0, fetchers = 0;
    FakeFetcher* fetcher = nullptr;
    NowPlayingService service(
        NowPlayingService::BackendMaker([&] {
            ++backends;
            return std::shared_ptr<MprisBackend>(backend);
        }),
        NowPlayingService::FetcherMaker([&](QObject* parent) {
            ++fetchers;
            fetcher = new FakeFetcher;
            fetcher->setParent(parent);
            return fetcher;
        }));
    service.loadPreviewData(solid(Qt::green));
    EXPECT_EQ(backends, 0);
    EXPECT_EQ(fetchers, 0);

    service.start();
    service.start();
    EXPECT_EQ(backends, 1);
    ASSERT_TRUE(waitUntil([&] { return service.track() && service.track()->title == "Now"; }));
    EXPECT_EQ(fetchers, 1);
    ASSERT_TRUE(fetcher);
    ASSERT_EQ(fetcher->pending.size(), 1u);
    EXPECT_EQ(fetcher->pending[0].first, "https://covers/now");
}
