#include "main/skins/cork/CorkPieces.h"

#include "platform/view/Squircle.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <deque>
#include <mutex>

namespace kb::CorkSkin {

using namespace view;

namespace {

// Thin antialiased bars, as the ruling and the grid are drawn: one shape, so that a shadow over
// the paper knows it again by its outline instead of drawing it every time.
View bars(std::vector<QRectF> (*rects)(QSizeF), QColor color) {
    return path([rects](const QRectF& r) {
               QPainterPath all;
               for (const QRectF& bar : rects(r.size())) all.addRect(bar.translated(r.topLeft()));
               return all;
           })
        .fill(color);
}

bool drawable(const QRectF& r) {
    // A rectangle the outlines can be built in: finite, and not so wide that the teeth run away.
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height()) &&
           r.width() <= 1 << 16;
}

}  // namespace

View Pin::body() const {
    const QColor c = color;
    return zstack({
               circle().fill(black(0.35)).frame(12, 12).offset(3, 4).blur(1.5),
               circle()
                   .fill(RadialGradient{evenStops({withOpacity(c, 0.7), c, withOpacity(c, 0.6)}), UnitPoint{0.35, 0.3}, 0, 8})
                   .frame(size, size)
                   .id(QStringLiteral("cork.pin.head")),
               circle().fill(white(0.7)).frame(4, 4).offset(-2.5, -2.5),
           })
        .frame(size, size)
        .id(QStringLiteral("cork.pin"));
}

std::vector<QPointF> ReceiptShape::zigzag(const QRectF& r) {
    std::vector<QPointF> out;
    if (!drawable(r)) return out;
    double x = r.right();
    bool down = true;
    while (r.left() < x) {
        x -= step;
        out.emplace_back(std::max(x, r.left()), down ? r.bottom() : r.bottom() - step);
        down = !down;
    }
    return out;
}

QPainterPath ReceiptShape::path(const QRectF& r) {
    QPainterPath p;
    if (!drawable(r)) return p;
    p.moveTo(r.topLeft());
    p.lineTo(r.topRight());
    p.lineTo(r.right(), r.bottom() - step);
    for (const QPointF& pt : zigzag(r)) p.lineTo(pt);
    p.closeSubpath();
    return p;
}

QPainterPath TicketShape::path(const QRectF& r) {
    if (!drawable(r)) return {};
    QPainterPath card = squirclePath(r, corner);
    QPainterPath notches;
    // Two notches that overlap on a narrow ticket still both cut.
    notches.setFillRule(Qt::WindingFill);
    notches.addEllipse(QPointF(r.left(), r.center().y()), notch, notch);
    notches.addEllipse(QPointF(r.right(), r.center().y()), notch, notch);
    // The discs cut into the card; nothing of them stands out beyond its sides.
    QPainterPath out = card.subtracted(notches);
    out.setFillRule(Qt::WindingFill);
    return out;
}

QRectF IndexRuling::header(QSizeF size) { return QRectF(0, 30, size.width(), 1.2); }

std::vector<QRectF> IndexRuling::lines(QSizeF size) {
    std::vector<QRectF> out;
    if (!std::isfinite(size.height())) return out;
    for (double y = 48; y < size.height() - 4; y += 16) out.emplace_back(0, y, size.width(), 0.8);
    return out;
}

View IndexRuling::body() const {
    return zstack({
        bars(lines, blue).id(QStringLiteral("cork.index.lines")),
        // The header rule takes the accent of the moment.
        bars([](QSizeF s) { return std::vector<QRectF>{header(s)}; }, withOpacity(red(), 0.6))
            .id(QStringLiteral("cork.index.header")),
    });
}

std::vector<QRectF> GraphGrid::vertical(QSizeF size) {
    std::vector<QRectF> out;
    if (!std::isfinite(size.width()) || size.width() > 1 << 16) return out;
    for (double x = 0; x < size.width(); x += 10) out.emplace_back(x, 0, 0.6, size.height());
    return out;
}

std::vector<QRectF> GraphGrid::horizontal(QSizeF size) {
    std::vector<QRectF> out;
    if (!std::isfinite(size.height()) || size.height() > 1 << 16) return out;
    for (double y = 0; y < size.height(); y += 10) out.emplace_back(0, y, size.width(), 0.6);
    return out;
}

QImage GraphGrid::picture(QSizeF size) {
    constexpr double scale = 3;
    const QSize pixels = (size * scale).toSize();
    if (pixels.isEmpty() || pixels.width() > 4096 || pixels.height() > 4096) return {};
    static std::mutex lock;
    static std::deque<std::pair<QSize, QImage>> kept;  // the few sheet sizes on screen
    const std::lock_guard<std::mutex> hold(lock);
    for (const auto& [at, image] : kept)
        if (at == pixels) return image;
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(scale);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // One bar at a time, so that where two cross they darken as ink lines do.
        for (const auto& bars : {vertical(size), horizontal(size)})
            for (const QRectF& bar : bars) p.fillRect(bar, color);
    }
    if (kept.size() >= 4) kept.pop_back();
    kept.emplace_front(pixels, image);
    return image;
}

View GraphGrid::body() const {
    return geometryReader([](QSizeF size) { return image(picture(size)).resizable(); }).id(QStringLiteral("cork.graph.grid"));
}

View Tape::body() const {
    return rectangle().fill(srgb(1.0, 0.98, 0.85, 0.75)).frame(42, 14).id(QStringLiteral("cork.tape"));
}

}  // namespace kb::CorkSkin
