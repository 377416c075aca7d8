#include "platform/view/Symbols.h"

#include "platform/Resources.h"
#include "platform/view/Node.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QMutexLocker>
#include <QPaintDevice>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <cmath>
#include <memory>

namespace kb::Symbols {
namespace {

constexpr int weightCount = 9;

// One symbol's file: its one-colour picture and its layers, each a document of its own.
struct Picture {
    QByteArray svg;
    std::vector<Layer> levels;
    std::vector<QByteArray> layers;
};

// Which part of a symbol to draw: its one-colour picture or one of its layers.
constexpr int wholePicture = -1;

struct Cache {
    QMutex lock;
    bool listed = false;
    QString folder;
    QSet<QString> names;
    QStringList sorted;
    // One read file per name; a null entry remembers a file that could not be read.
    QHash<QString, std::shared_ptr<const Picture>> pictures;
    // One parsed picture per name, weight and part; a null entry remembers one that failed to parse.
    QHash<QString, std::shared_ptr<QSvgRenderer>> renderers;
};

Cache& cache() {
    static Cache* c = new Cache;  // never destroyed: drawing may run during shutdown
    return *c;
}

// Reads the folder listing once. Called with the lock held.
void listLocked(Cache& c) {
    if (c.listed) return;
    c.listed = true;
    c.folder = Resources::path(QStringLiteral("symbols"));
    if (c.folder.isEmpty()) return;
    const QStringList files = QDir(c.folder).entryList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        const QString name = file.chopped(4);
        c.names.insert(name);
        c.sorted.append(name);
    }
    c.sorted.sort();
}

// The SVG text with every stroke width scaled for the weight.
QByteArray weighted(const QByteArray& svg, double scale) {
    if (scale == 1.0) return svg;
    static const QRegularExpression width(QStringLiteral("stroke-width=\"([0-9.]+)\""));
    QString text = QString::fromUtf8(svg);
    QString out;
    out.reserve(text.size());
    qsizetype last = 0;
    auto it = width.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        out += QStringView(text).mid(last, m.capturedStart() - last);
        const double w = m.captured(1).toDouble() * scale;
        out += QStringLiteral("stroke-width=\"") + QString::number(w, 'g', 4) + '"';
        last = m.capturedEnd();
    }
    out += QStringView(text).mid(last);
    return out.toUtf8();
}

// The layer groups of a symbol's SVG text, back to front: each group's level and a document of its
// own, made of the file's root element around the group. None when the text holds no layers or is
// not well-formed.
void splitLayers(const QByteArray& svg, Picture& into) {
    const QString text = QString::fromUtf8(svg);
    QXmlStreamReader r(text);
    QString root;
    std::vector<Layer> levels;
    std::vector<QByteArray> layers;
    int depth = 0, layersDepth = -1;
    qint64 groupStart = 0;
    while (!r.atEnd()) {
        const QXmlStreamReader::TokenType token = r.readNext();
        // The reader tells only how far it has read: for a tag, to its end. A start tag begins at
        // the last '<' before that, as no attribute value holds one.
        const qint64 after = r.characterOffset();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            const qint64 start = text.lastIndexOf(QLatin1Char('<'), after - 1);
            if (depth == 1) root = text.mid(start, after - start);
            if (depth == 2 && r.name() == QLatin1String("g") && r.attributes().value(QLatin1String("id")) == QLatin1String("layers"))
                layersDepth = depth;
            if (layersDepth > 0 && depth == layersDepth + 1) {
                groupStart = start;
                const auto level = r.attributes().value(QLatin1String("class"));
                levels.push_back(level == QLatin1String("tertiary")    ? Layer::tertiary
                                 : level == QLatin1String("secondary") ? Layer::secondary
                                                                       : Layer::primary);
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (layersDepth > 0 && depth == layersDepth + 1)
                layers.push_back((root + text.mid(groupStart, after - groupStart) + QStringLiteral("</svg>")).toUtf8());
            if (depth == layersDepth) layersDepth = -1;
            --depth;
        }
    }
    if (r.hasError() || levels.size() != layers.size()) return;
    // A layer that cannot be drawn leaves the symbol in one piece rather than missing a part.
    for (const QByteArray& layer : layers)
        if (!QSvgRenderer(layer).isValid()) return;
    into.levels = std::move(levels);
    into.layers = std::move(layers);
}

