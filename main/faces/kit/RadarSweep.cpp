#include "main/faces/kit/RadarSweep.h"

#include "main/faces/kit/Motion.h"
#include "platform/view/Paint.h"

#include <QHash>
#include <QLinearGradient>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace kb {

double RadarSweep::angle(double t, double period) {
    if (!std::isfinite(t) || !std::isfinite(period) || !(period > 0)) return 0;
    double p = std::fmod(t, period);
    if (p < 0) p += period;
    const double a = p / period * 360.0;
    return a >= 360.0 ? 0 : a;
}

void RadarSweep::draw(QPainter& p, QSizeF size, const QColor& color, double angle) {
    const double w = size.width(), h = size.height();
    if (!(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h)) return;
    const QPointF c(w / 2, h / 2);
    const double r = std::min(w, h) / 2;
    auto rim = [&](double degrees) {
        const double rad = degrees * std::numbers::pi / 180.0;
        return QPointF(c.x() + r * std::cos(rad), c.y() + r * std::sin(rad));
    };
    const QRectF circleRect(c.x() - r, c.y() - r, 2 * r, 2 * r);
    // Qt's arc angles run counter-clockwise on screen: negate.
    QPainterPath wedge(c);
    wedge.arcTo(circleRect, -(angle - wedgeDegrees), -wedgeDegrees);
    wedge.closeSubpath();
    QLinearGradient g(rim(angle - wedgeDegrees), rim(angle));
    g.setColorAt(0, kb::withOpacity(color, 0));
    g.setColorAt(1, kb::withOpacity(color, 0.4));
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(wedge, g);
    QPen pen(color, 1.5);
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    p.drawLine(c, rim(angle));
    p.restore();
}

view::View RadarSweep::view() const {
    const QColor col = color;
    const double per = period;
    return Motion{fps, [col, per](double t) {
                      const double a = angle(t, per);
                      return view::canvas([col, a](QPainter& p, QSizeF s) { draw(p, s, col, a); });
                  }}.view();
}

}  // namespace kb

