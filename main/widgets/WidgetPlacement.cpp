#include "main/widgets/WidgetPlacement.h"

#include "main/widgets/WidgetLayout.h"

#include <algorithm>
#include <cmath>

#include <QStringList>

namespace kb::WidgetPlacement {

namespace {
// y-up rectangles: QRectF's "top" is our minY and "bottom" our maxY.
double minY(const QRectF& r) { return r.y(); }
double maxY(const QRectF& r) { return r.y() + r.height(); }

// Overlap with positive area, as the platform's rectangle test counts it.
bool overlaps(const QRectF& a, const QRectF& b) {
    return a.x() < b.x() + b.width() && b.x() < a.x() + a.width() && a.y() < b.y() + b.height() &&
           b.y() < a.y() + a.height() && a.width() > 0 && a.height() > 0 && b.width() > 0 && b.height() > 0;
}

bool contains(const QRectF& r, const QPointF& p) {
    return p.x() >= r.x() && p.x() < r.x() + r.width() && p.y() >= r.y() && p.y() < r.y() + r.height();
}

double clampUnit(double v) {
    if (!(v > 0)) return 0;  // NaN too
    return v > 1 ? 1 : v;
}
}  // namespace

QString configuration(const Screens& screens) {
    QStringList parts;
    for (const Screen& s : screens.list)
        parts << QStringLiteral("%1 %2x%3").arg(s.id).arg(std::lround(s.frame.width())).arg(std::lround(s.frame.height()));
    parts.sort();
    return parts.join(u';');
}

const Screen* Screens::mainOrFirst() const {
    if (main >= 0 && main < static_cast<int>(list.size())) return &list[main];
    return list.empty() ? nullptr : &list.front();
}

const Screen* Screens::screenOf(const QRectF& frame) const {
    const QPointF centre = frame.center();
    for (const Screen& s : list)
        if (contains(s.frame, centre)) return &s;
    for (const Screen& s : list)
        if (overlaps(s.frame, frame)) return &s;
    return nullptr;
}

const Screen* Screens::containing(const QPointF& point) const {
    for (const Screen& s : list)
        if (contains(s.frame, point)) return &s;
    return nullptr;
}

const Screen* Screens::withId(const QString& id) const {
    for (const Screen& s : list)
        if (s.id == id) return &s;
    return nullptr;
}

const Screen* targetScreen(const Screens& screens, const Screen* given) {
    return given ? given : screens.mainOrFirst();
}

bool belongsTo(const Placed& widget, const Screen& screen, const Screens& screens) {
    if (screens.list.size() < 2) return true;
    if (widget.display) return *widget.display == screen.id;
    const Screen* on = screens.screenOf(widget.frame);
    return on && on->id == screen.id;
}

QPointF freeSpot(const Screen& screen, const QSizeF& size, const std::vector<QRectF>& existing) {
    if (const auto spot = firstFreeSpot(screen, size, existing)) return *spot;
    const QRectF area = screen.visibleFrame.adjusted(kSearchInset, kSearchInset, -kSearchInset, -kSearchInset);
    // In whole points, as the windows take them, so that a card put here before is found here.
    const auto centredOver = [&](const QRectF& r) {
        return QPointF(std::round(r.center().x() - size.width() / 2), std::round(r.center().y() - size.height() / 2));
    };
    const QPointF centre = centredOver(area);
    if (size.width() > area.width() || size.height() > area.height()) return centre;
    // Not over a card centred there already, which it would hide: down and to the right of it,
    // past every card whose centre it would take, whatever their sizes.
    std::vector<QRectF> centres;
    centres.reserve(existing.size());
    for (const QRectF& r : existing) centres.emplace_back(centredOver(r), size);
    return WidgetLayout::cascade(centre, size, area, centres);
}

std::optional<QPointF> firstFreeSpot(const Screen& screen, const QSizeF& size, const std::vector<QRectF>& existing) {
    const QRectF area = screen.visibleFrame.adjusted(kSearchInset, kSearchInset, -kSearchInset, -kSearchInset);
    std::vector<QRectF> obstacles;
    obstacles.reserve(existing.size());
    for (const QRectF& r : existing)
        obstacles.push_back(r.adjusted(-kObstacleGrowth, -kObstacleGrowth, kObstacleGrowth, kObstacleGrowth));
    const double w = size.width(), h = size.height();
    if (std::isfinite(w) && std::isfinite(h) && area.width() > 0 && area.height() > 0) {
        for (double y = maxY(area) - h; y >= minY(area); y -= kSearchStep) {
            for (double x = area.x() + area.width() - w; x >= area.x(); x -= kSearchStep) {
                const QRectF candidate(x, y, w, h);
                bool free = true;
                for (const QRectF& o : obstacles)
                    if (overlaps(candidate, o)) {
                        free = false;
                        break;
                    }
                if (free) return QPointF(x, y);
            }
        }
    }
    return std::nullopt;
}

QPointF centredOn(const QPointF& point, const QSizeF& size) {
    return {point.x() - size.width() / 2, point.y() - size.height() / 2};
}

namespace {
// `origin` of a body of `size` moved the least that puts the body inside `v`. The far edge first,
// then the near one: a widget larger than the frame keeps its left and top.
QPointF wholeIn(const QPointF& origin, const QSizeF& size, const QRectF& v) {
    const double x = std::max(v.x(), std::min(origin.x(), v.x() + v.width() - size.width()));
    const double y = std::min(maxY(v) - size.height(), std::max(origin.y(), minY(v)));
    return {x, y};
}
}  // namespace

QPointF droppedAt(const QPointF& point, const QSizeF& size, const Screens& screens) {
    const QPointF centred = centredOn(point, size);
    const Screen* s = screens.containing(point);
    return s ? wholeIn(centred, size, s->visibleFrame) : centred;
}

QPointF resizedAt(const QRectF& body, const QSizeF& size, const Screens& screens) {
    const Screen* s = screens.screenOf(body);
    return s ? resizedAt(body, size, s->visibleFrame) : QPointF(body.x(), maxY(body) - size.height());
}

QPointF resizedAt(const QRectF& body, const QSizeF& size, const QRectF& area) {
    return wholeIn(QPointF(body.x(), maxY(body) - size.height()), size, area);
}

QRectF toolbarFrame(const QRectF& body, const QSizeF& strip, const Screens& screens) {
    const QRectF above(body.x(), maxY(body), strip.width(), strip.height());
    const Screen* s = screens.screenOf(body);
    if (!s || maxY(above) <= maxY(s->visibleFrame)) return above;
    const double top = std::max(std::min(maxY(body), maxY(s->visibleFrame)), minY(body) + strip.height());
    return {body.x(), top - strip.height(), strip.width(), strip.height()};
}

QPointF presetOrigin(const QRectF& visibleFrame, const QRectF& yDownFrame) {
    return {visibleFrame.x() + yDownFrame.x(), maxY(visibleFrame) - (yDownFrame.y() + yDownFrame.height())};
}

Fractions snapshot(const QRectF& v, const QPointF& origin, const QSizeF& size) {
    double travelX = v.width() - size.width();
    double travelY = v.height() - size.height();
    if (travelX <= 1) travelX = 1;
    if (travelY <= 1) travelY = 1;
    return {(origin.x() - v.x()) / travelX, (maxY(v) - origin.y() - size.height()) / travelY};
}

QPointF apply(const QRectF& v, const Fractions& f, const QSizeF& size) {
    const double fx = clampUnit(f.fx), fy = clampUnit(f.fy);
    double travelX = v.width() - size.width();
    double travelY = v.height() - size.height();
    if (travelX <= 0) travelX = 0;
    if (travelY <= 0) travelY = 0;
    return {v.x() + fx * travelX, maxY(v) - size.height() - fy * travelY};
}

}  // namespace kb::WidgetPlacement
