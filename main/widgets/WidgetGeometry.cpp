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

// Where a new body that must move would go, and the visible frame it must go into.
struct Wanted {
    QPointF at;
    QRectF area;
};

std::optional<Wanted> wantedPlace(const QRectF& f, const WidgetPlacement::Screens& screens) {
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

bool near(double a, double b) { return std::abs(a - b) < 0.5; }
bool sameArea(const QRectF& a, const QRectF& b) {
    return near(a.x(), b.x()) && near(a.y(), b.y()) && near(a.width(), b.width()) && near(a.height(), b.height());
}
bool sameArea(const std::optional<QRectF>& a, const std::optional<QRectF>& b) {
    if (!a || !b) return !a && !b;
    return sameArea(*a, *b);
}

// Whether two widgets were placed by the user as one arrangement, seen together as they are: then
// an overlap between them is the user's own.
bool oneArrangement(const Stored& a, const Stored& b) {
    return !a.standingIn && !b.standingIn && a.display == b.display && sameArea(a.area, b.area);
}

// The screen a widget shows on: the main screen while it stands in, else its display, else the one
// its place lies on, else the main screen; -1 for none.
int screenIndex(const Stored& w, const WidgetPlacement::Screens& screens) {
    const auto indexOf = [&](const WidgetPlacement::Screen* s) { return s ? int(s - screens.list.data()) : -1; };
    if (w.standingIn) return indexOf(screens.mainOrFirst());
    if (w.display)
        if (const auto* s = screens.withId(*w.display)) return indexOf(s);
    if (const auto* s = screens.screenOf(w.frame)) return indexOf(s);
    return indexOf(screens.mainOrFirst());
}

// How much the places of an arrangement made on a screen whose visible frame was `was` draw
// together along each axis on one whose visible frame is `now`, from the left and top edges: the
// share of its travel across the screen that the body with the least travel left keeps. One factor
// for all, so that bodies aligned in the arrangement stay aligned and the margins shrink alike.
// Never more than 1: on a larger screen the places keep their distances from those edges.
QSizeF drawnTogether(const std::vector<QRectF>& bodies, const QRectF& was, const QRectF& now) {
    double kx = 1, ky = 1;
    for (const QRectF& f : bodies) {
        kx = std::min(kx, std::max(0.0, now.width() - f.width()) / std::max(1.0, was.width() - f.width()));
        ky = std::min(ky, std::max(0.0, now.height() - f.height()) / std::max(1.0, was.height() - f.height()));
    }
    return {kx, ky};
}

// Where a body placed at `f` on a screen whose visible frame was `was` is wanted on one whose
// visible frame is `now`, its arrangement drawn together by `k`; always inside `now`.
QPointF scaledInto(const QRectF& f, const QRectF& was, const QRectF& now, const QSizeF& k) {
    const double x = now.x() + (f.x() - was.x()) * k.width();
    const double top = maxY(now) - (maxY(was) - maxY(f)) * k.height();
    return keptInside(QRectF(QPointF(x, top - f.height()), f.size()), now);
}

}  // namespace

std::optional<QPointF> broughtBack(const QRectF& f, const WidgetPlacement::Screens& screens,
                                   const std::vector<QRectF>& others) {
    const auto wanted = wantedPlace(f, screens);
    if (!wanted) return std::nullopt;
    const QRectF there(wanted->at, f.size());
    if (std::none_of(others.begin(), others.end(), [&](const QRectF& o) { return overlaps(o, there); })) return wanted->at;
    std::vector<QRectF> onArea;
    std::copy_if(others.begin(), others.end(), std::back_inserter(onArea), [&](const QRectF& o) { return overlaps(o, wanted->area); });
    if (const auto free = WidgetLayout::freePlaceNear(wanted->at, f.size(), wanted->area, onArea)) return free;
    return WidgetLayout::cascade(wanted->at, f.size(), wanted->area, others);
}

