#include "main/wallpapers/Wallpaper.h"

#include "platform/view/PngWriter.h"
#include "main/wallpapers/painters/Painters.h"
#include "platform/Resources.h"

#include <QFileInfo>
#include <QImageReader>

#include <cmath>

namespace kb::Wallpaper {

uint64_t seed(Skin skin) {
    uint64_t h = 5381;
    for (const char byte : rawValue(skin).toUtf8()) h = h * 33 + static_cast<uint8_t>(byte);
    return h;
}

std::optional<QImage> photo(Skin skin) {
    const QString path = Resources::path(QStringLiteral("Wallpapers/") + rawValue(skin) + QStringLiteral(".jpg"));
    if (path.isEmpty() || !QFileInfo(path).isFile()) return std::nullopt;
    QImageReader reader(path);
    reader.setAutoTransform(false);
    QImage image = reader.read();
    if (image.isNull()) return std::nullopt;
    return image;
}

void drawFilling(Canvas& canvas, const QImage& image, QSizeF size) {
    const double iw = image.width(), ih = image.height();
    if (!(iw > 0) || !(ih > 0)) return;
    const double s = std::max(size.width() / iw, size.height() / ih);
    canvas.drawImage(image, QRectF((size.width() - iw * s) / 2, (size.height() - ih * s) / 2, iw * s, ih * s), true);
}

void paint(Canvas& canvas, Skin skin) {
    const QSizeF size = canvas.size();
    SeededRandom rng(seed(skin));
    if (const auto shipped = photo(skin)) {
        drawFilling(canvas, *shipped, size);
        return;
    }
    if (skin == Skin::paper) {
        paper(canvas, size, rng);
        return;
    }
    drawMore(skin, canvas, size, rng);
}

void draw(QPainter& painter, Skin skin, const QRectF& target) {
    if (!(target.width() > 0) || !(target.height() > 0)) return;
    // Extended gradients and the vignette cover "everything": here that is the target only.
    painter.save();
    painter.setClipRect(target, painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    {
        Canvas canvas(painter, target.size(), QTransform(1, 0, 0, -1, target.x(), target.y() + target.height()));
        paint(canvas, skin);
    }
    painter.restore();
}

QImage render(Skin skin, QSizeF pixels, QString* error) {
    const double w = pixels.width(), h = pixels.height();
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        return QImage();
    };
    if (!std::isfinite(w) || !std::isfinite(h) || w < 1 || h < 1)
        return fail(QStringLiteral("the size must be at least one pixel"));
    if (w > 32768 || h > 32768 || std::floor(w) * std::floor(h) > 268435456.0)
        return fail(QStringLiteral("the size is larger than 32768 pixels on a side or 2^28 pixels"));
    const int W = static_cast<int>(w), H = static_cast<int>(h);
    QImage image(W, H, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return fail(QStringLiteral("out of memory for the bitmap"));
    // Desktop pictures are opaque: whatever a painter leaves uncovered shows black.
    image.fill(QColor(0, 0, 0));
    {
        QPainter painter(&image);
        if (!painter.isActive()) return fail(QStringLiteral("could not paint into the bitmap"));
        Canvas canvas(painter, pixels, Canvas::flipFor(H), &image);
        paint(canvas, skin);
    }
    return image;
}

QByteArray png(Skin skin, QSizeF pixels, QString* error) {
    const QImage image = render(skin, pixels, error);
    if (image.isNull()) return {};
    QByteArray data = view::encodeOpaquePng(image);
    if (data.isEmpty() && error) *error = QStringLiteral("PNG encoding failed");
    return data;
}

void drawMore(Skin skin, Canvas& canvas, QSizeF size, SeededRandom& rng) {
    switch (skin) {
    case Skin::neon: neon(canvas, size, rng); break;
    case Skin::bauhaus: bauhaus(canvas, size, rng); break;
    case Skin::grove: grove(canvas, size, rng); break;
    case Skin::aero: aero(canvas, size, rng); break;
    case Skin::classic: classic(canvas, size); break;
    case Skin::overdrive: overdriveDetailed(canvas, size, rng); break;
    case Skin::hifi: hifi(canvas, size, rng); break;
    case Skin::groove: groove(canvas, size, rng); break;
    case Skin::chalk: chalk(canvas, size, rng); break;
    case Skin::quest: quest(canvas, size, rng); break;
    case Skin::glass: glass(canvas, size, rng); break;
    default: drawNew(skin, canvas, size, rng); break;
    }
}

void drawNew(Skin skin, Canvas& canvas, QSizeF size, SeededRandom& rng) {
    switch (skin) {
    case Skin::cockpit: cockpit(canvas, size, rng); break;
    case Skin::apollo: apollo(canvas, size, rng); break;
    case Skin::abyss: abyss(canvas, size, rng); break;
    case Skin::atlas: atlas(canvas, size, rng); break;
    case Skin::kyoto: kyoto(canvas, size, rng); break;
    case Skin::cork: cork(canvas, size, rng); break;
    case Skin::polar: polar(canvas, size, rng); break;
    case Skin::mono:
    case Skin::slate:
    case Skin::lumen:
    case Skin::field:
    case Skin::fieldDark: minimal(skin, canvas, size, rng); break;
    case Skin::obsidian:
    case Skin::midnight:
    case Skin::pulse:
    case Skin::prism:
    case Skin::carbon:
    case Skin::velvet: night(skin, canvas, size); break;
    default: break;  // painted by the other group, or by the pipeline itself (paper)
    }
}

}  // namespace kb::Wallpaper
