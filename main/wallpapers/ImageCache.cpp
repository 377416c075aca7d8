#include "main/wallpapers/ImageCache.h"

#include "main/wallpapers/DesktopPictures.h"
#include "platform/AtomicFile.h"
#include "platform/BundleInfo.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QImageWriter>
#include <QStandardPaths>
#include <atomic>

namespace kb::ImageDiskCache {

namespace {
std::atomic<bool> enabled{true};
}

void setEnabled(bool on) { enabled = on; }

QString folder() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (base.isEmpty()) return {};
    QString id = BundleInfo::main().identifier;
    if (id.isEmpty()) id = QStringLiteral("Kestrelboard");
    const QString dir = base + '/' + id + QStringLiteral("/Previews");
    return QDir().mkpath(dir) ? dir : QString();
}

QString fileName(const QString& key, const QString& build, int revision) {
    return key + QStringLiteral("-b") + (build.isEmpty() ? QStringLiteral("0") : build) + QStringLiteral("-r") +
           QString::number(revision) + QStringLiteral(".jpg");
}

QString url(const QString& key) {
    if (!enabled) return {};
    const QString dir = folder();
    if (dir.isEmpty()) return {};
    return dir + '/' + fileName(key, BundleInfo::main().buildVersion, Wallpaper::revision);
}

QImage read(const QString& path) {
    if (path.isEmpty()) return {};
    QImageReader reader(path);
    reader.setAutoTransform(false);
    return reader.read();
}

bool write(const QImage& image, const QString& path) {
    if (image.isNull() || path.isEmpty()) return false;
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(jpegQuality);
    if (!writer.write(image)) return false;
    return writeFileAtomically(path, data);
}

}  // namespace kb::ImageDiskCache
