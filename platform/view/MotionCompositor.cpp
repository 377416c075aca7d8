#include "platform/view/MotionCompositor.h"

#include "platform/view/Node.h"
#include "platform/view/SerialFills.h"
#include "platform/view/SharedFrames.h"
#include "platform/view/Timeline.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace kb::view {

namespace {
// A composed motion's area is joined once for all its frames, whichever way its puts go: a ring of
// hundreds of thin rectangles into a dozen (a corner's arc in a few), which each frame then sends
// cut to what changed in each, so that the pixels sent stay near those that change.
constexpr qint64 composedJoinSlack = 32;
}  // namespace

MotionCompositor::~MotionCompositor() { SharedFrames::shared().forget(this); }

QRegion MotionCompositor::find(const std::optional<QRegion>& redrawn) {
    QImage& image = picture_.image;
    Layout& layout = picture_.layout;
    const double scale = picture_.scale;
    std::vector<std::pair<const LayoutBox*, qint64>> going;
    for (const Composed& c : composed_) going.emplace_back(c.timeline, c.nextMs);
    std::vector<Composed> before = std::move(composed_);
    composed_.clear();
    const QRegion redrawnPx = redrawn ? picture_.pixelsToRedraw(*redrawn) : QRegion();
    const double dpr = picture_.ratio;
    const int whole = int(std::lround(dpr));
    if (image.isNull() || !layout.root().node || whole < 1 || std::abs(dpr - whole) > 1e-9) return {};
    // Timelines whose one child is a composed motion, with nothing between them and the root that
    // turns, fades, spreads or layers what it draws; a widget's scale (a scale about a corner)
    // only moves and sizes its pixels.
    struct Found {
        const LayoutBox* timeline;
        std::vector<const LayoutBox*> path;
        QTransform toDevice;
    };
    std::vector<Found> found;
    std::vector<const LayoutBox*> path;
    const std::function<void(const LayoutBox&, const QTransform&)> walk = [&](const LayoutBox& b, const QTransform& toDevice) {
        QTransform t;
        const bool moves = transformOf(b, t);
        if ((moves && t.type() > QTransform::TxScale) || b.node->spreadsChildren() || b.node->opacity() != 1) return;
        if (const TimelineStep* st = timelineStepOf(b)) {
            if (b.children.size() == 1 && composedFrameOf(b.children[0])) {
                const bool goesOn = std::any_of(going.begin(), going.end(), [&](const auto& g) { return g.first == &b; });
                if (st->next || goesOn) {
                    found.push_back({&b, path, toDevice});
                    found.back().path.push_back(&b);
                }
                return;
            }
            // Any other timeline (a face that steps every second) may hold one: it is found again
            // whenever that timeline steps.
        }
        if (!b.node->drawsChildrenInPlace()) return;
        path.push_back(&b);
        const QTransform inner = moves ? t * toDevice : toDevice;
        for (const LayoutBox& c : b.children) walk(c, inner);
        path.pop_back();
    };
    walk(layout.root(), QTransform::fromScale(scale * dpr, scale * dpr));
    if (found.empty()) return {};
    SerialFills serial;
    QRegion changed;
    for (const Found& f : found) {
        const LayoutBox& leaf = f.timeline->children[0];
        const ComposedFrame frame = *composedFrameOf(leaf);
        const ComposedPlace place = composedPlace(leaf.rect, f.toDevice);
        if (place.size.isEmpty() || !frame.art) continue;
        Composed c;
        c.timeline = f.timeline;
        c.fps = timelineStepOf(*f.timeline)->fps;
        if (const auto& next = timelineStepOf(*f.timeline)->next) {
            c.nextMs = next->toMSecsSinceEpoch();
        } else {
            c.nextMs = std::find_if(going.begin(), going.end(), [&](const auto& g) { return g.first == f.timeline; })->second;
        }
        c.layers.origin = place.origin;
        c.layers.plate = sharedPlate(frame.art, place.size, place.scale);
        c.layers.area = c.layers.plate->area().translated(place.origin) & image.rect();
        if (c.layers.area.isEmpty()) continue;
        c.shown = PixelAreas::pointsHolding(c.layers.area, whole);
        const QRegion widened = PixelAreas::pixelsOfPoints(c.shown, whole) & image.rect();
        // A rebuild that drew nothing near it (a reading beside a turning rim) leaves it as it was,
        // drawn at its own frame: only the boxes it lies in are the new layout's.
        const auto same = std::find_if(before.begin(), before.end(), [&](const Composed& o) {
            return redrawn && o.layers.plate == c.layers.plate && o.layers.origin == place.origin && o.fps == c.fps &&
                   !redrawnPx.intersects(widened);
        });
        if (same != before.end()) {
            c.layers = std::move(same->layers);
            c.sends = std::move(same->sends);
            c.covered = same->covered;
            c.layersKey = same->layersKey;
            c.t = same->t;
            c.nextMs = same->nextMs;
            before.erase(same);
            if (!stillTimeline(layout, f.timeline)) continue;
            c.leaf = &f.timeline->children[0];
            for (const LayoutBox* b : f.path)
                if (b != f.timeline && timelineStepOf(*b)) c.within.push_back(b);
            setComposedTime(*c.leaf, c.t);
            composed_.push_back(std::move(c));
            continue;
        }
        c.sends = PixelAreas::joined(widened, composedJoinSlack);
        // What a full drawing draws beneath it, and over it into a clear layer; the picture
        // then put back.
        std::vector<quint32> kept;
        PixelAreas::pack(image, widened, kept);
        const Layout::Stepped step{f.timeline, c.layers.area, f.path};
        const auto drawPart = [&](bool beneath) {
            QPainter p(&image);
            p.setClipRegion(c.shown);
            PixelAreas::clearInClip(p, c.shown.boundingRect());
            p.scale(scale, scale);
            if (beneath) {
                layout.paintBeneath(p, widened, step);
                return;
            }
            const ComposedMotionsHidden hidden;
            layout.paintFrom(p, widened, step);
        };
        ++layersDrawn_;
        drawPart(true);
        c.layers.beneath = KeptPixels(image, c.layers.area);
        drawPart(false);
        c.layers.above = KeptPixels(image, c.layers.area, true);
        c.covered = !c.layers.above.isEmpty();
        c.layersKey = qHashMulti(c.layers.beneath.key(), c.layers.above.key());
        PixelAreas::unpack(image, widened, kept);
        if (!stillTimeline(layout, f.timeline)) continue;
        c.leaf = &f.timeline->children[0];
        for (const LayoutBox* b : f.path)
            if (b != f.timeline && timelineStepOf(*b)) c.within.push_back(b);
        c.t = frame.t;
        c.nextMs = nextChange(c, std::llround(c.t * 1000.0), c.nextMs - Schedule::referenceMs) + Schedule::referenceMs;
        // The frame at this layout's instant may differ from the one shown before (a face rebuilt
        // in a burst); what it changed is sent with the rest.
        if (!c.covered) PixelAreas::pack(image, c.layers.area, c.before);
        c.layers.compose(image, c.t);
        changed += c.covered ? c.shown : picture_.differingArea(c.layers.area, c.before);
        composed_.push_back(std::move(c));
    }
    return changed;
}

