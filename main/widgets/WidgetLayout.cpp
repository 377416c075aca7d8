#include "main/widgets/WidgetLayout.h"

#include "main/widgets/LinearProgram.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numeric>

namespace kb::WidgetLayout {

namespace {
constexpr double slack = 1e-6;  // arithmetic noise, never a real overlap

double maxX(const QRectF& r) { return r.x() + r.width(); }
double maxY(const QRectF& r) { return r.y() + r.height(); }
double top(const QRectF& r) { return maxY(r); }
}  // namespace

QRectF withReach(const QRectF& body, const QMarginsF& reach) {
    return {body.x() - reach.left(), body.y() - reach.bottom(), body.width() + reach.left() + reach.right(),
            body.height() + reach.top() + reach.bottom()};
}

bool overlaps(const QRectF& a, const QRectF& b) {
    return a.width() > 0 && a.height() > 0 && b.width() > 0 && b.height() > 0 && a.x() < maxX(b) - slack &&
           b.x() < maxX(a) - slack && a.y() < maxY(b) - slack && b.y() < maxY(a) - slack;
}

QPointF keptInside(const QRectF& f, const QRectF& area) {
    const double x = std::max(area.x(), std::min(f.x(), maxX(area) - f.width()));
    const double y = std::min(maxY(area) - f.height(), std::max(f.y(), area.y()));
    return {x, y};
}

std::optional<QPointF> freePlaceNear(const QPointF& wanted, const QSizeF& size, const QRectF& area,
                                     const std::vector<QRectF>& others) {
    // Bodies that together cover as much as the area leave no room for one more (a full screen
    // would otherwise try every place beside every one of them).
    double covered = size.width() * size.height();
    for (const QRectF& o : others) covered += (o & area).width() * (o & area).height();
    if (covered > area.width() * area.height()) return std::nullopt;
    std::vector<double> xs{wanted.x(), area.x(), maxX(area) - size.width()};
    std::vector<double> ys{wanted.y(), area.y(), maxY(area) - size.height()};
    for (const QRectF& o : others) {
        xs.insert(xs.end(), {o.x(), maxX(o) + gap, o.x() - gap - size.width(), maxX(o) - size.width()});
        ys.insert(ys.end(), {o.y(), maxY(o) + gap, o.y() - gap - size.height(), maxY(o) - size.height()});
    }
    const auto keepBetween = [](std::vector<double>& v, double low, double high) {
        std::erase_if(v, [&](double c) { return c < low || c > high; });
    };
    keepBetween(xs, area.x(), maxX(area) - size.width());
    keepBetween(ys, area.y(), maxY(area) - size.height());
    std::optional<QPointF> best;
    double bestDistance = 0;
    for (double x : xs)
        for (double y : ys) {
            const double d = std::hypot(x - wanted.x(), y - wanted.y());
            if (best && d >= bestDistance) continue;
            const QRectF r(QPointF(x, y), size);
            if (std::any_of(others.begin(), others.end(), [&](const QRectF& o) { return overlaps(o, r); })) continue;
            best = QPointF(x, y);
            bestDistance = d;
        }
    return best;
}

QPointF cascade(const QPointF& wanted, const QSizeF& size, const QRectF& area, const std::vector<QRectF>& others) {
    const double spanX = std::max(1.0, area.width() - size.width());
    const double spanY = std::max(1.0, area.height() - size.height());
    // Inside the span a value stays as it is, its far end too: a body wanted at the top edge
    // starts its cascade there.
    const auto wrap = [](double v, double span) { return v >= 0 && v <= span ? v : v - span * std::floor(v / span); };
    for (std::size_t step = 0; step <= others.size(); ++step) {
        const double d = cascadeStep * double(step);
        const QPointF p(area.x() + wrap(wanted.x() - area.x() + d, spanX),
                        area.y() + wrap(wanted.y() - area.y() - d, spanY));
        if (std::none_of(others.begin(), others.end(), [&](const QRectF& o) { return o.topLeft() == p; })) return p;
    }
    return wanted;
}

namespace {

// The non-decreasing sequence nearest `values` in least squares (pooling adjacent violators).
std::vector<double> nonDecreasing(const std::vector<double>& values) {
    struct Block {
        double sum;
        size_t count;
        double mean() const { return sum / double(count); }
    };
    std::vector<Block> blocks;
    for (double v : values) {
        blocks.push_back({v, 1});
        while (blocks.size() > 1 && blocks[blocks.size() - 2].mean() > blocks.back().mean()) {
            blocks[blocks.size() - 2].sum += blocks.back().sum;
            blocks[blocks.size() - 2].count += blocks.back().count;
            blocks.pop_back();
        }
    }
    std::vector<double> out;
    out.reserve(values.size());
    for (const Block& b : blocks) out.insert(out.end(), b.count, b.mean());
    return out;
}

// Starts along one axis for pieces of `lengths` in this order, each `gap` after the one before,
// all within [low, high], as near `wanted` as can be in least squares; nullopt when they do not fit.
// With c the run of lengths and gaps before a piece, start − c never decreases along the order, so
// this is an ordered regression of wanted − c, clamped to the bounds.
std::optional<std::vector<double>> spaced(const std::vector<double>& wanted, const std::vector<double>& lengths,
                                          double low, double high) {
    const size_t n = wanted.size();
    if (n == 0) return std::vector<double>{};
    std::vector<double> before(n, 0);
    for (size_t i = 1; i < n; ++i) before[i] = before[i - 1] + lengths[i - 1] + gap;
    const double last = high - lengths[n - 1] - before[n - 1];
    if (low > last + slack) return std::nullopt;
    std::vector<double> shifted(n);
    for (size_t i = 0; i < n; ++i) shifted[i] = wanted[i] - before[i];
    std::vector<double> out = nonDecreasing(shifted);
    for (size_t i = 0; i < n; ++i) out[i] = std::clamp(out[i], low, std::max(low, last)) + before[i];
    return out;
}

// Whether every body fits into `area` on its own.
bool eachFits(const std::vector<Item>& items, const QRectF& area) {
    return std::all_of(items.begin(), items.end(), [&](const Item& it) {
        return it.size.width() <= area.width() + slack && it.size.height() <= area.height() + slack;
    });
}

// The rows of the user's arrangement, from the top, each in reading order: a widget whose top lies
// within half a body's height below the first of a row joins it.
std::vector<std::vector<size_t>> arrangedRows(const std::vector<Item>& items) {
    std::vector<std::vector<size_t>> rows;
    for (size_t i : readingOrder(items)) {
        if (!rows.empty()) {
            const size_t first = rows.back().front();
            const double reach = std::min(items[first].size.height(), items[i].size.height()) / 2;
            if (top(items[i].layout) > top(items[first].layout) - reach) {
                rows.back().push_back(i);
                continue;
            }
        }
        rows.push_back({i});
    }
    return rows;
}

struct Row {
    std::vector<size_t> items;
    bool merged = false;  // made of two rows: its widgets' tops are aligned
};

class Rows {
public:
    Rows(const std::vector<Item>& items, const QRectF& area) : items_(items), area_(area) {}

