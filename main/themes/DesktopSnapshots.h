#pragma once
// The pictures of whole desktops on the theme cards (each skin's preset) and the My Themes cards
// (each saved desktop): every miniature desktop (DesktopCanvas.h) rendered once at half scale,
// 720 × 450 pixels, one after the other, and kept for the life of the process.
//
// Keys: "preset-<skin raw value>" (also kept in the JPEG disk cache under the same key, so later
// launches of the same build and wallpaper revision read it instead of rendering) and
// "saved-<upper-case id>" (memory only). A key is requested once: its picture is never made again
// when accents, names or settings change; only renderPresetsNow() replaces preset pictures.
//
// One key is in work at a time, in request order: the disk read runs on a worker thread and is
// awaited; otherwise the canvas waits for its wallpaper thumbnail (WallpaperStore, at most three
// paintings at once), then, 16 ms later, has its view tree built on the main thread (where the
// faces read their services) and is laid out and painted on a worker thread, so the main thread
// never waits for a picture;
// a preset picture is then written to disk on a worker thread without waiting. State changes on
// the main thread only; results come back to it through deliverOnMainThread.
//
// cancelPending() drops the keys still waiting and a painting not yet begun, so a closed window
// or a sheet left behind costs nothing more; a dropped key may be asked for again.
#include "main/themes/DesktopCanvas.h"

#include <QImage>
#include <QObject>
#include <QThreadPool>
#include <QUuid>

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>

namespace kb {

class PreviewServices;
class WallpaperStore;

class DesktopSnapshots : public QObject {
    Q_OBJECT
public:
    static constexpr double renderScale = 0.5;
    static constexpr int pauseMs = 16;  // between building a canvas and rendering it

    // The disk-cache file of a key; empty turns the disk cache off.
    using CacheFile = std::function<QString(const QString& key)>;
    // Builds a key's canvas and hands it to `done` on the main thread, at once or later.
    using Maker = std::function<void(std::function<void(DesktopCanvas)> done)>;
    // Lays out and paints a canvas made ready on the main thread; called on a worker thread.
    using Painter = std::function<QImage(const DesktopCanvas::Painting&)>;

    // `store` null means WallpaperStore::shared(); an empty `cacheFile` means ImageDiskCache::url.
    explicit DesktopSnapshots(WallpaperStore* store = nullptr, CacheFile cacheFile = {}, QObject* parent = nullptr);
    ~DesktopSnapshots() override;
    static DesktopSnapshots& shared();

    static QString presetKey(Skin skin);       // "preset-glass"
    static QString savedKey(const QUuid& id);  // "saved-7F1C…", upper case, no braces

    // The finished picture (720 × 450, pixel ratio 1), or null after requesting it. Never waits.
    QImage image(Skin skin);
    // The saved desktop as it is now; later changes to it (a rename) make no new picture.
    QImage image(const SavedTheme& theme);

    // Renders all thirty preset pictures at once on the calling (main) thread, replacing those
    // already made; writes nothing to disk and leaves the queue alone.
    void renderPresetsNow();

    // Drops every key still waiting and the painting of the key in work unless it has begun.
    void cancelPending();

    // Replaces the painting step (tests: a painter that blocks or records its thread).
    void setPainter(Painter painter);

    QImage picture(const QString& key) const;
    // Keys waiting for their turn, first in first out (tests).
    const std::deque<QString>& queued() const { return queued_; }
    bool isWorking() const { return working_; }
    // How many canvases were rendered (tests).
    int renders() const { return renders_; }

    // The canvas rendered at half scale with sample data.
    QImage render(const DesktopCanvas& canvas);

signals:
    // A key's picture was stored, replaced or removed.
    void imageChanged(const QString& key);

private:
    void enqueue(const QString& key, bool disk, Maker maker);
    void drain();
    void build(const QString& key, bool disk);
    void paint(const QString& key, bool disk, const DesktopCanvas& canvas);
    void keep(const QString& key, bool disk, const QImage& picture);
    void drop(const QString& key);
    void finishWork();
    WallpaperStore& store() const;

    WallpaperStore* store_;
    CacheFile cacheFile_;
    std::unique_ptr<PreviewServices> services_;  // made for the first render
    std::map<QString, QImage> images_;
    std::deque<QString> queued_;
    std::map<QString, Maker> makers_;
    std::set<QString> onDisk_;
    Painter painter_;
    // Set by cancelPending() for the key in work; read by its worker.
    std::shared_ptr<std::atomic<bool>> cancelled_ = std::make_shared<std::atomic<bool>>(false);
    bool working_ = false;
    int renders_ = 0;
    QThreadPool pool_;  // paintings, disk reads and writes; waited for on destruction
};

}  // namespace kb
