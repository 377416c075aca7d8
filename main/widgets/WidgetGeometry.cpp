#include "main/widgets/WidgetGeometry.h"

#include "main/skins/SkinRegistry.h"
#include "main/widgets/WidgetLayout.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <numeric>

namespace kb::WidgetGeometry {

namespace {
double maxX(const QRectF& r) { return r.x() + r.width(); }
double maxY(const QRectF& r) { return r.y() + r.height(); }

// The candidate nearest to `value`, the earlier one on ties; `value` itself when none is nearer
// than the threshold.
double nearest(double value, const std::vector<double>& candidates) {
    double best = value;
    double bestDistance = snapThreshold;
    for (double c : candidates) {
        const double d = std::abs(c - value);
        if (d < bestDistance) {
            bestDistance = d;
            best = c;
        }
    }
    return best;
}
}  // namespace

QSizeF panelSize(const QSizeF& size) {
    return {std::max(size.width(), toolbarWidth) + 2 * margin, size.height() + toolbarHeight + margin};
}

QRectF panelFrame(const QPointF& origin, const QSizeF& size) {
    return {QPointF(origin.x() - margin, origin.y() - margin), panelSize(size)};
}

QRectF widgetFrame(const QRectF& panel, const QSizeF& size) {
    return {QPointF(panel.x() + margin, panel.y() + margin), size};
}

QRectF bodyRectInPanel(const QSizeF& size) { return {QPointF(margin, toolbarHeight), size}; }

QRectF toolbarRectInPanel(const QSizeF& size) {
    return {margin, 0, std::max(size.width(), toolbarWidth), toolbarHeight};
}

QRectF resizedPanel(const QRectF& panel, const QSizeF& oldSize, const QSizeF& newSize) {
    const double top = panel.y() + margin + oldSize.height();
    return {QPointF(panel.x(), top - newSize.height() - margin), panelSize(newSize)};
}

namespace {
// The lowest a strip of `height` lies in a panel of `panel` size: along the body's bottom edge.
double lowestToolbar(double height, const QSizeF& panel) { return std::max(0.0, panel.height() - margin - height); }
}  // namespace

QRectF shiftedToolbar(const QRectF& strip, const QPointF& shift, const QSizeF& panel) {
    const double x = std::max(0.0, strip.x() + shift.x());
    const double y = std::clamp(strip.y() + shift.y(), 0.0, lowestToolbar(strip.height(), panel));
    return {x, y, std::clamp(panel.width() - x, 0.0, strip.width()), strip.height()};
}

QPointF toolbarShift(const QRectF& strip, const QPointF& wanted, double controlsWidth, const QSizeF& panel) {
    const double x = std::clamp(wanted.x(), 0.0, std::max(0.0, panel.width() - controlsWidth));
    const double y = std::clamp(wanted.y(), 0.0, lowestToolbar(strip.height(), panel));
    return {x - strip.x(), y - strip.y()};
}

QPointF snappedOrigin(const QRectF& f, const std::optional<QRectF>& vf, const std::vector<QRectF>& others) {
    std::vector<double> xs, ys;
    xs.reserve(2 + 4 * others.size());
    ys.reserve(2 + 4 * others.size());
    if (vf) {
        xs.push_back(vf->x() + snapInset);
        xs.push_back(maxX(*vf) - snapInset - f.width());
        ys.push_back(vf->y() + snapInset);
        ys.push_back(maxY(*vf) - snapInset - f.height());
    }
    for (const QRectF& o : others) {
        xs.insert(xs.end(), {o.x(), maxX(o) + snapGap, o.x() - snapGap - f.width(), maxX(o) - f.width()});
        ys.insert(ys.end(), {o.y(), maxY(o) + snapGap, o.y() - snapGap - f.height(), maxY(o) - f.height()});
    }
    return {nearest(f.x(), xs), nearest(f.y(), ys)};
}

namespace {

using WidgetLayout::keptInside;
using WidgetLayout::overlaps;

// Whether some visible frame holds enough of the body's top row to grab it by: a quarter of its
// width. A window manager keeps a part of every window on screen and moves one that shows less.
bool topRowShown(const QRectF& f, const WidgetPlacement::Screens& screens) {
    const double row = std::min(f.height(), 1.0);
    const QRectF top(f.x(), maxY(f) - row, f.width(), row);
    return std::any_of(screens.list.begin(), screens.list.end(), [&](const auto& s) {
        const QRectF shown = s.visibleFrame & top;
        return overlaps(s.visibleFrame, top) && shown.width() >= f.width() * shownRowShare;
    });
}

// Where a new body that must move would go, and the visible frame it must go into.
struct Wanted {
    QPointF at;
    QRectF area;
};

std::optional<Wanted> wantedPlace(const QRectF& f, const WidgetPlacement::Screens& screens) {
    for (const auto& s : screens.list) {
        if (!overlaps(s.visibleFrame, f)) continue;
        if (topRowShown(f, screens)) return std::nullopt;
        return Wanted{keptInside(f, s.visibleFrame), s.visibleFrame};
    }
    const WidgetPlacement::Screen* target = screens.mainOrFirst();
    if (!target) return std::nullopt;
    const QRectF& area = target->visibleFrame;
    const QPointF c = area.center();
    return Wanted{QPointF(c.x() - f.width() / 2, c.y() - f.height() / 2), area};
}

bool near(double a, double b) { return std::abs(a - b) < 0.5; }
bool sameArea(const QRectF& a, const QRectF& b) {
    return near(a.x(), b.x()) && near(a.y(), b.y()) && near(a.width(), b.width()) && near(a.height(), b.height());
}

// The visible frame a widget's place was made for: a place whose screen is not known was made for
// the screen it shows on (`area`).
QRectF madeFor(const Stored& w, const QRectF& area) { return w.area.value_or(area); }

// Whether two widgets' places were made together, as one arrangement: on one screen of one size.
// A place a drop gave a widget standing in is made on the screen it was dropped on, so an overlap the
// user made there is the user's own, as between a screen's own widgets.
bool madeTogether(const Stored& a, const Stored& b, const QRectF& area) {
    return a.display == b.display && sameArea(madeFor(a, area), madeFor(b, area));
}

// The screen a widget shows on: the main screen while it stands in, else its display, else the one
// its place lies on, else the main screen; -1 for none.
int screenIndex(const Stored& w, const WidgetPlacement::Screens& screens) {
    const auto indexOf = [&](const WidgetPlacement::Screen* s) { return s ? int(s - screens.list.data()) : -1; };
    if (w.standingIn) return indexOf(screens.mainOrFirst());
    if (w.display)
        if (const auto* s = screens.withId(*w.display)) return indexOf(s);
    if (const auto* s = screens.screenOf(w.frame)) return indexOf(s);
    return indexOf(screens.mainOrFirst());
}

// How much the places of an arrangement made on a screen whose visible frame was `was` draw
// together along each axis on one whose visible frame is `now`, from the left and top edges: the
// share of its travel across the screen that the body with the least travel left keeps. One factor
// for all, so that bodies aligned in the arrangement stay aligned and the margins shrink alike.
// Never more than 1: on a larger screen the places keep their distances from those edges.
QSizeF drawnTogether(const std::vector<QRectF>& bodies, const QRectF& was, const QRectF& now) {
    double kx = 1, ky = 1;
    for (const QRectF& f : bodies) {
        kx = std::min(kx, std::max(0.0, now.width() - f.width()) / std::max(1.0, was.width() - f.width()));
        ky = std::min(ky, std::max(0.0, now.height() - f.height()) / std::max(1.0, was.height() - f.height()));
    }
    return {kx, ky};
}

// Where a body placed at `f` on a screen whose visible frame was `was` is wanted on one whose
// visible frame is `now`, its arrangement drawn together by `k`; always inside `now`.
QPointF scaledInto(const QRectF& f, const QRectF& was, const QRectF& now, const QSizeF& k) {
    const double x = now.x() + (f.x() - was.x()) * k.width();
    const double top = maxY(now) - (maxY(was) - maxY(f)) * k.height();
    return keptInside(QRectF(QPointF(x, top - f.height()), f.size()), now);
}

}  // namespace

std::optional<QPointF> broughtBack(const QRectF& f, const WidgetPlacement::Screens& screens,
                                   const std::vector<QRectF>& others) {
    const auto wanted = wantedPlace(f, screens);
    if (!wanted) return std::nullopt;
    const QRectF there(wanted->at, f.size());
    if (std::none_of(others.begin(), others.end(), [&](const QRectF& o) { return overlaps(o, there); })) return wanted->at;
    std::vector<QRectF> onArea;
    std::copy_if(others.begin(), others.end(), std::back_inserter(onArea), [&](const QRectF& o) { return overlaps(o, wanted->area); });
    if (const auto free = WidgetLayout::freePlaceNear(wanted->at, f.size(), wanted->area, onArea)) return free;
    return WidgetLayout::cascade(wanted->at, f.size(), wanted->area, others);
}

namespace {

// The room a layout gives what the skins draw around the bodies: kept clear of the other bodies,
// over them only where it must be, or none.
enum class Room { clear, over, bare };

WidgetLayout::Drawn keepOf(Room room) {
    return room == Room::over ? WidgetLayout::Drawn::overNeighbours : WidgetLayout::Drawn::clearOfNeighbours;
}

// One screen's widgets being laid out.
class ScreenLayout {
public:
    ScreenLayout(const std::vector<Stored>& widgets, std::vector<size_t> members, const WidgetPlacement::Screen& screen,
                 const WidgetPlacement::Screens& screens, std::vector<QRectF> fixed, const DrawnAround& drawnAround)
        : widgets_(widgets), members_(std::move(members)), area_(screen.visibleFrame), screenId_(screen.id),
          screens_(screens), fixed_(std::move(fixed)), drawnAround_(drawnAround) {
        findLead();
        groupArrangements();
    }

