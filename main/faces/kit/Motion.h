#pragma once
// Ambient motion: faces that move on their own are a content function of one number, t, the
// seconds since 2001-01-01 00:00:00 UTC (the same clock for every widget, so equal animations move
// in step). Two drivers call that function again and again: `Motion` at a steady rate, and
// `BurstMotion` at a high rate only during short bursts that open each period. `Wave` turns t into
// a sway or a flicker factor.
//
// Both drivers are gated by the environment's `motionActive` and the desktop's reduce-motion
// preference (kb::view::reduceMotion()): when either stops motion the content is drawn once at
// t = 0 exactly and nothing is scheduled.
//
// `Ease` animates one change the user made (a click): for a short while after it, its content is
// redrawn with the eased progress of the change; before and after, and wherever motion is off,
// it is drawn at rest.
#include "platform/view/ComposedMotion.h"
#include "platform/view/View.h"

#include <QColor>
#include <QDateTime>
#include <QPainter>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kb {

using MotionContent = std::function<view::View(double t)>;

// Redraws `content` `fps` times a second on the process's frame grid of that rate
// (Schedule::frames: counted from the reference date), so every widget with the same rate redraws
// at the same instants and one wake-up serves them all; the content is handed its frame's instant.
// A rate that is not a positive number draws the still frame; rates above maxFps are held at maxFps.
struct Motion {
    double fps = 15;
    MotionContent content{};

    static constexpr double maxFps = 60;
    view::View view() const;
    operator view::View() const { return view(); }

    // A motion at `fps` on the same grid and gate whose frames a widget window composes itself
    // (platform/view/ComposedMotion.h), filling what it is offered.
    static view::View composed(std::shared_ptr<const view::MotionArt> art, double fps);
};

// The plate of a composed motion with a fixed round of frames (a sweep's turn): each frame is
// painted once for the box by `draw` (frame k into a painter in points, over a box of `size`) and
// kept; a moment composes the kept frame `frameAt(t)` picks (taken modulo the count), and reaches
// only the few rectangles that hold that frame's pixels.
class KeptFramesPlate final : public view::MotionPlate {
public:
    using Draw = std::function<void(QPainter& p, QSizeF size, int frame)>;
    // `changesAfter`, where given, names when the frame picked next differs (MotionPlate).
    KeptFramesPlate(QSize size, double scale, int count, const Draw& draw, std::function<int(double t)> frameAt,
                    std::function<double(double t)> changesAfter = {});
    const QRegion& area() const override { return area_; }
    QRegion reach(double t) const override;
    std::optional<double> changesAfter(double t) const override;
    void compose(QImage& image, QPoint origin, double t, const QRegion* clip) const override;
    bool sameFrame(double a, double b) const override { return index(a) == index(b); }

private:
    size_t index(double t) const;
    std::vector<view::KeptPixels> frames_;
    std::vector<QRegion> reach_;
    QRegion area_;
    std::function<int(double)> frameAt_;
    std::function<double(double)> changesAfter_;
};

// A box's holes around the part of it a frame draws in (its bounding box, clipped to the box):
// the four bands above, below, left and right of it.
std::vector<QRectF> holesAround(const QRectF& box, QRectF drawn);

// When a burst driver redraws: a burst of `burst` seconds at `fps` frames per second opens each
// period; the periods start `offset` seconds earlier than the reference date's multiples.
// Times are seconds since the reference date.
struct BurstSchedule {
    double period = 0;
    double offset = 0;
    double burst = 0.35;
    double fps = 28;

    // The entry after t; always later than t. nullopt when the schedule is unusable (a period
    // that is not a positive finite number): such a driver draws once and rests.
    std::optional<double> next(double t) const;
    // The first `count` entries from `start` (start itself first).
    std::vector<double> entries(double start, int count) const;
    // The phase of t within the period, in [0, period).
    double phase(double t) const;
};

// A burst's frames are served on the ticks of the process's frame grid of its rate (at most one
// tick late), so the bursts of several windows share wake-ups.
struct BurstMotion {
    double period = 0;
    double seed = 0;
    double burst = 0.35;
    double fps = 28;
    MotionContent content{};

    static constexpr double seedOffset = 1.37;  // seconds the bursts move earlier per unit of seed
    BurstSchedule schedule() const;
    view::View view() const;
    operator view::View() const { return view(); }

    // The same bursts composed by the widget window itself (platform/view/ComposedMotion.h) from
    // `art` (its content is not used), filling what they are offered. Where the plate says when
    // its frames change (MotionPlate::changesAfter), the window wakes only then within a burst.
    view::View composed(std::shared_ptr<const view::MotionArt> art) const;
};

enum class EaseCurve { easeInOut, easeOut };

// A change made at `since` (the shared clock's time) eases in over `duration` seconds: `content`
// is handed the progress, 0 at `since` and 1 from the end on, redrawn at up to `fps` frames a
// second meanwhile. Without `since`, with motion off, or for a date before `since`, the content is
// drawn at rest, with progress 1.
struct Ease {
    std::optional<QDateTime> since;
    double duration = 0.25;
    EaseCurve curve = EaseCurve::easeInOut;
    std::function<view::View(double progress)> content{};

    static constexpr double fps = 60;
    // The eased progress `elapsed` seconds into the change: the cubic Bézier curves (0.42, 0,
    // 0.58, 1) and (0, 0, 0.58, 1); 1 from `duration` on and for a duration that is not positive.
    static double progress(EaseCurve curve, double elapsed, double duration);
    // The colour `t` of the way from `from` to `to`, component by component (t clamped to 0…1).
    static QColor mix(const QColor& from, const QColor& to, double t);
    view::View view() const;
    operator view::View() const { return view(); }
};

namespace Wave {
// A smooth sway in −1 … 1: 0.6 sin(2.3t + s) + 0.3 sin(5.7t + 2.1s) + 0.1 sin(13.1t + 3.7s).
// A time or seed that is not finite counts as 0.
double wobble(double t, double seed = 0);
// A light factor: 1 (steady) except during the first 0.35 s of each period, where it stutters
// between 0.35 and 0.9 in steps of 1/28 s. The periods line up with a BurstMotion of the same
// period and seed. A period that is not positive gives steady light.
double flicker(double t, double seed = 0, double period = 9);
}  // namespace Wave

}  // namespace kb
