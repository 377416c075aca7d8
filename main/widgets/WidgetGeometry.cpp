#include "main/widgets/WidgetGeometry.h"

#include <algorithm>
#include <cmath>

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

std::optional<QPointF> broughtBack(const QRectF& f, const WidgetPlacement::Screens& screens) {
    for (const auto& s : screens.list)
        if (overlaps(s.visibleFrame, f)) return std::nullopt;
    const WidgetPlacement::Screen* target = screens.mainOrFirst();
    if (!target) return std::nullopt;
    const QPointF c = target->visibleFrame.center();
    return QPointF(c.x() - f.width() / 2, c.y() - f.height() / 2);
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
        const QRectF& vf = main->visibleFrame;
        const QPointF at = main->frame.topLeft() + *offset;
        step.origin = QPointF(size.width() >= vf.width() ? vf.x() : std::clamp(at.x(), vf.x(), maxX(vf) - size.width()),
                              size.height() >= vf.height() ? maxY(vf) - size.height()
                                                           : std::clamp(at.y(), vf.y(), maxY(vf) - size.height()));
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