    std::optional<std::vector<QPointF>> layOut() {
        if (!group()) return std::nullopt;
        splitWide();
        if (mergeTall()) return placed();
        // Merged as far as they can be and still too tall: the widgets flow, in reading order, as
        // many to a row as fit; else each goes into the first row with room for it, in reading
        // order, and at last the tallest and widest first.
        std::vector<size_t> order;
        for (const Row& r : readingRows_) order.insert(order.end(), r.items.begin(), r.items.end());
        flow(order);
        if (fitsHeight()) return placed();
        firstFit(order);
        if (fitsHeight()) return placed();
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            const QSizeF sa = items_[a].size, sb = items_[b].size;
            return sa.height() != sb.height() ? sa.height() > sb.height() : sa.width() > sb.width();
        });
        firstFit(order);
        if (fitsHeight()) return placed();
        return std::nullopt;
    }

private:
    std::optional<std::vector<QPointF>> placed() const {
        std::vector<double> wantedDepth, heights;
        for (const Row& r : rows_) {
            double sum = 0;
            for (size_t i : r.items) sum += maxY(area_) - top(wantedRect(i)) - offset(r, i);
            wantedDepth.push_back(sum / double(r.items.size()));
            heights.push_back(height(r));
        }
        const auto depths = spaced(wantedDepth, heights, 0, area_.height());
        if (!depths) return std::nullopt;
        std::vector<QPointF> out(items_.size());
        for (size_t k = 0; k < rows_.size(); ++k) {
            const Row& r = rows_[k];
            std::vector<double> wantedX, widths;
            for (size_t i : r.items) {
                wantedX.push_back(items_[i].wanted.x());
                widths.push_back(items_[i].size.width());
            }
            const auto xs = spaced(wantedX, widths, area_.x(), maxX(area_));
            if (!xs) return std::nullopt;
            const double rowTop = maxY(area_) - (*depths)[k];
            for (size_t j = 0; j < r.items.size(); ++j) {
                const size_t i = r.items[j];
                out[i] = QPointF((*xs)[j], rowTop - offset(r, i) - items_[i].size.height());
            }
        }
        return out;
    }

    QRectF wantedRect(size_t i) const { return {items_[i].wanted, items_[i].size}; }
    double layoutTop(size_t i) const { return top(items_[i].layout); }

    // How far below its row's top a widget sits, as in the user's arrangement.
    double offset(const Row& r, size_t i) const {
        if (r.merged) return 0;
        double rowTop = layoutTop(r.items.front());
        for (size_t j : r.items) rowTop = std::max(rowTop, layoutTop(j));
        return rowTop - layoutTop(i);
    }
    double height(const Row& r) const {
        double h = 0;
        for (size_t i : r.items) h = std::max(h, offset(r, i) + items_[i].size.height());
        return h;
    }
    double width(const std::vector<size_t>& list) const {
        double w = gap * double(list.size() - 1);
        for (size_t i : list) w += items_[i].size.width();
        return w;
    }
    double totalHeight() const {
        double h = gap * double(rows_.size() - 1);
        for (const Row& r : rows_) h += height(r);
        return h;
    }
    void sortLeftToRight(std::vector<size_t>& list) const {
        std::stable_sort(list.begin(), list.end(), [&](size_t a, size_t b) {
            const double ax = items_[a].layout.x(), bx = items_[b].layout.x();
            return ax != bx ? ax < bx : layoutTop(a) > layoutTop(b);
        });
    }

    // Rows from the top of the user's arrangement: a widget whose top lies within half a body's
    // height below the first of a row joins it.
    bool group() {
        if (!eachFits(items_, area_)) return false;
        for (std::vector<size_t>& row : arrangedRows(items_)) {
            sortLeftToRight(row);
            rows_.push_back({std::move(row), false});
        }
        readingRows_ = rows_;
        return true;
    }

    // A row too wide for the area goes on below itself, as many widgets to a row as fit.
    void splitWide() {
        std::vector<Row> out;
        for (const Row& r : rows_) {
            Row piece;
            for (size_t i : r.items) {
                std::vector<size_t> longer = piece.items;
                longer.push_back(i);
                if (!piece.items.empty() && width(longer) > area_.width() + slack) {
                    out.push_back(piece);
                    piece.items = {i};
                } else {
                    piece.items = longer;
                }
            }
            out.push_back(piece);
        }
        rows_ = std::move(out);
    }

    void flow(const std::vector<size_t>& order) {
        rows_ = {Row{order, true}};
        splitWide();
        for (Row& r : rows_) r.merged = true;
    }

    void firstFit(const std::vector<size_t>& order) {
        rows_.clear();
        for (size_t i : order) {
            const auto room = std::find_if(rows_.begin(), rows_.end(), [&](const Row& r) {
                std::vector<size_t> longer = r.items;
                longer.push_back(i);
                return width(longer) <= area_.width() + slack;
            });
            if (room != rows_.end()) room->items.push_back(i);
            else rows_.push_back({{i}, true});
        }
        for (Row& r : rows_) sortLeftToRight(r.items);
    }

    bool fitsHeight() const { return totalHeight() <= area_.height() + slack; }

    // While the rows are too tall for the area, the neighbours that make the narrowest row together
    // become one.
    bool mergeTall() {
        while (!fitsHeight()) {
            std::optional<size_t> best;
            double bestWidth = 0;
            for (size_t k = 0; k + 1 < rows_.size(); ++k) {
                std::vector<size_t> both = rows_[k].items;
                both.insert(both.end(), rows_[k + 1].items.begin(), rows_[k + 1].items.end());
                const double w = width(both);
                if (w > area_.width() + slack || (best && w >= bestWidth)) continue;
                best = k;
                bestWidth = w;
            }
            if (!best) return false;
            Row& into = rows_[*best];
            into.items.insert(into.items.end(), rows_[*best + 1].items.begin(), rows_[*best + 1].items.end());
            into.merged = true;
            sortLeftToRight(into.items);
            rows_.erase(rows_.begin() + std::ptrdiff_t(*best + 1));
        }
        return true;
    }

    const std::vector<Item>& items_;
    QRectF area_;
    std::vector<Row> rows_;
    std::vector<Row> readingRows_;  // the rows of the user's arrangement
};

bool fits(const std::vector<QPointF>& origins, const std::vector<Item>& items, const QRectF& area,
          const std::vector<QRectF>& fixed) {
    const QRectF room = area.adjusted(-slack, -slack, slack, slack);
    std::vector<QRectF> placed;
    for (size_t i = 0; i < items.size(); ++i) {
        const QRectF r(origins[i], items[i].size);
        if (!room.contains(r)) return false;
        if (std::any_of(placed.begin(), placed.end(), [&](const QRectF& o) { return overlaps(o, r); })) return false;
        if (std::any_of(fixed.begin(), fixed.end(), [&](const QRectF& o) { return overlaps(o, r); })) return false;
        placed.push_back(r);
    }
    return true;
}

// Packs in the given order beside `fixed`; rectangles in depth below the area's top (y down) while
// packing.
struct Box {
    double x, d, w, h;
};

std::vector<Box> boxesOf(const std::vector<QRectF>& fixed, const QRectF& area) {
    std::vector<Box> out;
    for (const QRectF& f : fixed)
        if (overlaps(f.adjusted(-gap, -gap, gap, gap), area)) out.push_back({f.x(), maxY(area) - maxY(f), f.width(), f.height()});
    return out;
}

