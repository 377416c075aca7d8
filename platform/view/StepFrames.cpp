#include "platform/view/StepFrames.h"

#include "platform/Clock.h"
#include "platform/view/MotionCompositor.h"
#include "platform/view/SerialFills.h"
#include "platform/view/SharedFrames.h"
#include "platform/view/Ticker.h"
#include "platform/view/Timeline.h"

#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cmath>

namespace kb::view {

namespace {

constexpr size_t sharedStepPixels = 16 * 1024;  // a larger area is drawn in each window
constexpr size_t movingUnderlayPixels = 64 * 1024;  // beneath a larger box, a moving piece's own area is drawn

// The next frames of timelines that step apart are drawn ahead for up to this long, this many and
// this many pixels (before and after, of every frame).
constexpr std::chrono::milliseconds aheadSpan{1000};
constexpr size_t aheadFrames = 16;
constexpr size_t aheadPixels = 64 * 1024;

}  // namespace

bool StepFrames::drawnApart(const std::vector<Layout::Stepped>& stepped) {
    if (std::any_of(stepped.begin(), stepped.end(), [](const Layout::Stepped& st) { return st.path.empty(); })) return false;
    for (size_t i = 0; i < stepped.size(); ++i)
        for (size_t j = i + 1; j < stepped.size(); ++j)
            if (stepped[i].area.intersects(stepped[j].area)) return false;
    return true;
}

StepFrames::~StepFrames() { SharedFrames::shared().forget(this); }

void StepFrames::clear() {
    underlays_.clear();
    ahead_.clear();
}

QRegion StepFrames::redraw(const QRegion& changed, const Layout::Stepped* split, Drawn* drawn) {
    QImage& image = picture_.image;
    const Layout& layout = picture_.layout;
    const double dpr = picture_.ratio;
    const double scale = picture_.scale;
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
    const QRegion px = picture_.pixelsToRedraw(changed, &points);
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
    if (underlay && PixelAreas::count(px) <= sharedStepPixels && (underlay->shares || ++underlay->unshared % 16 == 0)) {
        key = layout.areaKey(px, scale * dpr);
        underlay->shares = false;
    }
    SharedFrames& shared = SharedFrames::shared();
    // Compared only, so kept in UTC (a local time is looked up in the zone files at each use).
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(Clock::shared().epochMs(), Qt::UTC);
    shared.age(now);
    if (key) {
        if (auto taken = shared.takeStep(*key, px)) {
            // What differs between the kept pixels and the shared ones, found before they are taken.
            const QRegion differs = picture_.differingArea(px, *taken);
            PixelAreas::unpack(image, px, *taken);
            underlay->shares = true;
            if (drawn) {
                drawn->area = px;
                drawn->pixels = std::move(taken);
            }
            return differs;
        }
    }
    std::vector<quint32> before;  // the area as it was, to find what the drawing changed
    PixelAreas::pack(image, px, before);
    bool kept = false;
    if (underlay && underlay->area == px) {
        PixelAreas::unpack(image, px, underlay->pixels);
        kept = true;
    } else if (underlay && !underlay->area.isEmpty() && !passes.front().points.isEmpty()) {
        // A motion whose pieces travel changes a new area at every step: what lies beneath its
        // whole box is kept instead, drawn once, and each step takes its own area from it.
        if (px.subtracted(underlay->area).isEmpty() || keepBeneathBox(*underlay, *split, passes.front().points, whole)) {
            PixelAreas::unpackPart(image, underlay->area, underlay->pixels, px);
            kept = true;
        }
    }
    for (const Pass& pass : passes) {
        const QRegion& device = pass.device;
        // The whole tree drawn again inside the area only (what cannot reach it is skipped): the
        // same pixels a full drawing makes there.
        QPainter p(&image);
        if (!pass.points.isEmpty()) p.setClipRegion(pass.points);
        else p.setClipRect(pass.area);
        if (!kept) PixelAreas::clearInClip(p, QRectF(QPointF(device.boundingRect().topLeft()) / dpr, QSizeF(device.boundingRect().size()) / dpr));
        p.scale(scale, scale);
        if (!underlay) {
            layout.paint(p, device);
            continue;
        }
        if (!kept) {
            layout.paintBeneath(p, device, *split);
            underlay->area = px;
            PixelAreas::pack(image, px, underlay->pixels);
        }
        layout.paintFrom(p, device, *split);
    }
    if (key) {
        auto pixels = std::make_shared<std::vector<quint32>>();
        PixelAreas::pack(image, px, *pixels);
        // Offered until a while after the frame's time (a frame drawn ahead is shown later).
        const qint64 ahead = drawn && drawn->at ? std::max<qint64>(0, now.msecsTo(*drawn->at)) : 0;
        shared.offerStep({*key, px, pixels, this, split->box, now.addMSecs(ahead)});
        if (drawn) {
            drawn->area = px;
            drawn->pixels = std::move(pixels);
        }
    }
    return picture_.differingArea(px, before);
}

bool StepFrames::keepBeneathBox(Underlay& underlay, const Layout::Stepped& step, const QRegion& points, int ratio) {
    QImage& image = picture_.image;
    const double scale = picture_.scale;
    const QRectF box = memoisedBounds(*step.box);
    const QRegion within = QRegion(QRectF(box.topLeft() * scale, box.size() * scale).toAlignedRect()) | points;
    const QRegion device = PixelAreas::pixelsOfPoints(within, ratio) & image.rect();
    if (PixelAreas::count(device) > movingUnderlayPixels) return false;
    // Drawn over the picture and taken, then the picture put back as it was.
    std::vector<quint32> shown;
    PixelAreas::pack(image, device, shown);
    {
        QPainter p(&image);
        p.setClipRegion(within);
        PixelAreas::clearInClip(p, within.boundingRect());
        p.scale(scale, scale);
        picture_.layout.paintBeneath(p, device, step);
    }
    underlay.area = device;
    PixelAreas::pack(image, device, underlay.pixels);
    PixelAreas::unpack(image, device, shown);
    return true;
}

void StepFrames::forgetUnderlaysMet(const std::vector<Layout::Stepped>& stepped) {
    // What a step changes may lie beneath another timeline.
    std::erase_if(underlays_, [&](const Underlay& u) {
        return std::any_of(stepped.begin(), stepped.end(),
                           [&](const Layout::Stepped& st) { return st.box != u.box && st.area.intersects(u.area); });
    });
}

void StepFrames::stepsShared(const LayoutBox* box) {
    for (Underlay& u : underlays_)
        if (u.box == box) u.shares = true;
}

void StepFrames::drawAhead(const MotionCompositor& composed, bool builtFromTime) {
    ahead_.clear();
    Layout& layout = picture_.layout;
    const double s = picture_.scale * picture_.ratio;
    // The entries are handed dated in the zone of the present (the schedules' next instants are in UTC).
    const QDateTime zone = Ticker::shared().now();
    const QDateTime until = QDateTime::fromMSecsSinceEpoch(Ticker::shared().nowMs() + aheadSpan.count(), Qt::UTC);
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
    for (auto next = layout.nextSteps();
         next && next->at <= until && ahead_.size() < aheadFrames && pixels <= aheadPixels; next = layout.nextSteps()) {
        // Only timelines that step apart, each drawn over what lies beneath it (its first step
        // drawn as usual).
        bool drawable = true;
        for (const LayoutBox* box : next->boxes) {
            // A timeline that holds a composed motion steps only when it is due (its motion is then
            // found afresh).
            if (composed.holds(box)) {
                drawable = false;
                break;
            }
            const auto u = drawnOver(box);
            drawable = u != underlays_.end();
            if (!drawable) break;
            if (std::none_of(steppings.begin(), steppings.end(), [&](const Stepping& st) { return st.box == box; })) {
                auto shown = layout.entry(box);
                if (!(drawable = shown.has_value())) break;
                steppings.push_back({box, std::move(*shown), u->shares || u->unshared == 0});
            }
        }
        if (!drawable) break;
        std::vector<Layout::Stepped> stepped;
        const std::uint64_t reads = Clock::sharedReads();
        const auto changed = layout.restep(Schedule::inZoneOf(next->at.toMSecsSinceEpoch(), zone), s, &stepped, !builtFromTime);
        // An entry that read the present time cannot be drawn before its time (the entries are
        // put back with those shown).
        if (!changed || Clock::sharedReads() != reads) break;
        forgetUnderlaysMet(stepped);
        Frame frame{next->at, picture_.pixelsToRedraw(*changed), {}, {}, {}};
        // A composed motion's frames are its own: a frame that reaches one is drawn in its turn.
        if (composed.reaches(frame.area)) break;
        PixelAreas::pack(picture_.image, frame.area, before.emplace_back());
        Drawn drawn{next->at, {}, {}};
        if (drawnApart(stepped)) {
            for (const Layout::Stepped& st : stepped) {
                // Each frame of a shared motion is offered, whether or not the last was taken.
                const auto u = drawnOver(st.box);
                const auto was =
                    std::find_if(steppings.begin(), steppings.end(), [&](const Stepping& x) { return x.box == st.box; });
                if (u != underlays_.end() && was != steppings.end()) u->shares = was->shares;
                frame.differs += redraw(st.area, &st, &drawn);
            }
        } else {
            frame.differs = redraw(*changed);
        }
        if (stepped.size() == 1 && drawn.pixels && drawn.area == frame.area) {
            frame.pixels = std::move(drawn.pixels);
        } else {
            auto own = std::make_shared<std::vector<quint32>>();
            PixelAreas::pack(picture_.image, frame.area, *own);
            frame.pixels = std::move(own);
        }
        for (const Layout::Stepped& st : stepped)
            if (auto entry = layout.entry(st.box)) frame.entries.emplace_back(st.box, std::move(*entry));
        pixels += 2 * PixelAreas::count(frame.area);
        ahead_.push_back(std::move(frame));
    }
    // The picture and the tree back as they are shown.
    for (size_t i = ahead_.size(); i-- > 0;) PixelAreas::unpack(picture_.image, ahead_[i].area, before[i]);
    for (Stepping& st : steppings) layout.putEntry(st.box, std::move(st.shown));
}

std::optional<QRegion> StepFrames::showDue(const QDateTime& now) {
    if (ahead_.empty()) return std::nullopt;
    // The frames due, applied in turn; each timeline takes its last entry among them.
    QRegion differs;
    std::vector<std::pair<const LayoutBox*, Layout::Entry>> entries;
    while (!ahead_.empty() && ahead_.front().at <= now) {
        Frame& frame = ahead_.front();
        PixelAreas::unpack(picture_.image, frame.area, *frame.pixels);
        differs += frame.differs;
        for (auto& [box, entry] : frame.entries) {
            const auto it = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.first == box; });
            if (it != entries.end()) it->second = std::move(entry);
            else entries.emplace_back(box, std::move(entry));
        }
        ahead_.pop_front();
    }
    for (auto& [box, entry] : entries) picture_.layout.putEntry(box, std::move(entry));
    return differs;
}

}  // namespace kb::view
