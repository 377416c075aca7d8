#include "platform/view/ViewHost.h"

#include "platform/Clock.h"
#include "platform/x11/WindowPixels.h"
#include "platform/view/ComposedMotion.h"
#include "platform/view/Effects.h"
#include "platform/view/SerialFills.h"
#include "platform/view/Ticker.h"
#include "platform/view/Timeline.h"

#include <QBackingStore>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QToolTip>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <numeric>

namespace kb::view {

namespace {

// How many pixels `area` (a region, or rectangles) holds.
template <class Rects>
size_t pixelsIn(const Rects& area) {
    size_t n = 0;
    for (const QRect& r : area) n += size_t(r.width()) * size_t(r.height());
    return n;
}

// The pixels of `image` in `area` (a region, or rectangles inside the image), its rectangles one
// after another, row by row.
template <class Rects>
void pack(const QImage& image, const Rects& area, std::vector<quint32>& into) {
    into.resize(pixelsIn(area));
    quint32* at = into.data();
    for (const QRect& r : area)
        for (int y = r.top(); y <= r.bottom(); ++y, at += r.width())
            std::memcpy(at, image.constScanLine(y) + size_t(r.left()) * 4, size_t(r.width()) * 4);
}

// Writes pixels packed by `pack` back in place.
void unpack(QImage& image, const QRegion& area, const std::vector<quint32>& from) {
    // The image's own memory, made its own once (a thin ring has hundreds of rows).
    uchar* const bits = image.bits();
    const auto line = size_t(image.bytesPerLine());
    const quint32* at = from.data();
    for (const QRect& r : area)
        for (int y = r.top(); y <= r.bottom(); ++y, at += r.width())
            std::memcpy(bits + size_t(y) * line + size_t(r.left()) * 4, at, size_t(r.width()) * 4);
}

// Writes back only `part` (inside `area`) of pixels packed over `area`.
void unpackPart(QImage& image, const QRegion& area, const std::vector<quint32>& from, const QRegion& part) {
    uchar* const bits = image.bits();
    const auto line = size_t(image.bytesPerLine());
    const quint32* at = from.data();
    for (const QRect& r : area) {
        for (const QRect& q : part) {
            const QRect c = r & q;
            for (int y = c.top(); y <= c.bottom(); ++y)
                std::memcpy(bits + size_t(y) * line + size_t(c.left()) * 4,
                            at + size_t(y - r.top()) * size_t(r.width()) + size_t(c.left() - r.left()), size_t(c.width()) * 4);
        }
        at += size_t(r.width()) * size_t(r.height());
    }
}

// The device pixels of a region of window points, `ratio` pixels to a point.
QRegion pixelsOfPoints(const QRegion& points, int ratio) {
    QRegion px;
    for (const QRect& r : points) px += QRect(r.topLeft() * ratio, r.size() * ratio);
    return px;
}

// Makes `rect` (window points) transparent inside the painter's clip, for a drawing afresh.
void clearInClip(QPainter& p, const QRectF& rect) {
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(rect, Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// The smallest rectangle (device pixels) inside `r` holding every pixel in which `image` differs
// from `before` (that rectangle's pixels, row by row); empty when they are equal.
QRect differingRect(const QImage& image, const QRect& r, const quint32* before) {
    const int w = r.width();
    const auto row = [&](int y) { return reinterpret_cast<const quint32*>(image.constScanLine(y)) + r.left(); };
    const auto was = [&](int y) { return before + size_t(y - r.top()) * size_t(w); };
    int top = -1, bottom = -1;
    for (int y = r.top(); y <= r.bottom(); ++y)
        if (std::memcmp(row(y), was(y), size_t(w) * 4) != 0) {
            if (top < 0) top = y;
            bottom = y;
        }
    if (top < 0) return {};
    int left = w, right = -1;
    for (int y = top; y <= bottom; ++y) {
        const quint32 *a = row(y), *b = was(y);
        for (int x = 0; x < left; ++x)
            if (a[x] != b[x]) { left = x; break; }
        for (int x = w - 1; x > right; --x)
            if (a[x] != b[x]) { right = x; break; }
    }
    return QRect(QPoint(r.left() + left, top), QPoint(r.left() + right, bottom));
}

// The pixels the last few steps drew, by everything drawn in their area: a step that draws the
// same views into the same pixels in another window (one motion on panels of one size) copies them
// instead of drawing them again. Frames drawn ahead are offered too, each until a while after its
// time.
struct SharedStep {
    size_t key = 0;
    QRegion area;
    std::shared_ptr<const std::vector<quint32>> pixels;
    QPointer<ViewHost> drawnBy;
    const LayoutBox* box = nullptr;  // the drawer's motion
    QDateTime due;  // when the frame is shown, on the clock the frames are drawn for
};
// Windows step together within a few milliseconds; older pixels are of frames gone by.
constexpr std::chrono::milliseconds sharedStepLife{500};
// Enough for a second of frames of a few panel sizes.
constexpr size_t sharedStepsKept = 32;
constexpr size_t sharedStepsPixels = 128 * 1024;
constexpr size_t sharedStepPixels = 16 * 1024;  // a larger area is drawn in each window
constexpr size_t movingUnderlayPixels = 64 * 1024;  // beneath a larger box, a moving piece's own area is drawn
constexpr size_t minCacheBudget = 2u << 20;
std::vector<SharedStep>& sharedSteps() {
    static std::vector<SharedStep> steps;
    return steps;
}
std::uint64_t sharedStepsTaken = 0;

// The frames of composed motions that may touch all of their area, composed at the wake-up being
// served, by what they were composed over: a window whose motion goes from the same frame to the
// same frame over the same pixels (a frost rim on every panel of one size) takes the pixels from
// the window that composed it, and sends what that one found changed.
struct SharedFrame {
    const MotionPlate* plate = nullptr;
    size_t layers = 0;  // the key of what lies beneath and over it, and where
    double from = 0, to = 0;
    QPointer<ViewHost> host;
    std::vector<QRect> changed;  // window points
};
struct SharedFrames {
    qint64 servedMs = 0;  // the wake-up they were composed at
    std::vector<SharedFrame> frames;
};
SharedFrames& sharedFrames() {
    static SharedFrames frames;
    return frames;
}

// How many pixels joining two rectangles of a change may add, pixels the window shows already (the
// picture's own). Where small puts go through memory shared with the server, a pixel costs us only
// a copy and the server's work follows the area: rectangles are joined far less.
qint64 joinSlack() { return x11::WindowPixels::putsShareMemory() ? 64 : 512; }
// A composed motion's area is joined once for all its frames, whichever way its puts go: a ring of
// hundreds of thin rectangles into a dozen (a corner's arc in a few), which each frame then sends
// cut to what changed in each, so that the pixels sent stay near those that change.
constexpr qint64 composedJoinSlack = 32;

// The rectangles of `area` with those lying close together joined, each join adding at most
// `slack` pixels, so a thin ring of hundreds of rectangles goes to the window in a few requests.
std::vector<QRect> joinedRects(const QRegion& area, qint64 slack) {
    const auto pixels = [](const QRect& r) { return qint64(r.width()) * r.height(); };
    std::vector<QRect> joined;
    for (QRect r : area) {
        // Into a rectangle it lies close to, and what that makes into any other it now lies close to.
        for (size_t i = 0; i < joined.size();) {
            const QRect both = joined[i] | r;
            if (pixels(both) > pixels(joined[i]) + pixels(r) + slack) {
                ++i;
                continue;
            }
            r = both;
            joined.erase(joined.begin() + std::ptrdiff_t(i));
            i = 0;
        }
        joined.push_back(r);
    }
    return joined;
}

// Whether steps can each be drawn over what lies beneath them: none is under a view that draws
// through a layer, and their pixels do not meet.
bool drawnApart(const std::vector<Layout::Stepped>& stepped) {
    if (std::any_of(stepped.begin(), stepped.end(), [](const Layout::Stepped& st) { return st.path.empty(); })) return false;
    for (size_t i = 0; i < stepped.size(); ++i)
        for (size_t j = i + 1; j < stepped.size(); ++j)
            if (stepped[i].area.intersects(stepped[j].area)) return false;
    return true;
}

// The window points holding any of `px` (device pixels, `whole` to a point).
QRegion pointsHolding(const QRegion& px, int whole) {
    QRegion points;
    for (const QRect& r : px)
        points += QRect(QPoint(r.left() / whole, r.top() / whole),
                        QPoint((r.right() + whole) / whole - 1, (r.bottom() + whole) / whole - 1));
    return points;
}

// What a window is sent through the X connection itself (about the buffer xcb writes out in one go).
constexpr qint64 directPutBytes = 16 * 1024;

// The next frames of timelines that step apart are drawn ahead for up to this long, this many and
// this many pixels (before and after, of every frame).
constexpr std::chrono::milliseconds aheadSpan{1000};
constexpr size_t aheadFrames = 16;
constexpr size_t aheadPixels = 64 * 1024;

QSize devicePixels(QSize logical, double dpr) {
    return QSize(int(std::ceil(logical.width() * dpr - 1e-6)), int(std::ceil(logical.height() * dpr - 1e-6)));
}

}  // namespace

ViewHost::ViewHost(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
}

ViewHost::~ViewHost() {
    picture_ = QImage();
    countPicture();
}

void ViewHost::countPicture() {
    static size_t all = 0;
    const auto bytes = size_t(picture_.sizeInBytes());
    if (bytes == pictureBytes_) return;
    all = all + bytes - pictureBytes_;
    pictureBytes_ = bytes;
    Effects::setCacheBudget(all == 0 ? Effects::cacheBudgetBytes : std::max(all / 2, minCacheBudget));
}

void ViewHost::setContent(std::function<View()> build) {
    build_ = std::move(build);
    redraw();
}

void ViewHost::setEnvironment(const Environment& e) {
    environment_ = e;
    redraw();
}

void ViewHost::setContentScale(double scale) {
    scale_ = std::isfinite(scale) && scale > 0 ? scale : 1.0;
    redraw();
}

void ViewHost::redraw() {
    stale_ = true;
    if (queued_) return;
    queued_ = true;
    // Every change of one event (a reading, a setting, a hover) makes one build.
    QMetaObject::invokeMethod(this, [this] {
        queued_ = false;
        if (stale_) refresh();
    }, Qt::QueuedConnection);
}

void ViewHost::redrawFor(const ReadSource& source) {
    if (stale_ || reads_.changedSince(source)) redraw();
}

void ViewHost::setOnScreen(bool on) {
    if (onScreen_ == on) return;
    onScreen_ = on;
    if (!on) {
        Ticker::shared().cancel(this);
        stale_ = true;
        return;
    }
    redraw();
}

bool ViewHost::timerActive() const { return Ticker::shared().pending(this) && !PauseGate::shared().paused(); }

void ViewHost::refresh(bool quiet) {
    // Out of sight nothing is built; the first paint or the return on screen builds afresh.
    if (!build_ || (!quiet && (!onScreen_ || !isVisible()))) {
        stale_ = true;
        Ticker::shared().cancel(this);
        return;
    }
    SerialFills serial;
    // Everything built, laid out and drawn now reads afresh.
    reads_.clear();
    const ReadLog::Scope reading(reads_);
    const double dpr = devicePixelRatioF();
    const QSize pixels = devicePixels(size(), dpr);
    LayoutOptions o;
    o.environment = environment_;
    ++builds_;
    stale_ = false;
    underlays_.clear();
    ahead_ = {};
    if (picture_.size() == pixels && picture_.devicePixelRatio() == dpr && layout_.root().node) {
        // Only what differs from the kept layout is drawn again, over the kept picture. Rounded
        // as a full drawing's painter would round it.
        if (pixelScale_.scale != scale_ || pixelScale_.ratio != picture_.devicePixelRatio()) {
            QPainter p(&picture_);
            p.scale(scale_, scale_);
            pixelScale_ = {scale_, picture_.devicePixelRatio(), deviceScale(p)};
        }
        o.pixelScale = pixelScale_.pixels;
        Layout next = kb::view::layout(build(), QSizeF(size()) / scale_, o);
        const auto area = next.changedFrom(layout_, o.pixelScale);
        layout_ = std::move(next);
        QRegion changed = area ? redrawArea(*area) : redrawArea(QRegion(picture_.rect()));
        changed += findComposed();
        schedule();
        if (!quiet && !changed.isEmpty() && !sendDirect(changed)) update(changed);
        if (onPicture && !changed.isEmpty()) onPicture(picture_);
        return;
    }
    QImage next = scaledImage(pixels, dpr);
    {
        QPainter p(&next);
        p.scale(scale_, scale_);
        layout_ = kb::view::render(build(), p, QSizeF(size()) / scale_, o);
    }
    picture_ = std::move(next);
    countPicture();
    findComposed();
    schedule();
    if (!quiet) update();
    if (onPicture) onPicture(picture_);
}

View ViewHost::build() {
    const std::uint64_t reads = Clock::sharedReads();
    View v = build_();
    builtFromTime_ = Clock::sharedReads() != reads;
    return v;
}

bool ViewHost::takesPictureDirectly() {
    const auto id = std::uint32_t(window()->internalWinId());
    if (!id || devicePixelRatioF() != 1.0) return false;
    if (directWindow_ != id) {  // asked once of each window (a window made again is asked again)
        directWindow_ = id;
        directTakes_ = x11::WindowPixels::takesArgb32(id);
    }
    return directTakes_;
}

void ViewHost::setShownDirectly(bool on) {
    if (on == shownDirectly_) return;
    shownDirectly_ = on;
    window()->setAttribute(Qt::WA_PaintOnScreen, on);
    if (!on) window()->update();  // Qt's store shows it from now on
}

void ViewHost::showAgain(const QRegion& area) {
    ++paints_;
    QRegion shown = area & rect();
    const double dpr = devicePixelRatioF();
    if (stale_ || picture_.size() != devicePixels(size(), dpr) || picture_.devicePixelRatio() != dpr) {
        refresh(true);
        shown = rect();  // a new picture: all of it
    }
    if (picture_.isNull()) return;
    if (!shown.isEmpty() && !sendDirect(shown)) update(shown);
}

QPaintEngine* ViewHost::paintEngine() const { return shownDirectly_ ? nullptr : QWidget::paintEngine(); }

void ViewHost::paintEvent(QPaintEvent* e) {
    // On screen (not a grab): there is no store to paint into.
    if (shownDirectly_ && !redirected(nullptr)) return showAgain(e->region());
    ++paints_;
    SerialFills serial;
    const double dpr = devicePixelRatioF();
    if (stale_ || picture_.size() != devicePixels(size(), dpr) || picture_.devicePixelRatio() != dpr) refresh(true);
    if (picture_.isNull()) return;
    QPainter p(this);
    // Rectangle by rectangle, each a plain copy of the kept picture.
    for (const QRect& r : e->region()) {
        const QRectF device(QPointF(r.topLeft()) * dpr, QSizeF(r.size()) * dpr);
        p.drawImage(QRectF(r), picture_, device);
    }
}

void ViewHost::resizeEvent(QResizeEvent* e) {
    stale_ = true;
    QWidget::resizeEvent(e);
}

void ViewHost::schedule() {
    std::optional<qint64> next;
    if (const auto n = layout_.nextUpdate()) next = n->toMSecsSinceEpoch();
    double fps = layout_.frameRate();
    for (const Composed& c : composed_) {
        if (c.nextMs == std::numeric_limits<qint64>::max()) continue;  // its schedule has ended
        next = std::min(next.value_or(c.nextMs), c.nextMs);
        fps = std::max(fps, c.fps);
    }
    if (!next || !onScreen_) return Ticker::shared().cancel(this);
    QPointer<ViewHost> self(this);
    Ticker::shared().request(this, QDateTime::fromMSecsSinceEpoch(*next, Qt::UTC), [self] { if (self) self->step(); }, fps);
}

void ViewHost::step() {
    if (stale_ || !build_ || !onScreen_ || !isVisible()) return refresh();
    const QDateTime now = Ticker::shared().now();
    composeDue(now);
    // Nothing else due: the composed frames were all.
    const auto next = layout_.nextUpdate();
    const bool aheadDue = !ahead_.frames.empty() && ahead_.frames.front().at <= now;
    if (!aheadDue && (!next || *next > now.addMSecs(Ticker::batchMs))) return schedule();
    // Frames drawn ahead are shown; a timeline due with them that was not drawn ahead (the
    // seconds beside a pulse) steps at the same wake-up.
    if (showAhead()) {
        const auto after = layout_.nextUpdate();
        if (!after || *after > now.addMSecs(Ticker::batchMs)) return;
    }
    // A timeline's entries read along with the rest of the view.
    const ReadLog::Scope reading(reads_);
    const double dpr = devicePixelRatioF();
    const double s = scale_ * dpr;
    std::vector<Layout::Stepped> stepped;
    // A timeline's next entry is laid out alone unless the view around it read the time.
    const auto changed = layout_.restep(Ticker::shared().now(), s, &stepped, !builtFromTime_);
    if (!changed) return refresh();
    forgetUnderlaysMet(stepped);
    // A composed motion inside a timeline that stepped was laid out anew with it.
    const bool composedStepped = std::any_of(stepped.begin(), stepped.end(), [&](const Layout::Stepped& st) { return holdsComposed(st.box); });
    // Steps apart from each other (the hands of several dials) are each drawn over what lies
    // beneath them; steps whose pixels meet are drawn together.
    QRegion differs;
    if (drawnApart(stepped))
        for (const Layout::Stepped& st : stepped) differs += redrawArea(st.area, &st);
    else
        differs = redrawArea(*changed);
    // What lies beneath or over a composed motion changed: its layers are kept afresh.
    if (composedStepped || std::any_of(composed_.begin(), composed_.end(), [&](const Composed& c) { return c.shown.intersects(differs); }))
        differs += findComposed();
    schedule();
    if (!differs.isEmpty() && !sendDirect(differs)) update(differs);
    drawAhead();
}

QRegion ViewHost::findComposed() {
    // Found again in the same layout (what lies beneath or over one changed), a motion goes on
    // from the frame it is at.
    std::vector<std::pair<const LayoutBox*, qint64>> going;
    for (const Composed& c : composed_) going.emplace_back(c.timeline, c.nextMs);
    composed_.clear();
    const double dpr = devicePixelRatioF();
    const int whole = int(std::lround(dpr));
    if (picture_.isNull() || !layout_.root().node || whole < 1 || std::abs(dpr - whole) > 1e-9) return {};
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
    walk(layout_.root(), QTransform::fromScale(scale_ * dpr, scale_ * dpr));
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
        c.layers.area = c.layers.plate->area().translated(place.origin) & picture_.rect();
        if (c.layers.area.isEmpty()) continue;
        c.shown = pointsHolding(c.layers.area, whole);
        const QRegion widened = pixelsOfPoints(c.shown, whole) & picture_.rect();
        c.sends = joinedRects(widened, composedJoinSlack);
        // What a full drawing draws beneath it, and over it into a clear layer; the picture
        // then put back.
        std::vector<quint32> kept;
        pack(picture_, widened, kept);
        const Layout::Stepped step{f.timeline, c.layers.area, f.path};
        const auto drawPart = [&](bool beneath) {
            QPainter p(&picture_);
            p.setClipRegion(c.shown);
            clearInClip(p, c.shown.boundingRect());
            p.scale(scale_, scale_);
            if (beneath) {
                layout_.paintBeneath(p, widened, step);
                return;
            }
            const ComposedMotionsHidden hidden;
            layout_.paintFrom(p, widened, step);
        };
        drawPart(true);
        c.layers.beneath = KeptPixels(picture_, c.layers.area);
        drawPart(false);
        c.layers.above = KeptPixels(picture_, c.layers.area, true);
        c.covered = !c.layers.above.isEmpty();
        c.layersKey = qHashMulti(c.layers.beneath.key(), c.layers.above.key());
        unpack(picture_, widened, kept);
        // Its frames come from here on; the layout asks no step of it.
        if (timelineStepOf(*f.timeline)->next) {
            auto entry = layout_.entry(f.timeline);
            if (!entry) continue;
            auto still = std::make_shared<TimelineStep>(*timelineStepOf(entry->box));
            still->next.reset();
            entry->box.data = std::move(still);
            layout_.putEntry(f.timeline, std::move(*entry));
        }
        c.leaf = &f.timeline->children[0];
        for (const LayoutBox* b : f.path)
            if (b != f.timeline && timelineStepOf(*b)) c.within.push_back(b);
        c.t = frame.t;
        c.nextMs = nextChange(c, std::llround(c.t * 1000.0), c.nextMs - Schedule::referenceMs) + Schedule::referenceMs;
        // The frame at this layout's instant may differ from the one shown before (a face rebuilt
        // in a burst); what it changed is sent with the rest.
        if (!c.covered) pack(picture_, c.layers.area, c.before);
        c.layers.compose(picture_, c.t);
        changed += c.covered ? c.shown : differingArea(c.layers.area, c.before);
        composed_.push_back(std::move(c));
    }
    return changed;
}

qint64 ViewHost::nextChange(const Composed& c, qint64 frame, qint64 next) {
    // A motion that says when its frame changes next is due then, on its grid: a burst is
    // composed while it runs, and the frame clock rests between bursts.
    const std::optional<double> change = c.layers.plate->changesAfter(double(frame) / 1000.0);
    if (!change || !std::isfinite(*change)) return next;
    return std::max(next, Schedule::frameAtOrAfter(c.fps, std::max(frame + 1, qint64(std::ceil(*change * 1000.0)))));
}

bool ViewHost::composeDue(const QDateTime& now) {
    const qint64 ms = now.toMSecsSinceEpoch();
    bool any = false;
    for (Composed& c : composed_) {
        if (c.nextMs > ms) continue;
        // The frame a window drawn now shows (however late the wake-up), and the one after it, from
        // the motion's own schedule (a steady rate, or bursts).
        const Schedule::Entry entry = scheduleEntryOf(*c.timeline, now);
        const double t = Schedule::secondsSinceReference(entry.date);
        c.nextMs = entry.next ? entry.next->toMSecsSinceEpoch() : std::numeric_limits<qint64>::max();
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
            if (changed.empty() || sendDirect(changed)) continue;
            QRegion points;
            for (const QRect& r : changed) points += r;
            update(points);
            continue;
        }
        const QRegion touched = c.layers.compose(picture_, t, c.t);
        c.t = t;
        const QRegion points = touched == c.layers.area ? c.shown : pointsHolding(touched, int(std::lround(devicePixelRatioF())));
        if (!sendDirect(points)) update(points);
    }
    return any;
}

std::vector<QRect> ViewHost::composeAnywhere(Composed& c, double t, qint64 servedMs) {
    SharedFrames& shared = sharedFrames();
    if (shared.servedMs != servedMs) {
        shared.servedMs = servedMs;
        shared.frames.clear();
    }
    // Taken where another window composed it over the same pixels and shows it still.
    for (const SharedFrame& f : shared.frames) {
        if (f.plate != c.layers.plate.get() || f.layers != c.layersKey || f.from != c.t || f.to != t || !f.host || f.host == this)
            continue;
        const auto shows = [&](const Composed& o) { return o.layers.plate == c.layers.plate && o.layersKey == c.layersKey && o.t == t; };
        if (std::none_of(f.host->composed_.begin(), f.host->composed_.end(), shows) || !c.layers.beneath.copy(f.host->picture_, picture_))
            continue;
        return f.changed;
    }
    // Its few joined rectangles, each cut to what changed in it.
    pack(picture_, c.sends, c.before);
    c.layers.compose(picture_, t, c.t);
    std::vector<QRect> changed = differingRects(c.sends, c.before);
    shared.frames.push_back({c.layers.plate.get(), c.layersKey, c.t, t, this, changed});
    return changed;
}

void ViewHost::drawAhead() {
    ahead_ = {};
    const double s = scale_ * devicePixelRatioF();
    const QDateTime until = Ticker::shared().now().addMSecs(aheadSpan.count());
    const auto drawnOver = [&](const LayoutBox* box) {
        return std::find_if(underlays_.begin(), underlays_.end(), [&](const Underlay& u) { return u.box == box; });
    };
    // The timelines the frames step, with their entries as shown (put back at the end) and whether
    // their frames are offered to other windows: a motion that other windows show too offers every
    // frame it draws ahead, and takes those another window drew ahead (offered too while it is not
    // known whether other windows show it: its first step drawn).
    struct Stepping {
        const LayoutBox* box;
        Layout::Entry shown;
        bool shares;
    };
    std::vector<Stepping> steppings;
    size_t pixels = 0;
    std::vector<std::vector<quint32>> before;  // each frame's area as the frame before shows it
    for (auto next = layout_.nextSteps();
         next && next->at <= until && ahead_.frames.size() < aheadFrames && pixels <= aheadPixels; next = layout_.nextSteps()) {
        // Only timelines that step apart, each drawn over what lies beneath it (its first step
        // drawn as usual).
        bool drawable = true;
        for (const LayoutBox* box : next->boxes) {
            // A timeline that holds a composed motion steps only when it is due (its motion is then
            // found afresh).
            if (holdsComposed(box)) {
                drawable = false;
                break;
            }
            const auto u = drawnOver(box);
            drawable = u != underlays_.end();
            if (!drawable) break;
            if (std::none_of(steppings.begin(), steppings.end(), [&](const Stepping& st) { return st.box == box; })) {
                auto shown = layout_.entry(box);
                if (!(drawable = shown.has_value())) break;
                steppings.push_back({box, std::move(*shown), u->shares || u->unshared == 0});
            }
        }
        if (!drawable) break;
        std::vector<Layout::Stepped> stepped;
        const std::uint64_t reads = Clock::sharedReads();
        const auto changed = layout_.restep(next->at, s, &stepped, !builtFromTime_);
        // An entry that read the present time cannot be drawn before its time (the entries are
        // put back with those shown).
        if (!changed || Clock::sharedReads() != reads) break;
        forgetUnderlaysMet(stepped);
        Ahead::Frame frame{next->at, pixelsToRedraw(*changed), {}, {}, {}};
        // A composed motion's frames are its own: a frame that reaches one is drawn in its turn.
        if (std::any_of(composed_.begin(), composed_.end(), [&](const Composed& c) { return c.layers.area.intersects(frame.area); })) break;
        pack(picture_, frame.area, before.emplace_back());
        Drawn drawn{next->at, {}, {}};
        if (drawnApart(stepped)) {
            for (const Layout::Stepped& st : stepped) {
                // Each frame of a shared motion is offered, whether or not the last was taken.
                const auto u = drawnOver(st.box);
                const auto was =
                    std::find_if(steppings.begin(), steppings.end(), [&](const Stepping& x) { return x.box == st.box; });
                if (u != underlays_.end() && was != steppings.end()) u->shares = was->shares;
                frame.differs += redrawArea(st.area, &st, &drawn);
            }
        } else {
            frame.differs = redrawArea(*changed);
        }
        if (stepped.size() == 1 && drawn.pixels && drawn.area == frame.area) {
            frame.pixels = std::move(drawn.pixels);
        } else {
            auto own = std::make_shared<std::vector<quint32>>();
            pack(picture_, frame.area, *own);
            frame.pixels = std::move(own);
        }
        for (const Layout::Stepped& st : stepped)
            if (auto entry = layout_.entry(st.box)) frame.entries.emplace_back(st.box, std::move(*entry));
        pixels += 2 * pixelsIn(frame.area);
        ahead_.frames.push_back(std::move(frame));
    }
    // The picture and the tree back as they are shown.
    for (size_t i = ahead_.frames.size(); i-- > 0;) unpack(picture_, ahead_.frames[i].area, before[i]);
    for (Stepping& st : steppings) layout_.putEntry(st.box, std::move(st.shown));
}

bool ViewHost::holdsComposed(const LayoutBox* box) const {
    return std::any_of(composed_.begin(), composed_.end(),
                       [&](const Composed& c) { return std::find(c.within.begin(), c.within.end(), box) != c.within.end(); });
}

void ViewHost::forgetUnderlaysMet(const std::vector<Layout::Stepped>& stepped) {
    // What a step changes may lie beneath another timeline.
    std::erase_if(underlays_, [&](const Underlay& u) {
        return std::any_of(stepped.begin(), stepped.end(),
                           [&](const Layout::Stepped& st) { return st.box != u.box && st.area.intersects(u.area); });
    });
}

bool ViewHost::showAhead() {
    if (ahead_.frames.empty()) return false;
    const QDateTime now = Ticker::shared().now();
    // The frames due (a late wake-up shows no frame it missed), applied in turn; each timeline
    // takes its last entry among them.
    QRegion differs;
    std::vector<std::pair<const LayoutBox*, Layout::Entry>> entries;
    while (!ahead_.frames.empty() && ahead_.frames.front().at <= now) {
        Ahead::Frame& frame = ahead_.frames.front();
        unpack(picture_, frame.area, *frame.pixels);
        differs += frame.differs;
        for (auto& [box, entry] : frame.entries) {
            const auto it = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.first == box; });
            if (it != entries.end()) it->second = std::move(entry);
            else entries.emplace_back(box, std::move(entry));
        }
        ahead_.frames.pop_front();
    }
    for (auto& [box, entry] : entries) layout_.putEntry(box, std::move(entry));
    schedule();
    if (!differs.isEmpty() && !sendDirect(differs)) update(differs);
    return true;
}