std::optional<std::vector<QPointF>> packInOrder(const std::vector<Item>& items, const std::vector<size_t>& order,
                                                const QRectF& area, const std::vector<Box>& fixed) {
    const auto clear = [](const Box& a, const Box& b) {
        return a.x >= b.x + b.w + gap - slack || b.x >= a.x + a.w + gap - slack || a.d >= b.d + b.h + gap - slack ||
               b.d >= a.d + a.h + gap - slack;
    };
    std::vector<Box> boxes = fixed;
    std::vector<QPointF> out(items.size());
    for (size_t i : order) {
        const double w = items[i].size.width(), h = items[i].size.height();
        // Every pairing of a left edge and a top edge the others offer, while they are few; beside
        // and below each one when they are many.
        std::vector<std::pair<double, double>> candidates{{area.x(), 0}};
        if (boxes.size() <= 40) {
            std::vector<double> xs{area.x()}, ds{0};
            for (const Box& b : boxes) {
                xs.push_back(b.x + b.w + gap);
                ds.push_back(b.d + b.h + gap);
            }
            for (double x : xs)
                for (double d : ds) candidates.emplace_back(x, d);
        } else {
            for (const Box& b : boxes)
                candidates.insert(candidates.end(), {{b.x + b.w + gap, b.d}, {b.x, b.d + b.h + gap},
                                                     {area.x(), b.d + b.h + gap}, {b.x + b.w + gap, 0}});
        }
        std::optional<Box> best;
        for (const auto& [x, d] : candidates) {
            if (x < area.x() - slack || d < -slack) continue;
            if (x + w > maxX(area) + slack || d + h > area.height() + slack) continue;
            if (best && (d > best->d || (d == best->d && x >= best->x))) continue;
            const Box box{x, d, w, h};
            if (std::all_of(boxes.begin(), boxes.end(), [&](const Box& b) { return clear(box, b); })) best = box;
        }
        if (!best) return std::nullopt;
        boxes.push_back(*best);
        out[i] = QPointF(best->x, maxY(area) - best->d - h);
    }
    return out;
}

// The items grown by their reach, and back.
std::vector<Item> grown(std::vector<Item> items) {
    for (Item& it : items) {
        const QMarginsF& m = it.reach;
        const QPointF by(-m.left(), -m.bottom());
        it.size = QSizeF(it.size.width() + m.left() + m.right(), it.size.height() + m.top() + m.bottom());
        it.wanted += by;
        it.layout = QRectF(it.layout.topLeft() + by, it.size);
        it.reach = QMarginsF();
    }
    return items;
}

std::vector<QPointF> bodies(std::vector<QPointF> origins, const std::vector<Item>& items) {
    for (size_t i = 0; i < origins.size(); ++i) origins[i] += QPointF(items[i].reach.left(), items[i].reach.bottom());
    return origins;
}

}  // namespace

std::vector<size_t> readingOrder(const std::vector<Item>& items) {
    std::vector<size_t> order(items.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const double at = top(items[a].layout), bt = top(items[b].layout);
        return at != bt ? at > bt : items[a].layout.x() < items[b].layout.x();
    });
    return order;
}

std::optional<std::vector<QPointF>> inRows(const std::vector<Item>& items, const QRectF& area) {
    if (items.empty()) return std::vector<QPointF>{};
    if (!(area.width() > 0 && area.height() > 0)) return std::nullopt;
    return Rows(items, area).layOut();
}

namespace {

// The checks of rectangles a packing may spend, over all the orders it tries: a screen change stays
// well inside a frame's time with twenty widgets.
constexpr double packingWork = 4e6;

// A fixed sequence of numbers for the orders tried after the obvious ones (the same screens always
// show the same places).
struct Sequence {
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    std::uint64_t next() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    }
};

}  // namespace

std::optional<std::vector<QPointF>> packed(const std::vector<Item>& items, const QRectF& area,
                                           const std::vector<QRectF>& fixed) {
    if (items.empty()) return std::vector<QPointF>{};
    if (!(area.width() > 0 && area.height() > 0)) return std::nullopt;
    const std::vector<Box> obstacles = boxesOf(fixed, area);
    // In reading order; else the tallest, the widest, the largest first; else orders from a fixed
    // sequence, each a shuffle of the reading order, while the work allows.
    const std::vector<size_t> reading = readingOrder(items);
    if (auto out = packInOrder(items, reading, area, obstacles)) return out;
    const auto first = [&](auto key) {
        std::vector<size_t> order = reading;
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return key(items[a].size) > key(items[b].size); });
        return order;
    };
    for (const std::vector<size_t>& order : {first([](QSizeF s) { return s.height(); }), first([](QSizeF s) { return s.width(); }),
                                             first([](QSizeF s) { return s.width() * s.height(); })})
        if (auto out = packInOrder(items, order, area, obstacles)) return out;
    const double n = double(items.size() + obstacles.size());
    const int more = int(std::clamp(packingWork / (n * n * n * double(items.size()) / 4 + 1), 0.0, 1000.0));
    Sequence sequence;
    std::vector<size_t> order = reading;
    for (int attempt = 0; attempt < more; ++attempt) {
        for (size_t i = order.size(); i > 1; --i) std::swap(order[i - 1], order[size_t(sequence.next() % i)]);
        if (auto out = packInOrder(items, order, area, obstacles)) return out;
    }
    return std::nullopt;
}