bool MotionCompositor::stillTimeline(Layout& layout, const LayoutBox* timeline) {
    // Its frames come from here on; the layout asks no step of it.
    if (!timelineStepOf(*timeline)->next) return true;
    auto entry = layout.entry(timeline);
    if (!entry) return false;
    auto still = std::make_shared<TimelineStep>(*timelineStepOf(entry->box));
    still->next.reset();
    entry->box.data = std::move(still);
    layout.putEntry(timeline, std::move(*entry));
    return true;
}

qint64 MotionCompositor::nextChange(const Composed& c, qint64 frame, qint64 next) {
    // A motion that says when its frame changes next is due then, on its grid: a burst is
    // composed while it runs, and the frame clock rests between bursts.
    const std::optional<double> change = c.layers.plate->changesAfter(double(frame) / 1000.0);
    if (!change || !std::isfinite(*change)) return next;
    return std::max(next, Schedule::frameAtOrAfter(c.fps, std::max(frame + 1, qint64(std::ceil(*change * 1000.0)))));
}

void MotionCompositor::nextFrame(std::optional<qint64>& next, double& fps) const {
    for (const Composed& c : composed_) {
        if (c.nextMs == std::numeric_limits<qint64>::max()) continue;  // its schedule has ended
        next = std::min(next.value_or(c.nextMs), c.nextMs);
        fps = std::max(fps, c.fps);
    }
}