bool ViewHost::sendDirect(const QRegion& area) { return sendDirect(joinedRects(area, joinSlack())); }

bool ViewHost::sendDirect(const std::vector<QRect>& rects) {
    // Only where window points are the picture's pixels and the window takes them as they are.
    if (devicePixelRatioF() != 1.0 || picture_.devicePixelRatio() != 1.0) {
        setShownDirectly(false);
        return false;
    }
    QWidget* top = window();
    const auto id = std::uint32_t(top->internalWinId());
    if (!id) return false;
    if (!takesPictureDirectly()) {
        setShownDirectly(false);
        return false;
    }
    if (shownDirectly_) {
        // The window has no store: the picture goes to it as it is.
        const QPoint offset = mapTo(top, QPoint());
        for (const QRect& r : rects) x11::WindowPixels::put(id, picture_, r, r.topLeft() + offset);
        return true;
    }
    QWindow* handle = top->windowHandle();
    QBackingStore* store = top->backingStore();
    if (!handle || !handle->isExposed() || !store) return false;
    QPaintDevice* device = store->paintDevice();
    if (!device || device->devType() != QInternal::Image) return false;
    const QImage& shown = *static_cast<QImage*>(device);
    if (shown.format() != QImage::Format_ARGB32_Premultiplied) return false;
    const QPoint offset = mapTo(top, QPoint());
    const QRect bounds = std::accumulate(rects.begin(), rects.end(), QRect(), [](const QRect& a, const QRect& b) { return a | b; });
    if (!shown.rect().contains(bounds.translated(offset))) return false;
    qint64 bytes = 0;
    for (const QRect& r : rects) bytes += qint64(r.width()) * r.height() * 4;
    if (shown.constBits() != directBits_) {
        directBits_ = shown.constBits();
        directShared_ = x11::WindowPixels::inSharedMemory(directBits_);
    }
    // A few rows go out with the connection's next write, together with what other windows sent
    // meanwhile; more than its buffer holds would be written at once anyway, so the store presents
    // them from the memory it shares with the server, and no pixels cross the connection. A store
    // in our own memory presents only what Qt painted: then everything goes through the connection.
    const bool small = bytes <= directPutBytes || !directShared_;
    QRegion sent;
    for (const QRect& r : rects) {
        // Qt's store keeps the same pixels, so whatever it shows again later (an expose) is current.
        // Written in place: it is the memory the window system reads, never to be detached.
        for (int y = r.top(); y <= r.bottom(); ++y)
            std::memcpy(const_cast<uchar*>(shown.constScanLine(y + offset.y())) + size_t(r.left() + offset.x()) * 4,
                        picture_.constScanLine(y) + size_t(r.left()) * 4, size_t(r.width()) * 4);
        if (small) x11::WindowPixels::put(id, picture_, r, r.topLeft() + offset);
        else sent += r.translated(offset);
    }
    if (!small) store->flush(sent, handle);
    return true;
}