namespace kb {

int RadarSweep::frames(double period) {
    if (!std::isfinite(period) || !(period > 0)) return 1;
    return int(std::clamp(std::round(period * fps), 1.0, 3600.0));
}

int RadarSweep::frame(double t, double period) {
    const int n = frames(period);
    // Frames fall on the grid's instants, whose angles come out a hair either side of a step.
    return int(std::floor(angle(t, period) / (360.0 / n) + 1e-6)) % n;
}

namespace {

// The sweep's frames for a box, kept as the coverage of its one colour (a byte a pixel over each
// frame's bounding box) and tinted as they are composed. In a square box a turn of a count of
// frames divisible by four is one quarter of it turned about the centre three times, so only that
// quarter is kept; the frames then turn by whole pixels.
class SweepPlate final : public view::MotionPlate {
public:
    SweepPlate(QColor color, double period, QSize size, double scale)
        : period_(period), count_(RadarSweep::frames(period)), side_(size.width()),
          tinted_() {
        const quint32 opaque = qPremultiply(QColor(color.red(), color.green(), color.blue()).rgba());
        for (quint32 a = 0; a < 256; ++a) tinted_[a] = view::Compose::scaled(opaque, a);
        turns_ = size.width() == size.height() && count_ % 4 == 0;
        const int kept = turns_ ? count_ / 4 : count_;
        QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
        const QSizeF points(size.width() / scale, size.height() / scale);
        const int band = std::max(4, size.height() / 16);
        for (int k = 0; k < kept; ++k) {
            canvas.fill(Qt::transparent);
            {
                QPainter p(&canvas);
                p.scale(scale, scale);
                RadarSweep::draw(p, points, color, 360.0 * k / count_);
            }
            masks_.push_back(maskOf(canvas, band));
        }
        for (int j = 0; j < count_; ++j) {
            QRegion reach;
            for (const QRect& r : masks_[size_t(j % kept)].reach) reach += turned(r, j / kept);
            area_ += reach;
            reach_.push_back(std::move(reach));
        }
    }
    const QRegion& area() const override { return area_; }
    QRegion reach(double t) const override { return reach_[index(t)]; }
    bool sameFrame(double a, double b) const override { return index(a) == index(b); }
    void compose(QImage& image, QPoint origin, double t, const QRegion* clip) const override {
        const size_t j = index(t);
        const size_t kept = masks_.size();
        const Mask& m = masks_[j % kept];
        if (m.box.isEmpty()) return;
        const int quarter = int(j / kept);
        const QRect box = turned(m.box, quarter).translated(origin) & image.rect();
        // The mask's index of the box pixel (x, y) is x × step + y × rowStep + first.
        const qsizetype w = m.box.width(), n = side_ - 1, left = m.box.left(), top = m.box.top();
        qsizetype step = 1, rowStep = w, first = -top * w - left;
        switch (quarter & 3) {
        case 1: step = -w, rowStep = 1, first = (n - top) * w - left; break;
        case 2: step = -1, rowStep = -w, first = (n - top) * w + n - left; break;
        case 3: step = w, rowStep = -1, first = -top * w + n - left; break;
        default: break;
        }
        // The covered columns of the box's row y: a row or a column of the mask, as the quarter has it.
        const auto covered = [&](qsizetype y) -> Span {
            const auto in = [](const std::vector<Span>& spans, qsizetype i) { return i >= 0 && i < qsizetype(spans.size()) ? spans[size_t(i)] : Span{}; };
            switch (quarter & 3) {
            case 1: {
                const Span s = in(m.columns, y - left);
                return {int(n - top - s.last), int(n - top - s.first)};
            }
            case 2: {
                const Span s = in(m.rows, n - y - top);
                return {int(n - left - s.last), int(n - left - s.first)};
            }
            case 3: {
                const Span s = in(m.columns, n - y - left);
                return {int(s.first + top), int(s.last + top)};
            }
            default: {
                const Span s = in(m.rows, y - top);
                return {int(s.first + left), int(s.last + left)};
            }
            }
        };
        uchar* const bits = image.bits();
        const auto line = size_t(image.bytesPerLine());
        const uchar* const alpha = m.alpha.data();
        const auto draw = [&](const QRect& part) {
            const QRect r = part & box;
            for (int y = r.top(); y <= r.bottom(); ++y) {
                const Span s = covered(y - origin.y());
                const int from = std::max(r.left(), s.first + origin.x()), to = std::min(r.right(), s.last + origin.x());
                if (from > to) continue;
                auto* row = reinterpret_cast<quint32*>(bits + size_t(y) * line);
                qsizetype at = (from - origin.x()) * step + (y - origin.y()) * rowStep + first;
                for (int x = from; x <= to; ++x, at += step)
                    if (const uchar a = alpha[at]) row[x] = view::Compose::over(tinted_[a], row[x]);
            }
        };
        if (!clip) return draw(box);
        for (const QRect& q : *clip) draw(q);
    }

private:
    struct Span {
        int first = 1, last = 0;  // none
    };
    struct Mask {
        QRect box;                 // box pixels holding the frame's coverage
        std::vector<uchar> alpha;  // over `box`, row by row
        std::vector<Span> rows, columns;  // the covered part of each row and column of `box`, from its corner
        std::vector<QRect> reach;  // a few rectangles holding it: each band of rows' bounds
    };
    static Mask maskOf(const QImage& frame, int band) {
        Mask m;
        std::vector<QRect> rows;
        for (int y = 0; y < frame.height(); ++y) {
            const auto* row = reinterpret_cast<const quint32*>(frame.constScanLine(y));
            int first = -1, last = -1;
            for (int x = 0; x < frame.width(); ++x)
                if (qAlpha(row[x])) {
                    if (first < 0) first = x;
                    last = x;
                }
            if (first < 0) continue;
            rows.emplace_back(first, y, last - first + 1, 1);
            m.box |= rows.back();
        }
        for (const QRect& r : rows) {
            const int at = (r.top() - m.box.top()) / band;
            if (size_t(at) >= m.reach.size()) m.reach.resize(size_t(at) + 1);
            m.reach[size_t(at)] |= r;
        }
        std::erase_if(m.reach, [](const QRect& r) { return r.isEmpty(); });
        m.alpha.assign(size_t(m.box.width()) * size_t(std::max(m.box.height(), 0)), 0);
        m.rows.resize(size_t(std::max(m.box.height(), 0)));
        m.columns.resize(size_t(std::max(m.box.width(), 0)));
        const auto cover = [](Span& s, int at) {
            if (s.first > s.last) s = {at, at};
            else s.last = at;
        };
        for (int y = m.box.top(); y <= m.box.bottom(); ++y) {
            const auto* row = reinterpret_cast<const quint32*>(frame.constScanLine(y));
            for (int x = m.box.left(); x <= m.box.right(); ++x) {
                const auto a = uchar(qAlpha(row[x]));
                m.alpha[size_t(y - m.box.top()) * size_t(m.box.width()) + size_t(x - m.box.left())] = a;
                if (!a) continue;
                cover(m.rows[size_t(y - m.box.top())], x - m.box.left());
                cover(m.columns[size_t(x - m.box.left())], y - m.box.top());
            }
        }
        return m;
    }
    // A box pixel turned a quarter clockwise about the box's centre `quarter` times.
    QPoint turnedPoint(QPoint p, int quarter) const {
        const int n = side_ - 1;
        switch (quarter & 3) {
        case 1: return {n - p.y(), p.x()};
        case 2: return {n - p.x(), n - p.y()};
        case 3: return {p.y(), n - p.x()};
        default: return p;
        }
    }
    QRect turned(const QRect& r, int quarter) const {
        if (r.isEmpty() || !quarter) return r;
        const QPoint a = turnedPoint(r.topLeft(), quarter), b = turnedPoint(r.bottomRight(), quarter);
        return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())), QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
    }
    size_t index(double t) const {
        const int k = RadarSweep::frame(t, period_);
        return size_t(((k % count_) + count_) % count_);
    }

