#include "main/widgets/WidgetLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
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

namespace {

// Places along one axis for pieces in a fixed order of precedence: `after[i]` lists the pieces that
// must start at least `length[i] + gap` after piece i starts. `order` is a topological order of that
// relation. Each piece as near its wanted place as the pieces before it allow, never so near the
// end that those after it lose their room; nullopt when the chains are longer than [low, high].
std::optional<std::vector<double>> chained(const std::vector<size_t>& order, const std::vector<std::vector<size_t>>& after,
                                           const std::vector<double>& length, const std::vector<double>& wanted,
                                           double low, double high) {
    const size_t n = order.size();
    std::vector<double> latest(n);
    for (size_t i = 0; i < n; ++i) latest[i] = high - length[i];
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        for (size_t j : after[*it]) latest[*it] = std::min(latest[*it], latest[j] - length[*it] - gap);
    std::vector<double> earliest(n, low);
    for (size_t i : order) {
        if (earliest[i] > latest[i] + slack) return std::nullopt;
        for (size_t j : after[i]) earliest[j] = std::max(earliest[j], earliest[i] + length[i] + gap);
    }
    std::vector<double> at(n);
    std::vector<double> floor(n, low);
    for (size_t i : order) {
        at[i] = std::clamp(wanted[i], floor[i], std::max(floor[i], latest[i]));
        for (size_t j : after[i]) floor[j] = std::max(floor[j], at[i] + length[i] + gap);
    }
    return at;
}

}  // namespace

std::optional<std::vector<QPointF>> inOrder(const std::vector<Item>& items, const QRectF& area) {
    const size_t n = items.size();
    if (n == 0) return std::vector<QPointF>{};
    if (!(area.width() > 0 && area.height() > 0)) return std::nullopt;
    if (!eachFits(items, area)) return std::nullopt;
    // Each widget keeps its step below its row's top.
    const std::vector<std::vector<size_t>> rows = arrangedRows(items);
    std::vector<size_t> rowOf(n);
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t i : rows[r]) rowOf[i] = r;
    const size_t m = rows.size();
    std::vector<double> step(n), rowHeight(m, 0), rowWanted(m, 0);
    for (size_t r = 0; r < m; ++r) {
        double rowTop = top(items[rows[r].front()].layout);
        for (size_t i : rows[r]) rowTop = std::max(rowTop, top(items[i].layout));
        for (size_t i : rows[r]) {
            step[i] = rowTop - top(items[i].layout);
            rowHeight[r] = std::max(rowHeight[r], step[i] + items[i].size.height());
            rowWanted[r] += maxY(area) - top(QRectF(items[i].wanted, items[i].size)) - step[i];
        }
        rowWanted[r] /= double(rows[r].size());
    }
    // A row goes below another where a widget of it lay under one of the other (a column).
    const auto besideApart = [&](size_t i, size_t j) {
        const QRectF &a = items[i].layout, &b = items[j].layout;
        return a.x() >= maxX(b) + gap - slack || b.x() >= maxX(a) + gap - slack;
    };
    std::vector<std::vector<size_t>> below(m);
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j)
            if (rowOf[i] < rowOf[j] && !besideApart(i, j)) below[rowOf[i]].push_back(rowOf[j]);
    for (auto& list : below) {
        std::sort(list.begin(), list.end());
        list.erase(std::unique(list.begin(), list.end()), list.end());
    }
    std::vector<size_t> rowOrder(m);
    std::iota(rowOrder.begin(), rowOrder.end(), size_t(0));
    const auto depths = chained(rowOrder, below, rowHeight, rowWanted, 0, area.height());
    if (!depths) return std::nullopt;
    std::vector<double> depth(n);
    for (size_t i = 0; i < n; ++i) depth[i] = (*depths)[rowOf[i]] + step[i];
    // Side by side, in the user's left-to-right order, wherever two now lie at one height.
    std::vector<size_t> leftToRight(n);
    std::iota(leftToRight.begin(), leftToRight.end(), size_t(0));
    std::stable_sort(leftToRight.begin(), leftToRight.end(), [&](size_t a, size_t b) {
        const QRectF &la = items[a].layout, &lb = items[b].layout;
        return la.x() != lb.x() ? la.x() < lb.x() : la.center().x() < lb.center().x();
    });
    std::vector<std::vector<size_t>> right(n);
    for (size_t a = 0; a < n; ++a)
        for (size_t b = a + 1; b < n; ++b) {
            const size_t i = leftToRight[a], j = leftToRight[b];
            const bool apart = depth[i] >= depth[j] + items[j].size.height() + gap - slack ||
                               depth[j] >= depth[i] + items[i].size.height() + gap - slack;
            if (!apart) right[i].push_back(j);
        }
    std::vector<double> widths(n), wantedX(n);
    for (size_t i = 0; i < n; ++i) {
        widths[i] = items[i].size.width();
        wantedX[i] = items[i].wanted.x();
    }
    const auto xs = chained(leftToRight, right, widths, wantedX, area.x(), maxX(area));
    if (!xs) return std::nullopt;
    std::vector<QPointF> out(n);
    for (size_t i = 0; i < n; ++i) out[i] = QPointF((*xs)[i], maxY(area) - depth[i] - items[i].size.height());
    return out;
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

