/*
 * Runs two timed chores from one periodic check: tick() compares the clock with the time each
 * chore last ran and starts those that are due. A shuffle restarts its own countdown, collects the
 * pictures not on show, draws one and applies it through the replaceable actions. Settings are
 * read at each check, so a changed interval is measured against the stored time without restarting
 * the timer.
 */
#include "main/app/Automation.h"

#include "main/services/SystemMonitor.h"

#include "main/core/AppSettings.h"
#include "main/wallpapers/DesktopPictures.h"
#include "platform/Clock.h"
#include "platform/view/Timeline.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <limits>

namespace kb {

namespace {

// Makes two spellings of a path comparable: "/a/./b/../c.png" becomes "/a/c.png". Symbolic links
// are not resolved, so a link and its target still count as different pictures.
QString standardized(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

}  // namespace

Automation::WallpaperActions Automation::WallpaperActions::standard() {
    WallpaperActions a;
    a.currentPath = [] { return Wallpaper::currentPath(); };
    a.currentSkin = [] { return Wallpaper::currentSkin(); };
    a.extras = [] { return Wallpaper::extras(); };
    a.installedPath = [](const QString& extra) { return Wallpaper::installedPath(extra); };
    // The shuffle drops failures: the next one is due a full interval later all the same.
    a.applySkin = [](Skin skin) { Wallpaper::apply(skin); };
    a.applyExtra = [](const QString& extra) { Wallpaper::applyExtra(extra); };
    a.applyPicture = [](const QString& path) { Wallpaper::applyPicture(path); };
    return a;
}

Automation::Automation(AppSettings* settings, const Clock* clock, QObject* parent)
    : QObject(parent),
      settings_(settings),
      clock_(clock),
      actions_(WallpaperActions::standard()),
      random_([](qsizetype n) { return static_cast<qsizetype>(QRandomGenerator::global()->bounded(quint64(n))); }) {
    // The parameter hides the method of the same name, hence this->; the method also covers a null
    // clock.
    lastShuffle_ = this->clock().now();
    lastCounterReset_ = lastShuffle_;
}

Automation& Automation::shared() {
    static Automation* automation = [] {
        auto* a = new Automation;  // runs until the process ends
        a->setResetDownloads([] { SystemMonitor::shared().resetSessionTotals(); });
        return a;
    }();
    return *automation;
}

AppSettings& Automation::settings() const { return settings_ ? *settings_ : AppSettings::shared(); }
const Clock& Automation::clock() const { return clock_ ? *clock_ : Clock::shared(); }

void Automation::start() {
    timer_.start(checkIntervalMs / 1000.0, [this] { tick(); });
}

void Automation::tick() {
    const QDateTime now = clock().now();
    const qint64 shuffleMinutes = settings().wallpaperShuffleMinutes();
    // With an interval of 5 minutes the limit is 300,000 ms: a check at 299,999 ms does nothing
    // and the shuffle waits for the next one.
    if (shuffleMinutes >= 1 && lastShuffle_.msecsTo(now) >= shuffleMinutes * 60'000) shuffleWallpaper();
    const qint64 resetMinutes = settings().downloadResetMinutes();
    if (resetMinutes >= 1 && lastCounterReset_.msecsTo(now) >= resetMinutes * 60'000) {
        // Taking the time of this check, not the old time plus the interval, folds missed
        // intervals into one reset: after 3 hours without a check, a 60-minute interval resets
        // once.
        lastCounterReset_ = now;
        if (resetDownloads_) resetDownloads_();
    }
}

std::vector<Automation::Candidate> Automation::candidates() const {
    const std::optional<QString> shown = actions_.currentPath ? actions_.currentPath() : std::nullopt;
    const std::optional<QString> current = shown ? std::optional<QString>(standardized(*shown)) : std::nullopt;
    const std::optional<Skin> currentSkin = actions_.currentSkin ? actions_.currentSkin() : std::nullopt;
    std::vector<Candidate> out;
    // An empty currentSkin differs from every skin, so all of them are offered when the current
    // one is unknown.
    for (const Skin skin : allSkins)
        if (skin != currentSkin) out.push_back({Candidate::Kind::skin, skin, {}});
    if (actions_.extras && actions_.installedPath)
        for (const QString& extra : actions_.extras())
            if (!current || standardized(actions_.installedPath(extra)) != *current)
                out.push_back({Candidate::Kind::extra, Skin::glass, extra});
    for (const QString& path : settings().customWallpapers())
        if (!path.isEmpty() && (!current || standardized(path) != *current))
            out.push_back({Candidate::Kind::picture, Skin::glass, path});
    return out;
}

void Automation::restartShuffleCountdown() { lastShuffle_ = clock().now(); }

void Automation::shuffleWallpaper() {
    // Comes before the early return, so an empty list also waits a full interval instead of being
    // tried again at every check.
    restartShuffleCountdown();
    const std::vector<Candidate> all = candidates();
    if (all.empty()) return;
    const qsizetype n = static_cast<qsizetype>(all.size());
    // Keeps a replaced random source within the list: with 4 candidates, 4 becomes 3 and -1
    // becomes 0. The empty check above ensures that the upper bound is not below 0.
    const Candidate& chosen = all[static_cast<size_t>(std::clamp<qsizetype>(random_(n), 0, n - 1))];
    switch (chosen.kind) {
    case Candidate::Kind::skin:
        if (actions_.applySkin) actions_.applySkin(chosen.skin);
        break;
    case Candidate::Kind::extra:
        if (actions_.applyExtra) actions_.applyExtra(chosen.path);
        break;
    case Candidate::Kind::picture:
        if (actions_.applyPicture) actions_.applyPicture(chosen.path);
        break;
    }
}

}  // namespace kb
