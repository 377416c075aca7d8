#include "main/wallpapers/WallpaperCache.h"

#include "main/wallpapers/ImageCache.h"
#include "main/wallpapers/Wallpaper.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace kb {

WallpaperStore::WallpaperStore(Painter painter, CacheFile cacheFile, QObject* parent)
    : QObject(parent),
      painter_(painter ? std::move(painter) : Painter([](Skin skin, QSizeF size) { return Wallpaper::render(skin, size); })),
      cacheFile_(cacheFile ? std::move(cacheFile) : CacheFile([](const QString& key) { return ImageDiskCache::url(key); })) {
    pool_.setMaxThreadCount(maxConcurrentJobs);
    // The shared store outlives the application object: its painting jobs must end while fonts,
    // image plugins and the display connection are still there.
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, [this] {
            quitting_ = true;
            pool_.clear();
            pool_.waitForDone();
        });
}

WallpaperStore::~WallpaperStore() { pool_.waitForDone(); }

WallpaperStore& WallpaperStore::shared() {
    static WallpaperStore* store = new WallpaperStore;  // kept until the process ends
    return *store;
}

QString WallpaperStore::cacheKey(Skin skin) { return QStringLiteral("wallpaper-") + rawValue(skin); }

QImage WallpaperStore::makeThumbnail(Skin skin, const Painter& painter, const QString& cacheFile) {
    // Converted in place: a second screen-sized copy would only raise the memory peak.
    QImage cached = ImageDiskCache::read(cacheFile);
    if (!cached.isNull()) {
        cached.convertTo(QImage::Format_RGB32);
        return cached;
    }
    QImage painted = painter(skin, QSizeF(pixels));
    if (painted.isNull()) {
        QImage blank(4, 4, QImage::Format_ARGB32_Premultiplied);
        blank.fill(Qt::transparent);
        return blank;
    }
    painted.convertTo(QImage::Format_RGB32);
    ImageDiskCache::write(painted, cacheFile);
    return painted;
}

QImage WallpaperStore::image(Skin skin) {
    if (const auto it = images_.find(skin); it != images_.end()) return it->second;
    start(skin);
    return {};
}

void WallpaperStore::load(Skin skin, std::function<void(const QImage&)> done) {
    if (const auto it = images_.find(skin); it != images_.end()) {
        if (done) done(it->second);
        return;
    }
    waiting_[skin].push_back(std::move(done));
    start(skin);
}

QImage WallpaperStore::imageNow(Skin skin) {
    if (const auto it = images_.find(skin); it != images_.end()) return it->second;
    finish(skin, makeThumbnail(skin, painter_, cacheFile_(cacheKey(skin))));
    return images_.at(skin);
}

void WallpaperStore::start(Skin skin) {
    if (quitting_ || !started_.insert(skin).second) return;
    const QString file = cacheFile_(cacheKey(skin));
    pool_.start([this, skin, file, painter = painter_] {
        QImage made = makeThumbnail(skin, painter, file);
        QMetaObject::invokeMethod(this, [this, skin, made = std::move(made)]() mutable { finish(skin, std::move(made)); },
                                  Qt::QueuedConnection);
    });
}

void WallpaperStore::finish(Skin skin, QImage image) {
    const bool fresh = images_.emplace(skin, std::move(image)).second;
    const QImage stored = images_.at(skin);
    if (fresh) emit imageStored(skin);
    const auto it = waiting_.find(skin);
    if (it == waiting_.end()) return;
    const auto awaiters = std::move(it->second);
    waiting_.erase(it);
    for (const auto& done : awaiters)
        if (done) done(stored);
}

namespace WallpaperCache {
QImage image(Skin skin) { return WallpaperStore::shared().imageNow(skin); }
}  // namespace WallpaperCache

}  // namespace kb
