#include "main/themes/Composition.h"

#include <cmath>

namespace kb {

namespace {

struct Natural {
    WidgetConfig config;
    QRectF rect;
};

std::vector<Natural> naturalRects(const std::vector<Spot>& spots, Skin skin) {
    std::vector<Natural> out;
    out.reserve(spots.size());
    for (const Spot& s : spots) {
        WidgetConfig c(s.kind, skin, s.scale, QPointF(0, 0));
        const QSizeF size = c.size();
        out.push_back({std::move(c), QRectF(QPointF(s.x, s.y), size)});
    }
    return out;
}

// Union in spot order, starting from the first rectangle (QRectF::united would skip empty ones).
QRectF unionBox(const std::vector<Natural>& rects) {
    double left = rects.front().rect.left(), top = rects.front().rect.top();
    double right = rects.front().rect.right(), bottom = rects.front().rect.bottom();
    for (const Natural& n : rects) {
        left = std::min(left, n.rect.left());
        top = std::min(top, n.rect.top());
        right = std::max(right, n.rect.right());
        bottom = std::max(bottom, n.rect.bottom());
    }
    return QRectF(left, top, right - left, bottom - top);
}

double factorFor(const QRectF& u, const QSizeF& area) {
    // Evaluated in this order so that the horizontal ratio wins a tie with the vertical one.
    const double horizontal = (area.width() - 2 * Composition::marginX) / u.width();
    const double m = horizontal < 1 ? horizontal : 1;
    const double vertical = (area.height() - 2 * Composition::marginY) / u.height();
    const double k = vertical < m ? vertical : m;
    return k >= Composition::minimumFit ? k : Composition::minimumFit;  // NaN too
}

bool finiteArea(const QSizeF& area) { return std::isfinite(area.width()) && std::isfinite(area.height()); }

}  // namespace

Composition Composition::tiled(const std::vector<Cell>& cells) {
    Composition c;
    c.spots.reserve(cells.size());
    for (const Cell& cell : cells)
        c.spots.push_back({cell.kind, cellPitch * cell.column, cellPitch * cell.row, WidgetScale::medium});
    return c;
}

double Composition::fitFactor(Skin skin, const QSizeF& area) const {
    if (spots.empty()) return 1;
    return factorFor(unionBox(naturalRects(spots, skin)), area);
}

std::vector<PlacedWidget> Composition::frames(Skin skin, const QSizeF& area) const {
    if (spots.empty() || !finiteArea(area)) return {};
    std::vector<Natural> natural = naturalRects(spots, skin);
    const QRectF u = unionBox(natural);
    const double k = factorFor(u, area);
    const double uMidX = u.center().x(), uMidY = u.center().y();

    std::vector<PlacedWidget> out;
    out.reserve(natural.size());
    for (Natural& n : natural) {
        n.config.fit = k;
        const QSizeF size = n.config.size();
        const double cx = area.width() / 2 + k * (n.rect.center().x() - uMidX);
        const double cy = area.height() / 2 + k * (n.rect.center().y() - uMidY);
        const QRectF frame(cx - size.width() / 2, cy - size.height() / 2, size.width(), size.height());
        out.push_back({std::move(n.config), frame});
    }
    return out;
}

}  // namespace kb