    // The places of the members, in their order.
    std::vector<QPointF> places() {
        if (auto laid = settledAndAround()) return *laid;
        // The largest arrangement by one solve, the others around it; else all of them by one solve
        // as they lie from the screen's top-left corner. What the skins draw around the bodies keeps
        // clear of the other bodies; else the bare bodies where that stays in sight; else what is
        // drawn goes over neighbours where it must; else the bare bodies wherever it goes. Only where
        // no solve keeps the arrangement: reflowed or packed with the room of what is drawn, then
        // bare; where not every body fits apart, the least covered.
        // With one arrangement, the largest is all of them: solved once.
        const std::vector<size_t> all = allMembers();
        const std::vector<WidgetLayout::Item> laidOut = items(all, scaledWanted());
        const bool several = arrangements_.size() > 1;
        // What is drawn around a body may go over a neighbour or the screen's edge before the
        // arrangement is given up, while what is drawn above each body stays mostly in sight.
        for (Room room : {Room::clear, Room::bare, Room::over}) {
            const auto shown = [&](const std::vector<QPointF>& laid) {
                return room == Room::clear || (room == Room::bare ? inSight(laid) : platesInSight(laid));
            };
            if (auto laid = largestAndAround(room); laid && shown(*laid)) return *laid;
            if (!several) continue;
            if (auto laid = allSolved(laidOut, room); laid && shown(*laid)) return *laid;
        }
        // What the group draws and the margins keep their room where they can.
        const std::vector<QRectF> rooms = roomsForReflow();
        for (const QRectF& area : rooms)
            if (auto laid = WidgetLayout::reflowed(laidOut, area, fixed_, true)) return asMade(*laid);
        for (Room room : {Room::over, Room::bare}) {
            if (auto laid = largestAndAround(room)) return *laid;
            if (several)
                if (auto laid = allSolved(laidOut, room)) return *laid;
        }
        for (const QRectF& area : rooms)
            if (auto laid = WidgetLayout::reflowed(laidOut, area, fixed_, false)) return asMade(*laid);
        if (fixed_.empty()) {
            std::vector<QRectF> bodies;
            for (const WidgetLayout::Item& it : laidOut) bodies.push_back(it.layout);
            if (auto laid = WidgetLayout::leastCovered(bodies, area_)) return *laid;
        }
        // No room for them all: a cascade in reading order, from where each would go.
        std::vector<QPointF> out(members_.size());
        std::vector<QRectF> taken = fixed_;
        for (size_t k : WidgetLayout::readingOrder(laidOut)) {
            out[k] = WidgetLayout::cascade(laidOut[k].wanted, laidOut[k].size, area_, taken);
            taken.push_back(QRectF(out[k], laidOut[k].size));
        }
        return out;
    }

private:
    const Stored& member(size_t k) const { return widgets_[members_[k]]; }