QRegion ViewHost::redrawArea(const QRegion& changed, const Layout::Stepped* split, Drawn* drawn) {
    const double dpr = devicePixelRatioF();
    // The painter's clip is set in window points: at a whole pixel ratio the area is widened to
    // whole points and drawn in one pass; at any other ratio it is drawn rectangle by rectangle.
    const int whole = int(std::lround(dpr));
    struct Pass {
        QRegion device;  // device pixels
        QRegion points;  // the clip in window points, at a whole ratio
        QRectF area;     // the clip in window points, otherwise
    };
    std::vector<Pass> passes;
    QRegion points;
    const QRegion px = pixelsToRedraw(changed, &points);
    if (px.isEmpty()) return {};
    if (whole == 1 && std::abs(dpr - 1) < 1e-9) {
        // Points are pixels: the area as it is (a ring holds a hundred rectangles, each one added
        // alone costs as many).
        passes.push_back({px, px, {}});
    } else if (std::abs(dpr - whole) < 1e-9 && whole >= 1) {
        passes.push_back({px, points, {}});
    } else {
        for (const QRect& r : px) passes.push_back({QRegion(r), {}, QRectF(QPointF(r.topLeft()) / dpr, QSizeF(r.size()) / dpr)});
    }
    SerialFills serial;
    // A step drawn in one pass takes what lies beneath it from its underlay, drawn once; the
    // underlay also keeps whether that motion's steps are shared.
    Underlay* underlay = nullptr;
    if (split && passes.size() == 1) {
        const auto it = std::find_if(underlays_.begin(), underlays_.end(), [&](const Underlay& u) { return u.box == split->box; });
        if (it != underlays_.end()) {
            underlay = &*it;
        } else {
            underlay = &underlays_.emplace_back();
            underlay->box = split->box;
        }
    }
    // Looked up while this motion's steps are shared, and now and then otherwise: a motion no
    // other window shows would pay for the key at every step. Counted for each motion apart, so a
    // window's other motions cannot make the look-ups always fall on the same one.
    std::optional<size_t> key;
    if (underlay && pixelsIn(px) <= sharedStepPixels && (underlay->shares || ++underlay->unshared % 16 == 0)) {
        key = layout_.areaKey(px, scale_ * dpr);
        underlay->shares = false;
    }
    auto& shared = sharedSteps();
    // Aged on the frames' own clock: a busy process that steps late still finds the frames of the
    // instant it steps to.
    const QDateTime now = Clock::shared().now();
    std::erase_if(shared, [&](const SharedStep& s) { return s.due.msecsTo(now) > sharedStepLife.count(); });
    const auto same = key ? std::find_if(shared.begin(), shared.end(), [&](const SharedStep& s) { return s.key == *key && s.area == px; })
                          : shared.end();
    if (same != shared.end()) {
        // What differs between the kept pixels and the shared ones, found before they are taken.
        const QRegion differs = differingArea(px, *same->pixels);
        unpack(picture_, px, *same->pixels);
        underlay->shares = true;
        if (same->drawnBy) same->drawnBy->stepsShared(same->box);
        if (drawn) {
            drawn->area = px;
            drawn->pixels = same->pixels;
        }
        std::rotate(shared.begin(), same, same + 1);
        ++sharedStepsTaken;
        return differs;
    }
    std::vector<quint32> before;  // the area as it was, to find what the drawing changed
    pack(picture_, px, before);
    bool kept = false;
    if (underlay && underlay->area == px) {
        unpack(picture_, px, underlay->pixels);
        kept = true;
    } else if (underlay && !underlay->area.isEmpty() && !passes.front().points.isEmpty()) {
        // A motion whose pieces travel changes a new area at every step: what lies beneath its
        // whole box is kept instead, drawn once, and each step takes its own area from it.
        if (px.subtracted(underlay->area).isEmpty() || keepBeneathBox(*underlay, *split, passes.front().points, whole)) {
            unpackPart(picture_, underlay->area, underlay->pixels, px);
            kept = true;
        }
    }
    for (const Pass& pass : passes) {
        const QRegion& device = pass.device;
        // The whole tree drawn again inside the area only (what cannot reach it is skipped): the
        // same pixels a full drawing makes there.
        QPainter p(&picture_);
        if (!pass.points.isEmpty()) p.setClipRegion(pass.points);
        else p.setClipRect(pass.area);
        if (!kept) clearInClip(p, QRectF(QPointF(device.boundingRect().topLeft()) / dpr, QSizeF(device.boundingRect().size()) / dpr));
        p.scale(scale_, scale_);
        if (!underlay) {
            layout_.paint(p, device);
            continue;
        }
        if (!kept) {
            layout_.paintBeneath(p, device, *split);
            underlay->area = px;
            pack(picture_, px, underlay->pixels);
        }
        layout_.paintFrom(p, device, *split);
    }
    if (key) {
        auto pixels = std::make_shared<std::vector<quint32>>();
        pack(picture_, px, *pixels);
        // Offered until a while after the frame's time (a frame drawn ahead is shown later).
        const qint64 ahead = drawn && drawn->at ? std::max<qint64>(0, now.msecsTo(*drawn->at)) : 0;
        shared.insert(shared.begin(), SharedStep{*key, px, pixels, this, split->box, now.addMSecs(ahead)});
        size_t offered = 0;
        const auto full = std::find_if(shared.begin(), shared.end(), [&](const SharedStep& s) {
            offered += s.pixels->size();
            return offered > sharedStepsPixels;
        });
        shared.erase(full == shared.begin() ? full + 1 : full, shared.end());
        if (shared.size() > sharedStepsKept) shared.pop_back();
        if (drawn) {
            drawn->area = px;
            drawn->pixels = std::move(pixels);
        }
    }
    return differingArea(px, before);
}

