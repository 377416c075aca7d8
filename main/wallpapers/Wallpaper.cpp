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

namespace {

struct PainterEntry {
    Skin skin;
    Painter paint;
};

// One row per skin, in the order of allSkins (checked below), so a skin finds its row by index.
constexpr PainterEntry painters[] = {
    {Skin::paper, [](Skin, Canvas& c, QSizeF s, SeededRandom& r) { paper(c, s, r); }},
    {Skin::neon, [](Skin, Canvas& c, QSizeF s, SeededRandom& r) { neon(c, s, r); }},
    {Skin::bauhaus, [](Skin, Canvas& c, QSizeF s, SeededRandom& r) { bauhaus(c, s, r); }},
    {Skin::grove, [](Skin, Canvas& c, QSizeF s, SeededRandom& r) { grove(c, s, r); }},
    {Skin::aero, [](Skin, Canvas& c, QSizeF s, SeededRandom& r) { aero(c, s, r); }},
    {Skin::classic, [](Skin, Canvas& c, QSizeF s, SeededRandom&) { classic(c, s); }},
    {Skin::overdrive, [](Skin, Canvas& c, QSizeF s, SeededRandom& r) { overdriveDetailed(c, s, r); }},
    {Skin::hifi, [](Skin, Canvas& c, QSizeF s, SeededRandom& r) { hifi(c, s, r); }},
    {Skin::groove, [](Skin, Canvas& c, QSizeF s, SeededRandom& r) { groove(c, s, r); }},
    {Skin::chalk, [](Skin, Canvas& c, QSizeF s, SeededRandom& r) { chalk(c, s, r); }},
    {Skin::quest, [](Skin, Canvas& c, QSizeF s, SeededRandom& r) { quest(c, s, r); }},
    {Skin::glass, [](Skin, Canvas& c, QSizeF s, SeededRandom& r) { glass(c, s, r); }},
    {Skin::cockpit, [](Skin, Canvas& c, QSizeF s, SeededRandom& r) { cockpit(c, s, r); }},
    {Skin::apollo, [](Skin, Canvas& c, QSizeF s, SeededRandom& r) { apollo(c, s, r); }},
    {Skin::abyss, [](Skin, Canvas& c, QSizeF s, SeededRandom& r) { abyss(c, s, r); }},
    {Skin::atlas, [](Skin, Canvas& c, QSizeF s, SeededRandom& r) { atlas(c, s, r); }},
    {Skin::kyoto, [](Skin, Canvas& c, QSizeF s, SeededRandom& r) { kyoto(c, s, r); }},
    {Skin::cork, [](Skin, Canvas& c, QSizeF s, SeededRandom& r) { cork(c, s, r); }},
    {Skin::polar, [](Skin, Canvas& c, QSizeF s, SeededRandom& r) { polar(c, s, r); }},
    {Skin::mono, minimal},
    {Skin::slate, minimal},
    {Skin::lumen, minimal},
    {Skin::field, minimal},
    {Skin::fieldDark, minimal},
    {Skin::obsidian, [](Skin k, Canvas& c, QSizeF s, SeededRandom&) { night(k, c, s); }},
    {Skin::midnight, [](Skin k, Canvas& c, QSizeF s, SeededRandom&) { night(k, c, s); }},
    {Skin::pulse, [](Skin k, Canvas& c, QSizeF s, SeededRandom&) { night(k, c, s); }},
    {Skin::prism, [](Skin k, Canvas& c, QSizeF s, SeededRandom&) { night(k, c, s); }},
    {Skin::carbon, [](Skin k, Canvas& c, QSizeF s, SeededRandom&) { night(k, c, s); }},
    {Skin::velvet, [](Skin k, Canvas& c, QSizeF s, SeededRandom&) { night(k, c, s); }},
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
