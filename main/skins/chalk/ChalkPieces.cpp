/*
 * Turns straight segments into repeatable hand-drawn strokes and builds boxes, underlines,
 * hatching, tally marks and headings from them. wobble() starts a fresh generator from its seed on
 * each call, so drawing order never changes a stroke, and callers vary the seed to make neighbours
 * differ. Hatch and Tally first work out their positions without a painter, then their static
 * draw() strokes them. The views capture copies of the settings, so they do not depend on the
 * piece that made them.
 */
#include "main/skins/chalk/ChalkPieces.h"

#include "main/core/base/SeededRandom.h"

#include <QPen>
#include <algorithm>
#include <cmath>

namespace kb::ChalkSkin {

using namespace view;

namespace {

// Far more than any face draws; keeps an absurd size from building an absurd path.
constexpr int maxSegments = 10000;
// At the default spacing of 5 this covers a width and height adding up to 20480 points.
constexpr size_t maxHatchLines = 4096;
// Equals 20480 marks; a larger count draws no more than that.
constexpr int maxTallyGroups = 4096;

QPen chalkPen(const QColor& color, double width) {
    QPen pen(color, width);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

}  // namespace

int wobbleSegments(double length) {
    if (!(length >= 28)) return 2;  // also for NaN
    // A length of 50 gives 3 segments. The limit is applied before the conversion, since a huge or
    // infinite double does not fit an int.
    return int(std::min(length / 14, double(maxSegments)));
}

QPainterPath wobble(QPointF from, QPointF to, std::int64_t seed, double amount) {
    // |seed| + 1 in unsigned arithmetic, so even the most negative seed has a magnitude.
    const std::uint64_t magnitude = seed < 0 ? std::uint64_t{0} - std::uint64_t(seed) : std::uint64_t(seed);
    SeededRandom random(magnitude + 1);
    const double dx = to.x() - from.x(), dy = to.y() - from.y();
    const double length = std::sqrt(dx * dx + dy * dy);
    const int n = wobbleSegments(length);
    // At least 1, so that equal end points do not divide by zero; the normal is then zero and the
    // stroke stays on its point.
    const double scale = std::max(length, 1.0);
    const QPointF normal(-dy / scale, dx / scale);
    QPainterPath p(from);
    // n segments have n − 1 inner points, each taking one number from the generator, so an extra
    // draw here would change every later point of the stroke.
    for (int i = 1; i < n; ++i) {
        const double t = double(i) / n;
        const double offset = random.U(-amount, amount);
        p.lineTo(from.x() + dx * t + normal.x() * offset, from.y() + dy * t + normal.y() * offset);
    }
    p.lineTo(from.x() + dx, from.y() + dy);
    return p;
}

// The sides run clockwise from the top left as four separate strokes. For a 100 × 100 box at the
// origin with an overshoot of 4, the top goes from (−4, 1) to (104, −1).
QPainterPath WobblyBox::path(const QRectF& r) const {
    const double o = overshoot, x0 = r.left(), x1 = r.right(), y0 = r.top(), y1 = r.bottom();
    QPainterPath p;
    p.addPath(wobble({x0 - o, y0 + 1}, {x1 + o, y0 - 1}, seed, amount));
    p.addPath(wobble({x1 - 1, y0 - o}, {x1 + 1, y1 + o}, seed + 1, amount));
    p.addPath(wobble({x1 + o, y1}, {x0 - o, y1 + 1}, seed + 2, amount));
    p.addPath(wobble({x0 + 1, y1 + o}, {x0, y0 - o}, seed + 3, amount));
    return p;
}

Shape WobblyBox::shape() const {
    // The shape may be asked for its path after this box is gone, so the closure holds a copy.
    const WobblyBox box = *this;
    return Shape::custom([box](const QRectF& r) { return box.path(r); });
}

QPainterPath Underline::path(const QRectF& r) const {
    return wobble({r.left(), r.center().y() + 1}, {r.right(), r.center().y() - 1}, seed, amount);
}

Shape Underline::shape() const {
    const Underline line = *this;
    return Shape::custom([line](const QRectF& r) { return line.path(r); });
}

std::vector<double> Hatch::positions(double w, double h, double spacing) {
    std::vector<double> out;
    if (!(spacing > 0) || !std::isfinite(spacing) || !std::isfinite(w) || !std::isfinite(h)) return out;
    // Each position from its index, so a wider frame adds lines without moving the others.
    for (size_t k = 0; k < maxHatchLines; ++k) {
        // A 45-degree line from the bottom at x reaches the top at x + h, so starting at −h covers
        // the top left corner. With w 20, h 10 and spacing 5 the lines start at −10, −5, 0, 5, 10
        // and 15.
        const double x = -h + double(k) * spacing;
        if (!(x < w)) break;
        out.push_back(x);
    }
    return out;
}

std::int64_t Hatch::seed(double x) {
    // Positions lie within a frame; the bound only keeps an absurd one a number the seed can hold.
    return std::int64_t(std::trunc(std::clamp(std::isfinite(x) ? x : 0.0, -1e15, 1e15))) + 40;
}

void Hatch::draw(QPainter& p, QSizeF size, const QColor& color, double spacing) {
    const double w = size.width(), h = size.height();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Lines start left of the frame and end right of it; the clip cuts them off and keeps any clip
    // already set.
    p.setClipRect(QRectF(0, 0, w, h), Qt::IntersectClip);
    const QPen pen = chalkPen(color, lineWidth);
    for (double x : positions(w, h, spacing)) p.strokePath(wobble({x, h}, {x + h, 0}, seed(x), amount), pen);
    p.restore();
}

View Hatch::body() const {
    const QColor c = color;
    const double s = spacing;
    return canvas([c, s](QPainter& p, QSizeF size) { draw(p, size, c, s); });
}

std::vector<Tally::Group> Tally::groups(int count, double width) {
    std::vector<Group> out;
    if (count <= 0) return out;
    // Rounds up to whole groups: 7 marks make 2 groups, of 5 and 2.
    const int total = std::min((count + 4) / 5, maxTallyGroups);
    double x = 2, y = 2;
    for (int g = 0; g < total; ++g) {
        const int marks = std::min(count - 5 * g, 5);
        // A group that would run past the width starts the next row; the first one too.
        if (x + cell > width) {
            y += cell;
            x = 2;
        }
        out.push_back({QPointF(x, y), marks});
        x += cell;
    }
    return out;
}

void Tally::draw(QPainter& p, double width, int count) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QPen stroke = chalkPen(ink, 2), slash = chalkPen(yellow(), 2);
    const std::vector<Group> all = groups(count, width);
    for (size_t g = 0; g < all.size(); ++g) {
        const double x = all[g].origin.x(), y = all[g].origin.y();
        // The fifth mark is the slash below, so at most four are upright. Seeds step by 5 per
        // group, which keeps the uprights of different groups from sharing one.
        for (int j = 0; j < std::min(all[g].marks, 4); ++j)
            p.strokePath(wobble({x + 6 * j, y}, {x + 6 * j + 1, y + 22}, std::int64_t(5 * g) + j, 0.8), stroke);
        if (all[g].marks == 5) p.strokePath(wobble({x - 3, y + 19}, {x + 23, y + 4}, std::int64_t(g) + 99, 0.8), slash);
    }
    p.restore();
}

View Tally::body() const {
    const int n = count;
    return canvas([n](QPainter& p, QSizeF size) { draw(p, size.width(), n); });
}

// The padding comes before the overlay, so the underline aligns to the bottom of the padded box
// and not to that of the letters.
View Heading::body() const {
    return view::text(text)
        .font(hand(14))
        .foreground(color)
        .lineLimit(1)
        .id(QStringLiteral("chalk.heading.text"))
        .padding(Edge::bottom, 3)
        .overlay(
            Underline{}.view().stroke(color, 1.5).frame(std::nullopt, 3).offset(0, 2).id(QStringLiteral("chalk.heading.line")),
            Alignment::bottom)
        .id(QStringLiteral("chalk.heading"));
}

}  // namespace kb::ChalkSkin