QRegion ViewHost::pixelsToRedraw(const QRegion& changed, QRegion* points) const {
    const double dpr = devicePixelRatioF();
    const int whole = int(std::lround(dpr));
    // At a whole ratio other than 1, widened to whole points.
    if (whole > 1 && std::abs(dpr - whole) < 1e-9) {
        QRegion held = pointsHolding(changed & picture_.rect(), whole);
        const QRegion px = pixelsOfPoints(held, whole) & picture_.rect();
        if (points) *points = std::move(held);
        return px;
    }
    return changed & picture_.rect();
}

bool ViewHost::keepBeneathBox(Underlay& underlay, const Layout::Stepped& step, const QRegion& points, int ratio) {
    const QRectF box = memoisedBounds(*step.box);
    const QRegion within = QRegion(QRectF(box.topLeft() * scale_, box.size() * scale_).toAlignedRect()) | points;
    const QRegion device = pixelsOfPoints(within, ratio) & picture_.rect();
    if (pixelsIn(device) > movingUnderlayPixels) return false;
    // Drawn over the picture and taken, then the picture put back as it was.
    std::vector<quint32> shown;
    pack(picture_, device, shown);
    {
        QPainter p(&picture_);
        p.setClipRegion(within);
        clearInClip(p, within.boundingRect());
        p.scale(scale_, scale_);
        layout_.paintBeneath(p, device, step);
    }
    underlay.area = device;
    pack(picture_, device, underlay.pixels);
    unpack(picture_, device, shown);
    return true;
}

