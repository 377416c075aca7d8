#pragma once
// A QWidget that shows a view. It keeps the last picture it drew (at the window's device scale)
// and shows that on every paint; the view is built afresh from its content function only when
// told that something it shows changed (`redraw`), and the window is repainted only where the new
// picture differs from the kept one (sent straight to a window that takes the picture's pixels as
// they are, through WindowPuts, past Qt's paint pass; a widget's window then keeps no backing store
// of Qt's). A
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
// The host keeps the widget, the build, the layout and its comparison with the last; its parts draw
// the rest into its picture (HostPicture): StepFrames a stepping timeline's frames, over kept
// underlays and ahead of time, MotionCompositor the motions it composes itself, SharedFrames what
// windows take of each other's frames.
#include "platform/ReadLog.h"
#include "platform/view/HostPicture.h"
#include "platform/view/Layout.h"
#include "platform/view/MotionCompositor.h"
#include "platform/view/StepFrames.h"
#include "platform/view/View.h"

#include <QImage>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kb::view {

class ViewHost : public QWidget, private FrameSends {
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
    // The X window that shows the top-level window now (0 before it has one).
    std::uint32_t nativeWindow() const;
    // The top-level window paints on screen, with no backing store of Qt's: every change and every
    // area it shows again (`showAgain`) is sent straight from the picture, which is then the only
    // copy of the window's pixels here. Dropped by itself when the window stops taking the pixels
    // as they are (a screen of another pixel ratio).
    void setShownDirectly(bool on);
    bool shownDirectly() const { return shownDirectly_; }
    // The window asks for `area` (host points) again (an expose of a window shown directly).
    void showAgain(const QRegion& area);

    const Layout& lastLayout() const { return picture_.layout; }
    // Hears of each picture of a view built afresh (a timeline's step is not one).
    std::function<void(const QImage& picture)> onPicture;
    // The picture last drawn (device pixels, premultiplied); null before the first.
    const QImage& picture() const { return picture_.image; }
    // A timeline step is asked of the ticker and the ticker runs.
    bool timerActive() const;
    // How often the view was built and the window painted (tests count them).
    int buildCount() const { return builds_; }
    // How many motions the host composes itself now.
    int composedCount() const { return composed_.count(); }
    // How often the layers beneath and over a composed motion were drawn.
    int composedLayersDrawn() const { return composed_.layersDrawn(); }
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
    // Sends `area` (window points) of the picture straight to the window, keeping Qt's backing
    // store the same: a few rows through the window system's connection, more from the store's
    // shared memory; false when the window cannot take it so (then it is repainted as usual).
    bool sendDirect(const QRegion& area);
    // The same for rectangles (window points) already joined into a few.
    bool sendDirect(const std::vector<QRect>& rects);
    // A composed frame's change, sent straight or repainted.
    void send(const QRegion& points) override;
    void send(const std::vector<QRect>& points) override;
    void schedule();
    // The effects cache is given half of what the hosts' pictures hold: the shadows and glows of
    // what they show fit in it (a shadow is kept as its alphas alone), and a small desktop keeps
    // no more.
    void countPicture();
    // The view from the content function, noting whether building it read the time.
    View build();
    void updateHover(std::optional<QPointF> point);
    // The window's device pixels per point as the last build read them (asking the window costs a
    // walk through its screen at every frame); read again at each build and on a change of screen.
    double pixelRatio();

    std::function<View()> build_;
    Environment environment_;
    HostPicture picture_;  // the last picture and the layout it shows
    size_t pictureBytes_ = 0;  // what countPicture last counted of it
    // Device pixels per point of a painter on the kept picture at the content scale, as Qt rounds
    // them, kept for the scale and ratio it was worked out for (a painter costs more than a rebuild's layout).
    struct PixelScale {
        double scale = 0, ratio = 0, pixels = 1;
    } pixelScale_;
    bool stale_ = true;  // the picture no longer shows the view
    double ratio_ = 0;   // pixelRatio()'s reading; 0 until read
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
    bool directShared_ = false;          // whether they are shared with the window system
    std::vector<std::vector<int>> hovered_;
    StepFrames steps_{picture_};          // the stepping timelines' frames: underlays, frames drawn ahead
    MotionCompositor composed_{picture_};  // the motions it composes itself
};

}  // namespace kb::view