    // What the skin draws around member k's body, when it hangs on that widget.
    QMarginsF reach(size_t k) const {
        const Stored& w = member(k);
        switch (w.holder) {
        case ReachHolder::each: return w.reach;
        case ReachHolder::lead: return lead_ == k ? w.reach : QMarginsF();
        case ReachHolder::clock: return firstClock_ == k ? w.reach : QMarginsF();
        }
        return {};
    }

    void findLead() {
        double largest = -1;
        for (size_t k = 0; k < members_.size(); ++k) {
            const Stored& w = member(k);
            if (w.clock && !firstClock_) firstClock_ = k;
            const double a = w.frame.width() * w.frame.height();
            if (a > largest) {
                largest = a;
                lead_ = k;
            }
        }
        if (firstClock_) lead_ = *firstClock_;
    }

    // The places made on one screen: their members, in list order.
    void groupArrangements() {
        for (size_t k = 0; k < members_.size(); ++k) {
            const auto same = std::find_if(arrangements_.begin(), arrangements_.end(), [&](const std::vector<size_t>& a) {
                return madeTogether(member(a.front()), member(k), area_);
            });
            if (same != arrangements_.end()) same->push_back(k);
            else arrangements_.push_back({k});
        }
    }

    // The arrangement with the most members (the first of those), when there is one.
    const std::vector<size_t>& largestArrangement() const {
        return *std::max_element(arrangements_.begin(), arrangements_.end(),
                                 [](const auto& a, const auto& b) { return a.size() < b.size(); });
    }

