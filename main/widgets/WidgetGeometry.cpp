#include "main/widgets/WidgetGeometry.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace kb::WidgetGeometry {

namespace {
double maxX(const QRectF& r) { return r.x() + r.width(); }
double maxY(const QRectF& r) { return r.y() + r.height(); }

bool overlaps(const QRectF& a, const QRectF& b) {
    return a.width() > 0 && a.height() > 0 && b.width() > 0 && b.height() > 0 && a.x() < maxX(b) &&
           b.x() < maxX(a) && a.y() < maxY(b) && b.y() < maxY(a);
}

// The candidate nearest to `value`, the earlier one on ties; `value` itself when none is nearer
// than the threshold.
double nearest(double value, const std::vector<double>& candidates) {
    double best = value;
    double bestDistance = snapThreshold;
    for (double c : candidates) {
        const double d = std::abs(c - value);
        if (d < bestDistance) {
            bestDistance = d;
            best = c;
        }
    }
    return best;
}
}  // namespace

QSizeF panelSize(const QSizeF& size) {
    return {std::max(size.width(), toolbarWidth) + 2 * margin, size.height() + toolbarHeight + margin};
}

QRectF panelFrame(const QPointF& origin, const QSizeF& size) {
    return {QPointF(origin.x() - margin, origin.y() - margin), panelSize(size)};
}

QRectF widgetFrame(const QRectF& panel, const QSizeF& size) {
    return {QPointF(panel.x() + margin, panel.y() + margin), size};
}

QRectF bodyRectInPanel(const QSizeF& size) { return {QPointF(margin, toolbarHeight), size}; }

QRectF toolbarRectInPanel(const QSizeF& size) {
    return {margin, 0, std::max(size.width(), toolbarWidth), toolbarHeight};
}

QRectF resizedPanel(const QRectF& panel, const QSizeF& oldSize, const QSizeF& newSize) {
    const double top = panel.y() + margin + oldSize.height();
    return {QPointF(panel.x(), top - newSize.height() - margin), panelSize(newSize)};
}

QPointF snappedOrigin(const QRectF& f, const std::optional<QRectF>& vf, const std::vector<QRectF>& others) {
    std::vector<double> xs, ys;
    xs.reserve(2 + 4 * others.size());
    ys.reserve(2 + 4 * others.size());
    if (vf) {
        xs.push_back(vf->x() + snapInset);
        xs.push_back(maxX(*vf) - snapInset - f.width());
        ys.push_back(vf->y() + snapInset);
        ys.push_back(maxY(*vf) - snapInset - f.height());
    }
    for (const QRectF& o : others) {
        xs.insert(xs.end(), {o.x(), maxX(o) + snapGap, o.x() - snapGap - f.width(), maxX(o) - f.width()});
        ys.insert(ys.end(), {o.y(), maxY(o) + snapGap, o.y() - snapGap - f.height(), maxY(o) - f.height()});
    }
    return {nearest(f.x(), xs), nearest(f.y(), ys)};
}

namespace {

// `f` moved by the least amount that puts it inside `area` (its top-left corner when larger).
QPointF keptInside(const QRectF& f, const QRectF& area) {
    const double x = std::max(area.x(), std::min(f.x(), maxX(area) - f.width()));
    const double y = std::min(maxY(area) - f.height(), std::max(f.y(), area.y()));
    return {x, y};
}

constexpr double cascadeStep = 24;

// Whether some visible frame holds a piece of the body's top row.
bool topRowShown(const QRectF& f, const WidgetPlacement::Screens& screens) {
    const double row = std::min(f.height(), 1.0);
    const QRectF top(f.x(), maxY(f) - row, f.width(), row);
    return std::any_of(screens.list.begin(), screens.list.end(),
                       [&](const auto& s) { return overlaps(s.visibleFrame, top); });
}

// The origin nearest `centre` inside `area` where a body of `size` meets none of `others` (the
// bodies inside `area`), among the places beside each of them (the snapping gap apart, or aligned
// with them); nullopt when there is none.
std::optional<QPointF> freePlaceNear(const QPointF& centre, const QSizeF& size, const QRectF& area,
                                     const std::vector<QRectF>& others) {
    // Bodies that together cover as much as the area leave no room for one more (a full screen
    // would otherwise try every place beside every one of them).
    double covered = size.width() * size.height();
    for (const QRectF& o : others) covered += (o & area).width() * (o & area).height();
    if (covered > area.width() * area.height()) return std::nullopt;
    std::vector<double> xs{centre.x()};
    std::vector<double> ys{centre.y()};
    for (const QRectF& o : others) {
        xs.insert(xs.end(), {o.x(), maxX(o) + snapGap, o.x() - snapGap - size.width(), maxX(o) - size.width()});
        ys.insert(ys.end(), {o.y(), maxY(o) + snapGap, o.y() - snapGap - size.height(), maxY(o) - size.height()});
    }
    const auto keepBetween = [](std::vector<double>& v, double low, double high) {
        std::erase_if(v, [&](double c) { return c < low || c > high; });
    };
    keepBetween(xs, area.x(), maxX(area) - size.width());
    keepBetween(ys, area.y(), maxY(area) - size.height());
    std::optional<QPointF> best;
    double bestDistance = 0;
    for (double x : xs)
        for (double y : ys) {
            const double d = std::hypot(x - centre.x(), y - centre.y());
            if (best && d >= bestDistance) continue;
            const QRectF r(QPointF(x, y), size);
            if (std::any_of(others.begin(), others.end(), [&](const QRectF& o) { return overlaps(o, r); })) continue;
            best = QPointF(x, y);
            bestDistance = d;
        }
    return best;
}

}  // namespace