// The read file of `name`, or null. Called with the lock held.
const Picture* pictureLocked(Cache& c, const QString& name) {
    listLocked(c);
    if (!c.names.contains(name)) return nullptr;
    auto found = c.pictures.find(name);
    if (found == c.pictures.end()) {
        std::shared_ptr<Picture> picture;
        QFile file(c.folder + '/' + name + QStringLiteral(".svg"));
        if (file.open(QIODevice::ReadOnly)) {
            picture = std::make_shared<Picture>();
            picture->svg = file.readAll();
            splitLayers(picture->svg, *picture);
        }
        found = c.pictures.insert(name, picture);
    }
    return found->get();
}

// The parsed picture of a part of `name` at `weight` (`part`: a layer's index, or
// `wholePicture`), or null. Called with the lock held.
QSvgRenderer* rendererLocked(Cache& c, const QString& name, FontWeight weight, int part) {
    const Picture* picture = pictureLocked(c, name);
    if (!picture) return nullptr;
    const QString key = name + '#' + QString::number(static_cast<int>(weight)) + '#' + QString::number(part);
    auto found = c.renderers.find(key);
    if (found == c.renderers.end()) {
        std::shared_ptr<QSvgRenderer> renderer;
        const QByteArray* svg = part == wholePicture ? &picture->svg
                                : part >= 0 && size_t(part) < picture->layers.size() ? &picture->layers[size_t(part)]
                                                                                      : nullptr;
        if (svg) {
            auto r = std::make_shared<QSvgRenderer>(weighted(*svg, strokeScale(weight)));
            if (r->isValid()) renderer = std::move(r);
        }
        found = c.renderers.insert(key, renderer);
    }
    return found->get();
}

// Pixels per logical unit where the painter draws.
double deviceScale(const QPainter& p) {
    const QTransform t = p.worldTransform();
    double s = std::sqrt(std::abs(t.determinant()));
    if (!std::isfinite(s) || s <= 0) s = 1;
    if (p.device() && view::ratioApplies(p.device()->devicePixelRatio())) s *= p.device()->devicePixelRatio();
    return s;
}

// One part to draw, in a tint or (none) in its own colours.
struct Part {
    int index = wholePicture;
    std::optional<QColor> tint;
};

// Draws the parts into `box` at the painter's resolution, back to front: each one rendered (and
// tinted) on its own, so a tint colours that part alone.
void drawParts(QPainter& p, const QString& name, const QRectF& box, const std::vector<Part>& parts, FontWeight weight) {
    if (parts.empty() || !box.isValid() || !std::isfinite(box.width()) || !std::isfinite(box.height())) return;
    const double scale = deviceScale(p);
    QImage picture;
    QRectF target;
    {
        Cache& c = cache();
        QMutexLocker locker(&c.lock);
        QSvgRenderer* whole = rendererLocked(c, name, weight, wholePicture);
        if (!whole) return;
        const QSizeF view = whole->viewBoxF().size();
        if (view.isEmpty()) return;
        const QSizeF fitted = view.scaled(box.size(), Qt::KeepAspectRatio);
        target = QRectF(box.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
        const QSizeF pixels = fitted * scale;
        // Keep the picture to a sane size whatever the transform says.
        if (pixels.width() > 8192 || pixels.height() > 8192) return;
        const int w = std::max(1, static_cast<int>(std::ceil(pixels.width())));
        const int h = std::max(1, static_cast<int>(std::ceil(pixels.height())));
        auto render = [&](QImage& into, QSvgRenderer& renderer, const std::optional<QColor>& tint) {
            QPainter mp(&into);
            mp.setRenderHint(QPainter::Antialiasing);
            mp.setRenderHint(QPainter::SmoothPixmapTransform);
            renderer.render(&mp, QRectF(QPointF(0, 0), pixels));
            if (!tint) return;
            mp.setCompositionMode(QPainter::CompositionMode_SourceIn);
            mp.fillRect(into.rect(), *tint);
        };
        picture = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        for (const Part& part : parts) {
            QSvgRenderer* renderer = part.index == wholePicture ? whole : rendererLocked(c, name, weight, part.index);
            if (!renderer) continue;
            // A part in its own colours, or the only one, goes straight onto the picture.
            if (!part.tint || parts.size() == 1) {
                render(picture, *renderer, part.tint);
                continue;
            }
            QImage layer(w, h, QImage::Format_ARGB32_Premultiplied);
            layer.fill(Qt::transparent);
            render(layer, *renderer, part.tint);
            QPainter(&picture).drawImage(0, 0, layer);
        }
    }
    picture.setDevicePixelRatio(scale);
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // A ratio below 1 is not honoured on every drawing path.
    if (view::ratioApplies(scale)) p.drawImage(target.topLeft(), picture);
    else p.drawImage(QRectF(target.topLeft(), QSizeF(picture.size()) / scale), picture);
    p.restore();
}

}  // namespace