    double period_;
    int count_;
    int side_;
    std::array<quint32, 256> tinted_{};  // the colour premultiplied at each coverage
    bool turns_ = false;
    std::vector<Mask> masks_;
    std::vector<QRegion> reach_;
    QRegion area_;
};

class SweepArt final : public view::ValuedArt<SweepArt> {
public:
    // In 8 bits a channel, as the key has it: equal keys draw equal sweeps.
    SweepArt(QColor color, double period) : color_(QColor::fromRgba(color.rgba())), period_(period) {}
    std::shared_ptr<const view::MotionPlate> plate(QSize size, double scale) const override {
        return std::make_shared<SweepPlate>(color_, period_, size, scale);
    }
    auto value() const { return std::tuple(color_.rgba(), period_); }
    std::vector<QRectF> holes(QSizeF size, double t) const override {
        // Everything but the box of the wedge and its line: a step redraws what it leaves and enters.
        const int n = RadarSweep::frames(period_);
        const double lead = 360.0 * RadarSweep::frame(t, period_) / n;
        const QPointF c(size.width() / 2, size.height() / 2);
        const double r = std::min(size.width(), size.height()) / 2;
        QRectF wedge(c, QSizeF(0, 0));
        for (double a = lead - RadarSweep::wedgeDegrees;; a += 5) {
            const double rad = std::min(a, lead) * std::numbers::pi / 180;
            wedge |= QRectF(QPointF(c.x() + r * std::cos(rad), c.y() + r * std::sin(rad)), QSizeF(0, 0));
            if (a >= lead) break;
        }
        return holesAround(QRectF(QPointF(), size), wedge.adjusted(-2, -2, 2, 2));
    }

private:
    QColor color_;
    double period_;
};

}  // namespace

view::View RadarSweep::composed() const { return Motion::composed(std::make_shared<const SweepArt>(color, period), fps); }

}  // namespace kb