// Along one axis: new starts in [low, high] for pieces [start, end] of an arrangement made on the
// span [from, to] (none: not known), as `arranged` tells.
std::optional<std::vector<double>> alongAxis(const std::vector<std::pair<double, double>>& pieces,
                                             const std::optional<std::pair<double, double>>& made, double low,
                                             double high, const std::optional<std::pair<double, double>>& drawn) {
    const size_t n = pieces.size();
    if (n == 0) return std::vector<double>{};
    double first = pieces[0].first, last = pieces[0].second;
    for (const auto& [a, b] : pieces) {
        first = std::min(first, a);
        last = std::max(last, b);
    }
    const double room = high - low;
    // What is drawn around the group moves with it where there is room for it too.
    if (drawn && std::max(last, drawn->second) - std::min(first, drawn->first) <= room + slack) {
        first = std::min(first, drawn->first);
        last = std::max(last, drawn->second);
    }
    // Margins as the arrangement had them (a body the user left over an edge has none there); even
    // when its screen is not known.
    const double before = made ? std::max(0.0, first - made->first) : 1;
    const double after = made ? std::max(0.0, made->second - last) : 1;
    if (last - first <= room + slack) {
        const double share = before + after > 0 ? before / (before + after) : 0.5;
        const double by = low + (room - (last - first)) * share - first;
        std::vector<double> out;
        for (const auto& piece : pieces) out.push_back(piece.first + by);
        return out;
    }
    // Too long: the stretches no body covers shrink by one factor, a gap no longer than `gap` and
    // what the bodies cover keeping their lengths.
    std::vector<std::pair<double, double>> sorted = pieces;
    std::sort(sorted.begin(), sorted.end());
    struct Stretch {
        double from, length;
        bool covered;
        double least;  // the length it keeps at the least
    };
    std::vector<Stretch> stretches;
    const double spanFrom = made ? std::min(made->first, first) : first;
    const double spanTo = made ? std::max(made->second, last) : last;
    if (first > spanFrom) stretches.push_back({spanFrom, first - spanFrom, false, 0});
    double at = first, coveredTo = first;
    for (const auto& [a, b] : sorted) {
        if (a > coveredTo) {
            stretches.push_back({at, coveredTo - at, true, coveredTo - at});
            stretches.push_back({coveredTo, a - coveredTo, false, std::min(a - coveredTo, gap)});
            at = a;
        }
        coveredTo = std::max(coveredTo, b);
    }
    stretches.push_back({at, coveredTo - at, true, coveredTo - at});
    if (spanTo > last) stretches.push_back({last, spanTo - last, false, 0});
    const auto total = [&](double k) {
        double sum = 0;
        for (const Stretch& s : stretches) sum += s.covered ? s.length : std::max(s.least, k * s.length);
        return sum;
    };
    if (total(0) > room + slack) return std::nullopt;
    double lowK = 0, highK = 1;
    for (int step = 0; step < 60; ++step) {
        const double k = (lowK + highK) / 2;
        (total(k) > room ? highK : lowK) = k;
    }
    // Where a point of the arrangement goes: the new lengths of the stretches before it.
    const auto mapped = [&](double x) {
        double to = low + (room - total(lowK)) / 2;
        for (const Stretch& s : stretches) {
            const double length = s.covered ? s.length : std::max(s.least, lowK * s.length);
            if (x <= s.from + s.length) return to + (s.covered ? x - s.from : length * (x - s.from) / std::max(s.length, slack));
            to += length;
        }
        return to;
    };
    std::vector<double> out;
    for (const auto& piece : pieces) out.push_back(mapped(piece.first));
    return out;
}

}  // namespace

std::optional<std::vector<QPointF>> arranged(const std::vector<QRectF>& extents, const std::optional<QRectF>& was,
                                             const QRectF& area, const std::optional<QRectF>& drawn) {
    std::vector<std::pair<double, double>> xs, ys;
    for (const QRectF& e : extents) {
        xs.emplace_back(e.x(), maxX(e));
        ys.emplace_back(e.y(), maxY(e));
    }
    std::optional<std::pair<double, double>> madeX, madeY;
    if (was) {
        madeX = std::pair(was->x(), maxX(*was));
        madeY = std::pair(was->y(), maxY(*was));
    }
    std::optional<std::pair<double, double>> drawnX, drawnY;
    if (drawn) {
        drawnX = std::pair(drawn->x(), maxX(*drawn));
        drawnY = std::pair(drawn->y(), maxY(*drawn));
    }
    const auto x = alongAxis(xs, madeX, area.x(), maxX(area), drawnX);
    const auto y = alongAxis(ys, madeY, area.y(), maxY(area), drawnY);
    if (!x || !y) return std::nullopt;
    std::vector<QPointF> out;
    for (size_t i = 0; i < extents.size(); ++i) out.emplace_back((*x)[i], (*y)[i]);
    return out;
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

std::optional<std::vector<QPointF>> inTheirOrder(const std::vector<Item>& items, const QRectF& area,
                                                 const std::vector<QRectF>& fixed, bool withReach) {
    return byRule(inOrder, items, withReach, area, fixed);
}

std::optional<std::vector<QPointF>> together(const std::vector<Item>& items, const QRectF& area,
                                             const std::vector<QRectF>& fixed) {
    // With what each skin draws around its body first, then the bare bodies only when that cannot
    // fit; the user's rows and columns before any reflow, the reflow before packing.
    const Rule rules[] = {inOrder, inRows, [](const std::vector<Item>& set, const QRectF& a) { return packed(set, a); }};
    for (bool withReach : {true, false})
        for (Rule rule : rules)
            if (auto out = byRule(rule, items, withReach, area, fixed)) return out;
    return std::nullopt;
}

}  // namespace kb::WidgetLayout
