#include "platform/view/SharedFrames.h"

#include "platform/view/StepFrames.h"

#include <algorithm>
#include <chrono>

namespace kb::view {

namespace {
// Windows step together within a few milliseconds; older pixels are of frames gone by.
constexpr std::chrono::milliseconds stepLife{500};
// Enough for a second of frames of a few panel sizes.
constexpr size_t stepsKept = 32;
constexpr size_t stepsPixels = 128 * 1024;
}  // namespace

SharedFrames& SharedFrames::shared() {
    static SharedFrames frames;
    return frames;
}

void SharedFrames::age(const QDateTime& now) {
    std::erase_if(steps_, [&](const Step& s) { return s.due.msecsTo(now) > stepLife.count(); });
}

std::shared_ptr<const std::vector<quint32>> SharedFrames::takeStep(size_t key, const QRegion& area) {
    const auto same = std::find_if(steps_.begin(), steps_.end(), [&](const Step& s) { return s.key == key && s.area == area; });
    if (same == steps_.end()) return nullptr;
    if (same->drawnBy) same->drawnBy->stepsShared(same->box);
    auto pixels = same->pixels;
    std::rotate(steps_.begin(), same, same + 1);
    ++stepsTaken_;
    return pixels;
}

void SharedFrames::offerStep(Step step) {
    steps_.insert(steps_.begin(), std::move(step));
    size_t offered = 0;
    const auto full = std::find_if(steps_.begin(), steps_.end(), [&](const Step& s) {
        offered += s.pixels->size();
        return offered > stepsPixels;
    });
    steps_.erase(full == steps_.begin() ? full + 1 : full, steps_.end());
    if (steps_.size() > stepsKept) steps_.pop_back();
}

std::vector<SharedFrames::Composed>& SharedFrames::composedAt(qint64 servedMs) {
    if (servedMs_ != servedMs) {
        servedMs_ = servedMs;
        composed_.clear();
    }
    return composed_;
}

void SharedFrames::forget(const StepFrames* drawer) {
    for (Step& s : steps_)
        if (s.drawnBy == drawer) s.drawnBy = nullptr;
}

void SharedFrames::forget(const MotionCompositor* compositor) {
    std::erase_if(composed_, [&](const Composed& c) { return c.by == compositor; });
}

}  // namespace kb::view