    // The bounds of the stored frames of an arrangement's members.
    QRectF framesOf(const std::vector<size_t>& arrangement) const {
        QRectF out = member(arrangement.front()).frame;
        for (size_t k : arrangement) out |= member(k).frame;
        return out;
    }

    std::vector<size_t> allMembers() const {
        std::vector<size_t> all(members_.size());
        std::iota(all.begin(), all.end(), size_t(0));
        return all;
    }

    bool inside(const QRectF& f) const { return area_.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(f); }

    // Where member k can be seen and reached at its stored place.
    bool shownAsStored(size_t k) const {
        const Stored& w = member(k);
        if (inside(w.frame)) return true;
        // Partly off its screen as the user left it (made on this very screen, or not inside the one
        // it was made on): not a place the screen shrank under.
        // A widget standing in was left so by a drop on this screen.
        const bool leftSo = (!w.standingIn || w.display == screenId_) &&
                            (!w.area || sameArea(*w.area, area_) || !w.area->adjusted(-1, -1, 1, 1).contains(w.frame));
        return leftSo && WidgetLayout::overlaps(area_, w.frame) && topRowShown(w.frame, screens_);
    }

    // Whether what the skins draw around the bodies at `places` stays in sight: on the screen, and
    // off every body it was off where the user placed them.
    bool inSight(const std::vector<QPointF>& places) const {
        for (size_t k = 0; k < members_.size(); ++k) {
            const QMarginsF m = reach(k);
            if (m.isNull()) continue;
            const QRectF drawn = WidgetLayout::withReach(QRectF(places[k], member(k).frame.size()), m);
            const QRectF was = WidgetLayout::withReach(member(k).frame, m);
            if (!inside(drawn)) return false;
            for (size_t j = 0; j < members_.size(); ++j)
                if (j != k && WidgetLayout::overlaps(drawn, QRectF(places[j], member(j).frame.size())) &&
                    !WidgetLayout::overlaps(was, member(j).frame))
                    return false;
        }
        return true;
    }

    // Whether an arrangement was made on this very screen: its known places on a screen of this
    // visible frame (a widget standing in, by a drop there), its places not known shown as they are.
    bool madeHere(const std::vector<size_t>& arrangement) const {
        // Standing in for another screen: only places that do not know their screen, none on another.
        if (standingInFor(arrangement) && (std::any_of(arrangement.begin(), arrangement.end(), [&](size_t k) {
                                              return member(k).area.has_value();
                                          }) || overlapsWithin(arrangement)))
            return false;
        return std::all_of(arrangement.begin(), arrangement.end(), [&](size_t k) {
            const Stored& w = member(k);
            return w.area ? sameArea(*w.area, area_) : shownAsStored(k);
        });
    }

    // Whether an arrangement stands in for a screen that is away (not by a drop on this one).
    bool standingInFor(const std::vector<size_t>& arrangement) const {
        const Stored& first = member(arrangement.front());
        return first.standingIn && first.display != screenId_;
    }

    bool overlapsWithin(const std::vector<size_t>& arrangement) const {
        for (size_t a = 0; a < arrangement.size(); ++a)
            for (size_t b = 0; b < a; ++b)
                if (WidgetLayout::overlaps(member(arrangement[a]).frame, member(arrangement[b]).frame)) return true;
        return false;
    }

    // Whether at `places` what the skins draw above each body (a name plate) lies no more than half
    // off the screen or under another body. What is drawn beside or below a body (aero's bubbles) may
    // go over a neighbour's edge.
    bool platesInSight(const std::vector<QPointF>& places) const {
        constexpr int samples = 16;
        for (size_t k = 0; k < members_.size(); ++k) {
            const QMarginsF m = reach(k);
            if (m.top() <= 0) continue;
            const QRectF body(places[k], member(k).frame.size());
            const QRectF above(body.x(), body.y() + body.height(), body.width(), m.top());
            int hidden = 0;
            for (int u = 0; u < samples; ++u)
                for (int v = 0; v < samples; ++v) {
                    const QPointF p(above.x() + above.width() * (u + 0.5) / samples,
                                    above.y() + above.height() * (v + 0.5) / samples);
                    bool under = !area_.contains(p);
                    for (size_t j = 0; j < members_.size() && !under; ++j)
                        under = j != k && QRectF(places[j], member(j).frame.size()).contains(p);
                    hidden += under;
                }
            if (2 * hidden > samples * samples) return false;
        }
        return true;
    }

