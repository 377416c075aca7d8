#include "main/tools/SiteOrnament.h"

#include "main/faces/kit/OrnamentGeometry.h"
#include "main/skins/abyss/AbyssPalette.h"
#include "main/skins/apollo/ApolloOrnament.h"
#include "main/skins/atlas/AtlasPalette.h"
#include "main/skins/bauhaus/BauhausPalette.h"
#include "main/skins/chalk/ChalkOrnament.h"
#include "main/skins/chalk/ChalkPalette.h"
#include "main/skins/classic/ClassicOrnament.h"
#include "main/skins/cork/CorkPalette.h"
#include "main/skins/groove/GroovePalette.h"
#include "main/skins/grove/GrovePalette.h"
#include "main/skins/kyoto/KyotoOrnament.h"
#include "main/skins/minimal/MinimalOrnaments.h"
#include "main/skins/neon/NeonOrnament.h"
#include "main/skins/neon/NeonPalette.h"
#include "main/skins/night/NightLook.h"
#include "main/skins/overdrive/OverdrivePalette.h"
#include "main/skins/paper/PaperOrnament.h"
#include "main/skins/paper/PaperPalette.h"
#include "main/tools/PreviewRenderer.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/view/Layout.h"
#include "platform/view/PngWriter.h"

#include <QDir>
#include <QJsonArray>
#include <cmath>

