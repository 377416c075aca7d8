#pragma once
// A QWidget that shows a view. It keeps the last picture it drew (at the window's device scale)
// and shows that on every paint; the view is built afresh from its content function only when
// told that something it shows changed (`redraw`), and the window is repainted only where the new
// picture differs from the kept one (sent straight to an X window that takes the picture's pixels
// as they are, past Qt's paint pass; a widget's window then keeps no backing store of Qt's). A
// data tick that changes nothing drawn therefore repaints nothing, and one that changes nothing the
// view read of a source that numbers its readings (`redrawFor`) builds nothing either. A timeline
// steps without a rebuild: it alone is laid out again and only its area is drawn again, as long
// as its next entry takes the same room and building the view around it did not read the time;
// otherwise the view is built afresh. A step that draws what another host's step drew a moment
// before (one motion on panels of one size) takes its pixels. Timelines that step apart from the
// rest (a rim, a pulsing dot beside it, in turn) have their next frames drawn at one wake-up (a
// shared motion's drawn once between the windows that show it), and the wake-ups after it only
// show them. The next step of the tree's timelines is asked of the shared Ticker (nothing is asked
// while the pause gate is held, or while the host is off screen: hidden, covered or on a screen
// that is off; then nothing is built or painted at all until it is back).
// Clicks go to the topmost tap target under the pointer; hover targets hear the pointer enter and
// leave; help texts show as tooltips.
#include "platform/ReadLog.h"
#include "platform/view/ComposedMotion.h"
#include "platform/view/Layout.h"
#include "platform/view/View.h"

#include <QImage>
#include <QWidget>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kb::view {

class ViewHost : public QWidget {
    Q_OBJECT
public:
    explicit ViewHost(QWidget* parent = nullptr);
    ~ViewHost() override;

    // The function that builds the view for each redraw.
    void setContent(std::function<View()> build);
    // The root environment (e.g. motionActive for occluded windows).
    void setEnvironment(const Environment& e);
    // Scales the view about the top-left corner (a widget's scale); the view is laid out at
    // size() / scale.
    void setContentScale(double scale);

    // Something the view shows may have changed: it is built again after the current event.
    void redraw();
    // `source` changed: the view is built again unless what its last drawing read of it (building,
    // laying out, drawing and stepping) is all unchanged.
    void redrawFor(const ReadSource& source);
    // Whether any of the host can be seen. Off screen, nothing is built, painted or scheduled;
    // back on screen the view is built afresh.
    void setOnScreen(bool on);
    bool onScreen() const { return onScreen_; }

    // Whether the top-level window takes the picture's pixels as they are (one device pixel to a
    // point, a 32-bit ARGB window of the X server).
    bool takesPictureDirectly();
    // The top-level window paints on screen, with no backing store of Qt's: every change and every
    // area it shows again (`showAgain`) is sent straight from the picture, which is then the only
    // copy of the window's pixels here. Dropped by itself when the window stops taking the pixels
    // as they are (a screen of another pixel ratio).
    void setShownDirectly(bool on);
    bool shownDirectly() const { return shownDirectly_; }
    // The window asks for `area` (host points) again (an expose of a window shown directly).
    void showAgain(const QRegion& area);

    const Layout& lastLayout() const { return layout_; }
    // Hears of each picture of a view built afresh (a timeline's step is not one).
    std::function<void(const QImage& picture)> onPicture;
    // The picture last drawn (device pixels, premultiplied); null before the first.
    const QImage& picture() const { return picture_; }
    // A timeline step is asked of the ticker and the ticker runs.
    bool timerActive() const;
    // How often the view was built and the window painted (tests count them).
    int buildCount() const { return builds_; }
    // How many motions the host composes itself now.
    int composedCount() const { return int(composed_.size()); }
    int paintCount() const { return paints_; }
    // How many steps, in every host, took their pixels from a step drawn in another host.
    static std::uint64_t sharedStepCount();

protected:
    QPaintEngine* paintEngine() const override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    bool event(QEvent* e) override;

private:
    // Builds, lays out and draws the view into a new picture; repaints the window where it differs
    // from the kept one unless `quiet` (a paint is under way).
    void refresh(bool quiet = false);
    // A timeline stepped: it is laid out again alone and only its area repainted when it can be;
    // anything else builds the view afresh.
    void step();
    // Draws the view again over the kept picture inside `changed` (device pixels) and returns where
    // the picture now differs (window points).
    // With `split`, a step that can be drawn over what lies beneath it, which comes from its
    // underlay (drawn once); unless another host drew the same views into the same pixels for one
    // of the last few steps, whose pixels it then takes.
    // `drawn` tells the frame's time (unset: now) and hears of the pixels it drew or took where
    // they are offered to other hosts.
    struct Drawn {
        std::optional<QDateTime> at;
        QRegion area;  // device pixels
        std::shared_ptr<const std::vector<quint32>> pixels;
    };
    QRegion redrawArea(const QRegion& changed, const Layout::Stepped* split = nullptr, Drawn* drawn = nullptr);
    // The device pixels redrawArea draws again for `changed`; at a whole ratio other than 1, also
    // the window points they fill (`points`).
    QRegion pixelsToRedraw(const QRegion& changed, QRegion* points = nullptr) const;
    // The tree's next steps, while each is of timelines drawn apart over what lies beneath them (a
    // motion, a sweep, two motions in turn), are drawn at once, right after a step (while what
    // drawing touches is still in the caches), each kept with its pixels and its entries for its
    // wake-up, which only shows it; the picture and the layout stay as shown.
    // A frame another window drew ahead of the same views is taken, and every frame drawn is
    // offered. A change of what the view read builds it afresh, frames and all.
    void drawAhead();
    // Shows the frames drawn ahead that are due; false when there are none (then everything steps
    // as usual).
    bool showAhead();
    // Where the picture differs from `before` (the pixels of `px`, packed) in window points; the
    // same whichever of the two is the older.
    QRegion differingArea(const QRegion& px, const std::vector<quint32>& before) const;
    // The same, rectangle by rectangle of `px` (a region, or rectangles), each cut to what differs in
    // it and left out where nothing does; `edgeToEdge`, where given, is cleared unless every one
    // differs to its edges.
    template <class Rects>
    std::vector<QRect> differingRects(const Rects& px, const std::vector<quint32>& before, bool* edgeToEdge = nullptr) const;
    // Sends `area` (window points) of the picture straight to the window, keeping Qt's backing
    // store the same: a few rows through the X connection, more from the store's shared memory;
    // false when the window cannot take it so (then it is repainted as usual).
    bool sendDirect(const QRegion& area);
    // The same for rectangles (window points) already joined into a few.
    bool sendDirect(const std::vector<QRect>& rects);
    void schedule();
    // The effects cache is given half of what the hosts' pictures hold: the shadows and glows of
    // what they show fit in it (a shadow is kept as its alphas alone), and a small desktop keeps
    // no more.
    void countPicture();
    // The view from the content function, noting whether building it read the time.
    View build();
    void updateHover(std::optional<QPointF> point);