    // The arrangements made on this very screen show as stored, where they meet no earlier one and
    // none of the other screens' widgets: each body that can be seen and reached at its place; one
    // that cannot (above the top edge, nearly all beyond a side) comes in alone, near its place. The
    // other arrangements come in around them.
    std::optional<std::vector<QPointF>> settledAndAround() const {
        std::vector<size_t> settled, comeIn;
        std::vector<const std::vector<size_t>*> rest;
        for (const std::vector<size_t>& a : arrangements_) {
            std::vector<size_t> shown, notShown;
            for (size_t k : a) (shownAsStored(k) ? shown : notShown).push_back(k);
            const bool clear = std::none_of(shown.begin(), shown.end(), [&](size_t k) {
                return std::any_of(settled.begin(), settled.end(), [&](size_t j) {
                    return WidgetLayout::overlaps(member(j).frame, member(k).frame);
                }) || std::any_of(fixed_.begin(), fixed_.end(), [&](const QRectF& f) {
                    return WidgetLayout::overlaps(f, member(k).frame);
                });
            });
            if (!shown.empty() && clear && madeHere(a)) {
                settled.insert(settled.end(), shown.begin(), shown.end());
                comeIn.insert(comeIn.end(), notShown.begin(), notShown.end());
            } else {
                rest.push_back(&a);
            }
        }
        if (settled.empty()) return std::nullopt;
        std::vector<QPointF> out(members_.size());
        for (size_t k : settled) out[k] = member(k).frame.topLeft();
        return withRest(std::move(out), settled, rest, comeIn);
    }

    // The largest arrangement shown whole (moved, or its gaps shrunk evenly); the others around it.
    std::optional<std::vector<QPointF>> largestAndAround(Room room) const {
        if (arrangements_.empty()) return std::nullopt;
        const std::vector<size_t>* largest = &largestArrangement();
        const auto whole = wholeOn(*largest, room);
        if (!whole) return std::nullopt;
        std::vector<QPointF> out(members_.size());
        for (size_t j = 0; j < largest->size(); ++j) out[(*largest)[j]] = (*whole)[j];
        std::vector<const std::vector<size_t>*> rest;
        for (const std::vector<size_t>& a : arrangements_)
            if (&a != largest) rest.push_back(&a);
        return withRest(std::move(out), *largest, rest, {});
    }

    // `out` holds the places of `placed`; the members of the arrangements `rest` come in around them,
    // each wanted where its own arrangement shows whole, or drawn together, on this screen; those of
    // `alone` each wanted at the nearest place inside the screen.
    std::optional<std::vector<QPointF>> withRest(std::vector<QPointF> out, const std::vector<size_t>& placed,
                                                 const std::vector<const std::vector<size_t>*>& rest,
                                                 const std::vector<size_t>& alone) const {
        if (rest.empty() && alone.empty()) return out;
        std::vector<QRectF> fixed = fixed_;
        for (size_t k : placed) fixed.push_back(WidgetLayout::withReach(QRectF(out[k], member(k).frame.size()), reach(k)));
        const std::vector<QPointF>& scaled = scaledWanted();
        std::vector<QPointF> wanted(members_.size());
        std::vector<size_t> coming;
        for (const std::vector<size_t>* a : rest) {
            auto whole = wholeOn(*a, Room::clear);
            if (!whole) whole = wholeOn(*a, Room::bare);
            for (size_t j = 0; j < a->size(); ++j) wanted[(*a)[j]] = whole ? (*whole)[j] : scaled[(*a)[j]];
            coming.insert(coming.end(), a->begin(), a->end());
        }
        for (size_t k : alone) {
            wanted[k] = WidgetLayout::keptInside(member(k).frame, area_);
            coming.push_back(k);
        }
        const auto laid = WidgetLayout::around(items(coming, wanted), area_, fixed);
        if (!laid) return std::nullopt;
        for (size_t j = 0; j < coming.size(); ++j) out[coming[j]] = (*laid)[j];
        return out;
    }