namespace {

// One body along one axis: where it starts and how long it is, with what its skin draws before it
// (towards the low end) and after it.
struct Segment {
    double start, length, before, after;
    // How near the axis's ends the body keeps while gaps can give: as near as it lay to the ends of
    // the screen it was made on, no nearer than `edgeInset`.
    double keepBefore = 0, keepAfter = 0;
    double end() const { return start + length; }
};

// `high` starts at least `gap` after `low` ends, and `clear` after it where what is drawn between
// them keeps clear of the other's body.
struct Order {
    size_t low, high;
    double gap, clear;
};
// `b` starts `offset` after `a`.
struct Tie {
    size_t a, b;
    double offset;
};

// A point of what is drawn around a body left beyond the screen's edge costs this much.
constexpr double edgePrice = 50;

struct Axis {
    std::vector<Segment> segments;
    std::vector<Order> orders;
    std::vector<Tie> ties;
    double low, high;
    // What is drawn around the whole group takes this much beyond its segments at each end: room
    // kept for it where the margins allow.
    double drawnLow = 0, drawnHigh = 0;
    double afterPrice = edgePrice;  // a point of what is drawn after a segment beyond the high end
    bool drawnInSight = true;       // what is drawn around the group can come wholly in sight
};

// The span the segments cover along their axis, with what is drawn around them.
std::pair<double, double> extent(const std::vector<Segment>& segments) {
    double first = segments[0].start - segments[0].before, last = segments[0].end() + segments[0].after;
    for (const Segment& s : segments) {
        first = std::min(first, s.start - s.before);
        last = std::max(last, s.end() + s.after);
    }
    return {first, last};
}

// A tie given up costs this much more than a move of the same length.
constexpr double tiePrice = 100;
// Edges this near each other are aligned.
constexpr double alignedWithin = 1;

bool holds(const Axis& axis, const std::vector<double>& at) {
    for (size_t i = 0; i < at.size(); ++i) {
        const Segment& s = axis.segments[i];
        if (at[i] - s.before < axis.low - slack || at[i] + s.length + s.after > axis.high + slack) return false;
    }
    return std::all_of(axis.orders.begin(), axis.orders.end(),
                       [&](const Order& o) { return at[o.high] >= at[o.low] + axis.segments[o.low].length + o.clear - slack; }) &&
           std::all_of(axis.ties.begin(), axis.ties.end(),
                       [&](const Tie& t) { return std::abs(at[t.b] - at[t.a] - t.offset) <= slack; });
}

// How strictly a solve holds an axis's ties and its edges.
struct Strictness {
    bool tiesGive;   // an aligned edge may give, at `tiePrice` a point
    bool edgesGive;  // what is drawn around a body may go over the axis's ends, at `edgePrice` a point
    bool clearGives = false;  // and over a neighbour's body, at `clearPrice` a point
};
constexpr Strictness strictnesses[] = {{false, false}, {true, false}, {false, true}, {true, true}};
// What is drawn above a body (a name plate) goes over the screen's top edge only where a body's
// margin cannot give for it.
constexpr double aboveEdgePrice = 1000;
// The largest overhang beyond the screen's edge costs as much again four times as a point of any
// (`edgePrice`), so that the ends share what must go over.
constexpr double largestEdgePrice = 200;
// A point of what is drawn around a body over a neighbour's body.
constexpr double clearPrice = 400;
// A point of a margin given up below what a body keeps from the screen's edges: more than what is
// drawn beside or below a body going over a neighbour or the edge, so that a gap gives first.
constexpr double marginPrice = 500;
// A point of the room for what is drawn around the whole group given up: more than a margin while
// giving margins and gaps brings it wholly in sight; where nothing does, less, so that the bodies
// keep their margins and it goes over both ends alike.
constexpr double drawnRoomPrice = 600;
constexpr double drawnCutPrice = 30;

// Whether starts at `at` leave every body its margins and what is drawn around the group its room.
bool leavesRoom(const Axis& axis, const std::vector<double>& at) {
    for (size_t i = 0; i < at.size(); ++i) {
        const Segment& s = axis.segments[i];
        if (at[i] - s.before < axis.low + axis.drawnLow - slack ||
            at[i] + s.length + s.after > axis.high - axis.drawnHigh + slack || at[i] < axis.low + s.keepBefore - slack ||
            at[i] + s.length > axis.high - s.keepAfter + slack)
            return false;
    }
    return true;
}

// Each start's distance from where it is wanted, a point costing one.
void costDistance(LinearProgram& lp, const std::vector<double>& wanted) {
    for (size_t i = 0; i < wanted.size(); ++i) {
        const size_t d = lp.variable(0, LinearProgram::unbounded, 1);
        lp.row({{i, 1}, {d, -1}}, -LinearProgram::unbounded, wanted[i]);
        lp.row({{i, 1}, {d, 1}}, wanted[i], LinearProgram::unbounded);
    }
}

// A tie that may give, at `price` a point.
void looseTie(LinearProgram& lp, const Tie& t, double price) {
    const size_t e = lp.variable(0, LinearProgram::unbounded, price);
    lp.row({{t.b, 1}, {t.a, -1}, {e, -1}}, -LinearProgram::unbounded, t.offset);
    lp.row({{t.b, 1}, {t.a, -1}, {e, 1}}, t.offset, LinearProgram::unbounded);
}

// The starts with the least distance from `wanted` in all (a linear program) that keep every
// segment, with what is drawn around it, within the axis, every order and every tie, as strictly as
// `strict` says. nullopt when nothing keeps them so.
std::optional<std::vector<double>> nearest(const Axis& axis, const std::vector<double>& wanted, Strictness strict) {
    const size_t n = axis.segments.size();
    // Within the axis to the last bit: arithmetic noise never puts a body past the screen's edge.
    const auto inside = [&](std::vector<double> at) {
        for (size_t i = 0; i < n; ++i) {
            const Segment& s = axis.segments[i];
            const double low = axis.low + (strict.edgesGive ? 0 : s.before);
            at[i] = std::clamp(at[i], low, std::max(low, axis.high - s.length - (strict.edgesGive ? 0 : s.after)));
        }
        return at;
    };
    if (holds(axis, wanted) && leavesRoom(axis, wanted)) return inside(wanted);
    LinearProgram lp;
    for (const Segment& s : axis.segments)
        lp.variable(axis.low + (strict.edgesGive ? 0 : s.before), axis.high - s.length - (strict.edgesGive ? 0 : s.after), 0);
    const size_t largest = lp.variable(0, LinearProgram::unbounded, strict.edgesGive ? largestEdgePrice : 0);
    // A margin given up at each end, the most any body there gives; the ends share it.
    const size_t shortBefore = lp.variable(0, LinearProgram::unbounded, marginPrice);
    const size_t shortAfter = lp.variable(0, LinearProgram::unbounded, marginPrice);
    const size_t shortest = lp.variable(0, LinearProgram::unbounded, largestEdgePrice);
    lp.row({{shortBefore, 1}, {shortest, -1}}, -LinearProgram::unbounded, 0);
    lp.row({{shortAfter, 1}, {shortest, -1}}, -LinearProgram::unbounded, 0);
    costDistance(lp, wanted);
    for (size_t i = 0; i < n; ++i) {
        const Segment& s = axis.segments[i];
        if (s.keepBefore > 0) lp.row({{i, 1}, {shortBefore, 1}}, axis.low + s.keepBefore, LinearProgram::unbounded);
        if (s.keepAfter > 0)
            lp.row({{i, 1}, {shortAfter, -1}}, -LinearProgram::unbounded, axis.high - s.length - s.keepAfter);
        if (!strict.edgesGive) continue;
        if (s.before > 0) {
            const size_t over = lp.variable(0, LinearProgram::unbounded, edgePrice);
            lp.row({{i, 1}, {over, 1}}, axis.low + s.before, LinearProgram::unbounded);
            lp.row({{over, 1}, {largest, -1}}, -LinearProgram::unbounded, 0);
        }
        if (s.after > 0) {
            const size_t over = lp.variable(0, LinearProgram::unbounded, axis.afterPrice);
            lp.row({{i, 1}, {over, -1}}, -LinearProgram::unbounded, axis.high - s.length - s.after);
            lp.row({{over, 1}, {largest, -1}}, -LinearProgram::unbounded, 0);
        }
    }
    // Room for what is drawn around the group: a point of it given up costs more than a body's
    // margin, so that the margins and the gaps give for it; the ends share what must go over.
    std::optional<std::pair<size_t, size_t>> drawnShort;
    if (axis.drawnLow > 0 || axis.drawnHigh > 0) {
        const double price = axis.drawnInSight ? drawnRoomPrice : drawnCutPrice;
        const size_t lowShort = lp.variable(0, LinearProgram::unbounded, price);
        const size_t highShort = lp.variable(0, LinearProgram::unbounded, price);
        drawnShort = std::pair(lowShort, highShort);
        const size_t mostShort = lp.variable(0, LinearProgram::unbounded, axis.drawnInSight ? largestEdgePrice : price);
        lp.row({{lowShort, 1}, {mostShort, -1}}, -LinearProgram::unbounded, 0);
        lp.row({{highShort, 1}, {mostShort, -1}}, -LinearProgram::unbounded, 0);
        for (size_t i = 0; i < n; ++i) {
            const Segment& s = axis.segments[i];
            if (axis.drawnLow > 0) lp.row({{i, 1}, {lowShort, 1}}, axis.low + axis.drawnLow + s.before, LinearProgram::unbounded);
            if (axis.drawnHigh > 0)
                lp.row({{i, 1}, {highShort, -1}}, -LinearProgram::unbounded, axis.high - axis.drawnHigh - s.length - s.after);
        }
    }
    for (const Order& o : axis.orders) {
        const double length = axis.segments[o.low].length;
        if (!strict.clearGives || o.clear <= o.gap) {
            lp.row({{o.high, 1}, {o.low, -1}}, length + o.clear, LinearProgram::unbounded);
            continue;
        }
        lp.row({{o.high, 1}, {o.low, -1}}, length + o.gap, LinearProgram::unbounded);
        const size_t over = lp.variable(0, LinearProgram::unbounded, clearPrice);
        lp.row({{o.high, 1}, {o.low, -1}, {over, 1}}, length + o.clear, LinearProgram::unbounded);
    }
    for (const Tie& t : axis.ties) {
        if (strict.tiesGive) looseTie(lp, t, tiePrice);
        else lp.row({{t.b, 1}, {t.a, -1}}, t.offset, t.offset);
    }
    auto solution = lp.solve();
    if (!solution) return std::nullopt;
    if (drawnShort && axis.drawnInSight && (*solution)[drawnShort->first] + (*solution)[drawnShort->second] > 0.5) {
        Axis keeping = axis;
        keeping.drawnInSight = false;
        return nearest(keeping, wanted, strict);
    }
    solution->resize(n);
    return inside(std::move(*solution));
}

// The first solve that holds, from the strictest; what is drawn around a body may go over its
// neighbours only where `clearGives`.
std::optional<std::vector<double>> nearest(const Axis& axis, const std::vector<double>& wanted, bool clearGives) {
    for (Strictness strict : strictnesses) {
        strict.clearGives = clearGives;
        if (auto out = nearest(axis, wanted, strict)) return out;
    }
    return std::nullopt;
}

// The largest factor in [0, 1] for which `fits` holds (it holds for every smaller one); nullopt when
// it holds for none.
template <typename Fits>
std::optional<double> largestFactor(Fits fits) {
    if (fits(1.0)) return 1.0;
    if (!fits(0.0)) return std::nullopt;
    double low = 0, high = 1;
    for (int step = 0; step < 40; ++step) {
        const double mid = (low + high) / 2;
        (fits(mid) ? low : high) = mid;
    }
    return low;
}

// Where each segment is wanted along an axis: the group moved whole, its margins in the proportions
// they had on `made` (even when that is not known), with what is drawn around the group (`drawn`)
// while there is room for that too; a margin keeps `edgeInset` (or what it had, when less) before
// any of that. A group that does not fit so gives up its margins and the gaps within its rows (the
// axis's orders) in one proportion, the margins keeping `edgeInset` while a gap can give; where even
// that leaves no room, its bodies' centres are drawn together about the same place by one factor,
// their lengths kept.
std::vector<double> wantedStarts(const Axis& axis, const std::optional<std::pair<double, double>>& made,
                                 const std::optional<std::pair<double, double>>& drawn) {
    const std::vector<Segment>& segments = axis.segments;
    const auto [first, last] = extent(segments);
    double bodiesFirst = segments[0].start, bodiesLast = segments[0].end();
    for (const Segment& s : segments) {
        bodiesFirst = std::min(bodiesFirst, s.start);
        bodiesLast = std::max(bodiesLast, s.end());
    }
    const double room = axis.high - axis.low;
    // The bodies' margins as made; a body the user left over an edge leaves no margin there.
    const auto marginsOf = [&](double from, double to) {
        return std::pair(made ? std::max(0.0, from - made->first) : 1.0, made ? std::max(0.0, made->second - to) : 1.0);
    };
    const auto shareOf = [&](double from, double to) {
        const auto [before, after] = marginsOf(from, to);
        return before + after > 0 ? before / (before + after) : 0.5;
    };
    const auto [bodiesBefore, bodiesAfter] = marginsOf(bodiesFirst, bodiesLast);
    // What is drawn around the outermost bodies takes this much of their margins.
    const double drawnBefore = bodiesFirst - first, drawnAfter = last - bodiesLast;
    // What the margins of the bodies with what is drawn around them keep.
    const double keepBefore = std::max(0.0, (made ? std::min(bodiesBefore, edgeInset) : edgeInset) - drawnBefore);
    const double keepAfter = std::max(0.0, (made ? std::min(bodiesAfter, edgeInset) : edgeInset) - drawnAfter);
    std::vector<double> out;
    if (last - first + keepBefore + keepAfter <= room + slack) {
        // Moved whole: the bodies' margins in the proportions they had.
        const double margins = room - (last - first) + drawnBefore + drawnAfter;
        const double before = std::clamp(margins * shareOf(bodiesFirst, bodiesLast), drawnBefore + keepBefore,
                                         std::max(drawnBefore + keepBefore, margins - drawnAfter - keepAfter));
        double by = axis.low + before - bodiesFirst;
        // What is drawn around the group then comes onto the screen, the group moving only as far
        // as that needs (the bodies' margins giving for it); one longer than the screen goes over
        // both ends alike as far as the bodies' margins allow. Every body with what is drawn around
        // it stays inside.
        if (drawn) {
            const double from = std::min(first, drawn->first), to = std::max(last, drawn->second);
            const double lowest = axis.low - from, highest = axis.high - to;
            const double keeping = axis.low + keepBefore - first;
            by = lowest <= highest ? std::clamp(by, lowest, highest)
                                   : std::clamp((lowest + highest) / 2, keeping, std::max(keeping, axis.high - keepAfter - last));
            by = std::clamp(by, axis.low - first, std::max(axis.low - first, axis.high - last));
        }
        for (const Segment& s : segments) out.push_back(s.start + by);
        return out;
    }
    // Margins (as made; none known: nothing to keep them in proportion to) and gaps in one proportion.
    // Margins and the gaps between the bodies of each row (`orders`) give up one share of what they
    // had, a gap keeping what the solve keeps (`clear`), a margin what it keeps (`edgeInset`, or
    // what it had, when less); each body between the earliest and the latest place that leaves its
    // chains, where it lay between them as made.
    const size_t n = segments.size();
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t(0));
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return segments[a].start < segments[b].start; });
    const auto given = [](double k, double made, double keep) { return std::max(keep, k * made); };
    const std::pair<double, double> as = made.value_or(std::pair(first, last));
    constexpr double roomSlack = 0.01;  // sums of many lengths: a group that fits exactly fits
    // The earliest start and the latest end of each body, its gaps and margins given up to `k`,
    // between `low` and `high`.
    const auto bounds = [&](double k, double low, double high) {
        std::vector<double> start(n), end(n);
        const auto margin = [&](double m, double drawn) {
            return std::max(drawn, made ? given(k, std::max(0.0, m), std::clamp(m, 0.0, edgeInset)) : edgeInset);
        };
        for (size_t i : order) {
            const Segment& s = segments[i];
            start[i] = low + margin(s.start - as.first, s.before);
            for (const Order& o : axis.orders)
                if (o.high == i) {
                    const Segment& l = segments[o.low];
                    start[i] = std::max(start[i], start[o.low] + l.length + given(k, s.start - l.end(), o.clear));
                }
        }
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            const size_t i = *it;
            const Segment& s = segments[i];
            end[i] = high - margin(as.second - s.end(), s.after);
            for (const Order& o : axis.orders)
                if (o.low == i) {
                    const Segment& h = segments[o.high];
                    end[i] = std::min(end[i], end[o.high] - h.length - given(k, h.start - s.end(), o.clear));
                }
        }
        return std::pair(start, end);
    };
    const auto fits = [&](double k) {
        const auto [start, end] = bounds(k, axis.low, axis.high);
        for (size_t i = 0; i < n; ++i)
            if (start[i] + segments[i].length > end[i] + roomSlack) return false;
        return true;
    };
    if (const auto k = largestFactor(fits)) {
        const auto [start, end] = bounds(*k, axis.low, axis.high);
        const auto [wasStart, wasEnd] = bounds(1, as.first, as.second);
        for (size_t i = 0; i < n; ++i) {
            const double wasRoom = wasEnd[i] - segments[i].length - wasStart[i];
            const double at = wasRoom > slack ? std::clamp((segments[i].start - wasStart[i]) / wasRoom, 0.0, 1.0) : 0.5;
            out.push_back(start[i] + (end[i] - segments[i].length - start[i]) * at);
        }
        return out;
    }
    // Centres drawn together about the place that keeps the margins' proportions, by the largest
    // factor that keeps every segment inside.
    const double share = shareOf(first, last);
    const double from = first + (last - first) * share;
    const auto centred = [&](double k, double low, double high) {
        const double to = low + (high - low) * share;
        std::vector<double> starts;
        for (const Segment& s : segments) starts.push_back(to + k * (s.start + s.length / 2 - from) - s.length / 2);
        return starts;
    };
    const auto inside = [&](const std::vector<double>& starts, double low, double high) {
        for (size_t i = 0; i < segments.size(); ++i)
            if (starts[i] - segments[i].before < low - slack || starts[i] + segments[i].length + segments[i].after > high + slack)
                return false;
        return true;
    };
    const double k = largestFactor([&](double f) { return inside(centred(f, axis.low, axis.high), axis.low, axis.high); }).value_or(0);
    return centred(k, axis.low, axis.high);
}

