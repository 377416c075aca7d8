/*
 * Runs two timer-driven jobs: rotating through a folder's pictures and carrying out scheduled
 * desktop chores. The rotator lists a folder, picks a file, decodes it on a worker thread and
 * publishes the result only if no newer choice was made meanwhile. The chores compare the clock
 * with the time each last ran; a due shuffle first refreshes what is known of the desktop, then
 * builds the candidates, picks one and applies it. Random choice and desktop access go through
 * replaceable functions.
 */
#include "main/services/Automation.h"

#include "main/services/SystemMonitor.h"

#include "main/core/AppSettings.h"
#include "main/wallpapers/DesktopPictures.h"
#include "platform/Clock.h"
#include "platform/view/Timeline.h"

#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QImageReader>
#include <QMimeDatabase>
#include <QPointer>
#include <QRandomGenerator>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <limits>

namespace kb {

namespace {

// Decodes a picture no larger than kMaxImageSide on its long side; a null image when unreadable.
QImage decodeBounded(const QString& file) {
    QImageReader reader(file);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // The size is read before decoding, so the reader can scale as it loads: 4096 x 3000 becomes
    // 2048 x 1500. The bound is a square, so it still holds after the automatic rotation. When the
    // size is not known in advance, the picture is decoded at full size.
    if (size.isValid() && std::max(size.width(), size.height()) > PhotoRotator::kMaxImageSide)
        reader.setScaledSize(size.scaled(PhotoRotator::kMaxImageSide, PhotoRotator::kMaxImageSide, Qt::KeepAspectRatio));
    return reader.read();
}

}  // namespace

PhotoRotator::PhotoRotator(QObject* parent)
    : QObject(parent), random_([](qsizetype n) { return static_cast<qsizetype>(QRandomGenerator::global()->bounded(quint64(n))); }) {
    connect(&timer_, &QTimer::timeout, this, view::PauseGate::deferWhilePaused(this, [this] { next(); }));
}

PhotoRotator::~PhotoRotator() = default;

QStringList PhotoRotator::images(const std::optional<QString>& folder) {
    if (!folder) return {};
    const QDir dir(*folder);
    if (!dir.exists() || !QFileInfo(*folder).isReadable()) return {};
    static const QMimeDatabase mimes;
    QStringList out;
    // Without QDir::Hidden, dot files are skipped; folders are not listed at all.
    for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted)) {
        // Matches by file name without opening the file, which keeps listing a large folder cheap.
        // A file with an image extension but other content is therefore listed, and gives a null
        // image when decoded.
        const QMimeType type = mimes.mimeTypeForFile(entry, QMimeDatabase::MatchExtension);
        if (type.isValid() && type.name().startsWith(QLatin1String("image/"))) out << entry.absoluteFilePath();
    }
    return out;
}

void PhotoRotator::configure(const std::optional<QString>& folder, int intervalMinutes) {
    // With an unchanged folder neither the listing nor the picture is touched, so changing just
    // the interval does not switch pictures. Files added to the folder later are not picked up by
    // a call with the same folder.
    if (folder != folder_) {
        folder_ = folder;
        files_ = images(folder);
        next();
    }
    timer_.stop();
    if (intervalMinutes >= 1) {
        // QTimer counts milliseconds in an int: longer intervals wait the longest it can.
        constexpr int kMaxMinutes = std::numeric_limits<int>::max() / 60000;
        // Limiting the minutes before multiplying keeps the product within an int: at most 35791
        // minutes, or 2147460000 ms.
        timer_.start(std::min(intervalMinutes, kMaxMinutes) * 60000);
    }
}

void PhotoRotator::next() {
    if (files_.isEmpty()) {
        // Outdates any decode still running; otherwise a picture of the previous folder could
        // appear after the image was cleared.
        ++loadSequence_;
        setImage(QImage());
        return;
    }
    QString choice;
    if (files_.size() == 1) {
        choice = files_.front();
    } else {
        QStringList candidates;
        for (const QString& f : files_)
            if (!last_ || f != *last_) candidates << f;
        if (candidates.isEmpty()) return;
        // The clamp keeps a replaced random function from indexing outside the list: with three
        // candidates, a result of 7 picks index 2.
        const qsizetype pick = std::clamp<qsizetype>(random_(candidates.size()), 0, candidates.size() - 1);
        choice = candidates[pick];
    }
    last_ = choice;
    load(choice);
}

