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

namespace {

// Where a body that must move would go, and the visible frame it must go into.
struct Wanted {
    QPointF at;
    QRectF area;
};

std::optional<Wanted> wantedPlace(const Shown& w, const WidgetPlacement::Screens& screens) {
    const QRectF& f = w.frame;
    if (w.standingIn) {
        const WidgetPlacement::Screen* main = screens.mainOrFirst();
        if (!main) return std::nullopt;
        const QRectF& area = main->visibleFrame;
        if (w.asks) return Wanted{keptInside(QRectF(*w.asks, f.size()), area), area};
        if (area.contains(f)) return std::nullopt;
        return Wanted{keptInside(f, area), area};
    }
    for (const auto& s : screens.list) {
        if (!overlaps(s.visibleFrame, f)) continue;
        if (topRowShown(f, screens)) return std::nullopt;
        return Wanted{keptInside(f, s.visibleFrame), s.visibleFrame};
    }
    const WidgetPlacement::Screen* target = screens.mainOrFirst();
    if (!target) return std::nullopt;
    const QRectF& area = target->visibleFrame;
    const QPointF c = area.center();
    return Wanted{QPointF(c.x() - f.width() / 2, c.y() - f.height() / 2), area};
}

// The wanted place when no other body takes it; else the free place nearest it on its screen;
// else, on a full screen, a cascade down and right from it, wrapping round inside the visible
// frame, to the first place where no other body's corner is.
QPointF apart(const Wanted& w, const QSizeF& size, const std::vector<QRectF>& others) {
    const QRectF there(w.at, size);
    if (std::none_of(others.begin(), others.end(), [&](const QRectF& o) { return overlaps(o, there); })) return w.at;
    std::vector<QRectF> onArea;
    std::copy_if(others.begin(), others.end(), std::back_inserter(onArea), [&](const QRectF& o) { return overlaps(o, w.area); });
    if (const auto free = freePlaceNear(w.at, size, w.area, onArea)) return *free;
    const double spanX = std::max(1.0, w.area.width() - size.width());
    const double spanY = std::max(1.0, w.area.height() - size.height());
    const auto wrap = [](double v, double span) { return v - span * std::floor(v / span); };
    for (std::size_t step = 0; step <= others.size(); ++step) {
        const double d = cascadeStep * double(step);
        const QPointF p(w.area.x() + wrap(w.at.x() - w.area.x() + d, spanX),
                        w.area.y() + wrap(w.at.y() - w.area.y() - d, spanY));
        if (std::none_of(others.begin(), others.end(), [&](const QRectF& o) { return o.topLeft() == p; })) return p;
    }
    return w.at;
}

}  // namespace

std::optional<QPointF> broughtBack(const QRectF& f, const WidgetPlacement::Screens& screens,
                                   const std::vector<QRectF>& others) {
    const auto wanted = wantedPlace({f, false, std::nullopt}, screens);
    if (!wanted) return std::nullopt;
    return apart(*wanted, f.size(), others);
}

std::vector<std::optional<QPointF>> broughtBack(const std::vector<Shown>& widgets,
                                                const WidgetPlacement::Screens& screens) {
    std::vector<std::optional<QPointF>> places(widgets.size());
    std::vector<std::optional<Wanted>> wanted(widgets.size());
    // Those that stay are in place first, whatever their order: the others keep clear of them.
    std::vector<QRectF> taken;
    for (size_t i = 0; i < widgets.size(); ++i) {
        wanted[i] = wantedPlace(widgets[i], screens);
        if (!wanted[i]) taken.push_back(widgets[i].frame);
    }
    // Those moved just far enough onto the screen they overlap go before those that come from
    // off every screen, which may go anywhere.
    const auto nudged = [&](size_t i) {
        return !widgets[i].asks &&
               std::any_of(screens.list.begin(), screens.list.end(),
                           [&](const auto& s) { return overlaps(s.visibleFrame, widgets[i].frame); });
    };
    for (const bool pass : {true, false})
        for (size_t i = 0; i < widgets.size(); ++i) {
            if (!wanted[i] || nudged(i) != pass) continue;
            const QSizeF size = widgets[i].frame.size();
            const QPointF at = apart(*wanted[i], size, taken);
            taken.push_back(QRectF(at, size));
            if (widgets[i].asks || at != widgets[i].frame.topLeft()) places[i] = at;
        }
    return places;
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

std::optional<QPointF> onDisplay(const std::optional<QString>& display, const std::optional<QPointF>& offset,
                                 const WidgetPlacement::Screens& screens) {
    if (!display || !offset) return std::nullopt;
    for (const auto& s : screens.list)
        if (s.id == *display) return s.frame.topLeft() + *offset;
    return std::nullopt;
}

DisplaySync syncDisplay(const std::optional<QString>& display, const std::optional<QPointF>& offset,
                        Presence presence, const WidgetPlacement::Screens& screens, bool seenSinceStart) {
    using A = DisplaySync::Action;
    const bool attached =
        !display || std::any_of(screens.list.begin(), screens.list.end(), [&](const auto& s) { return s.id == *display; });
    if (attached) {
        if (presence == Presence::home) return {A::stay, std::nullopt};
        return {A::returnHome, onDisplay(display, offset, screens)};
    }
    if (seenSinceStart) return {presence == Presence::waiting ? A::stay : A::wait, std::nullopt};
    if (screens.list.empty()) return {presence == Presence::waiting ? A::stay : A::wait, std::nullopt};
    return {presence == Presence::standingIn ? A::stay : A::standIn, std::nullopt};
}

QPointF clampToX11(const QPointF& p, double dpr) {
    const double scale = std::isfinite(dpr) && dpr > 0 ? dpr : 1.0;
    const double limit = x11Limit / scale;
    auto clamp = [limit](double v) { return std::isnan(v) ? 0.0 : std::clamp(v, -limit, limit); };
    return {clamp(p.x()), clamp(p.y())};
}

}  // namespace kb::WidgetGeometry