bool spansMeet(double a0, double a1, double b0, double b1) { return a0 < b1 - slack && b0 < a1 - slack; }

// How two bodies lay in the user's arrangement: onto each other, sharing a row, sharing a column, or
// apart along both axes.
enum class Lay { onto, row, column, apart };
Lay layOf(const Axis& ax, const Axis& ay, size_t i, size_t j) {
    const Segment &xi = ax.segments[i], &xj = ax.segments[j], &yi = ay.segments[i], &yj = ay.segments[j];
    const bool column = spansMeet(xi.start, xi.end(), xj.start, xj.end());
    const bool row = spansMeet(yi.start, yi.end(), yj.start, yj.end());
    return row && column ? Lay::onto : row ? Lay::row : column ? Lay::column : Lay::apart;
}

// Whether two bodies apart along both axes lay further apart along x than along y.
bool furtherApartAlongX(const Axis& ax, const Axis& ay, size_t i, size_t j) {
    const auto apart = [](const Segment& a, const Segment& b) { return std::max(b.start - a.end(), a.start - b.end()); };
    return apart(ax.segments[i], ax.segments[j]) >= apart(ay.segments[i], ay.segments[j]);
}

// Of segments i and j, the later along the axis stays after the earlier as in the user's
// arrangement: their gap shrinks to no less than `gap` (kept when smaller), and to no less than what
// either draws towards the other.
void keepOrder(Axis& axis, size_t i, size_t j) {
    const std::vector<Segment>& s = axis.segments;
    const size_t low = s[i].start <= s[j].start ? i : j, high = low == i ? j : i;
    const double was = s[high].start - s[low].end();
    axis.orders.push_back({low, high, std::min(was, gap), std::min(was, std::max({gap, s[low].after, s[high].before}))});
}

