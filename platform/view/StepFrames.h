#pragma once
// The frames of a host's timelines that step apart from the rest of its view (a clock's hands, a
// sweep, a pulsing dot beside a rim). Each step is drawn over a kept copy of what lies beneath its
// timeline (its underlay, drawn once per layout), unless another window drew the same views into
// the same pixels a moment before (SharedFrames.h), whose pixels it then takes. Right after a step,
// while what drawing touches is still in the caches, the next steps are drawn ahead, each kept with
// its pixels and its entries for its wake-up, which only shows it.
#include "platform/view/HostPicture.h"
#include "platform/view/Layout.h"

#include <QDateTime>
#include <QRegion>
#include <deque>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace kb::view {

class MotionCompositor;

class StepFrames {
public:
    explicit StepFrames(HostPicture& picture) : picture_(picture) {}
    ~StepFrames();
    StepFrames(const StepFrames&) = delete;
    StepFrames& operator=(const StepFrames&) = delete;

    // Whether steps can each be drawn over what lies beneath them: none is under a view that draws
    // through a layer, and their pixels do not meet.
    static bool drawnApart(const std::vector<Layout::Stepped>& stepped);

    // The view was built afresh: no underlay and no frame drawn ahead holds any more.
    void clear();

    // What `redraw` drew or took for a frame: its time (unset: now), and the pixels drawn or taken
    // where they are offered to other windows.
    struct Drawn {
        std::optional<QDateTime> at;
        QRegion area;  // device pixels
        std::shared_ptr<const std::vector<quint32>> pixels;
    };
    // Draws the view again over the picture inside `changed` (device pixels) and returns where the
    // picture now differs (window points). With `split`, a step that can be drawn over what lies
    // beneath it, which comes from its underlay; unless another window drew the same views into
    // the same pixels for one of the last few steps, whose pixels it then takes.
    QRegion redraw(const QRegion& changed, const Layout::Stepped* split = nullptr, Drawn* drawn = nullptr);
    // Drops the underlays of other timelines that these steps reach into.
    void forgetUnderlaysMet(const std::vector<Layout::Stepped>& stepped);
    // Another window took the pixels of this host's step of `box`.
    void stepsShared(const LayoutBox* box);

    // Draws the tree's next steps ahead, while each is of timelines drawn apart over what lies
    // beneath them (a motion, a sweep, two motions in turn), up to a second of them; the picture and
    // the layout stay as shown. A frame another window drew ahead of the same views is taken, and
    // every frame drawn is offered. The composed motions' timelines and areas are theirs alone;
    // `builtFromTime`: building the view read the clock outside its timelines.
    void drawAhead(const MotionCompositor& composed, bool builtFromTime);
    // Whether a frame drawn ahead is due at `now`.
    bool aheadDue(const QDateTime& now) const { return !ahead_.empty() && ahead_.front().at <= now; }
    // Puts the frames due at `now` into the picture (a late wake-up shows no frame it missed) and
    // each timeline's last entry among them into the layout; returns the window points that
    // differ, or nullopt when no frame is drawn ahead (then everything steps as usual).
    std::optional<QRegion> showDue(const QDateTime& now);

private:
    // Keeps what lies beneath the whole box of `step`'s motion (window points `points` included,
    // device pixels `ratio` to a point) as its underlay; false when the box is too large to keep.
    struct Underlay;
    bool keepBeneathBox(Underlay& underlay, const Layout::Stepped& step, const QRegion& points, int ratio);

    HostPicture& picture_;
    // What a full drawing draws beneath a stepping timeline in its area (device pixels, the
    // region's rectangles row by row), so its frames draw only the timeline and what lies over
    // it; for a motion whose pieces travel, beneath its whole box. Kept until the layout changes
    // or another step reaches it.
    struct Underlay {
        const LayoutBox* box = nullptr;
        QRegion area;
        std::vector<quint32> pixels;
        // Whether this motion's last looked-up step took another window's pixels or had its own
        // taken; steps not shared so are looked up only now and then.
        bool shares = true;
        unsigned unshared = 0;
    };
    std::vector<Underlay> underlays_;
    struct Frame {
        QDateTime at;
        QRegion area;                                        // device pixels that may differ from the frame before
        std::shared_ptr<const std::vector<quint32>> pixels;  // the area in this frame (shared)
        QRegion differs;                                     // window points that differ from the frame before
        std::vector<std::pair<const LayoutBox*, Layout::Entry>> entries;  // the timelines stepped
    };
    std::deque<Frame> ahead_;  // every step of the tree up to the last, in turn
};

}  // namespace kb::view
