#pragma once
// Frames shared between the windows of the process: one motion on panels of one size draws the
// same pixels in every window that shows it, so one window draws them and the others take them.
// Two kinds: the pixels of a timeline's step (or of a frame drawn ahead), found by a key of
// everything drawn in their area and the area itself, each offered until a while after its time;
// and the frames of composed motions that may touch all of their area, composed at the wake-up
// being served, found by their plate, what lies beneath and over them, and the frames they go from
// and to. Areas are device pixels, pixels packed (HostPicture.h). Main thread.
#include <QDateTime>
#include <QRect>
#include <QRegion>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace kb::view {

struct LayoutBox;
class MotionCompositor;
class MotionPlate;
class StepFrames;

class SharedFrames {
public:
    static SharedFrames& shared();

    struct Step {
        size_t key = 0;
        QRegion area;
        std::shared_ptr<const std::vector<quint32>> pixels;
        StepFrames* drawnBy = nullptr;   // null once its host is gone
        const LayoutBox* box = nullptr;  // the drawer's motion
        QDateTime due;  // when the frame is shown, on the clock the frames are drawn for
    };
    // Forgets the steps gone by at `now`, on the frames' own clock: a busy process that steps late
    // still finds the frames of the instant it steps to.
    void age(const QDateTime& now);
    // The pixels of a step drawn with `key` into `area`, taken (its drawer hears of it); null when
    // none is offered.
    std::shared_ptr<const std::vector<quint32>> takeStep(size_t key, const QRegion& area);
    // Offers a step's pixels, newest first; the oldest go beyond a second of frames of a few panel
    // sizes.
    void offerStep(Step step);
    // How many steps were taken so far, in every window.
    std::uint64_t stepsTaken() const { return stepsTaken_; }

    struct Composed {
        const MotionPlate* plate = nullptr;
        size_t layers = 0;  // the key of what lies beneath and over it, and where
        double from = 0, to = 0;
        MotionCompositor* by = nullptr;
        std::vector<QRect> changed;  // window points
    };
    // The frames composed at the wake-up `servedMs`; those of any other wake-up are gone.
    std::vector<Composed>& composedAt(qint64 servedMs);

    // A host going away: its steps stay offered (their pixels are its no more), its composed frames go.
    void forget(const StepFrames* drawer);
    void forget(const MotionCompositor* compositor);

private:
    std::vector<Step> steps_;
    std::uint64_t stepsTaken_ = 0;
    qint64 servedMs_ = 0;
    std::vector<Composed> composed_;
};

}  // namespace kb::view
