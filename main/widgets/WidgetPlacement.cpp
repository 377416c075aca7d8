#include "main/widgets/WidgetPlacement.h"

#include "main/widgets/WidgetLayout.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include <QStringList>

namespace kb::WidgetPlacement {

namespace {
// y-up rectangles: QRectF's "top" is our minY and "bottom" our maxY.
double minY(const QRectF& r) { return r.y(); }
double maxY(const QRectF& r) { return r.y() + r.height(); }

// Overlap with positive area, as the platform's rectangle test counts it.
bool overlaps(const QRectF& a, const QRectF& b) {
    return a.x() < b.x() + b.width() && b.x() < a.x() + a.width() && a.y() < b.y() + b.height() &&
           b.y() < a.y() + a.height() && a.width() > 0 && a.height() > 0 && b.width() > 0 && b.height() > 0;
}

bool contains(const QRectF& r, const QPointF& p) {
    return p.x() >= r.x() && p.x() < r.x() + r.width() && p.y() >= r.y() && p.y() < r.y() + r.height();
}

double clampUnit(double v) {
    if (!(v > 0)) return 0;  // NaN too
    return v > 1 ? 1 : v;
}
}  // namespace

QString configuration(const Screens& screens) {
    QStringList parts;
    for (const Screen& s : screens.list)
        parts << QStringLiteral("%1 %2x%3").arg(s.id).arg(std::lround(s.frame.width())).arg(std::lround(s.frame.height()));
    parts.sort();
    return parts.join(u';');
}

const Screen* Screens::mainOrFirst() const {
    if (main >= 0 && main < static_cast<int>(list.size())) return &list[main];
    return list.empty() ? nullptr : &list.front();
}

const Screen* Screens::screenOf(const QRectF& frame) const {
    const QPointF centre = frame.center();
    for (const Screen& s : list)
        if (contains(s.frame, centre)) return &s;
    for (const Screen& s : list)
        if (overlaps(s.frame, frame)) return &s;
    return nullptr;
}

const Screen* Screens::containing(const QPointF& point) const {
    for (const Screen& s : list)
        if (contains(s.frame, point)) return &s;
    return nullptr;
}

const Screen* Screens::withId(const QString& id) const {
    for (const Screen& s : list)
        if (s.id == id) return &s;
    return nullptr;
}

const Screen* targetScreen(const Screens& screens, const Screen* given) {
    return given ? given : screens.mainOrFirst();
}

bool belongsTo(const Placed& widget, const Screen& screen, const Screens& screens) {
    if (screens.list.size() < 2) return true;
    if (widget.display) return *widget.display == screen.id;
    const Screen* on = screens.screenOf(widget.frame);
    return on && on->id == screen.id;
}

namespace {
double areaOf(const QRectF& r) { return std::max(0.0, r.width()) * std::max(0.0, r.height()); }

// `pieces` less `cut`: each piece split into the parts that lie beside it.
std::vector<QRectF> without(const std::vector<QRectF>& pieces, const QRectF& cut) {
    std::vector<QRectF> out;
    for (const QRectF& p : pieces) {
        const QRectF in = p.intersected(cut);
        if (in.isEmpty()) {
            out.push_back(p);
            continue;
        }
        const auto keep = [&](double x0, double y0, double x1, double y1) {
            if (x1 > x0 && y1 > y0) out.emplace_back(QPointF(x0, y0), QPointF(x1, y1));
        };
        keep(p.left(), p.top(), p.right(), in.top());                 // one side along y
        keep(p.left(), in.bottom(), p.right(), p.bottom());           // the other
        keep(p.left(), in.top(), in.left(), in.bottom());             // beside it along x
        keep(in.right(), in.top(), p.right(), in.bottom());
    }
    return out;
}

double areaOf(const std::vector<QRectF>& pieces, const QRectF& within) {
    double sum = 0;
    for (const QRectF& p : pieces) sum += areaOf(p.intersected(within));
    return sum;
}

// What a card shows under the cards after it (stacked above it), and where its title row shows.
struct Seen {
    QRectF card;
    std::vector<QRectF> pieces;
    double hidden = 0;              // the share of it those cards hide already
    std::vector<QPointF> titleRow;  // points along the middle of its top row that show
};

constexpr int kTitleSamples = 40;

std::vector<Seen> seenOf(const std::vector<QRectF>& cards) {
    std::vector<Seen> out;
    out.reserve(cards.size());
    for (size_t i = 0; i < cards.size(); ++i) {
        Seen s{cards[i], {cards[i]}, 0, {}};
        for (size_t j = i + 1; j < cards.size(); ++j) s.pieces = without(s.pieces, cards[j]);
        const double whole = areaOf(cards[i]);
        s.hidden = whole > 0 ? (whole - areaOf(s.pieces, cards[i])) / whole : 0;
        const double row = std::min(WidgetLayout::titleRow, cards[i].height());
        for (int k = 0; k < kTitleSamples; ++k) {
            const QPointF p(cards[i].x() + cards[i].width() * (k + 0.5) / kTitleSamples, maxY(cards[i]) - row / 2);
            if (std::any_of(s.pieces.begin(), s.pieces.end(), [&](const QRectF& piece) { return contains(piece, p); }))
                s.titleRow.push_back(p);
        }
        out.push_back(std::move(s));
    }
    return out;
}
}  // namespace

std::optional<QPointF> leastCoveringSpot(const QRectF& area, const QSizeF& size, const std::vector<QRectF>& existing) {
    const double w = size.width(), h = size.height();
    if (!std::isfinite(w) || !std::isfinite(h) || w > area.width() || h > area.height()) return std::nullopt;
    const std::vector<Seen> seen = seenOf(existing);
    // The free-spot search's places, and the area's far edges, which its steps may miss.
    std::vector<double> xs, ys;
    for (double x = area.x() + area.width() - w; x >= area.x(); x -= kSearchStep) xs.push_back(x);
    xs.push_back(area.x());
    for (double y = maxY(area) - h; y >= minY(area); y -= kSearchStep) ys.push_back(y);
    ys.push_back(minY(area));
    // Ranked: how many title rows it takes out of sight (a cascade's step keeps them), whether it
    // hides most of a card, the share it hides of the card it hides most of, then the area it
    // hides in all. Ties keep the search's order.
    using Rank = std::tuple<int, bool, double, double>;
    std::optional<QPointF> best;
    Rank bestRank;
    for (double y : ys)
        for (double x : xs) {
            const QRectF r(x, y, w, h);
            double worst = 0, sum = 0;
            int titlesLost = 0;
            for (const Seen& s : seen) {
                const double hides = areaOf(s.pieces, r);
                if (hides <= 0) continue;
                // Hidden in all, under the cards above it and this one.
                worst = std::max(worst, s.hidden + hides / areaOf(s.card));
                sum += hides;
                const auto titleLeft = std::count_if(s.titleRow.begin(), s.titleRow.end(),
                                                     [&](const QPointF& p) { return !contains(r, p); });
                if (titleLeft < std::ssize(s.titleRow) && titleLeft * 4 < kTitleSamples) ++titlesLost;
            }
            const Rank rank{titlesLost, worst > kMostCovered, std::round(worst * 1e6), std::round(sum)};
            if (!best || rank < bestRank) {
                best = QPointF(x, y);
                bestRank = rank;
            }
        }
    return best;
}

QPointF freeSpot(const Screen& screen, const QSizeF& size, const std::vector<QRectF>& existing) {
    if (const auto spot = firstFreeSpot(screen, size, existing)) return *spot;
    const QRectF area = screen.visibleFrame.adjusted(kSearchInset, kSearchInset, -kSearchInset, -kSearchInset);
    if (const auto spot = leastCoveringSpot(area, size, existing)) return *spot;
    // Larger than the area: centred, in whole points as the windows take them.
    return {std::round(area.center().x() - size.width() / 2), std::round(area.center().y() - size.height() / 2)};
}

std::optional<QPointF> firstFreeSpot(const Screen& screen, const QSizeF& size, const std::vector<QRectF>& existing) {
    const QRectF area = screen.visibleFrame.adjusted(kSearchInset, kSearchInset, -kSearchInset, -kSearchInset);
    std::vector<QRectF> obstacles;
    obstacles.reserve(existing.size());
    for (const QRectF& r : existing)
        obstacles.push_back(r.adjusted(-kObstacleGrowth, -kObstacleGrowth, kObstacleGrowth, kObstacleGrowth));
    const double w = size.width(), h = size.height();
    if (std::isfinite(w) && std::isfinite(h) && area.width() > 0 && area.height() > 0) {
        for (double y = maxY(area) - h; y >= minY(area); y -= kSearchStep) {
            for (double x = area.x() + area.width() - w; x >= area.x(); x -= kSearchStep) {
                const QRectF candidate(x, y, w, h);
                bool free = true;
                for (const QRectF& o : obstacles)
                    if (overlaps(candidate, o)) {
                        free = false;
                        break;
                    }
                if (free) return QPointF(x, y);
            }
        }
    }
    return std::nullopt;
}

QPointF centredOn(const QPointF& point, const QSizeF& size) {
    return {point.x() - size.width() / 2, point.y() - size.height() / 2};
}

namespace {
// `origin` of a body of `size` moved the least that puts the body inside `v`. The far edge first,
// then the near one: a widget larger than the frame keeps its left and top.
QPointF wholeIn(const QPointF& origin, const QSizeF& size, const QRectF& v) {
    const double x = std::max(v.x(), std::min(origin.x(), v.x() + v.width() - size.width()));
    const double y = std::min(maxY(v) - size.height(), std::max(origin.y(), minY(v)));
    return {x, y};
}
}  // namespace

QPointF droppedAt(const QPointF& point, const QSizeF& size, const Screens& screens) {
    const QPointF centred = centredOn(point, size);
    const Screen* s = screens.containing(point);
    return s ? wholeIn(centred, size, s->visibleFrame) : centred;
}

QPointF resizedAt(const QRectF& body, const QSizeF& size, const Screens& screens) {
    const Screen* s = screens.screenOf(body);
    return s ? resizedAt(body, size, s->visibleFrame) : QPointF(body.x(), maxY(body) - size.height());
}

QPointF resizedAt(const QRectF& body, const QSizeF& size, const QRectF& area) {
    return wholeIn(QPointF(body.x(), maxY(body) - size.height()), size, area);
}

QRectF toolbarFrame(const QRectF& body, const QSizeF& strip, const Screens& screens) {
    const QRectF above(body.x(), maxY(body), strip.width(), strip.height());
    const Screen* s = screens.screenOf(body);
    if (!s || maxY(above) <= maxY(s->visibleFrame)) return above;
    const double top = std::max(std::min(maxY(body), maxY(s->visibleFrame)), minY(body) + strip.height());
    return {body.x(), top - strip.height(), strip.width(), strip.height()};
}

QPointF presetOrigin(const QRectF& visibleFrame, const QRectF& yDownFrame) {
    return {visibleFrame.x() + yDownFrame.x(), maxY(visibleFrame) - (yDownFrame.y() + yDownFrame.height())};
}

Fractions snapshot(const QRectF& v, const QPointF& origin, const QSizeF& size) {
    double travelX = v.width() - size.width();
    double travelY = v.height() - size.height();
    if (travelX <= 1) travelX = 1;
    if (travelY <= 1) travelY = 1;
    return {(origin.x() - v.x()) / travelX, (maxY(v) - origin.y() - size.height()) / travelY};
}

QPointF apply(const QRectF& v, const Fractions& f, const QSizeF& size) {
    const double fx = clampUnit(f.fx), fy = clampUnit(f.fy);
    double travelX = v.width() - size.width();
    double travelY = v.height() - size.height();
    if (travelX <= 0) travelX = 0;
    if (travelY <= 0) travelY = 0;
    return {v.x() + fx * travelX, maxY(v) - size.height() - fy * travelY};
}

}  // namespace kb::WidgetPlacement