std::optional<QPointF> broughtBack(const QRectF& f, const WidgetPlacement::Screens& screens,
                                   const std::vector<QRectF>& others) {
    for (const auto& s : screens.list) {
        if (!overlaps(s.visibleFrame, f)) continue;
        if (topRowShown(f, screens)) return std::nullopt;
        const QPointF inside = keptInside(f, s.visibleFrame);
        return inside == f.topLeft() ? std::nullopt : std::optional<QPointF>(inside);
    }
    const WidgetPlacement::Screen* target = screens.mainOrFirst();
    if (!target) return std::nullopt;
    const QRectF& area = target->visibleFrame;
    const QPointF c = area.center();
    const QPointF centred(c.x() - f.width() / 2, c.y() - f.height() / 2);
    const QRectF there(centred, f.size());
    if (std::none_of(others.begin(), others.end(), [&](const QRectF& o) { return overlaps(o, there); }))
        return centred;
    std::vector<QRectF> onArea;
    std::copy_if(others.begin(), others.end(), std::back_inserter(onArea), [&](const QRectF& o) { return overlaps(o, area); });
    if (const auto free = freePlaceNear(centred, f.size(), area, onArea)) return free;
    // A full screen: a cascade down and right from the centre, wrapping round inside the visible
    // frame, to the first place where no other body's corner is.
    const double spanX = std::max(1.0, area.width() - f.width());
    const double spanY = std::max(1.0, area.height() - f.height());
    const auto wrap = [](double v, double span) { return v - span * std::floor(v / span); };
    for (std::size_t step = 0; step <= others.size(); ++step) {
        const double d = cascadeStep * double(step);
        const QPointF p(area.x() + wrap(centred.x() - area.x() + d, spanX),
                        area.y() + wrap(centred.y() - area.y() - d, spanY));
        if (std::none_of(others.begin(), others.end(), [&](const QRectF& o) { return o.topLeft() == p; })) return p;
    }
    return centred;
}

QPoint keptWithin(const QRect& frame, const QRect& available) {
    const int x = std::max(available.left(), std::min(frame.left(), available.right() + 1 - frame.width()));
    const int y = std::max(available.top(), std::min(frame.top(), available.bottom() + 1 - frame.height()));
    return QPoint(x, y);
}

QPoint settingsPosition(const QRectF& body, const QSize& view, const QRect& available) {
    int x = qRound(body.right()) + 8;
    if (x + view.width() > available.x() + available.width()) x = qRound(body.left()) - 8 - view.width();
    return keptWithin(QRect(QPoint(x, qRound(body.top())), view), available);
}

std::optional<DisplayMemory> remember(const QRectF& f, const WidgetPlacement::Screens& screens) {
    const WidgetPlacement::Screen* s = screens.screenOf(f);
    if (!s) return std::nullopt;
    return DisplayMemory{s->id, QPointF(f.x() - s->frame.x(), f.y() - s->frame.y())};
}

bool rememberedDisplaysAllGone(const std::vector<std::optional<QString>>& remembered,
                               const WidgetPlacement::Screens& screens) {
    bool any = false;
    for (const auto& display : remembered) {
        if (!display) continue;
        any = true;
        for (const auto& s : screens.list)
            if (s.id == *display) return false;
    }
    return any && !screens.list.empty();
}

DisplaySync syncDisplay(const std::optional<QString>& display, const std::optional<QPointF>& offset, bool detached,
                        const WidgetPlacement::Screens& screens, bool allGone, const QSizeF& size) {
    using A = DisplaySync::Action;
    if (!display) return {A::ensureVisible, std::nullopt};
    const WidgetPlacement::Screen* screen = nullptr;
    for (const auto& s : screens.list)
        if (s.id == *display) {
            screen = &s;
            break;
        }
    if (!screen && allGone) {
        if (!detached) return {A::ensureVisible, std::nullopt};
        DisplaySync step{A::reattach, std::nullopt};
        const WidgetPlacement::Screen* main = screens.mainOrFirst();
        if (!offset || !main) return step;
        step.origin = keptInside(QRectF(main->frame.topLeft() + *offset, size), main->visibleFrame);
        return step;
    }
    if (!screen) return {detached ? A::stayDetached : A::detach, std::nullopt};
    if (!detached) return {A::ensureVisible, std::nullopt};
    DisplaySync step{A::reattach, std::nullopt};
    if (offset) step.origin = QPointF(offset->x() + screen->frame.x(), offset->y() + screen->frame.y());
    return step;
}

QPointF clampToX11(const QPointF& p, double dpr) {
    const double scale = std::isfinite(dpr) && dpr > 0 ? dpr : 1.0;
    const double limit = x11Limit / scale;
    auto clamp = [limit](double v) { return std::isnan(v) ? 0.0 : std::clamp(v, -limit, limit); };
    return {clamp(p.x()), clamp(p.y())};
}

}  // namespace kb::WidgetGeometry
