#include "main/widgets/WidgetGeometry.h"

#include "main/widgets/WidgetLayout.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace kb::WidgetGeometry {

namespace {
double maxX(const QRectF& r) { return r.x() + r.width(); }
double maxY(const QRectF& r) { return r.y() + r.height(); }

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

using WidgetLayout::keptInside;
using WidgetLayout::overlaps;

// Whether some visible frame holds enough of the body's top row to grab it by: a quarter of its
// width. A window manager keeps a part of every window on screen and moves one that shows less.
bool topRowShown(const QRectF& f, const WidgetPlacement::Screens& screens) {
    const double row = std::min(f.height(), 1.0);
    const QRectF top(f.x(), maxY(f) - row, f.width(), row);
    return std::any_of(screens.list.begin(), screens.list.end(), [&](const auto& s) {
        const QRectF shown = s.visibleFrame & top;
        return overlaps(s.visibleFrame, top) && shown.width() >= f.width() * shownRowShare;
    });
}

// Where a body that must move would go, and the visible frame it must go into.
struct Wanted {
    QPointF at;
    QRectF area;
    QRectF layout;  // where it lies in the user's arrangement, on or off the screen
};

std::optional<Wanted> wantedPlace(const Shown& w, const WidgetPlacement::Screens& screens) {
    const QRectF& f = w.frame;
    if (w.standingIn) {
        const WidgetPlacement::Screen* main = screens.mainOrFirst();
        if (!main) return std::nullopt;
        const QRectF& area = main->visibleFrame;
        if (w.asks) return Wanted{keptInside(QRectF(*w.asks, f.size()), area), area, QRectF(*w.asks, f.size())};
        if (area.contains(f)) return std::nullopt;
        return Wanted{keptInside(f, area), area, f};
    }
    for (const auto& s : screens.list) {
        if (!overlaps(s.visibleFrame, f)) continue;
        if (topRowShown(f, screens)) return std::nullopt;
        return Wanted{keptInside(f, s.visibleFrame), s.visibleFrame, f};
    }
    const WidgetPlacement::Screen* target = screens.mainOrFirst();
    if (!target) return std::nullopt;
    const QRectF& area = target->visibleFrame;
    const QPointF c = area.center();
    return Wanted{QPointF(c.x() - f.width() / 2, c.y() - f.height() / 2), area, f};
}

// The wanted place when no other body takes it, else the free place nearest it on its screen;
// nullopt when the screen has no room left for it.
std::optional<QPointF> freePlace(const Wanted& w, const QSizeF& size, const std::vector<QRectF>& others) {
    const QRectF there(w.at, size);
    if (std::none_of(others.begin(), others.end(), [&](const QRectF& o) { return overlaps(o, there); })) return w.at;
    std::vector<QRectF> onArea;
    std::copy_if(others.begin(), others.end(), std::back_inserter(onArea), [&](const QRectF& o) { return overlaps(o, w.area); });
    return WidgetLayout::freePlaceNear(w.at, size, w.area, onArea);
}

// The visible frame a body that stays belongs to: the one holding its centre, else the first it
// overlaps.
std::optional<QRectF> areaOf(const QRectF& f, const WidgetPlacement::Screens& screens) {
    for (const auto& s : screens.list)
        if (s.visibleFrame.contains(f.center())) return s.visibleFrame;
    for (const auto& s : screens.list)
        if (overlaps(s.visibleFrame, f)) return s.visibleFrame;
    return std::nullopt;
}

}  // namespace

std::optional<QPointF> broughtBack(const QRectF& f, const WidgetPlacement::Screens& screens,
                                   const std::vector<QRectF>& others) {
    const auto wanted = wantedPlace({f, false, std::nullopt}, screens);
    if (!wanted) return std::nullopt;
    if (const auto free = freePlace(*wanted, f.size(), others)) return free;
    return WidgetLayout::cascade(wanted->at, f.size(), wanted->area, others);
}

std::vector<std::optional<QPointF>> broughtBack(const std::vector<Shown>& widgets,
                                                const WidgetPlacement::Screens& screens) {
    const size_t n = widgets.size();
    std::vector<std::optional<Wanted>> wanted(n);
    std::vector<QRectF> at(n);  // where each body ends up
    // Those that stay are in place first, whatever their order: the others keep clear of them.
    std::vector<QRectF> taken;
    for (size_t i = 0; i < n; ++i) {
        wanted[i] = wantedPlace(widgets[i], screens);
        at[i] = widgets[i].frame;
        if (!wanted[i]) taken.push_back(widgets[i].frame);
    }
    // Those moved just far enough onto the screen they overlap go before those that come from
    // off every screen, which may go anywhere.
    const auto nudged = [&](size_t i) {
        return !widgets[i].asks &&
               std::any_of(screens.list.begin(), screens.list.end(),
                           [&](const auto& s) { return overlaps(s.visibleFrame, widgets[i].frame); });
    };
    std::vector<QRectF> crowded;  // visible frames where one that had to move found no room near it
    for (const bool pass : {true, false})
        for (size_t i = 0; i < n; ++i) {
            if (!wanted[i] || nudged(i) != pass) continue;
            const QSizeF size = widgets[i].frame.size();
            std::optional<QPointF> free = freePlace(*wanted[i], size, taken);
            // A free place farther than the body's own size is no place near it either.
            const double far = std::hypot(size.width(), size.height());
            if (!free || std::hypot(free->x() - wanted[i]->at.x(), free->y() - wanted[i]->at.y()) > far) {
                if (std::find(crowded.begin(), crowded.end(), wanted[i]->area) == crowded.end())
                    crowded.push_back(wanted[i]->area);
                if (!free) free = WidgetLayout::cascade(wanted[i]->at, size, wanted[i]->area, taken);
            }
            at[i] = QRectF(*free, size);
            taken.push_back(at[i]);
        }
    // A crowded screen's widgets are laid out again together, those that could stay too, while
    // they fit on it; the others keep their places.
    for (const QRectF& area : crowded) {
        std::vector<size_t> members;
        std::vector<WidgetLayout::Item> items;
        std::vector<QRectF> fixed;
        for (size_t i = 0; i < n; ++i) {
            const QRectF& f = widgets[i].frame;
            const bool member = wanted[i] ? wanted[i]->area == area : areaOf(f, screens) == area;
            if (!member) {
                fixed.push_back(at[i]);
                continue;
            }
            members.push_back(i);
            const QRectF layout = wanted[i] ? wanted[i]->layout : f;
            items.push_back({f.size(), keptInside(layout, area), layout});
        }
        const auto laidOut = WidgetLayout::together(items, area, fixed);
        if (!laidOut) continue;
        for (size_t k = 0; k < members.size(); ++k) at[members[k]].moveTopLeft((*laidOut)[k]);
    }
    std::vector<std::optional<QPointF>> places(n);
    for (size_t i = 0; i < n; ++i)
        if (widgets[i].asks || at[i].topLeft() != widgets[i].frame.topLeft()) places[i] = at[i].topLeft();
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
