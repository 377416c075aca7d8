#pragma once
// Wallpaper thumbnails for the main window's cards, chips, tiles and previews: one 1152 × 720
// picture per skin, made at most once per process by the background path and kept for the
// process's life (never evicted, never replaced), with a JPEG copy in the disk cache under the
// key "wallpaper-<raw value>" that spares the painting on later launches of the same build and
// wallpaper revision.
//
// Background work runs on a queue of at most three thumbnails at once; each finished picture is
// handed to the main thread by value, where it is stored, announced and given to every caller
// waiting for that skin, in the order they asked. The store's state is touched only on the main
// thread. A thumbnail that could not be painted is a blank 4 × 4 picture kept in memory only, so
// the next launch tries again.
#include "main/core/Skin.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <QThreadPool>

#include <functional>
#include <map>
#include <set>
#include <vector>

namespace kb {

class WallpaperStore : public QObject {
    Q_OBJECT
public:
    static constexpr QSize pixels{1152, 720};
    static constexpr int maxConcurrentJobs = 3;

    // Paints a skin's wallpaper at a pixel size (any thread); a null image on failure.
    using Painter = std::function<QImage(Skin skin, QSizeF pixels)>;
    // The disk-cache file of a key; empty turns the disk cache off.
    using CacheFile = std::function<QString(const QString& key)>;

    // Empty functions mean the real painter and ImageDiskCache::url.
    explicit WallpaperStore(Painter painter = {}, CacheFile cacheFile = {}, QObject* parent = nullptr);
    ~WallpaperStore() override;
    static WallpaperStore& shared();

    // The stored thumbnail, or null after starting the background job for the skin.
    QImage image(Skin skin);
    // Calls `done` on the main thread with the skin's thumbnail: at once when stored, else once
    // the background job has finished.
    void load(Skin skin, std::function<void(const QImage&)> done);
    // The stored thumbnail, else made on the calling (main) thread and stored before returning;
    // a background job already queued still runs and its result is dropped.
    QImage imageNow(Skin skin);

    bool contains(Skin skin) const { return images_.count(skin) > 0; }
    // How many background jobs were queued in this store's life.
    int jobsStarted() const { return static_cast<int>(started_.size()); }

    // Makes a thumbnail (any thread): the disk cache's file when it decodes, else a fresh
    // painting written to the disk cache; the blank picture when painting fails (not written).
    static QImage makeThumbnail(Skin skin, const Painter& painter, const QString& cacheFile);
    static QString cacheKey(Skin skin);  // "wallpaper-<raw value>"

signals:
    // A skin's thumbnail was stored.
    void imageStored(kb::Skin skin);

private:
    void start(Skin skin);
    void finish(Skin skin, QImage image);

    Painter painter_;
    CacheFile cacheFile_;
    std::map<Skin, QImage> images_;
    std::map<Skin, std::vector<std::function<void(const QImage&)>>> waiting_;
    std::set<Skin> started_;
    bool quitting_ = false;  // the application is ending: no new jobs
    QThreadPool pool_;  // last: destroyed first, waiting for running jobs
};

namespace WallpaperCache {
// The skin's thumbnail from the shared store, made at once when missing.
QImage image(Skin skin);
}  // namespace WallpaperCache

}  // namespace kb