QRegion ViewHost::differingArea(const QRegion& px, const std::vector<quint32>& before) const {
    bool edgeToEdge = true;  // every rectangle differs to its edges (a rim's colours)
    const std::vector<QRect> differs = differingRects(px, before, &edgeToEdge);
    if (edgeToEdge && devicePixelRatioF() == 1.0) return px;
    QRegion area;
    for (const QRect& r : differs) area += r;
    return area;
}

template <class Rects>
std::vector<QRect> ViewHost::differingRects(const Rects& px, const std::vector<quint32>& before, bool* edgeToEdge) const {
    const double dpr = devicePixelRatioF();
    std::vector<QRect> differs;
    const quint32* was = before.data();
    for (const QRect& r : px) {
        // Only the rows and columns that differ.
        const QRect d = differingRect(picture_, r, was);
        was += size_t(r.width()) * size_t(r.height());
        if (edgeToEdge) *edgeToEdge = *edgeToEdge && d == r;
        if (!d.isEmpty()) differs.push_back(QRectF(QPointF(d.topLeft()) / dpr, QSizeF(d.size()) / dpr).toAlignedRect());
    }
    return differs;
}

std::uint64_t ViewHost::sharedStepCount() { return sharedStepsTaken; }

void ViewHost::stepsShared(const LayoutBox* box) {
    for (Underlay& u : underlays_)
        if (u.box == box) u.shares = true;
}