void PhotoRotator::load(const QString& file) {
    // If choice 5 is made while choice 4 is still decoding, 4 no longer equals loadSequence_ when
    // it finishes, and its picture is dropped whatever the order of completion.
    const quint64 sequence = ++loadSequence_;
    // As a child of the rotator the watcher is destroyed with it, so the handler cannot run on a
    // deleted rotator.
    auto* watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, sequence] {
        watcher->deleteLater();
        if (sequence == loadSequence_) setImage(watcher->result());
    });
    // Set after connecting, so that a very quick decode cannot finish unnoticed.
    watcher->setFuture(QtConcurrent::run(decodeBounded, file));
}

void PhotoRotator::setImage(QImage image) {
    image_ = std::move(image);
    emit imageChanged();
}

namespace {

// Makes paths comparable as text: "/a/./b/../c.png" becomes "/a/c.png". Symbolic links are not
// resolved, so a link and its target count as different pictures.
QString standardized(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

}  // namespace

Automation::WallpaperActions Automation::WallpaperActions::standard() {
    WallpaperActions a;
    a.refresh = [](std::function<void()> then) {
        // The answer itself is ignored here; it only marks the moment from which candidates() may
        // ask for the current path and skin.
        Wallpaper::askCurrentPath([then = std::move(then)](const std::optional<QString>&) { then(); });
    };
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
    lastShuffle_ = this->clock().now();
    lastCounterReset_ = lastShuffle_;
    // A coarse timer may be off by up to 5 percent, 1.5 s here, which hardly matters for intervals
    // counted in minutes.
    timer_.setTimerType(Qt::CoarseTimer);
    connect(&timer_, &QTimer::timeout, this, view::PauseGate::deferWhilePaused(this, [this] { tick(); }));
}

Automation& Automation::shared() {
    static Automation* automation = [] {
        auto* a = new Automation;  // runs until the process ends
        // Only the shared instance gets this reset; on any other, the chore does nothing until
        // setResetDownloads() is called.
        a->setResetDownloads([] { SystemMonitor::shared().resetSessionTotals(); });
        return a;
    }();
    return *automation;
}

AppSettings& Automation::settings() const { return settings_ ? *settings_ : AppSettings::shared(); }
const Clock& Automation::clock() const { return clock_ ? *clock_ : Clock::shared(); }

void Automation::start() {
    // Restarting moves only the next check; the times the chores count from stay as they are.
    timer_.stop();
    timer_.start(checkIntervalMs);
}

void Automation::tick() {
    const QDateTime now = clock().now();
    const qint64 shuffleMinutes = settings().wallpaperShuffleMinutes();
    // With 15 minutes and a last shuffle at 10:00:00, a check at 10:14:50 does nothing and one at
    // 10:15:20 shuffles, making the next due from 10:30:20. Several intervals missed in a row give
    // one shuffle, not a burst.
    if (shuffleMinutes >= 1 && lastShuffle_.msecsTo(now) >= shuffleMinutes * 60'000) {
        lastShuffle_ = now;
        shuffleWallpaper();
    }
    const qint64 resetMinutes = settings().downloadResetMinutes();
    if (resetMinutes >= 1 && lastCounterReset_.msecsTo(now) >= resetMinutes * 60'000) {
        lastCounterReset_ = now;
        if (resetDownloads_) resetDownloads_();
    }
}

std::vector<Automation::Candidate> Automation::candidates() const {
    const std::optional<QString> shown = actions_.currentPath ? actions_.currentPath() : std::nullopt;
    // When the current path is unknown, nothing is excluded by path. An unknown skin likewise
    // leaves every skin in the list, since an empty optional equals none of them.
    const std::optional<QString> current = shown ? std::optional<QString>(standardized(*shown)) : std::nullopt;
    const std::optional<Skin> currentSkin = actions_.currentSkin ? actions_.currentSkin() : std::nullopt;
    std::vector<Candidate> out;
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

void Automation::shuffleWallpaper() {
    if (!actions_.refresh) return shuffleNow();
    // The answer may come after this object is gone; the guarded pointer is then null and the
    // shuffle is dropped.
    QPointer<Automation> self(this);
    actions_.refresh([self] {
        if (self) self->shuffleNow();
    });
}

void Automation::shuffleNow() {
    // Built only now, after the refresh, so that the picture on show is left out according to the
    // latest answer.
    const std::vector<Candidate> all = candidates();
    if (all.empty()) return;
    const qsizetype n = static_cast<qsizetype>(all.size());
    // Skins, extras and pictures share one list, so with the default random function each entry
    // has the same chance, and a long list of own pictures outweighs the skins.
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
