#include "main/services/NowPlayingService.h"

#include "platform/Clock.h"
#include "platform/MainThread.h"
#include "platform/mpris/ArtworkFetcher.h"
#include "platform/view/Timeline.h"

#include <QTimer>
#include <QtConcurrent>
#include <utility>

namespace kb {

QString NowPlaying::identity() const {
    return app + QLatin1Char('|') + title + QLatin1Char('|') + artist;
}

double NowPlaying::positionAt(const QDateTime& date) const {
    const double elapsed = isPlaying ? sampledAt.msecsTo(date) / 1000.0 : 0.0;
    const double p = position + elapsed;
    return duration < p ? duration : p;
}

double NowPlaying::progressAt(const QDateTime& date) const {
    if (!(duration > 0)) return 0;
    return positionAt(date) / duration;
}

std::optional<NowPlaying> readNowPlaying(MprisBackend& backend, const Clock& clock) {
    std::optional<NowPlaying> candidate;
    for (const QString& bus : orderMprisPlayers(backend.listPlayers())) {
        const std::optional<MprisReading> r = backend.read(bus);
        if (!r) continue;
        // The position belongs to the moment the answer came, not to the start of the walk.
        const QDateTime now = clock.now();
        NowPlaying np;
        np.app = bus == QLatin1String(kSpotifyBusName) ? QStringLiteral("Spotify") : QStringLiteral("Music");
        np.title = r->title;
        np.artist = r->artist;
        np.duration = r->duration;
        np.position = r->position;
        np.isPlaying = r->isPlaying;
        np.sampledAt = now;
        np.artworkURL = r->artworkURL;
        np.player = bus;
        if (np.isPlaying) return np;
        if (!candidate) candidate = std::move(np);
    }
    return candidate;
}

NowPlayingService& NowPlayingService::shared() {
    static auto* service = new NowPlayingService();
    return *service;
}

NowPlayingService::NowPlayingService(std::shared_ptr<MprisBackend> backend, ArtworkFetcher* fetcher,
                                     QObject* parent)
    : NowPlayingService(BackendMaker(), FetcherMaker(), parent) {
    backend_ = std::move(backend);
    fetcher_ = fetcher;
}

NowPlayingService::NowPlayingService(BackendMaker makeBackend, FetcherMaker makeFetcher, QObject* parent)
    : QObject(parent), makeBackend_(std::move(makeBackend)), makeFetcher_(std::move(makeFetcher)) {
    if (!makeBackend_) makeBackend_ = [] { return std::make_shared<DBusMprisBackend>(); };
    if (!makeFetcher_) makeFetcher_ = [](QObject* parent) { return new NetworkArtworkFetcher(parent); };
}

const std::shared_ptr<MprisBackend>& NowPlayingService::backend() {
    if (!backend_) backend_ = makeBackend_();
    return backend_;
}

ArtworkFetcher& NowPlayingService::fetcher() {
    if (!fetcher_) fetcher_ = makeFetcher_(this);
    return *fetcher_;
}

NowPlayingService::~NowPlayingService() = default;

void NowPlayingService::start() {
    if (started_) return;
    started_ = true;
    QPointer<NowPlayingService> self(this);
    backend()->watchPlayers([self] {
        if (self) self->playersChanged();
    });
    poll();
    schedulePolls();
}

void NowPlayingService::playersChanged() {
    if (pollInFlight_) {
        pollAgain_ = true;  // that poll may have listed the players before the change
    } else {
        poll();
    }
    schedulePolls();
}

void NowPlayingService::schedulePolls() {
    if (!backend()->mayHavePlayers()) {
        if (timer_) timer_->stop();
        return;
    }
    if (timer_ && timer_->isActive()) return;
    // On the grid of the other periodic work, and paused with it while a menu or an alert is open.
    if (!timer_) timer_ = new view::GridTimer(this);
    timer_->start(kPollIntervalMs / 1000.0, [this] { poll(); });
}

void NowPlayingService::poll() {
    if (pollInFlight_) return;
    std::shared_ptr<MprisBackend> backend = this->backend();
    // No player on the bus: what a walk would find, with no worker and no call.
    if (!backend->mayHavePlayers()) {
        if (track_) setTrack(std::nullopt);
        return;
    }
    pollInFlight_ = true;
    QPointer<NowPlayingService> self(this);
    (void)QtConcurrent::run([self, backend] {
        deliverOnMainThread(self, [result = readNowPlaying(*backend, Clock::shared())](NowPlayingService& s) mutable {
            s.setTrack(std::move(result));
            s.pollInFlight_ = false;
            if (std::exchange(s.pollAgain_, false)) s.poll();
        });
    });
}

void NowPlayingService::send(PlayerCommand command) {
    if (!track_) return;
    const QString bus = track_->player;
    const MprisCommand mc = command == PlayerCommand::playPause ? MprisCommand::PlayPause
                            : command == PlayerCommand::next    ? MprisCommand::Next
                                                                : MprisCommand::Previous;
    QPointer<NowPlayingService> self(this);
    std::shared_ptr<MprisBackend> backend = this->backend();
    (void)QtConcurrent::run([self, backend, bus, mc] {
        backend->send(bus, mc);  // the result is not needed: the next poll shows what happened
        deliverOnMainThread(self, [](NowPlayingService& s) { QTimer::singleShot(kRepollDelayMs, &s, &NowPlayingService::poll); });
    });
}

void NowPlayingService::loadPreviewData(const QImage& artwork) {
    NowPlaying sample;
    sample.app = QStringLiteral("Music");
    sample.title = QStringLiteral("La Primavera");
    sample.artist = QStringLiteral("Antonio Vivaldi");
    sample.duration = 214;
    sample.position = 94;
    sample.isPlaying = true;
    sample.sampledAt = Clock::shared().now();
    setTrack(sample);
    artworkFor_ = QStringLiteral("preview");
    setArtwork(artwork);
}

void NowPlayingService::setTrack(std::optional<NowPlaying> track) {
    const std::optional<QString> oldIdentity =
        track_ ? std::optional<QString>(track_->identity()) : std::nullopt;
    track_ = std::move(track);
    const std::optional<QString> newIdentity =
        track_ ? std::optional<QString>(track_->identity()) : std::nullopt;
    emit trackChanged();
    if (oldIdentity != newIdentity) loadArtwork();
}

void NowPlayingService::setArtwork(QImage image) {
    artwork_ = std::move(image);
    emit artworkChanged();
}

void NowPlayingService::loadArtwork() {
    if (!track_) {
        artworkFor_.reset();
        setArtwork({});
        return;
    }
    const QString identity = track_->identity();
    if (artworkFor_ == identity) return;
    artworkFor_ = identity;
    setArtwork({});
    if (!track_->artworkURL) return;
    QPointer<NowPlayingService> self(this);
    fetcher().fetch(*track_->artworkURL, [self, identity](QImage image) {
        // A cover that arrives after the track changed belongs to the old track.
        if (self && self->artworkFor_ == identity) self->setArtwork(std::move(image));
    });
}

}  // namespace kb
