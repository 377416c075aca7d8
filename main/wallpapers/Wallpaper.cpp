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
    if (const Painter painter = painterFor(skin)) painter(skin, canvas, size, rng);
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
    // Desktop pictures are opaque: whatever a painter leaves uncovered shows black.
    QImage image = filledBitmap(QSize(W, H), qRgb(0, 0, 0));
    if (image.isNull()) return fail(QStringLiteral("out of memory for the bitmap"));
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

namespace {

struct PainterEntry {
    Skin skin;
    Painter paint;
};

// A painter drawn for one skin only.
template <void (*paint)(Canvas&, QSizeF, SeededRandom&)>
void single(Skin, Canvas& c, QSizeF size, SeededRandom& rng) { paint(c, size, rng); }
// The night painter keeps a generator of its own.
void nightLook(Skin skin, Canvas& c, QSizeF size, SeededRandom&) { night(skin, c, size); }

// One row per skin, in the order of allSkins (checked below), so a skin finds its row by index.
constexpr PainterEntry painters[] = {
    {Skin::paper, single<paper>},
    {Skin::neon, single<neon>},
    {Skin::bauhaus, single<bauhaus>},
    {Skin::grove, single<grove>},
    {Skin::aero, single<aero>},
    {Skin::classic, [](Skin, Canvas& c, QSizeF s, SeededRandom&) { classic(c, s); }},
    {Skin::overdrive, single<overdriveDetailed>},
    {Skin::hifi, single<hifi>},
    {Skin::groove, single<groove>},
    {Skin::chalk, single<chalk>},
    {Skin::quest, single<quest>},
    {Skin::glass, single<glass>},
    {Skin::cockpit, single<cockpit>},
    {Skin::apollo, single<apollo>},
    {Skin::abyss, single<abyss>},
    {Skin::atlas, single<atlas>},
    {Skin::kyoto, single<kyoto>},
    {Skin::cork, single<cork>},
    {Skin::polar, single<polar>},
    {Skin::mono, minimal},
    {Skin::slate, minimal},
    {Skin::lumen, minimal},
    {Skin::field, minimal},
    {Skin::fieldDark, minimal},
    {Skin::obsidian, nightLook},
    {Skin::midnight, nightLook},
    {Skin::pulse, nightLook},
    {Skin::prism, nightLook},
    {Skin::carbon, nightLook},
    {Skin::velvet, nightLook},
};

constexpr bool inSkinOrder() {
    if (std::size(painters) != allSkins.size()) return false;
    for (size_t i = 0; i < allSkins.size(); ++i)
        if (painters[i].skin != allSkins[i]) return false;
    return true;
}
static_assert(inSkinOrder(), "one painter per skin, in the order of allSkins");

}  // namespace

Painter painterFor(Skin skin) {
    const auto i = static_cast<size_t>(skin);
    return i < std::size(painters) ? painters[i].paint : nullptr;
}

}  // namespace kb::Wallpaper