    // An arrangement shown whole on this screen, with the room `room` gives what the skins draw
    // around its bodies (and around it, unless bare); inside and clear of the other screens' widgets.
    std::optional<std::vector<QPointF>> wholeOn(const std::vector<size_t>& arrangement, Room room) const {
        const bool withReach = room != Room::bare;
        const Stored& first = member(arrangement.front());
        const std::optional<QRectF> was = first.area ? std::optional<QRectF>(madeFor(first, area_)) : std::nullopt;
        const std::optional<QRectF> drawn = withReach ? drawnAroundOf(arrangement) : std::nullopt;
        std::vector<WidgetLayout::Piece> pieces;
        for (size_t k : arrangement) pieces.push_back({member(k).frame, withReach ? reach(k) : QMarginsF()});
        auto laid = WidgetLayout::solved(pieces, was, area_, drawn, keepOf(room));
        if (!laid) return std::nullopt;
        // What a skin draws can hang on where the bodies come (a grid of one pitch from the group's
        // corner, a trace from its first dial): measured again there, what goes over the screen's
        // edge asks the solve for that much more room, a few times at most.
        std::vector<size_t> indices;
        for (size_t k : arrangement) indices.push_back(members_[k]);
        std::optional<QRectF> asked = drawn;
        for (int again = 0; asked && drawnAround_ && again < 3; ++again) {
            std::vector<QRectF> frames;
            for (size_t j = 0; j < arrangement.size(); ++j) frames.emplace_back((*laid)[j], member(arrangement[j]).frame.size());
            const std::optional<QRectF> there = drawnAround_(indices, frames);
            if (!there) break;
            const double left = area_.left() - there->left(), right = there->right() - area_.right();
            const double low = area_.top() - there->top(), high = there->bottom() - area_.bottom();
            if (std::max({left, low, right, high}) <= 0.5) break;
            asked = asked->adjusted(-std::max(0.0, left), -std::max(0.0, low), std::max(0.0, right), std::max(0.0, high));
            auto larger = WidgetLayout::solved(pieces, was, area_, asked, keepOf(room));
            if (!larger) break;
            laid = std::move(larger);
        }
        if (!clearOfOthers(*laid, arrangement)) return std::nullopt;
        // Widgets standing in for another screen never share a place: their overlaps go.
        if (standingInFor(arrangement) && overlapsWithin(arrangement)) return std::nullopt;
        return laid;
    }

    // All members as one arrangement, as they lie from the screen's top-left corner (`laidOut`), by
    // one solve; none of their own overlaps kept.
    std::optional<std::vector<QPointF>> allSolved(const std::vector<WidgetLayout::Item>& laidOut, Room room) const {
        std::vector<WidgetLayout::Piece> pieces;
        for (const WidgetLayout::Item& it : laidOut) pieces.push_back({it.layout, room != Room::bare ? it.reach : QMarginsF()});
        const auto laid = WidgetLayout::solved(pieces, std::nullopt, area_, std::nullopt, keepOf(room));
        if (!laid || !clearOfOthers(*laid, allMembers())) return std::nullopt;
        for (size_t a = 0; a < laid->size(); ++a)
            for (size_t b = 0; b < a; ++b)
                if (WidgetLayout::overlaps(QRectF((*laid)[a], laidOut[a].size), QRectF((*laid)[b], laidOut[b].size)))
                    return std::nullopt;
        return laid;
    }

    // Whether the bodies of `which` at `places` lie inside the screen and off the other screens'.
    bool clearOfOthers(const std::vector<QPointF>& places, const std::vector<size_t>& which) const {
        for (size_t j = 0; j < which.size(); ++j) {
            const QRectF body(places[j], member(which[j]).frame.size());
            if (!inside(body) ||
                std::any_of(fixed_.begin(), fixed_.end(), [&](const QRectF& f) { return WidgetLayout::overlaps(f, body); }))
                return false;
        }
        return true;
    }

    // A reflowed block moved so that its margins take the proportions the largest arrangement had as
    // made, what the skins draw around it then in sight.
    std::vector<QPointF> asMade(const std::vector<QPointF>& laid) const {
        const std::vector<size_t>& largest = largestArrangement();
        const QRectF was = madeFor(member(largest.front()), area_), group = framesOf(largest);
        const auto share = [](double before, double room) { return room > 1e-6 ? before / room : 0.5; };
        const QPointF made(share(group.left() - was.left(), was.width() - group.width()),
                           share(group.top() - was.top(), was.height() - group.height()));
        std::vector<QSizeF> sizes;
        std::vector<QMarginsF> reaches;
        std::vector<QRectF> frames;
        for (size_t k = 0; k < members_.size(); ++k) {
            sizes.push_back(member(k).frame.size());
            reaches.push_back(reach(k));
            frames.emplace_back(laid[k], sizes.back());
        }
        const std::optional<QRectF> drawn = drawnAround_ ? drawnAround_(members_, frames) : std::nullopt;
        return WidgetLayout::sharedMargins(laid, sizes, reaches, made, area_, drawn, fixed_);
    }