// Whether the body of one and what is drawn around the other meet.
bool clash(const Piece& a, const QPointF& at, const Piece& b, const QPointF& bt) {
    const QRectF bodyA(at, a.body.size()), bodyB(bt, b.body.size());
    return overlaps(bodyA, withReach(bodyB, b.reach)) || overlaps(withReach(bodyA, a.reach), bodyB);
}

}  // namespace

std::optional<std::vector<QPointF>> solved(const std::vector<Piece>& pieces, const std::optional<QRectF>& was,
                                           const QRectF& area, const std::optional<QRectF>& drawn, Drawn keep) {
    const size_t n = pieces.size();
    if (n == 0) return std::vector<QPointF>{};
    if (!(area.width() > 0 && area.height() > 0)) return std::nullopt;
    Axis ax{{}, {}, {}, area.x(), maxX(area)}, ay{{}, {}, {}, area.y(), maxY(area)};
    ay.afterPrice = aboveEdgePrice;
    for (const Piece& p : pieces) {
        ax.segments.push_back({p.body.x(), p.body.width(), p.reach.left(), p.reach.right()});
        ay.segments.push_back({p.body.y(), p.body.height(), p.reach.bottom(), p.reach.top()});
    }
    const auto tie = [](Axis& axis, size_t i, size_t j) {
        axis.ties.push_back({i, j, axis.segments[j].start - axis.segments[i].start});
    };
    const auto aligned = [](const Segment& a, const Segment& b) {
        return std::abs(a.start - b.start) <= alignedWithin || std::abs(a.end() - b.end()) <= alignedWithin ||
               std::abs(a.start + a.length / 2 - b.start - b.length / 2) <= alignedWithin;
    };
    // Widgets that share a row keep their order across it, and those that share a column down it;
    // two the user put onto each other stay so; aligned edges stay aligned.
    std::vector<std::pair<size_t, size_t>> diagonal;
    for (size_t j = 0; j < n; ++j)
        for (size_t i = 0; i < j; ++i) {
            const Segment &xi = ax.segments[i], &xj = ax.segments[j], &yi = ay.segments[i], &yj = ay.segments[j];
            const Lay lay = layOf(ax, ay, i, j);
            if (lay == Lay::onto) {
                tie(ax, i, j);
                tie(ay, i, j);
                continue;
            }
            if (lay == Lay::row) keepOrder(ax, i, j);
            else if (lay == Lay::column) keepOrder(ay, i, j);
            else diagonal.emplace_back(i, j);
            if (aligned(xi, xj)) tie(ax, i, j);
            if (aligned(yi, yj)) tie(ay, i, j);
        }
    std::optional<std::pair<double, double>> madeX, madeY, drawnX, drawnY;
    if (was) {
        madeX = std::pair(was->x(), maxX(*was));
        madeY = std::pair(was->y(), maxY(*was));
    }
    // How near the ends each body keeps (what is drawn around it with it) while a gap can give.
    const auto keepFromEnds = [](Axis& axis, const std::optional<std::pair<double, double>>& made) {
        for (Segment& s : axis.segments) {
            s.keepBefore = made ? std::clamp(s.start - made->first, 0.0, edgeInset) : edgeInset;
            s.keepAfter = made ? std::clamp(made->second - s.end(), 0.0, edgeInset) : edgeInset;
        }
    };
    keepFromEnds(ax, madeX);
    keepFromEnds(ay, madeY);
    if (drawn) {
        drawnX = std::pair(drawn->x(), maxX(*drawn));
        drawnY = std::pair(drawn->y(), maxY(*drawn));
    }
    const auto roomFor = [](Axis& axis, const std::optional<std::pair<double, double>>& drawn) {
        if (!drawn) return;
        const auto [first, last] = extent(axis.segments);
        axis.drawnLow = std::max(0.0, first - drawn->first);
        axis.drawnHigh = std::max(0.0, drawn->second - last);
    };
    roomFor(ax, drawnX);
    roomFor(ay, drawnY);
    const std::vector<double> wantedX = wantedStarts(ax, madeX, drawnX), wantedY = wantedStarts(ay, madeY, drawnY);
    const bool clearGives = keep == Drawn::overNeighbours;
    // Two widgets apart along both axes need no order until the solve brings them onto each other:
    // then the one along which they lay further apart keeps them apart, and the solve runs again
    // (each round orders at least one more pair, so it ends). Only an axis given new orders is
    // solved again.
    std::optional<std::vector<double>> xs, ys;
    bool solveX = true, solveY = true;
    while (true) {
        if (solveX) xs = nearest(ax, wantedX, clearGives);
        if (solveY) ys = nearest(ay, wantedY, clearGives);
        if (!xs || !ys) return std::nullopt;
        std::vector<QPointF> out;
        for (size_t i = 0; i < n; ++i) out.emplace_back((*xs)[i], (*ys)[i]);
        const auto met = std::stable_partition(diagonal.begin(), diagonal.end(), [&](const auto& pair) {
            const auto [i, j] = pair;
            return !clash(pieces[i], out[i], pieces[j], out[j]) ||
                   clash(pieces[i], pieces[i].body.topLeft(), pieces[j], pieces[j].body.topLeft());
        });
        if (met == diagonal.end()) return out;
        solveX = solveY = false;
        for (auto it = met; it != diagonal.end(); ++it) {
            const auto [i, j] = *it;
            const bool alongX = furtherApartAlongX(ax, ay, i, j);
            keepOrder(alongX ? ax : ay, i, j);
            (alongX ? solveX : solveY) = true;
        }
        diagonal.erase(met, diagonal.end());
    }
}

