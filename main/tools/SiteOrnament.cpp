/*
 * Turns a skin's decoration into the JSON that describes it: colours as number arrays, sprites as
 * boxes. The palette and sprite makers come from the skin's definition, and a skin that sets none
 * gives an empty result. Each sprite is drawn, handed to the caller's writer, and measured only
 * once the writer accepts it.
 */
#include "main/tools/SiteOrnament.h"

#include "main/skins/SkinRegistry.h"
#include "main/tools/PreviewRenderer.h"
#include "platform/view/Layout.h"

#include <QJsonArray>
#include <cmath>

namespace kb::SiteOrnament {

ornament::Palette palette(Skin skin) {
    const auto make = definition(skin).sitePalette;
    return make ? make(skin) : ornament::Palette{};
}

std::array<double, 4> components(const QColor& color) {
    const QColor c = color.toRgb();
    if (!color.isValid() || !c.isValid()) return {1, 1, 1, 1};
    // Scaling by 1000 before rounding keeps three decimals: 0.5019 becomes 501.9, then 502, then
    // 0.502.
    auto rounded = [](float v) { return std::round(double(v) * 1000) / 1000; };  // halves away from zero
    return {rounded(c.redF()), rounded(c.greenF()), rounded(c.blueF()), rounded(c.alphaF())};
}

namespace {
QJsonArray componentArray(const QColor& color) {
    QJsonArray out;
    for (double v : components(color)) out.append(v);
    return out;
}

QPainter& prepared(QPainter& p) {
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    return p;
}
}  // namespace

QJsonObject colors(Skin skin) {
    const ornament::Palette p = palette(skin);
    QJsonObject out;
    for (const ornament::Swatch& s : p.swatches) out.insert(s.key, componentArray(s.color));
    if (!p.gradient.empty()) {
        QJsonArray stops;
        for (const QColor& c : p.gradient) stops.append(componentArray(c));
        // Inserted after the swatches, so it replaces a swatch whose key is also "gradient".
        out.insert(QStringLiteral("gradient"), stops);
    }
    return out;
}

Box box(QSize pixels, const ornament::SpriteAnchor& anchor, double scale) {
    Box b{pixels.width() / scale, pixels.height() / scale, anchor.at.x(), anchor.at.y()};
    // A unit anchor is a fraction of the picture inside its padding: 80 pixels at scale 2 give w =
    // 40, so pad 5 and at.x 0.5 give x = 5 + 30 * 0.5 = 20. Other kinds keep `at` unchanged.
    if (anchor.kind == ornament::SpriteAnchor::Kind::unit) {
        b.x = anchor.pad + (b.w - 2 * anchor.pad) * anchor.at.x();
        b.y = anchor.pad + (b.h - 2 * anchor.pad) * anchor.at.y();
    }
    return b;
}

std::vector<ornament::Sprite> sprites(Skin skin) {
    const auto make = definition(skin).sprites;
    return make ? make(skin) : std::vector<ornament::Sprite>{};
}

QJsonObject exportSprites(Skin skin, double scale, const SpriteWriter& write, bool* ok) {
    QJsonObject boxes;
    for (const ornament::Sprite& sprite : sprites(skin)) {
        const QImage picture = view::renderImage(view::canvas([&sprite](QPainter& p, QSizeF) { sprite.draw(prepared(p)); })
                                                     .frame(sprite.size.width(), sprite.size.height()),
                                                 sprite.size, scale, PreviewRenderer::renderOptions(scale));
        // `ok` is only ever cleared here, so the caller sets it to true first; later sprites are
        // still tried after a failure.
        if (!write(sprite.name + QStringLiteral(".png"), picture)) {
            *ok = false;
            continue;
        }
        // Measured from the picture's actual pixels rather than sprite.size, so the box matches
        // the written file.
        const Box b = box(picture.size(), sprite.anchor, scale);
        boxes.insert(sprite.name, QJsonObject{{"w", b.w}, {"h", b.h}, {"x", b.x}, {"y", b.y}});
    }
    return boxes;
}

}  // namespace kb::SiteOrnament
