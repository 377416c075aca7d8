#include "main/themes/DesktopSnapshots.h"

#include "main/themes/PreviewServices.h"
#include "main/wallpapers/ImageCache.h"
#include "main/wallpapers/WallpaperCache.h"
#include "platform/MainThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>

namespace kb {

namespace {
// Worker priorities: a read or a painting is awaited by the queue, a write is not.
constexpr int kReadPriority = 1;
constexpr int kPaintPriority = 1;
constexpr int kWritePriority = 0;
}  // namespace

DesktopSnapshots::DesktopSnapshots(WallpaperStore* store, CacheFile cacheFile, QObject* parent)
    : QObject(parent),
      store_(store),
      cacheFile_(cacheFile ? std::move(cacheFile) : CacheFile([](const QString& key) { return ImageDiskCache::url(key); })) {
    pool_.setMaxThreadCount(2);
    // The shared queue outlives the application object: its paintings must end while fonts and
    // image plugins are still there.
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, [this] {
            cancelPending();
            pool_.clear();
            pool_.waitForDone();
        });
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

void DesktopSnapshots::setPainter(Painter painter) { painter_ = std::move(painter); }

void DesktopSnapshots::cancelPending() {
    for (const QString& key : queued_) {
        makers_.erase(key);
        onDisk_.erase(key);
    }
    queued_.clear();
    if (working_) *cancelled_ = true;
}

void DesktopSnapshots::drain() {
    if (working_ || queued_.empty()) return;
    working_ = true;
    cancelled_ = std::make_shared<std::atomic<bool>>(false);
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
    if (*cancelled_) return drop(key);
    QPointer<DesktopSnapshots> self(this);
    it->second([self, key, disk, cancelled = cancelled_](DesktopCanvas canvas) {
        if (!self) return;
        QTimer::singleShot(pauseMs, self.data(), [self, key, disk, cancelled, canvas = std::move(canvas)] {
            if (!self) return;
            if (*cancelled) return self->drop(key);
            self->paint(key, disk, canvas);
        });
    });
}

void DesktopSnapshots::paint(const QString& key, bool disk, const DesktopCanvas& canvas) {
    if (!services_) services_ = std::make_unique<PreviewServices>();
    ++renders_;
    // Built here, where the faces may read the process-wide services; laid out and painted on a worker.
    auto painting = std::make_shared<const DesktopCanvas::Painting>(canvas.painting(renderScale, services_->environment()));
    Painter painter = painter_ ? painter_ : Painter([](const DesktopCanvas::Painting& p) { return p.paint(); });
    auto deliver = handBack<QImage>(QPointer<DesktopSnapshots>(this), [key, disk, cancelled = cancelled_](DesktopSnapshots& self, QImage picture) {
        if (picture.isNull() && *cancelled) self.drop(key);
        else self.keep(key, disk, picture);
    });
    pool_.start(
        [painting = std::move(painting), painter = std::move(painter), cancelled = cancelled_, deliver = std::move(deliver)] {
            // Cancelled while waiting for a thread: not painted at all.
            deliver(*cancelled ? QImage() : painter(*painting));
        },
        kPaintPriority);
}

void DesktopSnapshots::keep(const QString& key, bool disk, const QImage& picture) {
    if (!picture.isNull()) {
        images_[key] = picture;
        emit imageChanged(key);
        if (disk) {
            if (const QString file = cacheFile_(key); !file.isEmpty())
                pool_.start([picture, file] { ImageDiskCache::write(picture, file); }, kWritePriority);
        }
    }
    finishWork();
}

// A cancelled key leaves no trace: asking for it again queues it again.
void DesktopSnapshots::drop(const QString& key) {
    makers_.erase(key);
    onDisk_.erase(key);
    finishWork();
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
