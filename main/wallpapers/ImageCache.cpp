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
#include <cstdlib>
#include <vector>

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

bool hasFinePattern(const QImage& image) {
    const int w = image.width(), h = image.height();
    if (w < 3 || h < 3) return false;
    const QImage::Format f = image.format();
    const bool direct = f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 || f == QImage::Format_ARGB32_Premultiplied;
    const QImage rgb = direct ? image : image.convertToFormat(QImage::Format_RGB32);
    // A pixel counts when its brightness differs from its neighbours' sum by this much (of 255 × 4).
    constexpr int sharp = 96;
    std::vector<int> rows[3] = {std::vector<int>(size_t(w)), std::vector<int>(size_t(w)), std::vector<int>(size_t(w))};
    auto luma = [&](int y, std::vector<int>& out) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < w; ++x) out[size_t(x)] = qGray(line[x]);
    };
    luma(0, rows[0]);
    luma(1, rows[1]);
    qint64 count = 0;
    for (int y = 1; y + 1 < h; ++y) {
        const std::vector<int>& up = rows[(y - 1) % 3];
        const std::vector<int>& mid = rows[y % 3];
        std::vector<int>& down = rows[(y + 1) % 3];
        luma(y + 1, down);
        for (size_t x = 1; x + 1 < size_t(w); ++x)
            if (std::abs(4 * mid[x] - mid[x - 1] - mid[x + 1] - up[x] - down[x]) >= sharp) ++count;
    }
    return count * 4 >= qint64(w - 2) * qint64(h - 2);
}

bool write(const QImage& image, const QString& path) {
    if (image.isNull() || path.isEmpty()) return false;
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    const bool lossless = hasFinePattern(image);
    QImageWriter writer(&buffer, lossless ? "png" : "jpeg");
    if (!lossless) writer.setQuality(jpegQuality);
    if (!writer.write(image)) return false;
    return writeFileAtomically(path, data);
}

}  // namespace kb::ImageDiskCache
