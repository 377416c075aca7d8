#pragma once
// A small client of the MPRIS D-Bus interface (org.mpris.MediaPlayer2.Player, MPRIS 2.2): which
// players are on the bus, what one of them plays, and the three transport commands.
//
// Every call is a blocking D-Bus call with a timeout, meant to run on a worker thread; a player
// that does not answer in time counts as giving no reading. Decoding is a pure function over the
// property map, because players send odd types (a title list, a length as double or text).
#include <QDBusConnection>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

namespace kb {

inline constexpr char kMprisPrefix[] = "org.mpris.MediaPlayer2.";
inline constexpr char kSpotifyBusName[] = "org.mpris.MediaPlayer2.spotify";

enum class MprisCommand { PlayPause, Next, Previous };

// One player's answer, decoded. Times in seconds.
struct MprisReading {
    bool isPlaying = false;
    QString title;
    QString artist;
    double duration = 0;  // mpris:length; 0 when missing or not a number
    double position = 0;  // Position; 0 when missing or not a number
    std::optional<QString> artworkURL;  // mpris:artUrl when it is a non-empty text
};

// Decodes the properties of org.mpris.MediaPlayer2.Player ("PlaybackStatus", "Position",
// "Metadata" as a QVariantMap). A stopped player, an unknown status or a track without a title
// gives no reading. Texts are sanitised for plain display.
std::optional<MprisReading> decodeMprisPlayer(const QVariantMap& properties);

// A number from a D-Bus value of any numeric type or a C-locale decimal text; nullopt otherwise.
std::optional<double> mprisNumber(const QVariant& value);

// The bus names of MPRIS players in the order they are asked: Spotify first, then every other
// player by name. Proxies that mirror other players (playerctld) are left out.
QStringList orderMprisPlayers(const QStringList& busNames);

// The player side as the now-playing service sees it; a fake in tests.
class MprisBackend {
public:
    virtual ~MprisBackend() = default;
    virtual QStringList listPlayers() = 0;  // every org.mpris.MediaPlayer2.* name on the bus
    // False only while the backend knows that no player is on the bus, so a poll need ask nothing.
    // Main thread.
    virtual bool mayHavePlayers() { return true; }
    // Calls `changed` on the main thread whenever a player comes onto the bus or leaves it, and
    // once the players on it are known. A backend that cannot follow the bus never calls it, and
    // the service keeps asking. Main thread; the first call counts.
    virtual void watchPlayers(std::function<void()> changed) { (void)changed; }
    virtual std::optional<MprisReading> read(const QString& busName) = 0;
    virtual bool send(const QString& busName, MprisCommand command) = 0;
};

// The real backend over a D-Bus connection (the session bus unless given another). It follows the
// bus's own announcements of names coming and going, so a desktop without a player asks nothing.
class DBusMprisBackend : public MprisBackend {
public:
    explicit DBusMprisBackend(QDBusConnection connection = QDBusConnection::sessionBus(),
                              int timeoutMs = 2000);
    ~DBusMprisBackend() override;
    QStringList listPlayers() override;
    bool mayHavePlayers() override;
    void watchPlayers(std::function<void()> changed) override;
    std::optional<MprisReading> read(const QString& busName) override;
    bool send(const QString& busName, MprisCommand command) override;

private:
    QDBusConnection connection_;
    int timeoutMs_;
    class PlayerNames;
    // Made by watchPlayers; lives on the main thread while the backend may be let go on a worker.
    PlayerNames* names_ = nullptr;
};

}  // namespace kb