namespace {

// A point of one body under another costs this much more than a point of moving a body; the most
// any one pair lies over each other costs as much again many times, so that the cover is shared.
constexpr double coverPrice = 50;
constexpr double mostCoverPrice = 400;
// An aligned edge given up, where bodies must lie over each other.
constexpr double looseTiePrice = 5;

// Of two bodies along an axis, `high` after `low`, lying over each other by what the gap between them
// lacks (`gap` wanted); `above` says whether `high` lies above `low` on the screen (the later window).
struct Cover {
    size_t low, high;
    double gap;
    bool highAbove;
};

// The starts nearest `wanted` with every body inside the axis and the bodies of each pair of
// `covers` as little over each other as can be, each body's part that must stay in sight kept clear
// of the body above it where `seen` says how far (from the pair's low and high ends); nullopt when
// even that cannot be.
std::optional<std::vector<double>> leastOver(const Axis& axis, const std::vector<double>& wanted,
                                             const std::vector<Cover>& covers,
                                             const std::function<double(const Cover&)>& seen) {
    const size_t n = axis.segments.size();
    LinearProgram lp;
    for (const Segment& s : axis.segments) lp.variable(axis.low, std::max(axis.low, axis.high - s.length), 0);
    const size_t most = lp.variable(0, LinearProgram::unbounded, mostCoverPrice);
    costDistance(lp, wanted);
    for (const Cover& c : covers) {
        const double length = axis.segments[c.low].length;
        const size_t over = lp.variable(0, LinearProgram::unbounded, coverPrice);
        lp.row({{c.high, 1}, {c.low, -1}, {over, 1}}, length + c.gap, LinearProgram::unbounded);
        lp.row({{over, 1}, {most, -1}}, -LinearProgram::unbounded, 0);
        if (seen) lp.row({{c.high, 1}, {c.low, -1}}, seen(c), LinearProgram::unbounded);
    }
    for (const Tie& t : axis.ties) looseTie(lp, t, looseTiePrice);
    auto solution = lp.solve();
    if (!solution) return std::nullopt;
    solution->resize(n);
    return solution;
}

}  // namespace

std::optional<std::vector<QPointF>> leastCovered(const std::vector<QRectF>& bodies, const QRectF& area) {
    const size_t n = bodies.size();
    if (n == 0) return std::vector<QPointF>{};
    if (!(area.width() > 0 && area.height() > 0)) return std::nullopt;
    if (std::any_of(bodies.begin(), bodies.end(), [&](const QRectF& b) {
            return b.width() > area.width() + slack || b.height() > area.height() + slack;
        }))
        return std::nullopt;
    Axis ax{{}, {}, {}, area.x(), maxX(area)}, ay{{}, {}, {}, area.y(), maxY(area)};
    for (const QRectF& b : bodies) {
        ax.segments.push_back({b.x(), b.width(), 0, 0});
        ay.segments.push_back({b.y(), b.height(), 0, 0});
    }
    std::vector<Cover> coversX, coversY;
    const auto cover = [&](const Axis& axis, std::vector<Cover>& to, size_t i, size_t j) {
        const std::vector<Segment>& s = axis.segments;
        const size_t low = s[i].start <= s[j].start ? i : j, high = low == i ? j : i;
        to.push_back({low, high, std::min(gap, std::max(0.0, s[high].start - s[low].end())), high > low});
    };
    std::vector<std::pair<size_t, size_t>> diagonal;
    for (size_t j = 0; j < n; ++j)
        for (size_t i = 0; i < j; ++i) {
            switch (layOf(ax, ay, i, j)) {
            case Lay::onto:
                ax.ties.push_back({i, j, ax.segments[j].start - ax.segments[i].start});
                ay.ties.push_back({i, j, ay.segments[j].start - ay.segments[i].start});
                break;
            case Lay::row: cover(ax, coversX, i, j); break;
            case Lay::column: cover(ay, coversY, i, j); break;
            case Lay::apart: diagonal.emplace_back(i, j); break;
            }
        }
    // The arrangement drawn together onto the whole area, by one factor per axis.
    const std::vector<double> wantedX = wantedStarts(ax, std::nullopt, std::nullopt);
    const std::vector<double> wantedY = wantedStarts(ay, std::nullopt, std::nullopt);
    // In sight: of two side by side, a third of the window beneath (at least its title's start)
    // beside the one over it; of two one above the other (y up: `high` is the upper), the upper
    // one's title row above a lower window over it, and a lower one beneath an upper window whole.
    const auto seenX = [&](const Cover& c) {
        const Segment &low = ax.segments[c.low], &high = ax.segments[c.high];
        const auto part = [](const Segment& s) { return std::min(s.length, std::max(s.length / 3, titleRow)); };
        return c.highAbove ? part(low) : low.length - high.length + part(high);
    };
    const auto seenY = [&](const Cover& c) {
        const Segment &low = ay.segments[c.low], &high = ay.segments[c.high];
        return c.highAbove ? low.length : low.length - high.length + std::min(high.length, titleRow);
    };
    std::optional<std::vector<double>> xs, ys;
    bool solveX = true, solveY = true;
    while (true) {
        if (solveX) {
            xs = leastOver(ax, wantedX, coversX, seenX);
            if (!xs) xs = leastOver(ax, wantedX, coversX, {});
        }
        if (solveY) {
            ys = leastOver(ay, wantedY, coversY, seenY);
            if (!ys) ys = leastOver(ay, wantedY, coversY, {});
        }
        if (!xs || !ys) return std::nullopt;
        std::vector<QPointF> out;
        for (size_t i = 0; i < n; ++i) out.emplace_back((*xs)[i], (*ys)[i]);
        const auto met = std::stable_partition(diagonal.begin(), diagonal.end(), [&](const auto& pair) {
            const auto [i, j] = pair;
            return !overlaps(QRectF(out[i], bodies[i].size()), QRectF(out[j], bodies[j].size()));
        });
        if (met == diagonal.end()) return out;
        solveX = solveY = false;
        for (auto it = met; it != diagonal.end(); ++it) {
            const auto [i, j] = *it;
            const bool alongX = furtherApartAlongX(ax, ay, i, j);
            cover(alongX ? ax : ay, alongX ? coversX : coversY, i, j);
            (alongX ? solveX : solveY) = true;
        }
        diagonal.erase(met, diagonal.end());
    }
}