namespace kb::SiteOrnament {

Palette palette(Skin skin) {
    switch (skin) {
    case Skin::paper: return {{{"ink", PaperSkin::ink}}, {}};
    case Skin::neon: return {{{"cyan", NeonSkin::cyan}}, {}};
    case Skin::bauhaus:
        return {{{"yellow", BauhausSkin::yellow}, {"ink", BauhausSkin::ink}, {"red", BauhausSkin::red()},
                 {"blue", BauhausSkin::blue}},
                {}};
    case Skin::grove:
        return {{{"sage", GroveSkin::sage}, {"terracotta", GroveSkin::terracotta}, {"gold", GroveSkin::gold()}}, {}};
    case Skin::overdrive: return {{{"yellow", OverdriveSkin::yellow()}, {"black", OverdriveSkin::black}}, {}};
    case Skin::groove:
        return {{{"rust", GrooveSkin::rust}, {"orange", GrooveSkin::orange}, {"mustard", GrooveSkin::mustard()},
                 {"cream", GrooveSkin::cream}},
                {}};
    case Skin::chalk:
        return {{{"ink", ChalkSkin::ink}, {"yellow", ChalkSkin::yellow()}, {"pink", ChalkSkin::pink},
                 {"blue", ChalkSkin::blue}},
                {}};
    case Skin::abyss: return {{{"brass", AbyssSkin::brass}, {"brassDark", AbyssSkin::brassDark}}, {}};
    case Skin::atlas: return {{{"route", AtlasSkin::route()}, {"ink", AtlasSkin::ink}}, {}};
    case Skin::cork: return {{{"red", CorkSkin::red()}}, {}};
    case Skin::obsidian:
    case Skin::midnight:
    case Skin::pulse:
    case Skin::prism:
    case Skin::carbon:
    case Skin::velvet: {
        const NightLook look = NightLook::of(skin);  // once: its accent is the override of this moment
        return {{{"accent", look.accent}, {"accent2", look.accent2}, {"accent3", look.accent3}}, look.gradient()};
    }
    default: return {};
    }
}

std::array<double, 4> components(const QColor& color) {
    const QColor c = color.toRgb();
    if (!color.isValid() || !c.isValid()) return {1, 1, 1, 1};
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

const QPointF top(0.5, 0), topLeading(0, 0), topTrailing(1, 0), trailing(1, 0.5), centre(0.5, 0.5), bottomLeading(0, 1);

// One of the decoration's labels at its natural size, padded by `pad` on every side, with a glow
// of `glow` when it is given.
Sprite label(const QString& name, const ornament::Text& text, QPointF anchor, double pad = 4,
             std::optional<std::pair<QColor, double>> glow = std::nullopt) {
    const QSizeF natural = ornament::labelBox(text, QPointF()).size();
    const QSizeF size(natural.width() + 2 * pad, natural.height() + 2 * pad);
    return {name, size,
            [text, pad, glow, size](QPainter& p) {
                const QPointF at(pad, pad);
                if (!glow) return ornament::label(prepared(p), text, at);
                ornament::shadowed(prepared(p), glow->first, glow->second, QRectF(QPointF(), size),
                                   [&](QPainter& q) { ornament::label(q, text, at); });
            },
            Anchor::unit(anchor, pad)};
}

// A piece drawn by one of the decoration's routines on a canvas of a fixed size.
Sprite canvas(const QString& name, QSizeF size, QPointF origin, std::function<void(QPainter&)> draw) {
    return {name, size, [draw](QPainter& p) { draw(prepared(p)); }, Anchor::point(origin)};
}
}  // namespace

QJsonObject colors(Skin skin) {
    const Palette p = palette(skin);
    QJsonObject out;
    for (const Swatch& s : p.swatches) out.insert(s.key, componentArray(s.color));
    if (!p.gradient.empty()) {
        QJsonArray stops;
        for (const QColor& c : p.gradient) stops.append(componentArray(c));
        out.insert(QStringLiteral("gradient"), stops);
    }
    return out;
}

Box box(QSize pixels, const Anchor& anchor, double scale) {
    Box b{pixels.width() / scale, pixels.height() / scale, anchor.at.x(), anchor.at.y()};
    if (anchor.kind == Anchor::Kind::unit) {
        b.x = anchor.pad + (b.w - 2 * anchor.pad) * anchor.at.x();
        b.y = anchor.pad + (b.h - 2 * anchor.pad) * anchor.at.y();
    }
    return b;
}

std::vector<Sprite> sprites(Skin skin) {
    const QDateTime now = Clock::shared().now();
    switch (skin) {
    case Skin::paper:
        return {label("masthead", PaperSkin::Front::masthead(), top),
                label("issue", PaperSkin::Front::issue(now.date()), topLeading),
                label("date", PaperSkin::Front::dateline(now.date()), top),
                label("edition", PaperSkin::Front::edition(), topTrailing)};
    case Skin::neon:
        return {label("sign", NeonSkin::nightDriveSign(), top, 24, std::pair{NeonSkin::pink(), 10.0})};
    case Skin::classic:
        return {canvas("menus", {300, 22}, {0, 11}, [](QPainter& p) { ClassicSkin::Desk::menuTitles(p, 0, 11); }),
                label("time", ClassicSkin::Desk::time(now), trailing),
                canvas("disk", {160, 70}, {80, 22},
                       [](QPainter& p) {
                           ClassicSkin::Desk::icon(p, QStringLiteral("internaldrive"), QStringLiteral("Macintosh HD"),
                                                   {80, 22});
                       }),
                canvas("trash", {160, 70}, {80, 22},
                       [](QPainter& p) { ClassicSkin::Desk::icon(p, QStringLiteral("trash"), QStringLiteral("Trash"), {80, 22}); })};
    case Skin::kyoto:
        return {canvas("seal", {40, 40}, {0, 0}, [](QPainter& p) { KyotoSkin::seal(p, QRectF(0, 0, 40, 40)); }),
                canvas("column", {40, 110}, {0, 0}, [](QPainter& p) { KyotoSkin::column(p, 20, 14); })};
    case Skin::chalk:
        return {label("heading", ChalkSkin::heading(now.date()), bottomLeading), label("doodle0", ChalkSkin::doodle(0), centre),
                label("doodle1", ChalkSkin::doodle(1), centre), label("doodle2", ChalkSkin::doodle(2), centre)};
    case Skin::mono: return {label("date", MinimalSkin::monoDateLabel(), topLeading)};
    case Skin::apollo: {
        // A plate per console position, its anchor the top centre of the widget it names.
        std::vector<Sprite> plates;
        for (const QString& name : ApolloSkin::positions()) {
            const QRectF r = ApolloSkin::plateRect(name, 0, 0);
            const QSizeF size(r.width(), r.height() + 3);
            plates.push_back(canvas(name.toLower(), size, {size.width() / 2, size.height()}, [name, size](QPainter& p) {
                ApolloSkin::drawPlate(p, name, size.width() / 2, size.height());
            }));
        }
        return plates;
    }
    // The heads-up status line, receiver plate, adventure banner and hand and cockpit placard join
    // as those skins' decorations are built.
    default: return {};
    }
}

QJsonObject exportSprites(Skin skin, const QString& folder, double scale, std::ostream& err, bool* ok) {
    const std::vector<Sprite> list = sprites(skin);
    QJsonObject boxes;
    if (list.empty()) return boxes;
    QDir().mkpath(folder);  // a failure shows in the writes below
    for (const Sprite& sprite : list) {
        const QImage picture = view::renderImage(view::canvas([&sprite](QPainter& p, QSizeF) { sprite.draw(p); })
                                                     .frame(sprite.size.width(), sprite.size.height()),
                                                 sprite.size, scale, PreviewRenderer::renderOptions(scale));
        const QString path = QDir(folder).filePath(sprite.name + QStringLiteral(".png"));
        QString why;
        const QByteArray png = view::encodeQuickPng(picture);
        if (png.isEmpty()) why = QStringLiteral("PNG encoding failed");
        if (png.isEmpty() || !writeFileAtomically(path, png, &why)) {
            PreviewRenderer::reportUnwritable(path, why, err);
            *ok = false;
            continue;
        }
        const Box b = box(picture.size(), sprite.anchor, scale);
        boxes.insert(sprite.name, QJsonObject{{"w", b.w}, {"h", b.h}, {"x", b.x}, {"y", b.y}});
    }
    return boxes;
}

}  // namespace kb::SiteOrnament