std::optional<QColor> layerColour(const Style& style, Layer level) {
    switch (style.mode) {
    case RenderingMode::multicolor:
        return std::nullopt;
    case RenderingMode::monochrome:
        return style.primary;
    case RenderingMode::hierarchical: {
        QColor c = style.primary;
        if (level != Layer::primary)
            c.setAlphaF(float(c.alphaF() * (level == Layer::secondary ? secondaryOpacity : tertiaryOpacity)));
        return c;
    }
    case RenderingMode::palette:
        break;
    }
    const QColor secondary = style.secondary.value_or(style.primary);
    if (level == Layer::primary) return style.primary;
    if (level == Layer::secondary) return secondary;
    return style.tertiary.value_or(secondary);
}

double strokeScale(FontWeight weight) {
    // ultraLight, thin, light, regular, medium, semibold, bold, heavy, black
    static constexpr double scales[weightCount] = {0.45, 0.6, 0.8, 1.0, 1.12, 1.25, 1.4, 1.55, 1.7};
    const int i = static_cast<int>(weight);
    return i >= 0 && i < weightCount ? scales[i] : 1.0;
}

bool exists(const QString& name) {
    Cache& c = cache();
    QMutexLocker locker(&c.lock);
    listLocked(c);
    return c.names.contains(name);
}

QStringList allNames() {
    Cache& c = cache();
    QMutexLocker locker(&c.lock);
    listLocked(c);
    return c.sorted;
}

std::vector<Layer> layers(const QString& name) {
    Cache& c = cache();
    QMutexLocker locker(&c.lock);
    const Picture* picture = pictureLocked(c, name);
    return picture ? picture->levels : std::vector<Layer>{};
}

QSizeF naturalSize(const QString& name, double pointSize, FontWeight weight) {
    Q_UNUSED(weight);
    if (!exists(name) || !std::isfinite(pointSize) || pointSize <= 0) return {};
    const double side = pointSize * boxPerPoint;
    return {side, side};
}

void draw(QPainter& p, const QString& name, const QRectF& box, const QColor& tint, FontWeight weight) {
    if (tint.alpha() == 0) return;
    drawParts(p, name, box, {Part{wholePicture, tint}}, weight);
}

void draw(QPainter& p, const QString& name, const QRectF& box, const Style& style, FontWeight weight) {
    const std::vector<Layer> levels = style.mode == RenderingMode::monochrome ? std::vector<Layer>{} : layers(name);
    if (levels.empty()) return draw(p, name, box, style.primary, weight);
    std::vector<Part> parts;
    for (size_t i = 0; i < levels.size(); ++i) {
        const std::optional<QColor> tint = layerColour(style, levels[i]);
        if (!tint || tint->alpha() > 0) parts.push_back({int(i), tint});
    }
    drawParts(p, name, box, parts, weight);
}

}  // namespace kb::Symbols
