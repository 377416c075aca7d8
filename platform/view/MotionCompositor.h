#pragma once
// The motions a host composes itself (ComposedMotion.h), found at each layout where nothing between
// them and the root draws through a layer (a widget's scale only moves and sizes their pixels):
// each keeps what lies beneath its area and the layer of what lies over it, and its frames are
// composed straight into the picture and sent, with no layout, tree walk or allocation; a frame
// another window composed at the same wake-up over the same pixels is taken from that window's
// picture (SharedFrames.h). Their timelines then ask the layout for no step; the host asks the
// ticker for their frames. A motion that says when its frame changes next (a burst, a blink) is
// due only then, on its grid.
#include "platform/view/ComposedMotion.h"
#include "platform/view/HostPicture.h"

#include <QDateTime>
#include <QRegion>
#include <optional>
#include <vector>

namespace kb::view {

// How a host shows what a composed frame changed (window points): sent straight to its window,
// or repainted.
class FrameSends {
public:
    virtual ~FrameSends() = default;
    virtual void send(const QRegion& points) = 0;
    // Nothing to send where `points` is empty.
    virtual void send(const std::vector<QRect>& points) = 0;
};

class MotionCompositor {
public:
    explicit MotionCompositor(HostPicture& picture) : picture_(picture) {}
    ~MotionCompositor();
    MotionCompositor(const MotionCompositor&) = delete;
    MotionCompositor& operator=(const MotionCompositor&) = delete;

    // Finds the composed motions of the picture's layout and draws each at its frame (the picture
    // then shows what a live frame shows); returns the window points that may now differ. Found
    // again in the same layout (what lies beneath or over one changed), a motion goes on from the
    // frame it is at. With `redrawn` (device pixels: all a rebuild drew again since the last find),
    // a motion that lies apart from it keeps the layers it has, and the frame it shows.
    QRegion find(const std::optional<QRegion>& redrawn = std::nullopt);
    // Composes and sends the motions due by `nowMs` (milliseconds since 1970 UTC); whether any was.
    bool composeDue(qint64 nowMs, FrameSends& sends);
    // The earliest next frame of the motions (milliseconds since the epoch), where it is before
    // `next`, and the finest frame rate they ask for, where finer than `fps`.
    void nextFrame(std::optional<qint64>& next, double& fps) const;

    // How many motions are composed now.
    int count() const { return int(composed_.size()); }
    // How often the layers beneath and over a motion were drawn (tests count them).
    int layersDrawn() const { return layersDrawn_; }
    // Whether a motion lies in the timeline `box` (a face that steps every second).
    bool holds(const LayoutBox* box) const;
    // Whether a motion's pixels meet `px` (device pixels).
    bool reaches(const QRegion& px) const;
    // Whether a motion's window points meet `points`.
    bool shownIn(const QRegion& points) const;

private:
    struct Composed {
        const LayoutBox* timeline = nullptr;
        const LayoutBox* leaf = nullptr;
        double fps = 0;
        ComposedLayers layers;
        QRegion shown;        // the window points holding its area
        std::vector<QRect> sends;  // their device pixels joined into a few rectangles, the puts of a frame
        bool covered = false;  // something lies over it
        size_t layersKey = 0;  // equal for what lies beneath and over it equal, in equal places
        double t = 0;         // the frame shown
        qint64 nextMs = 0;    // its next frame, milliseconds since the epoch
        std::vector<quint32> before;  // its area before the frame being composed
        std::vector<const LayoutBox*> within;  // the timelines it lies in (a face stepping each second)
    };
    // When `c`, showing `frame`, is due next (milliseconds since the reference date): `next`, the
    // next frame of its grid, or later where its plate says the frames until then are the same.
    static qint64 nextChange(const Composed& c, qint64 frame, qint64 next);
    // Has the layout ask no step of `timeline`, whose frames are composed here; false where the
    // layout no longer holds it.
    static bool stillTimeline(Layout& layout, const LayoutBox* timeline);
    // Composes the frame at `t` of `c`, a motion that may touch all of its area, at the wake-up
    // `servedMs`, or takes it from another window that composed it over the same pixels; returns
    // the window points that changed.
    std::vector<QRect> composeAnywhere(Composed& c, double t, qint64 servedMs);
    // Whether this host shows the frame at `t` of a motion of `plate` over layers keyed `layersKey`.
    bool shows(const MotionPlate* plate, size_t layersKey, double t) const;

    HostPicture& picture_;
    std::vector<Composed> composed_;
    int layersDrawn_ = 0;
};

}  // namespace kb::view