    std::function<View()> build_;
    Environment environment_;
    double scale_ = 1;
    Layout layout_;
    QImage picture_;     // the last picture, device pixels, premultiplied
    size_t pictureBytes_ = 0;  // what countPicture last counted of it
    // Device pixels per point of a painter on the kept picture at the content scale, as Qt rounds
    // them, kept for the scale and ratio it was worked out for (a painter costs more than a rebuild's layout).
    struct PixelScale {
        double scale = 0, ratio = 0, pixels = 1;
    } pixelScale_;
    bool stale_ = true;  // the picture no longer shows the view
    ReadLog reads_;      // what the picture was drawn from
    bool builtFromTime_ = true;  // the last build read the clock outside its timelines
    bool queued_ = false;
    bool onScreen_ = true;
    int builds_ = 0;
    int paints_ = 0;
    std::uint32_t directWindow_ = 0;  // the window takesPictureDirectly last asked about
    bool directTakes_ = false;
    bool shownDirectly_ = false;
    const uchar* directBits_ = nullptr;  // the store's pixels sendDirect last asked about
    bool directShared_ = false;          // whether they are shared with the X server
    std::vector<std::vector<int>> hovered_;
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
    struct Ahead {
        struct Frame {
            QDateTime at;
            QRegion area;                      // device pixels that may differ from the frame before
            std::shared_ptr<const std::vector<quint32>> pixels;  // the area in this frame (shared)
            QRegion differs;                   // window points that differ from the frame before
            std::vector<std::pair<const LayoutBox*, Layout::Entry>> entries;  // the timelines stepped
        };
        std::deque<Frame> frames;  // every step of the tree up to the last, in turn
    } ahead_;
    // Motions the host composes itself (ComposedMotion.h), found at each layout where nothing
    // between them and the root draws through a layer: each keeps what lies beneath its area and
    // the layer of what lies over it, and its frames are composed straight into the picture and
    // sent, with no layout, tree walk or allocation; a frame another window composed at the same
    // wake-up over the same pixels is taken from that window's picture. Their timelines then ask
    // the layout for no step; the host asks the ticker for their frames.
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
    std::vector<Composed> composed_;
    // Finds the composed motions of the layout and draws each at its frame (the picture then shows
    // what a live frame shows); returns the window points that may now differ.
    QRegion findComposed();
    // When `c`, showing `frame`, is due next (milliseconds since the reference date): `next`, the
    // next frame of its grid, or later where its plate says the frames until then are the same.
    static qint64 nextChange(const Composed& c, qint64 frame, qint64 next);
    // Composes and sends the composed motions due by `now`; whether any was.
    bool composeDue(const QDateTime& now);
    // Composes the frame at `t` of `c`, a motion that may touch all of its area, at the wake-up
    // `servedMs`, or takes it from another window that composed it over the same pixels; returns
    // the window points that changed.
    std::vector<QRect> composeAnywhere(Composed& c, double t, qint64 servedMs);
    // Whether a composed motion lies in the timeline `box`.
    bool holdsComposed(const LayoutBox* box) const;
    // Keeps what lies beneath the whole box of `step`'s motion (window points `points` included,
    // device pixels `ratio` to a point) as its underlay; false when the box is too large to keep.
    bool keepBeneathBox(Underlay& underlay, const Layout::Stepped& step, const QRegion& points, int ratio);
    // Drops the underlays of other timelines that these steps reach into.
    void forgetUnderlaysMet(const std::vector<Layout::Stepped>& stepped);
    // Another window took the pixels of this window's step of `box`.
    void stepsShared(const LayoutBox* box);
};

}  // namespace kb::view
