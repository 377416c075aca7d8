#include "main/faces/kit/Motion.h"

#include "main/core/base/Numeric.h"

#include <algorithm>
#include <cmath>

namespace kb {

using namespace kb::view;

namespace {

double seconds(const QDateTime& d) { return Schedule::secondsSinceReference(d); }

QDateTime dateOf(double t) {
    const double ms = std::ceil(t * 1000.0);  // never before the computed instant
    return Schedule::atReference(static_cast<qint64>(ms));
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
    return timeline(Schedule::frames(std::min(fps, maxFps)).ambient(), [c](const QDateTime& d) { return drawAt(c, seconds(d)); });
}

View Motion::composed(std::shared_ptr<const MotionArt> art, double fps) {
    if (!(fps > 0) || !std::isfinite(fps))
        return timeline(Schedule::once().ambient(), [art](const QDateTime&) { return composedMotion(art, Schedule::stillDate()); });
    return timeline(Schedule::frames(std::min(fps, maxFps)).ambient(), [art](const QDateTime& d) { return composedMotion(art, d); });
}

namespace {

// A few rectangles holding a frame's pixels: the bounding box of each band of rows.
QRegion roughly(const QRegion& pixels, int band) {
    QRegion out;
    const QRect all = pixels.boundingRect();
    for (int top = all.top(); top <= all.bottom(); top += band) {
        const QRect rows = (pixels & QRect(all.left(), top, all.width(), band)).boundingRect();
        if (!rows.isEmpty()) out += rows;
    }
    return out;
}

}  // namespace

KeptFramesPlate::KeptFramesPlate(QSize size, double scale, int count, const Draw& draw, std::function<int(double)> frameAt,
                                 std::function<double(double)> changesAfter)
    : frameAt_(std::move(frameAt)), changesAfter_(std::move(changesAfter)) {
    QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
    const QSizeF points(size.width() / scale, size.height() / scale);
    for (int k = 0; k < std::max(count, 1); ++k) {
        canvas.fill(Qt::transparent);
        {
            QPainter p(&canvas);
            p.scale(scale, scale);
            draw(p, points, k);
        }
        frames_.emplace_back(canvas, canvas.rect(), true);
        reach_.push_back(roughly(frames_.back().area(), std::max(4, size.height() / 16)));
        area_ += reach_.back();
    }
}

std::vector<QRectF> holesAround(const QRectF& box, QRectF drawn) {
    drawn &= box;
    return {QRectF(box.topLeft(), QPointF(box.right(), drawn.top())), QRectF(QPointF(box.left(), drawn.bottom()), box.bottomRight()),
            QRectF(QPointF(box.left(), drawn.top()), QPointF(drawn.left(), drawn.bottom())),
            QRectF(QPointF(drawn.right(), drawn.top()), QPointF(box.right(), drawn.bottom()))};
}

size_t KeptFramesPlate::index(double t) const {
    const auto n = int(frames_.size());
    const int k = frameAt_ ? frameAt_(t) : 0;
    return size_t(((k % n) + n) % n);
}

QRegion KeptFramesPlate::reach(double t) const { return reach_[index(t)]; }

std::optional<double> KeptFramesPlate::changesAfter(double t) const {
    if (!changesAfter_) return std::nullopt;
    return changesAfter_(t);
}

void KeptFramesPlate::compose(QImage& image, QPoint origin, double t, const QRegion* clip) const {
    frames_[index(t)].over(image, origin, clip);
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

namespace {

// A burst driver's schedule; nullopt when it only ever draws its still frame.
std::optional<Schedule> burstSchedule(const BurstSchedule& sched) {
    if (!sched.next(0)) return std::nullopt;
    return Schedule::custom([sched](const QDateTime& now) {
               const std::optional<double> n = sched.next(seconds(now));
               return n ? dateOf(*n) : QDateTime();
           })
        .onFrameGrid(sched.fps)
        .ambient();
}

}  // namespace

View BurstMotion::composed(std::shared_ptr<const MotionArt> art) const {
    const auto s = burstSchedule(schedule());
    if (!s) return timeline(Schedule::once().ambient(), [art](const QDateTime&) { return composedMotion(art, Schedule::stillDate()); });
    return timeline(*s, [art](const QDateTime& d) { return composedMotion(art, d); });
}

View BurstMotion::view() const {
    MotionContent c = content;
    const auto s = burstSchedule(schedule());
    if (!s) return timeline(Schedule::once().ambient(), [c](const QDateTime&) { return drawAt(c, 0); });
    return timeline(*s, [c](const QDateTime& d) { return drawAt(c, seconds(d)); });
}

double Ease::progress(EaseCurve curve, double elapsed, double duration) {
    if (!(duration > 0) || !std::isfinite(duration) || !(elapsed < duration)) return 1;
    if (!(elapsed > 0)) return 0;
    const double x = elapsed / duration;
    // x(s) and y(s) of the Bézier from (0, 0) to (1, 1); solve x(s) = x by bisection (monotonic).
    const double x1 = curve == EaseCurve::easeInOut ? 0.42 : 0, x2 = 0.58;
    const auto bezier = [](double a, double b, double s) {
        const double r = 1 - s;
        return 3 * r * r * s * a + 3 * r * s * s * b + s * s * s;
    };
    double lo = 0, hi = 1;
    for (int i = 0; i < 40; ++i) {
        const double mid = (lo + hi) / 2;
        (bezier(x1, x2, mid) < x ? lo : hi) = mid;
    }
    return std::clamp(bezier(0, 1, (lo + hi) / 2), 0.0, 1.0);
}

QColor Ease::mix(const QColor& from, const QColor& to, double t) {
    const double k = std::isfinite(t) ? std::clamp(t, 0.0, 1.0) : 1.0;
    if (k <= 0) return from;
    if (k >= 1) return to;
    const auto lerp = [k](float a, float b) { return static_cast<float>(a + (b - a) * k); };
    return QColor::fromRgbF(lerp(from.redF(), to.redF()), lerp(from.greenF(), to.greenF()),
                            lerp(from.blueF(), to.blueF()), lerp(from.alphaF(), to.alphaF()));
}

View Ease::view() const {
    const auto c = content;
    const auto draw = [c](double p) { return c ? c(p) : View(); };
    if (!since || !since->isValid() || !(duration > 0) || !std::isfinite(duration)) return draw(1);
    const QDateTime start = *since;
    const QDateTime end = start.addMSecs(static_cast<qint64>(std::ceil(duration * 1000.0)));
    const qint64 frameMs = static_cast<qint64>(std::ceil(1000.0 / fps));
    const EaseCurve k = curve;
    const double d = duration;
    return timeline(Schedule::custom([start, end, frameMs](const QDateTime& now) {
                        if (now < start || now >= end) return QDateTime();
                        return std::min(now.addMSecs(frameMs), end);
                    }).ambient(),
                    [draw, start, k, d](const QDateTime& date) {
                        // The still frame (motion off) comes dated long before any change: at rest.
                        if (date < start) return draw(1);
                        return draw(progress(k, start.msecsTo(date) / 1000.0, d));
                    });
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