    // Where a reflow goes, roomiest first: the screen less the room what the skins draw around the
    // largest arrangement takes beyond its bodies, and less a margin of `edgeInset`; then less one
    // of them; then the whole screen. Only those that leave room.
    std::vector<QRectF> roomsForReflow() const {
        QMarginsF drawnRoom;  // y up: `top` is the bottom of the screen
        if (!arrangements_.empty())
            if (const auto drawn = drawnAroundOf(largestArrangement())) {
                const QRectF group = framesOf(largestArrangement());
                drawnRoom = QMarginsF(std::max(0.0, group.left() - drawn->left()), std::max(0.0, group.top() - drawn->top()),
                                      std::max(0.0, drawn->right() - group.right()),
                                      std::max(0.0, drawn->bottom() - group.bottom()));
            }
        const double e = WidgetLayout::edgeInset;
        const QMarginsF both(std::max(drawnRoom.left(), e), std::max(drawnRoom.top(), e), std::max(drawnRoom.right(), e),
                             std::max(drawnRoom.bottom(), e));
        std::vector<QRectF> out;
        for (const QMarginsF& m : {both, drawnRoom, QMarginsF(e, e, e, e), QMarginsF()}) {
            const QRectF room = area_.marginsRemoved(m);
            if (room.width() > 0 && room.height() > 0 && std::find(out.begin(), out.end(), room) == out.end())
                out.push_back(room);
        }
        return out;
    }

    // What the skins draw around an arrangement, asked once (the ornament is drawn to measure it).
    std::optional<QRectF> drawnAroundOf(const std::vector<size_t>& arrangement) const {
        if (!drawnAround_) return std::nullopt;
        const size_t at = arrangement.front();  // no member is in two arrangements
        if (auto known = drawn_.find(at); known != drawn_.end()) return known->second;
        std::vector<size_t> indices;
        std::vector<QRectF> frames;
        for (size_t k : arrangement) {
            indices.push_back(members_[k]);
            frames.push_back(member(k).frame);
        }
        return drawn_[at] = drawnAround_(indices, frames);
    }

    // Each member where its place falls when its arrangement is drawn together from the screen's
    // top-left corner, one factor per axis.
    const std::vector<QPointF>& scaledWanted() const {
        if (!scaled_.empty()) return scaled_;
        // A place whose screen is not known was made for one holding all the places of its screen.
        QRectF unknown = area_;
        for (size_t i : members_)
            if (!widgets_[i].area) unknown |= widgets_[i].frame;
        std::vector<QPointF> out(members_.size());
        for (const std::vector<size_t>& a : arrangements_) {
            const QRectF was = member(a.front()).area.value_or(unknown);
            std::vector<QRectF> frames;
            for (size_t k : a) frames.push_back(member(k).frame);
            const QSizeF factor = drawnTogether(frames, was, area_);
            for (size_t k : a) out[k] = scaledInto(member(k).frame, was, area_, factor);
        }
        return scaled_ = std::move(out);
    }

    std::vector<WidgetLayout::Item> items(const std::vector<size_t>& which, const std::vector<QPointF>& wanted) const {
        std::vector<WidgetLayout::Item> out;
        for (size_t k : which) {
            const Stored& w = member(k);
            const QRectF was = madeFor(w, area_);
            // The arrangement as the user saw it, its screen's top-left corner on this one's.
            const QRectF layout = w.frame.translated(area_.x() - was.x(), maxY(area_) - maxY(was));
            out.push_back({w.frame.size(), wanted[k], layout, reach(k)});
        }
        return out;
    }