std::optional<std::vector<QPointF>> around(const std::vector<Item>& items, const QRectF& area,
                                           const std::vector<QRectF>& fixed) {
    if (items.empty()) return std::vector<QPointF>{};
    const std::vector<Item> withReach = grown(items);
    for (const std::vector<Item>* set : {&withReach, &items}) {
        // Each at its wanted place while free, else the free place nearest it.
        std::vector<QRectF> taken;
        for (const QRectF& f : fixed)
            if (overlaps(f.adjusted(-gap, -gap, gap, gap), area)) taken.push_back(f);
        std::vector<QPointF> out(items.size());
        bool all = true;
        for (size_t i : readingOrder(*set)) {
            const Item& it = (*set)[i];
            const QPointF wanted = keptInside(QRectF(it.wanted, it.size), area);
            const QRectF there(wanted, it.size);
            const bool free = std::none_of(taken.begin(), taken.end(), [&](const QRectF& o) {
                return overlaps(o.adjusted(-gap, -gap, gap, gap), there);
            });
            const auto at = free ? std::optional<QPointF>(wanted) : freePlaceNear(wanted, it.size, area, taken);
            if (!at) {
                all = false;
                break;
            }
            out[i] = *at;
            taken.push_back(QRectF(*at, it.size));
        }
        std::optional<std::vector<QPointF>> laid = all ? std::optional(out) : packed(*set, area, fixed);
        if (!laid || !fits(*laid, *set, area, {})) continue;
        std::vector<QPointF> bodiesAt = set == &withReach ? bodies(*laid, items) : *laid;
        if (fits(bodiesAt, items, area, fixed)) return bodiesAt;
    }
    return std::nullopt;
}

namespace {

using Rule = std::optional<std::vector<QPointF>> (*)(const std::vector<Item>&, const QRectF&);

// The origins `rule` gives `items` (grown by their reach, or bare), when they lie inside `area`,
// apart and clear of `fixed`.
std::optional<std::vector<QPointF>> byRule(Rule rule, const std::vector<Item>& items, bool withReach, const QRectF& area,
                                           const std::vector<QRectF>& fixed) {
    const std::vector<Item> set = withReach ? grown(items) : items;
    const auto laid = rule(set, area);
    if (!laid || !fits(*laid, set, area, {})) return std::nullopt;
    std::vector<QPointF> out = withReach ? bodies(*laid, items) : *laid;
    if (!fits(out, items, area, fixed)) return std::nullopt;
    return out;
}

}  // namespace

std::vector<QPointF> sharedMargins(std::vector<QPointF> origins, const std::vector<QSizeF>& sizes,
                                   const std::vector<QMarginsF>& reach, const QPointF& share, const QRectF& area,
                                   const std::optional<QRectF>& drawn, const std::vector<QRectF>& fixed) {
    if (origins.empty()) return origins;
    QRectF block(origins[0], sizes[0]), reached = withReach(block, reach[0]);
    for (size_t i = 0; i < origins.size(); ++i) {
        block |= QRectF(origins[i], sizes[i]);
        reached |= withReach(QRectF(origins[i], sizes[i]), reach[i]);
    }
    // What the skins paint around the block holds what they draw around each body; without it, each
    // body's reach.
    const QRectF around = drawn ? *drawn | block : reached;
    // The move along one axis: [b0, b1] the bodies, [d0, d1] with what is drawn around them, within
    // [low, high].
    const auto along = [](double b0, double b1, double d0, double d1, double low, double high, double share) {
        const double wanted = low + (high - low - (b1 - b0)) * std::clamp(share, 0.0, 1.0) - b0;
        std::pair<double, double> range(low - b0, std::max(low - b0, high - b1));
        const auto narrowed = [&](double from, double to) {
            if (from > to) {
                const double middle = std::clamp((from + to) / 2, range.first, range.second);
                range = {middle, middle};
            } else if (from <= range.second && to >= range.first) {
                range = {std::max(from, range.first), std::min(to, range.second)};
            }
        };
        // What is drawn around the block takes the bodies' margins; where it is longer than the area,
        // the bodies keep theirs and it goes over both ends alike as far as they allow.
        if (d1 - d0 > high - low) narrowed(low + edgeInset - b0, high - edgeInset - b1);
        narrowed(low - d0, high - d1);
        return std::clamp(wanted, range.first, range.second);
    };
    const QPointF by(along(block.left(), block.right(), around.left(), around.right(), area.left(), area.right(), share.x()),
                     along(block.top(), block.bottom(), around.top(), around.bottom(), area.top(), area.bottom(), share.y()));
    const auto clear = [&](const QPointF& d) {
        for (size_t i = 0; i < origins.size(); ++i) {
            const QRectF r(origins[i] + d, sizes[i]);
            if (std::any_of(fixed.begin(), fixed.end(), [&](const QRectF& f) { return overlaps(f, r); })) return false;
        }
        return true;
    };
    QPointF move = by;
    if (!clear(move)) move = clear(QPointF(by.x(), 0)) ? QPointF(by.x(), 0) : clear(QPointF(0, by.y())) ? QPointF(0, by.y()) : QPointF();
    for (QPointF& o : origins) o += move;
    return origins;
}

std::optional<std::vector<QPointF>> reflowed(const std::vector<Item>& items, const QRectF& area,
                                             const std::vector<QRectF>& fixed, bool withReach) {
    // The reflow before packing.
    const Rule rules[] = {inRows, [](const std::vector<Item>& set, const QRectF& a) { return packed(set, a); }};
    for (Rule rule : rules)
        if (auto out = byRule(rule, items, withReach, area, fixed)) return out;
    return std::nullopt;
}

}  // namespace kb::WidgetLayout
