#include "main/faces/kit/Motion.h"

#include "main/core/Numeric.h"

#include <QTimeZone>
#include <algorithm>
#include <cmath>

namespace kb {

using namespace kb::view;

namespace {

double seconds(const QDateTime& d) { return Schedule::secondsSinceReference(d); }

QDateTime dateOf(double t, const QDateTime& like) {
    const double ms = std::ceil(t * 1000.0);  // never before the computed instant
    return Schedule::stillDate().addMSecs(static_cast<qint64>(ms)).toTimeZone(like.timeZone());
}

View drawAt(const MotionContent& content, double t) { return content ? content(t) : View(); }

// A phase in [0, period) for any finite t, also before the reference date.
double wrap(double value, double period) {
    double p = std::fmod(value, period);
    if (p < 0) p += period;
    return p >= period ? 0 : p;
}

}  // namespace

View Motion::view() const {
    MotionContent c = content;
    if (!(fps > 0) || !std::isfinite(fps))
        return timeline(Schedule::once().ambient(), [c](const QDateTime&) { return drawAt(c, 0); });
    const double rate = std::min(fps, maxFps);
    return timeline(Schedule::periodic(1.0 / rate).ambient(),
                    [c](const QDateTime& d) { return drawAt(c, seconds(d)); });
}

double BurstSchedule::phase(double t) const { return wrap(t + offset, period); }

std::optional<double> BurstSchedule::next(double t) const {
    if (!std::isfinite(period) || !(period > 0) || !std::isfinite(t)) return std::nullopt;
    const double b = clampFinite(burst, 0, period, 0);
    const double p = phase(t);
    if (!std::isfinite(p)) return std::nullopt;  // an offset that is not finite
    double next;
    if (p < b) {
        next = t - p + b + 0.001;
        if (std::isfinite(fps) && fps > 0) next = std::min(next, t + 1.0 / fps);
    } else {
        next = t + (period - p);
    }
    // Rounding can leave a huge t where it was; step at least a millisecond.
    return next > t ? next : std::nextafter(t + 0.001, INFINITY);
}

std::vector<double> BurstSchedule::entries(double start, int count) const {
    std::vector<double> out;
    if (count <= 0) return out;
    out.push_back(start);
    while (int(out.size()) < count) {
        const std::optional<double> n = next(out.back());
        if (!n) break;
        out.push_back(*n);
    }
    return out;
}

BurstSchedule BurstMotion::schedule() const {
    const double s = std::isfinite(seed) ? seed : 0;
    return BurstSchedule{period, s * seedOffset, burst, fps};
}

View BurstMotion::view() const {
    MotionContent c = content;
    const BurstSchedule sched = schedule();
    if (!sched.next(0))
        return timeline(Schedule::once().ambient(), [c](const QDateTime&) { return drawAt(c, 0); });
    return timeline(Schedule::custom([sched](const QDateTime& now) {
                        const std::optional<double> n = sched.next(seconds(now));
                        return n ? dateOf(*n, now) : QDateTime();
                    }).ambient(),
                    [c](const QDateTime& d) { return drawAt(c, seconds(d)); });
}

namespace Wave {

double wobble(double t, double seed) {
    if (!std::isfinite(t)) t = 0;
    if (!std::isfinite(seed)) seed = 0;
    return 0.6 * std::sin(2.3 * t + seed) + 0.3 * std::sin(5.7 * t + 2.1 * seed) + 0.1 * std::sin(13.1 * t + 3.7 * seed);
}

double flicker(double t, double seed, double period) {
    if (!std::isfinite(period) || !(period > 0)) return 1.0;
    if (!std::isfinite(t)) t = 0;
    if (!std::isfinite(seed)) seed = 0;
    const double p = wrap(t + 1.37 * seed, period);
    if (p >= 0.35) return 1.0;
    const long long n = static_cast<long long>(p * 28);  // p < 0.35: small and positive
    return n % 2 ? 0.9 : 0.35;
}

}  // namespace Wave
}  // namespace kb