bool MotionCompositor::composeDue(qint64 ms, FrameSends& sends) {
    bool any = false;
    for (Composed& c : composed_) {
        if (c.nextMs > ms) continue;
        // The frame a window drawn now shows (however late the wake-up), and the one after it, from
        // the motion's own schedule (a steady rate, or bursts).
        const Schedule::Instants entry = scheduleInstantsOf(*c.timeline, ms);
        const double t = double(entry.date - Schedule::referenceMs) / 1000.0;
        c.nextMs = entry.next ? *entry.next : std::numeric_limits<qint64>::max();
        if (entry.next)
            c.nextMs = nextChange(c, std::llround(t * 1000.0), c.nextMs - Schedule::referenceMs) + Schedule::referenceMs;
        setComposedTime(*c.leaf, t);
        c.timeline->holes.reset();
        // A frame that shows what the last one showed (a needle at rest) is neither composed nor sent.
        if (c.layers.plate->sameFrame(c.t, t)) {
            c.t = t;
            continue;
        }
        any = true;
        // A motion that may touch all of its area at every frame (a turning rim) sends only the
        // pixels its frame changed: fewer bytes for the server to read and fewer fences.
        if (c.layers.plate->reach(t).isEmpty()) {
            const std::vector<QRect> changed = composeAnywhere(c, t, ms);
            c.t = t;
            sends.send(changed);
            continue;
        }
        const QRegion touched = c.layers.compose(picture_.image, t, c.t);
        c.t = t;
        const QRegion points = touched == c.layers.area ? c.shown : PixelAreas::pointsHolding(touched, int(std::lround(picture_.ratio)));
        sends.send(points);
    }
    return any;
}

std::vector<QRect> MotionCompositor::composeAnywhere(Composed& c, double t, qint64 servedMs) {
    std::vector<SharedFrames::Composed>& shared = SharedFrames::shared().composedAt(servedMs);
    // Taken where another window composed it over the same pixels and shows it still: both showed
    // the frame before over the same layers, so only what that frame changed is copied.
    for (const SharedFrames::Composed& f : shared) {
        if (f.plate != c.layers.plate.get() || f.layers != c.layersKey || f.from != c.t || f.to != t || !f.by || f.by == this)
            continue;
        const int whole = int(std::lround(picture_.ratio));
        std::vector<QRect> px;
        px.reserve(f.changed.size());
        for (const QRect& r : f.changed) px.emplace_back(r.topLeft() * whole, r.size() * whole);
        if (!f.by->shows(c.layers.plate.get(), c.layersKey, t) || !c.layers.beneath.copy(f.by->picture_.image, picture_.image, px))
            continue;
        return f.changed;
    }
    // Its few joined rectangles, each cut to what changed in it.
    PixelAreas::pack(picture_.image, c.sends, c.before);
    c.layers.compose(picture_.image, t, c.t);
    std::vector<QRect> changed = picture_.differingRects(c.sends, c.before);
    shared.push_back({c.layers.plate.get(), c.layersKey, c.t, t, this, changed});
    return changed;
}

bool MotionCompositor::shows(const MotionPlate* plate, size_t layersKey, double t) const {
    return std::any_of(composed_.begin(), composed_.end(),
                       [&](const Composed& o) { return o.layers.plate.get() == plate && o.layersKey == layersKey && o.t == t; });
}

bool MotionCompositor::holds(const LayoutBox* box) const {
    return std::any_of(composed_.begin(), composed_.end(),
                       [&](const Composed& c) { return std::find(c.within.begin(), c.within.end(), box) != c.within.end(); });
}

bool MotionCompositor::reaches(const QRegion& px) const {
    return std::any_of(composed_.begin(), composed_.end(), [&](const Composed& c) { return c.layers.area.intersects(px); });
}

bool MotionCompositor::shownIn(const QRegion& points) const {
    return std::any_of(composed_.begin(), composed_.end(), [&](const Composed& c) { return c.shown.intersects(points); });
}

}  // namespace kb::view
