#include "main/themes/DesktopSnapshots.h"

#include "main/themes/PreviewServices.h"
#include "main/wallpapers/ImageCache.h"
#include "main/wallpapers/WallpaperCache.h"

#include <QMetaObject>
#include <QPointer>
#include <QTimer>

namespace kb {

namespace {
// Worker priorities: a read is awaited by the queue, a write is not.
constexpr int kReadPriority = 1;
constexpr int kWritePriority = 0;
}  // namespace

DesktopSnapshots::DesktopSnapshots(WallpaperStore* store, CacheFile cacheFile, QObject* parent)
    : QObject(parent),
      store_(store),
      cacheFile_(cacheFile ? std::move(cacheFile) : CacheFile([](const QString& key) { return ImageDiskCache::url(key); })) {
    pool_.setMaxThreadCount(2);
}

DesktopSnapshots::~DesktopSnapshots() { pool_.waitForDone(); }

DesktopSnapshots& DesktopSnapshots::shared() {
    static DesktopSnapshots* instance = new DesktopSnapshots;  // kept until the process ends
    return *instance;
}

WallpaperStore& DesktopSnapshots::store() const { return store_ ? *store_ : WallpaperStore::shared(); }

QString DesktopSnapshots::presetKey(Skin skin) { return QStringLiteral("preset-") + rawValue(skin); }

QString DesktopSnapshots::savedKey(const QUuid& id) {
    return QStringLiteral("saved-") + id.toString(QUuid::WithoutBraces).toUpper();
}

QImage DesktopSnapshots::picture(const QString& key) const {
    const auto it = images_.find(key);
    return it == images_.end() ? QImage() : it->second;
}

QImage DesktopSnapshots::image(Skin skin) {
    const QString key = presetKey(skin);
    if (const auto it = images_.find(key); it != images_.end()) return it->second;
    QPointer<DesktopSnapshots> self(this);
    enqueue(key, true, [self, skin](std::function<void(DesktopCanvas)> done) {
        if (!self) return;
        self->store().load(skin, [skin, done = std::move(done)](const QImage& wallpaper) { done(DesktopCanvas::preset(skin, wallpaper)); });
    });
    return {};
}

QImage DesktopSnapshots::image(const SavedTheme& theme) {
    const QString key = savedKey(theme.id);
    if (const auto it = images_.find(key); it != images_.end()) return it->second;
    QPointer<DesktopSnapshots> self(this);
    enqueue(key, false, [self, theme](std::function<void(DesktopCanvas)> done) {
        if (!self) return;
        const Skin wallpaperSkin = theme.wallpaper.value_or(theme.dominantSkin());
        self->store().load(wallpaperSkin, [theme, done = std::move(done)](const QImage& wallpaper) {
            done(DesktopCanvas::saved(theme, wallpaper));
        });
    });
    return {};
}

void DesktopSnapshots::enqueue(const QString& key, bool disk, Maker maker) {
    if (makers_.count(key)) return;
    makers_.emplace(key, std::move(maker));
    if (disk) onDisk_.insert(key);
    queued_.push_back(key);
    drain();
}

void DesktopSnapshots::drain() {
    if (working_ || queued_.empty()) return;
    working_ = true;
    const QString key = queued_.front();
    queued_.pop_front();
    const bool disk = onDisk_.count(key) > 0;
    const QString file = disk ? cacheFile_(key) : QString();
    if (file.isEmpty()) {
        // Later, not from inside the caller's image() request.
        QMetaObject::invokeMethod(this, [this, key, disk] { build(key, disk); }, Qt::QueuedConnection);
        return;
    }
    pool_.start(
        [this, key, file] {
            QImage read = ImageDiskCache::read(file);
            QMetaObject::invokeMethod(
                this,
                [this, key, read = std::move(read)]() mutable {
                    if (read.isNull()) {
                        build(key, true);
                        return;
                    }
                    read.setDevicePixelRatio(1);
                    images_[key] = std::move(read);
                    emit imageChanged(key);
                    finishWork();
                },
                Qt::QueuedConnection);
        },
        kReadPriority);
}

void DesktopSnapshots::build(const QString& key, bool disk) {
    const auto it = makers_.find(key);
    if (it == makers_.end()) {
        finishWork();
        return;
    }
    QPointer<DesktopSnapshots> self(this);
    it->second([self, key, disk](DesktopCanvas canvas) {
        if (!self) return;
        QTimer::singleShot(pauseMs, self.data(), [self, key, disk, canvas = std::move(canvas)] {
            if (!self) return;
            const QImage picture = self->render(canvas);
            if (!picture.isNull()) {
                self->images_[key] = picture;
                emit self->imageChanged(key);
                if (disk) {
                    if (const QString file = self->cacheFile_(key); !file.isEmpty())
                        self->pool_.start([picture, file] { ImageDiskCache::write(picture, file); }, kWritePriority);
                }
            }
            self->finishWork();
        });
    });
}

void DesktopSnapshots::finishWork() {
    working_ = false;
    drain();
}

QImage DesktopSnapshots::render(const DesktopCanvas& canvas) {
    if (!services_) services_ = std::make_unique<PreviewServices>();
    ++renders_;
    return canvas.render(renderScale, services_->environment());
}

void DesktopSnapshots::renderPresetsNow() {
    for (Skin skin : allSkins) {
        const QString key = presetKey(skin);
        const QImage picture = render(DesktopCanvas::preset(skin, store().imageNow(skin)));
        if (picture.isNull()) images_.erase(key);
        else images_[key] = picture;
        emit imageChanged(key);
    }
}

}  // namespace kb
