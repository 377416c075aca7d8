#pragma once
// Background automation: the photo faces' rotator, and the two chores the user can schedule in
// the settings (a new desktop picture at random every so many minutes, the session's download and
// upload totals back to zero every so many minutes), checked every 30 seconds.
#include "main/core/Skin.h"

#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <optional>
#include <vector>

namespace kb {

// Shows the pictures of one folder one at a time, in a random order that never shows the same file
// twice in a row, moving on by itself every few minutes. Each photo face owns its own rotator.
class PhotoRotator : public QObject {
    Q_OBJECT
public:
    // Pictures are decoded off the main thread and scaled to fit this many pixels on their long side.
    static constexpr int kMaxImageSide = 2048;

    explicit PhotoRotator(QObject* parent = nullptr);
    ~PhotoRotator() override;

    // Takes the folder and the interval: lists the folder when it differs from the stored one and
    // shows a picture of it; always sets up the timer anew (none for 0 or fewer minutes).
    void configure(const std::optional<QString>& folder, int intervalMinutes);
    // Shows another picture of the listed files (the same one only when it is the only one).
    void next();

    // The image files directly inside a folder, hidden files and sub-folders left out, in listing
    // order. An unreadable folder gives an empty list.
    static QStringList images(const std::optional<QString>& folder);

    // The picture shown now; null while there is none. A newly chosen picture replaces it once
    // decoded; a file that cannot be decoded leaves it null until the next choice.
    const QImage& image() const { return image_; }
    const QStringList& files() const { return files_; }
    const std::optional<QString>& folder() const { return folder_; }
    const std::optional<QString>& last() const { return last_; }
    bool timerActive() const { return timer_.isActive(); }
    int timerIntervalMs() const { return timer_.interval(); }

    // The random choice among n candidates (0 … n-1); tests make it predictable.
    void setRandom(std::function<qsizetype(qsizetype n)> random) { random_ = std::move(random); }

signals:
    // Emitted whenever `image` is assigned.
    void imageChanged();

private:
    void setImage(QImage image);
    void load(const QString& file);

    QImage image_;
    QStringList files_;
    std::optional<QString> folder_;
    std::optional<QString> last_;
    QTimer timer_;
    std::function<qsizetype(qsizetype)> random_;
    quint64 loadSequence_ = 0;  // a decode finishing after a newer choice is dropped
};

class AppSettings;
class Clock;

// The scheduled chores. Both count from the moment the instance is made (nothing is persisted), a
// chore is due at the first check at or after its interval has passed, and the next interval
// counts from that check. A setting of 0 switches a chore off without touching its last time.
// Main thread only.
class Automation : public QObject {
    Q_OBJECT
public:
    static constexpr int checkIntervalMs = 30'000;

    // What the shuffle does to the desktop; by default the wallpaper functions of the same names.
    struct WallpaperActions {
        // Asks the desktop what it shows, then runs the continuation on the main thread; without
        // it the shuffle goes by currentPath and currentSkin at once.
        std::function<void(std::function<void()>)> refresh;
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
    // A new desktop picture at random, whatever the settings say: as soon as the desktop has said
    // what it shows.
    void shuffleWallpaper();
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
    void shuffleNow();  // picks among the candidates as they are now

    AppSettings* settings_;
    const Clock* clock_;
    QDateTime lastShuffle_;
    QDateTime lastCounterReset_;
    QTimer timer_;
    WallpaperActions actions_;
    std::function<void()> resetDownloads_;
    std::function<qsizetype(qsizetype)> random_;
};

}  // namespace kb
