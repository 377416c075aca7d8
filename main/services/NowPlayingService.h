#pragma once
// What the music players are playing, for the now-playing faces, and their transport buttons.
//
// Players are MPRIS peers on the session bus. Spotify (org.mpris.MediaPlayer2.spotify) fills the
// "Spotify" slot and is asked first; every other player fills the "Music" slot, asked in bus-name
// order. A playing reading ends the walk; otherwise the first paused one wins. The players are
// asked on a worker thread, one poll at a time, every D-Bus call with a timeout: at once when a
// player comes or goes, and every 2 s while one is on the bus. With none, nothing is scheduled.
#include "platform/mpris/MprisClient.h"
#include "platform/view/Ticker.h"

#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace kb {

class ArtworkFetcher;
class Clock;

// One reading of a player. Times in seconds; `position` belongs to `sampledAt`.
struct NowPlaying {
    QString app;     // "Spotify" or "Music"
    QString title;   // plain text
    QString artist;  // plain text
    double duration = 0;
    double position = 0;
    bool isPlaying = false;
    QDateTime sampledAt;
    std::optional<QString> artworkURL;
    QString player;  // the player's bus name, where commands go

    // app|title|artist: every reading of the same track has the same identity.
    QString identity() const;
    // The position extrapolated to `date` (a playing track never runs past its end).
    double positionAt(const QDateTime& date) const;
    // The fraction played at `date`; 0 when the length is unknown.
    double progressAt(const QDateTime& date) const;
    // Whether positionAt moves with time: playing and not yet at its end.
    bool advances() const { return isPlaying && !(duration <= position); }

    bool operator==(const NowPlaying&) const = default;
};

enum class PlayerCommand { playPause, next, previous };

// The player choice over a backend: Spotify first, then the others; a playing reading wins at
// once, else the first paused one. Each reading is stamped with the clock's time when its answer
// came, so a slow player asked before it does not age the position. Runs on any thread.
std::optional<NowPlaying> readNowPlaying(MprisBackend& backend, const Clock& clock);

class NowPlayingService : public QObject {
    Q_OBJECT
public:
    static NowPlayingService& shared();

    // Makers of the session-bus backend and the cover fetcher (which gets the service as parent).
    // Each is called on first use (the first poll or command, the first cover to fetch), so a
    // service that only shows preview data opens no bus and no network. Empty makers make the
    // real ones.
    using BackendMaker = std::function<std::shared_ptr<MprisBackend>()>;
    using FetcherMaker = std::function<ArtworkFetcher*(QObject* parent)>;

    // A service over the given backend and cover fetcher (the real ones, made on first use, when null).
    explicit NowPlayingService(std::shared_ptr<MprisBackend> backend = nullptr,
                               ArtworkFetcher* fetcher = nullptr, QObject* parent = nullptr);
    NowPlayingService(BackendMaker makeBackend, FetcherMaker makeFetcher, QObject* parent = nullptr);
    ~NowPlayingService() override;

    const std::optional<NowPlaying>& track() const { return track_; }
    // Whether the shown position moves between polls, so a face must tick.
    bool advancing() const { return track_ && track_->advances(); }
    const QImage& artwork() const { return artwork_; }  // null when absent

    // Follows the players coming and going, asks them at once and then every 2 s while there
    // are any; later calls do nothing.
    void start();
    // Sends the command to the player of the current track, then asks again 0.25 s later.
    void send(PlayerCommand command);
    // The sample track and the given cover, for offline renders; touches no bus and no network.
    void loadPreviewData(const QImage& artwork = {});

    // Asks the players once (the timer calls it); dropped while a poll is in flight.
    void poll();

    static constexpr int kPollIntervalMs = 2000;
    static constexpr int kRepollDelayMs = 250;

signals:
    // Emitted on every assignment of `track` or `artwork`, also of an equal value.
    void trackChanged();
    void artworkChanged();

private:
    void setTrack(std::optional<NowPlaying> track);
    void setArtwork(QImage image);
    void loadArtwork();
    // A player came or left: asked again now, or right after the poll in flight.
    void playersChanged();
    // The 2-s poll runs only while the backend may have players.
    void schedulePolls();
    const std::shared_ptr<MprisBackend>& backend();
    ArtworkFetcher& fetcher();

    BackendMaker makeBackend_;
    FetcherMaker makeFetcher_;
    std::shared_ptr<MprisBackend> backend_;
    ArtworkFetcher* fetcher_ = nullptr;
    std::optional<NowPlaying> track_;
    QImage artwork_;
    std::optional<QString> artworkFor_;
    view::GridTimer* timer_ = nullptr;
    bool started_ = false;
    bool pollInFlight_ = false;
    bool pollAgain_ = false;
};

}  // namespace kb
