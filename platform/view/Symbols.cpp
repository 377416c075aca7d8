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
#include <cmath>
#include <memory>

namespace kb::Symbols {
namespace {

constexpr int weightCount = 9;

struct Cache {
    QMutex lock;
    bool listed = false;
    QString folder;
    QSet<QString> names;
    QStringList sorted;
    // One parsed picture per name and weight; a null entry remembers a file that failed to parse.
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

// The parsed picture of `name` at `weight`, or null. Called with the lock held.
QSvgRenderer* rendererLocked(Cache& c, const QString& name, FontWeight weight) {
    listLocked(c);
    if (!c.names.contains(name)) return nullptr;
    const QString key = name + '#' + QString::number(static_cast<int>(weight));
    auto found = c.renderers.find(key);
    if (found == c.renderers.end()) {
        std::shared_ptr<QSvgRenderer> renderer;
        QFile file(c.folder + '/' + name + QStringLiteral(".svg"));
        if (file.open(QIODevice::ReadOnly)) {
            auto r = std::make_shared<QSvgRenderer>(weighted(file.readAll(), strokeScale(weight)));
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

}  // namespace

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

QSizeF naturalSize(const QString& name, double pointSize, FontWeight weight) {
    Q_UNUSED(weight);
    if (!exists(name) || !std::isfinite(pointSize) || pointSize <= 0) return {};
    const double side = pointSize * boxPerPoint;
    return {side, side};
}

void draw(QPainter& p, const QString& name, const QRectF& box, const QColor& tint, FontWeight weight) {
    if (!box.isValid() || !std::isfinite(box.width()) || !std::isfinite(box.height()) || tint.alpha() == 0) return;
    const double scale = deviceScale(p);
    QImage mask;
    QRectF target;
    {
        Cache& c = cache();
        QMutexLocker locker(&c.lock);
        QSvgRenderer* renderer = rendererLocked(c, name, weight);
        if (!renderer) return;
        const QSizeF view = renderer->viewBoxF().size();
        if (view.isEmpty()) return;
        const QSizeF fitted = view.scaled(box.size(), Qt::KeepAspectRatio);
        target = QRectF(box.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
        const QSizeF pixels = fitted * scale;
        // Keep the mask to a sane size whatever the transform says.
        if (pixels.width() > 8192 || pixels.height() > 8192) return;
        const int w = std::max(1, static_cast<int>(std::ceil(pixels.width())));
        const int h = std::max(1, static_cast<int>(std::ceil(pixels.height())));
        mask = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
        mask.fill(Qt::transparent);
        QPainter mp(&mask);
        mp.setRenderHint(QPainter::Antialiasing);
        mp.setRenderHint(QPainter::SmoothPixmapTransform);
        renderer->render(&mp, QRectF(QPointF(0, 0), pixels));
        mp.setCompositionMode(QPainter::CompositionMode_SourceIn);
        mp.fillRect(mask.rect(), tint);
    }
    mask.setDevicePixelRatio(scale);
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // A ratio below 1 is not honoured on every drawing path.
    if (view::ratioApplies(scale)) p.drawImage(target.topLeft(), mask);
    else p.drawImage(QRectF(target.topLeft(), QSizeF(mask.size()) / scale), mask);
    p.restore();
}

}  // namespace kb::Symbols