void ViewHost::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(e);
    if (auto* action = layout_.tapAt(e->position() / scale_)) {
        const auto run = *action;  // the layout may be replaced while it runs
        run();
        redraw();
    }
}

}  // namespace kb::view

namespace kb::view {

void ViewHost::mouseMoveEvent(QMouseEvent* e) {
    updateHover(e->position() / scale_);
    QWidget::mouseMoveEvent(e);
}

void ViewHost::leaveEvent(QEvent* e) {
    updateHover(std::nullopt);
    QWidget::leaveEvent(e);
}

void ViewHost::updateHover(std::optional<QPointF> point) {
    const auto now = point ? layout_.hoversAt(*point) : std::vector<std::vector<int>>{};
    if (now == hovered_) return;
    const auto before = std::exchange(hovered_, now);
    // Leaving first, then entering, each in tree order; the actions copied before they run, since
    // a redraw may replace the layout.
    std::vector<std::pair<std::function<void(bool)>, bool>> calls;
    for (const auto& path : before)
        if (std::find(now.begin(), now.end(), path) == now.end())
            if (auto* a = layout_.hoverAction(path)) calls.emplace_back(*a, false);
    for (const auto& path : now)
        if (std::find(before.begin(), before.end(), path) == before.end())
            if (auto* a = layout_.hoverAction(path)) calls.emplace_back(*a, true);
    for (auto& [action, inside] : calls) action(inside);
    if (!calls.empty()) redraw();
}

bool ViewHost::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        const QString text = layout_.helpAt(QPointF(help->pos()) / scale_);
        if (text.isEmpty()) QToolTip::hideText();
        else  // outside text stays plain: escaped inside markup Qt cannot mistake for anything else
            QToolTip::showText(help->globalPos(),
                               QStringLiteral("<qt>") + text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")) +
                                   QStringLiteral("</qt>"),
                               this);
        return true;
    }
    if (e->type() == QEvent::Hide) {
        // Hidden, it asks for no frame; shown again, it is built afresh.
        Ticker::shared().cancel(this);
        stale_ = true;
    }
    return QWidget::event(e);
}

}  // namespace kb::view
