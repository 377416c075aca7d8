#pragma once
// Background automation: the two chores the user can schedule in the settings (a new desktop picture at random every so many minutes, the session's download and
// upload totals back to zero every so many minutes), checked every 30 seconds.
#include "main/core/Skin.h"
#include "platform/view/Ticker.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace kb {

class AppSettings;
class Clock;

// The scheduled chores. Both count from the moment the instance is made (nothing is persisted), a
// chore is due at the first check at or after its interval has passed, and the next interval
// counts from that check. The shuffle's interval also counts afresh from a shuffle asked for at
// once and from the user's choice of interval. A setting of 0 switches a chore off without
// touching its last time. Main thread only.
class Automation : public QObject {
    Q_OBJECT
public:
    static constexpr int checkIntervalMs = 30'000;

    // What the shuffle does to the desktop; by default the wallpaper functions of the same names.
    struct WallpaperActions {
        std::function<std::optional<QString>()> currentPath;
        std::function<std::optional<Skin>()> currentSkin;
        std::function<QStringList()> extras;
        std::function<QString(const QString& extra)> installedPath;
        std::function<void(Skin)> applySkin;                 // every screen
        std::function<void(const QString& extra)> applyExtra;
        std::function<void(const QString& path)> applyPicture;
        static WallpaperActions standard();
    };

    // One possible new picture.
    struct Candidate {
        enum class Kind { skin, extra, picture };
        Kind kind = Kind::skin;
        Skin skin = Skin::glass;  // for Kind::skin
        QString path;             // the extra or the picture
        bool operator==(const Candidate&) const = default;
    };

    // nullptr: the shared settings and clock. Both must outlive the instance.
    explicit Automation(AppSettings* settings = nullptr, const Clock* clock = nullptr, QObject* parent = nullptr);
    static Automation& shared();

    // Starts, or restarts, the 30-second check.
    void start();
    // One check of both chores (what the timer runs).
    void tick();
    // A new desktop picture at random, whatever the settings say, asked for at once: it goes by
    // what the desktop was last heard to show or last given, never waiting for the desktop, so a
    // picture the user picks after it is asked for after it. The next automatic shuffle is due a
    // full interval later, whether or not this one took.
    void shuffleWallpaper();
    // The user chose the shuffle's interval: it counts whole from now.
    void restartShuffleCountdown();
    // Every picture the shuffle may choose now, in order: the skins other than the one shown,
    // the extras whose installed copy is not shown, the user's pictures that are not shown.
    std::vector<Candidate> candidates() const;

    // Sets the session's download and upload totals to zero (the system monitor's reset).
    void setResetDownloads(std::function<void()> reset) { resetDownloads_ = std::move(reset); }
    void setWallpaperActions(WallpaperActions actions) { actions_ = std::move(actions); }
    // The random choice among n candidates (0 … n-1); tests make it predictable.
    void setRandom(std::function<qsizetype(qsizetype n)> random) { random_ = std::move(random); }

    QDateTime lastShuffle() const { return lastShuffle_; }
    QDateTime lastCounterReset() const { return lastCounterReset_; }
    bool timerActive() const { return timer_.isActive(); }

private:
    AppSettings& settings() const;
    const Clock& clock() const;

    AppSettings* settings_;
    const Clock* clock_;
    QDateTime lastShuffle_;
    QDateTime lastCounterReset_;
    view::GridTimer timer_;  // on the grid of the other periodic work
    WallpaperActions actions_;
    std::function<void()> resetDownloads_;
    std::function<qsizetype(qsizetype)> random_;
};

}  // namespace kb