    const std::vector<Stored>& widgets_;
    std::vector<size_t> members_;
    QRectF area_;
    QString screenId_;
    const WidgetPlacement::Screens& screens_;
    std::vector<QRectF> fixed_;  // the other screens' widgets that reach onto this one
    const DrawnAround& drawnAround_;
    std::vector<std::vector<size_t>> arrangements_;
    std::optional<size_t> firstClock_;
    size_t lead_ = 0;
    // Asked once per layout: by arrangement (its first member), and for all members.
    mutable std::map<size_t, std::optional<QRectF>> drawn_;
    mutable std::vector<QPointF> scaled_;
};

}  // namespace

std::vector<QPointF> shownPlaces(const std::vector<Stored>& widgets, const WidgetPlacement::Screens& screens,
                                 const DrawnAround& drawnAround) {
    const size_t n = widgets.size();
    std::vector<QPointF> out(n);
    std::vector<int> screenOf(n, -1);
    for (size_t i = 0; i < n; ++i) {
        out[i] = widgets[i].frame.topLeft();
        if (!widgets[i].held) screenOf[i] = screenIndex(widgets[i], screens);
    }
    for (size_t s = 0; s < screens.list.size(); ++s) {
        const QRectF& area = screens.list[s].visibleFrame;
        if (!(area.width() > 0 && area.height() > 0)) continue;
        std::vector<size_t> members;
        for (size_t i = 0; i < n; ++i)
            if (screenOf[i] == int(s)) members.push_back(i);
        if (members.empty()) continue;
        std::vector<QRectF> fixed;
        for (size_t i = 0; i < n; ++i)
            if (screenOf[i] != int(s) && overlaps(QRectF(out[i], widgets[i].frame.size()), area))
                fixed.push_back(QRectF(out[i], widgets[i].frame.size()));
        const std::vector<QPointF> laid = ScreenLayout(widgets, members, screens.list[s], screens, std::move(fixed), drawnAround).places();
        for (size_t k = 0; k < members.size(); ++k) out[members[k]] = laid[k];
    }
    return out;
}

std::optional<QRectF> drawnAroundGroup(const std::vector<std::pair<Skin, WidgetKind>>& widgets,
                                       const std::vector<QRectF>& frames) {
    if (widgets.empty()) return std::nullopt;
    std::map<Skin, int> wearing;
    Skin skin = widgets.front().first;
    for (const auto& [s, kind] : widgets)
        if (++wearing[s] > wearing[skin]) skin = s;
    // The decoration draws y down.
    std::vector<ornament::Item> items;
    for (size_t i = 0; i < widgets.size(); ++i) {
        const QRectF& f = frames[i];
        items.push_back({widgets[i].second, QRectF(f.x(), -f.y() - f.height(), f.width(), f.height())});
    }
    const QRectF drawn = ornamentBounds(skin, items);
    if (drawn.isEmpty()) return std::nullopt;
    return QRectF(drawn.x(), -drawn.y() - drawn.height(), drawn.width(), drawn.height());
}

QPoint keptWithin(const QRect& frame, const QRect& available) {
    const int x = std::max(available.left(), std::min(frame.left(), available.right() + 1 - frame.width()));
    const int y = std::max(available.top(), std::min(frame.top(), available.bottom() + 1 - frame.height()));
    return QPoint(x, y);
}

QPoint settingsPosition(const QRectF& body, const QSize& view, const QRect& available) {
    int x = qRound(body.right()) + 8;
    if (x + view.width() > available.x() + available.width()) x = qRound(body.left()) - 8 - view.width();
    return keptWithin(QRect(QPoint(x, qRound(body.top())), view), available);
}

std::optional<DisplayMemory> remember(const QRectF& f, const WidgetPlacement::Screens& screens) {
    const WidgetPlacement::Screen* s = screens.screenOf(f);
    if (!s) return std::nullopt;
    return DisplayMemory{s->id, QPointF(f.x() - s->frame.x(), f.y() - s->frame.y()),
                         s->visibleFrame.translated(-s->frame.topLeft())};
}

std::optional<QPointF> onDisplay(const std::optional<QString>& display, const std::optional<QPointF>& offset,
                                 const WidgetPlacement::Screens& screens) {
    if (!display || !offset) return std::nullopt;
    if (const auto* s = screens.withId(*display)) return s->frame.topLeft() + *offset;
    return std::nullopt;
}

DisplaySync syncDisplay(const std::optional<QString>& display, const std::optional<QPointF>& offset,
                        Presence presence, const WidgetPlacement::Screens& screens, bool seenSinceStart) {
    using A = DisplaySync::Action;
    const bool attached =
        !display || screens.withId(*display);
    if (attached) {
        if (presence == Presence::home) return {A::stay, std::nullopt};
        return {A::returnHome, onDisplay(display, offset, screens)};
    }
    if (seenSinceStart) return {presence == Presence::waiting ? A::stay : A::wait, std::nullopt};
    if (screens.list.empty()) return {presence == Presence::waiting ? A::stay : A::wait, std::nullopt};
    return {presence == Presence::standingIn ? A::stay : A::standIn, std::nullopt};
}

QPointF clampToX11(const QPointF& p, double dpr) {
    const double scale = std::isfinite(dpr) && dpr > 0 ? dpr : 1.0;
    const double limit = x11Limit / scale;
    auto clamp = [limit](double v) { return std::isnan(v) ? 0.0 : std::clamp(v, -limit, limit); };
    return {clamp(p.x()), clamp(p.y())};
}

}  // namespace kb::WidgetGeometry