std::vector<QPointF> shownPlaces(const std::vector<Stored>& widgets, const WidgetPlacement::Screens& screens) {
    const size_t n = widgets.size();
    std::vector<QPointF> out(n);
    std::vector<int> screenOf(n, -1);
    for (size_t i = 0; i < n; ++i) {
        out[i] = widgets[i].frame.topLeft();
        if (!widgets[i].held) screenOf[i] = screenIndex(widgets[i], screens);
    }
    for (size_t s = 0; s < screens.list.size(); ++s) {
        const QRectF& area = screens.list[s].visibleFrame;
        if (!(area.width() > 0 && area.height() > 0)) continue;
        const QRectF room = area.adjusted(-1e-6, -1e-6, 1e-6, 1e-6);
        std::vector<size_t> members;
        for (size_t i = 0; i < n; ++i)
            if (screenOf[i] == int(s)) members.push_back(i);
        if (members.empty()) continue;
        // As stored, when every body can be seen and reached there and none covers another.
        const auto shownAsStored = [&](size_t i) {
            const Stored& w = widgets[i];
            if (room.contains(w.frame)) return true;
            // Partly off its screen as the user left it: not a place the screen shrank under.
            const bool leftSo = !w.standingIn && (!w.area || !w.area->adjusted(-1, -1, 1, 1).contains(w.frame));
            return leftSo && overlaps(area, w.frame) && topRowShown(w.frame, screens);
        };
        bool asStored = std::all_of(members.begin(), members.end(), shownAsStored);
        for (size_t a = 0; asStored && a < members.size(); ++a)
            for (size_t b = 0; asStored && b < a; ++b) {
                const Stored &wa = widgets[members[a]], &wb = widgets[members[b]];
                if (overlaps(wa.frame, wb.frame) && !oneArrangement(wa, wb)) asStored = false;
            }
        if (asStored) continue;
        // Laid out as a whole. A place whose screen is not known was made for one holding all the
        // places of its screen.
        QRectF unknown = area;
        for (size_t i : members)
            if (!widgets[i].area) unknown |= widgets[i].frame;
        // Each arrangement (the places made on one screen) drawn together as a whole.
        std::vector<std::pair<QRectF, QSizeF>> factors;
        const auto factorOf = [&](const QRectF& was) {
            for (const auto& [rect, k] : factors)
                if (sameArea(rect, was)) return k;
            std::vector<QRectF> arrangement;
            for (size_t i : members)
                if (sameArea(widgets[i].area.value_or(unknown), was)) arrangement.push_back(widgets[i].frame);
            factors.emplace_back(was, drawnTogether(arrangement, was, area));
            return factors.back().second;
        };
        std::vector<WidgetLayout::Item> items;
        for (size_t i : members) {
            const Stored& w = widgets[i];
            const QRectF was = w.area.value_or(unknown);
            // The arrangement as the user saw it, its screen's top-left corner on this one's.
            const QRectF layout = w.frame.translated(area.x() - was.x(), maxY(area) - maxY(was));
            items.push_back({w.frame.size(), scaledInto(w.frame, was, area, factorOf(was)), layout, w.reach});
        }
        std::vector<QRectF> fixed;
        for (size_t i = 0; i < n; ++i)
            if (screenOf[i] != int(s) && overlaps(QRectF(out[i], widgets[i].frame.size()), area))
                fixed.push_back(QRectF(out[i], widgets[i].frame.size()));
        if (const auto laid = WidgetLayout::together(items, area, fixed)) {
            for (size_t k = 0; k < members.size(); ++k) out[members[k]] = (*laid)[k];
            continue;
        }
        // No room for them all: a cascade in reading order, from where each would go.
        std::vector<QRectF> taken = fixed;
        for (size_t k : WidgetLayout::readingOrder(items)) {
            const QPointF at = WidgetLayout::cascade(items[k].wanted, items[k].size, area, taken);
            out[members[k]] = at;
            taken.push_back(QRectF(at, items[k].size));
        }
    }
    return out;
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
    return DisplayMemory{s->id, QPointF(f.x() - s->frame.x(), f.y() - s->frame.y()),
                         s->visibleFrame.translated(-s->frame.topLeft())};
}

std::optional<QPointF> onDisplay(const std::optional<QString>& display, const std::optional<QPointF>& offset,
                                 const WidgetPlacement::Screens& screens) {
    if (!display || !offset) return std::nullopt;
    if (const auto* s = screens.withId(*display)) return s->frame.topLeft() + *offset;
    return std::nullopt;
}

DisplaySync syncDisplay(const std::optional<QString>& display, const std::optional<QPointF>& offset,
                        Presence presence, const WidgetPlacement::Screens& screens, bool seenSinceStart) {
    using A = DisplaySync::Action;
    const bool attached =
        !display || screens.withId(*display);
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
