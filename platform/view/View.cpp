// The view kit's nodes: containers, leaves and modifiers, each owning both directions of layout
// (what it proposes to its child, what size it reports) and its own painting.
#include "platform/view/View.h"

#include "platform/view/Effects.h"
#include "platform/view/Node.h"
#include "platform/view/Symbols.h"
#include "platform/view/TextService.h"
#include "platform/view/ViewLog.h"

#include <QHash>
#include <typeinfo>
#include <variant>
#include <cstring>
#include <algorithm>
#include <deque>
#include <cmath>
#include <numeric>

namespace kb::view {

// ---------------------------------------------------------------------------------------------
// Layout context

struct LayoutContext::Arena {
    // Layout boxes, memo keys and derived_ hold plain addresses into this container. A deque keeps
    // its elements in place when more are pushed at the back; a vector would move them and leave
    // those addresses dangling.
    std::deque<Environment> environments;
    // Views made during layout stay here because built_ hands out pointers to them and the size
    // memo is keyed by the address of their nodes. Freeing one early could let a new node take the
    // same address and find the old node's sizes.
    std::deque<View> views;
};

// The first environment in the arena is a default one, and root_ points at it. Others are added
// through derive, each a copy of its parent with a change, so they too are owned by the arena.
LayoutContext::LayoutContext(QDateTime now) : arena_(std::make_shared<Arena>()), now_(std::move(now)) {
    arena_->environments.emplace_back();
    root_ = &arena_->environments.back();
}

// Nodes and environments count by address, not by content. Two equal environments at different
// addresses therefore fill separate memo entries, which is why derive returns the same object for
// the same question.
size_t LayoutContext::KeyHash::operator()(const Key& k) const {
    return qHashMulti(0, quintptr(k.node), quintptr(k.env), k.flags, k.w, k.h);
}

namespace {
// Leaves answer NaN or negative sizes as 0: a bad measurement never reaches QPainter.
double sane(double v) { return std::isnan(v) || v < 0 ? 0.0 : v; }
// Lengths and angles given to modifiers: NaN and infinities become `fallback`.
double finite(double v, double fallback = 0) { return std::isfinite(v) ? v : fallback; }
// Infinity passes through, because it is a meaningful offer (a stack uses it to ask how far a
// child would grow). An offer of -5 or NaN becomes 0, and an axis with no offer stays without one.
Proposal saneProposal(Proposal p) {
    if (p.width) p.width = sane(*p.width);
    if (p.height) p.height = sane(*p.height);
    return p;
}
}  // namespace

// Node sizes are asked for through here rather than from node.size directly: the result is
// cleaned, bounded and remembered. Containers ask the same question in size, place and baseline,
// and the memo keeps that from multiplying at each level of the tree.
QSizeF LayoutContext::measure(const Node& node, const Environment& env, const Proposal& proposal) {
    const Proposal p = saneProposal(proposal);
    // The flags tell "no offer" from "an offer of 0", since both store 0 in the length. Offered
    // only a width of 0 gives flags 1, offered only a height of 0 gives flags 2, though w and h
    // are 0 in both keys.
    const Key key{&node, &env, static_cast<unsigned char>((p.width ? 1 : 0) | (p.height ? 2 : 0)),
                  p.width.value_or(0), p.height.value_or(0)};
    auto it = memo_.find(key);
    if (it != memo_.end()) {
        ++counters_.memoHits;
        return it->second;
    }
    ++counters_.measures;
    // This usually calls measure again for the children, which adds entries to memo_. The iterator
    // found above is not used past this point, and this node's entry goes in only once its size is
    // known.
    QSizeF s = node.size(p, env, *this);
    // Only an infinite offer may get an infinite answer, so placed rectangles stay finite.
    auto bounded = [](double v, const std::optional<double>& offer) {
        v = sane(v);
        // An infinite width answered to an offer of 200 becomes 200, and answered to no offer
        // becomes 0. Answered to an infinite offer it stays infinite, which StackNode::plan needs
        // in order to recognise a child that grows without limit.
        if (std::isinf(v) && !(offer && std::isinf(*offer))) return offer ? *offer : 0.0;
        return v;
    };
    s = QSizeF(bounded(s.width(), p.width), bounded(s.height(), p.height));
    memo_.emplace(key, s);
    return s;
}

// Baselines are not remembered here, so a node may be asked the same one several times in a
// layout; TimelineNode::baseline filters such repeats out of its record for that reason.
double LayoutContext::baseline(const Node& node, const Environment& env, const Proposal& p, bool last) {
    return node.baseline(saneProposal(p), env, *this, last);
}

// The rectangle is taken as given, and the parent chooses it, normally from measure with the same
// proposal. The node then fills in the children and its data, and may replace box.env, as TextNode
// does. The proposal is cleaned as in measure, so that questions asked from place find the
// remembered sizes.
LayoutBox LayoutContext::place(const Node& node, const Environment& env, const QRectF& rect, const Proposal& p) {
    LayoutBox box;
    box.node = &node;
    box.env = &env;
    box.rect = rect;
    box.proposal = saneProposal(p);
    node.place(box, *this);
    return box;
}

// Returns one environment for each owner, tag and parent address; `change` runs only the first
// time. The stable address matters as much as the saved copy, as it lets place find the sizes that
// size remembered. An owner that needs two different changes must use two tags, as a repeated tag
// returns the first result.
const Environment& LayoutContext::derive(const void* owner, int tag, const Environment& parent,
                                         const std::function<void(Environment&)>& change) {
    const auto key = std::make_tuple(owner, tag, &parent);
    auto it = derived_.find(key);
    if (it != derived_.end()) return *it->second;
    arena_->environments.push_back(parent);
    change(arena_->environments.back());
    const Environment* e = &arena_->environments.back();
    derived_.emplace(key, e);
    return *e;
}

// `make` runs once for each owner, tag and environment, so its side effects happen once as well:
// TimelineNode asks for its next update inside it. The entry is added only after `make` returns.
const View& LayoutContext::built(const void* owner, const Environment& env, int tag, const std::function<View()>& make) {
    const auto key = std::make_tuple(owner, tag, &env);
    auto it = built_.find(key);
    if (it != built_.end()) return *it->second;
    arena_->views.push_back(make());
    const View* v = &arena_->views.back();
    built_.emplace(key, v);
    return *v;
}

// Creates the record on first use and returns the same one afterwards. TimelineNode writes its
// sizes and baselines into it and place hands the pointer to the step, so questions asked after
// placing still end up in the record the step holds.
const std::shared_ptr<TimelineStep::Asked>& LayoutContext::asked(const void* timeline, const Environment& env) {
    auto& a = asked_[{timeline, &env}];
    if (!a) a = std::make_shared<TimelineStep::Asked>();
    return a;
}

// Keeps the earliest instant and the highest rate, each on its own. Requests for 12:00:05 at 0 and
// 12:00:01 at 30 leave 12:00:01 and 30; had the second come at 12:00:09, the result would be
// 12:00:05 and still 30. An invalid date is dropped together with its rate.
void LayoutContext::requestUpdate(const QDateTime& at, double fps) {
    if (!at.isValid()) return;
    if (!nextUpdate_ || at < *nextUpdate_) nextUpdate_ = at;
    frameRate_ = std::max(frameRate_, fps);
}

void Node::place(LayoutBox&, LayoutContext&) const {}

// Works from the leaves up and keeps the result in the box. Rectangles must be final before the
// first call, because a box moved later would keep its old bounds. It goes through drawnBounds,
// which text makes tighter than the inkBounds that visualBounds uses.
QRectF memoisedBounds(const LayoutBox& b) {
    if (!b.ink) {
        QRectF children;
        for (const auto& c : b.children) children = children.united(memoisedBounds(c));
        b.ink = b.node->drawnBounds(b, children);
    }
    return *b.ink;
}

namespace {
// Whether anything `box` draws can land in the part being drawn again. Two points of slack cover
// glyphs and antialiased edges that reach a little past their boxes.
bool reaches(const LayoutBox& box, const PaintContext& pc) {
    const QRectF ink = memoisedBounds(box).adjusted(-2, -2, 2, 2);
    // The dirty region is in device pixels, so the bounds go through the painter's current
    // transform, turned parents included, and are rounded outwards to whole pixels. The caller
    // must have checked that pc.dirty is set.
    return pc.dirty->intersects(pc.painter.deviceTransform().mapRect(ink).toAlignedRect());
}
}  // namespace

// Draws the children in order, so later ones cover earlier ones. With a path set, the picture is
// split at the path's last box: one pass (beneath) draws what lies under that box, the other draws
// the box and what lies over it. For children A, B, C with the path ending at B, the first pass
// draws A and the second draws B and C.
void Node::paint(const LayoutBox& box, PaintContext& pc) const {
    const std::vector<const LayoutBox*>* path = pc.path;
    // Drawing one part of the tree: the child the path goes on through splits the others.
    const LayoutBox* on = nullptr;
    if (path)
        for (const auto& c : box.children)
            if (std::find(path->begin(), path->end(), &c) != path->end()) {
                on = &c;
                break;
            }
    bool before = true;
    for (const auto& c : box.children) {
        const bool onPath = &c == on;
        // From here on the siblings count as lying over the split. The flag is turned before the
        // dirty test below, so it is right even when the box on the path is itself skipped.
        if (onPath) before = false;
        if (pc.dirty && !reaches(c, pc)) continue;
        if (!on) {
            c.node->paint(c, pc);
            continue;
        }
        // The split lies deeper inside this child, so both passes go into it with the path still
        // set, and each draws its own share there.
        if (onPath && &c != path->back()) {
            c.node->paint(c, pc);
            continue;
        }
        // The split box belongs to the part after it.
        if (onPath ? pc.beneath : before != pc.beneath) continue;
        // This child falls wholly in the current pass, so its subtree is drawn without a path. The
        // path is put back for the siblings that follow.
        pc.path = nullptr;
        c.node->paint(c, pc);
        pc.path = path;
    }
}

QRectF Node::inkBounds(const LayoutBox& box, const QRectF& children) const { return box.rect.united(children); }

// Kept in the box, like the bounds. Nodes that only pass a single child through, such as
// OpacityNode and TimelineNode, call this for their child, so a hole found deep in a chain is
// worked out once.
std::vector<QRectF> visualHoles(const LayoutBox& b) {
    if (!b.holes) b.holes = b.node->inkHoles(b);
    return *b.holes;
}

// The generous bounds, used to size offscreen layers: they use inkBounds and are worked out anew
// on each call. A layer cut to tighter bounds could lose glyph edges that reach past their box.
QRectF visualBounds(const LayoutBox& b) {
    QRectF children;
    for (const auto& c : b.children) children = children.united(visualBounds(c));
    return b.node->inkBounds(b, children);
}

// A node with no baseline of its own sits on its bottom edge: 30 points high gives a baseline of
// 30, whether the first or the last one is asked for.
double Node::baseline(const Proposal& p, const Environment& env, LayoutContext& ctx, bool) const {
    return ctx.measure(*this, env, p).height();
}

namespace {

// ---------------------------------------------------------------------------------------------
// Helpers

const Environment& withoutStackAxis(const void* owner, const Environment& env, LayoutContext& ctx) {
    // With no axis set, the same environment goes on and the remembered sizes stay shared.
    // Otherwise a copy without the axis is made, so a spacer inside does not take its direction
    // from a stack further out. Tag 100 keeps this copy apart from one the same owner may derive
    // under tag 0.
    if (!env.stackAxis) return env;
    return ctx.derive(owner, 100, env, [](Environment& e) { e.stackAxis.reset(); });
}


// Paints `box` into an offscreen layer covering `bounds` (points) at the root's device scale,
// aligned to whole device pixels. Returns the layer and its top-left in points.
struct Layer { QImage image; QPointF origin; };
// `partial`: while only part of the picture is drawn again, the layer covers just that part of
// `bounds` (for layers whose pixels do not depend on the rest of it).
Layer renderLayer(const LayoutBox& box, const PaintContext& pc, QRectF bounds, bool partial = false) {
    const double s = pc.deviceScale;
    const QTransform toDevice = pc.painter.deviceTransform();
    // Cropping is limited to transforms that scale and translate, where the dirty rectangle maps
    // back to an exact rectangle in points. Under a rotation the whole of `bounds` is drawn.
    const bool cropped = partial && pc.dirty && toDevice.type() <= QTransform::TxScale;
    if (cropped) {
        bounds = bounds.intersected(toDevice.inverted().mapRect(QRectF(pc.dirty->boundingRect())));
    }
    // Rounds outwards to whole device pixels. At scale 2, bounds from 10.3 to 20.2 points run from
    // pixel 20 to pixel 41, so the layer is 21 pixels wide and starts at 10 points.
    const double x0 = std::floor(bounds.left() * s), y0 = std::floor(bounds.top() * s);
    const double x1 = std::ceil(bounds.right() * s), y1 = std::ceil(bounds.bottom() * s);
    // Empty bounds still give an image of one pixel, so painting on it works. Bounds longer than
    // 8192 pixels lose what lies beyond that at the right or the bottom.
    const int w = std::clamp(int(x1 - x0), 1, 8192), h = std::clamp(int(y1 - y0), 1, 8192);
    QImage img = scaledImage(QSize(w, h), s);
    {
        // The inner block ends this painter before the image is returned; an image should not be
        // copied or drawn while a painter is still active on it.
        QPainter lp;
        beginScaled(lp, img, s);
        lp.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
        // Moves the layer's top-left corner to pixel (0, 0), so the subtree is painted with the
        // same coordinates it was placed with.
        lp.translate(-x0 / s, -y0 / s);
        // The layer starts with no dirty region and no split path: its subtree is drawn whole,
        // even when the outer drawing is only one pass of a split.
        PaintContext inner{lp, s, std::nullopt};
        // In a cropped layer the whole image counts as dirty, in the layer's own pixels. Children
        // that do not reach the cropped part are then skipped by Node::paint.
        if (cropped) inner.dirty = QRegion(img.rect());
        box.node->paint(box, inner);
    }
    return {img, QPointF(x0 / s, y0 / s)};
}

// Content keys (see Node::paintKey).
size_t hashPaint(const Paint& p) {
    return std::visit([](const auto& v) -> size_t {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, QColor>) {
            return qHash(v.rgba64());
        } else {
            // The type name keeps a linear, a radial and an angular gradient apart when their
            // stops are the same; the geometry that differs between them is added below.
            size_t h = qHash(typeid(T).name());
            for (const auto& st : v.stops) h = qHashMulti(h, st.location, st.color.rgba64());
            if constexpr (std::is_same_v<T, LinearGradient>) h = qHashMulti(h, v.start.x, v.start.y, v.end.x, v.end.y);
            if constexpr (std::is_same_v<T, RadialGradient>) h = qHashMulti(h, v.center.x, v.center.y, v.startRadius, v.endRadius);
            if constexpr (std::is_same_v<T, AngularGradient>) h = qHashMulti(h, v.center.x, v.center.y, v.startAngle, v.endAngle);
            return h;
        }
    }, p.value());
}

// Elements count in order with their exact coordinates, so the same outline started at another
// point gives another key. That costs a cache miss but no wrong picture.
size_t hashPath(const QPainterPath& path) {
    size_t h = qHash(int(path.fillRule()));
    for (int i = 0; i < path.elementCount(); ++i) {
        const auto e = path.elementAt(i);
        h = qHashMulti(h, int(e.type), e.x, e.y);
    }
    return h;
}

// A key for everything a placed subtree draws, relative to `origin`; nullopt when some part of it
// cannot say.
std::optional<size_t> treeKey(const LayoutBox& b, QPointF origin) {
    // One node that cannot describe its drawing makes the whole subtree unknown, and the caller
    // then has to draw without a cache.
    const auto own = b.node->paintKey(b);
    if (!own) return std::nullopt;
    // Positions are taken relative to `origin`, so a subtree that moves as a whole keeps its key.
    // ShadowNode passes an origin on a whole device pixel, so a move by a fraction of a pixel,
    // which changes the antialiasing, still changes the key.
    const QRectF r = b.rect.translated(-origin);
    size_t h = qHashMulti(*own, qHash(QByteArrayView(b.node->kind())), r.x(), r.y(), r.width(), r.height());
    for (const auto& c : b.children) {
        const auto k = treeKey(c, origin);
        if (!k) return std::nullopt;
        h = qHashMulti(h, *k);
    }
    return h;
}

// Whether a layer made by renderLayer lands on the device pixel for pixel (the painter only
// scales by the device scale and translates by whole pixels).
bool blitsExactly(const PaintContext& pc) {
    const QTransform t = pc.painter.deviceTransform();
    // Beyond this test, a mirrored painter fails as well: its m11 is -s, not s. So does an offset
    // such as 10.5 device pixels, where a blit would have to be filtered.
    if (t.type() > QTransform::TxScale) return false;
    const double s = pc.deviceScale;
    auto whole = [](double v) { return std::abs(v - std::round(v)) < 1e-9; };
    return std::abs(t.m11() - s) < 1e-9 && std::abs(t.m22() - s) < 1e-9 && whole(t.dx()) && whole(t.dy());
}

// A shadow's mask (Effects::shadowMask) in its colour, where drawScaled would put the tinted
// picture. Where it lands pixel for pixel, it is tinted a band of rows at a time into a small
// buffer of the thread's, so a shadow as large as a tile makes no picture of its size every frame;
// elsewhere (turned, or off the pixel grid) it is tinted whole, so the filter sees one picture.
void drawMask(QPainter& p, QPointF at, const QImage& mask, const QColor& color, double scale) {
    const QTransform t = p.deviceTransform();
    const QPointF device = t.map(at);
    auto whole = [](double v) { return std::abs(v - std::round(v)) < 1e-9; };
    const bool exact = t.type() <= QTransform::TxScale && std::abs(t.m11() - scale) < 1e-9 && std::abs(t.m22() - scale) < 1e-9 &&
                       whole(device.x()) && whole(device.y());
    // Off the pixel grid the bands would each be filtered on their own, and their edges could show
    // as seams, so one picture is tinted for the whole mask.
    if (!exact) {
        QImage picture(mask.size(), QImage::Format_ARGB32_Premultiplied);
        Effects::tint(mask, color, 0, picture);
        if (ratioApplies(scale)) picture.setDevicePixelRatio(scale);
        return drawScaled(p, at, picture, scale);
    }
    constexpr int band = 32;
    thread_local QImage buffer;
    // The buffer grows to the widest mask this thread has drawn and is then reused. Its height
    // stays at one band; narrower masks use only the left part of each row.
    if (buffer.width() < mask.width()) buffer = QImage(mask.width(), band, QImage::Format_ARGB32_Premultiplied);
    // A mask 70 rows high is drawn in bands of 32, 32 and 6 rows. Each strip must be on the
    // painter before the next round, because the next one overwrites the same memory.
    for (int top = 0; top < mask.height(); top += band) {
        // A view of the buffer's first rows, as wide as the mask.
        QImage strip(buffer.bits(), mask.width(), std::min(band, mask.height() - top), buffer.bytesPerLine(),
                     QImage::Format_ARGB32_Premultiplied);
        Effects::tint(mask, color, top, strip);
        if (ratioApplies(scale)) strip.setDevicePixelRatio(scale);
        // `top` counts pixels while the position is in points: at scale 2 the second band starts
        // 16 points below the first.
        drawScaled(p, at + QPointF(0, top / scale), strip, scale);
    }
}

// ---------------------------------------------------------------------------------------------
// Stacks: one algorithm for both axes.

class StackNode final : public Node {
public:
    // Zero means the stack draws nothing of its own. treeKey still adds its kind and rectangle,
    // whereas feedAreaKey leaves such a node out and goes on to its children.
    std::optional<size_t> paintKey(const LayoutBox&) const override { return 0; }

public:
    StackNode(Axis axis, double alignmentFraction, bool baselineAligned, bool lastBaseline,
              std::optional<double> spacing, Views children)
        : axis_(axis), fraction_(alignmentFraction), baselineAligned_(baselineAligned), lastBaseline_(lastBaseline),
          spacing_(finite(spacing.value_or(defaultSpacing), defaultSpacing)) {
        // Empty views are left out here, so they take no spacing, and the methods below can use
        // each child's node without checking it.
        for (auto& c : children)
            if (!c.isEmpty()) children_.push_back(std::move(c));
    }
    const char* kind() const override { return axis_ == Axis::horizontal ? "HStack" : "VStack"; }

    // The result of one pass over the children for one proposal. The vectors run parallel to
    // children_. The proposals are kept because place and baseline must ask the children with
    // exactly the offers their sizes came from.
    struct Plan {
        std::vector<Proposal> proposals;
        std::vector<QSizeF> sizes;
        std::vector<double> crossOffsets;  // position of each child across the axis
        QSizeF size;
        double baseline = 0;               // the shared baseline (baseline-aligned hstacks)
    };

    const Environment& childEnv(const Environment& env, LayoutContext& ctx) const {
        // A stack inside one of the same axis keeps the environment it was given, which saves a
        // copy and keeps remembered sizes shared.
        if (env.stackAxis == axis_) return env;
        return ctx.derive(this, 0, env, [a = axis_](Environment& e) { e.stackAxis = a; });
    }

    // Divides the main length among the children and then lines them up across the axis. size,
    // place and baseline each run it again rather than keep the plan; the child sizes then come
    // from the context's memo, so only the arithmetic is repeated.
    Plan plan(const Proposal& p, const Environment& env, LayoutContext& ctx) const {
        const Environment& ce = childEnv(env, ctx);
        const size_t n = children_.size();
        Plan plan;
        plan.proposals.resize(n);
        plan.sizes.resize(n);
        const double spacingTotal = n > 1 ? spacing_ * double(n - 1) : 0.0;
        const std::optional<double> main = p.along(axis_), cross = p.along(other(axis_));
        // With no length offered there is nothing to divide: each child is asked with no offer
        // along the axis either and takes its ideal length.
        if (!main) {
            for (size_t i = 0; i < n; ++i) {
                plan.proposals[i] = Proposal::make(axis_, std::nullopt, cross);
                plan.sizes[i] = ctx.measure(*children_[i].node(), ce, plan.proposals[i]);
            }
        } else {
            // How much each child can give: its length offered nothing and offered everything.
            std::vector<double> minLen(n), flex(n);
            for (size_t i = 0; i < n; ++i) {
                const Node& c = *children_[i].node();
                const double lo = along(ctx.measure(c, ce, Proposal::make(axis_, 0.0, cross)), axis_);
                const double hi = along(ctx.measure(c, ce, Proposal::make(axis_, infinity, cross)), axis_);
                minLen[i] = std::isfinite(lo) ? lo : 0.0;
                // Flexibility is how far a child can grow beyond its minimum: one that goes from
                // 20 to 120 has 100, a fixed one has 0 and one without limit has infinity. It only
                // decides the order within a group.
                flex[i] = std::isinf(hi) ? infinity : std::max(0.0, hi - minLen[i]);
            }
            // Groups by priority, highest first; spacers after everything else; within a group
            // the least flexible first (declaration order breaks ties).
            std::vector<size_t> order(n);
            std::iota(order.begin(), order.end(), size_t(0));
            auto rank = [&](size_t i) {
                const Node& c = *children_[i].node();
                // The first element puts spacers after everything else whatever their priority;
                // the second compares layout priorities. Groups formed below are runs of equal
                // rank.
                return std::make_pair(c.isSpacer() ? 0 : 1, c.layoutPriority());
            };
            std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
                const auto ra = rank(a), rb = rank(b);
                if (ra != rb) return ra > rb;
                return flex[a] < flex[b];
            });
            // The gaps are taken off before anything is shared out. In 200 points with three
            // children and spacing 10, 180 remain; if the gaps alone need more than there is, the
            // children are offered 0.
            double remaining = std::max(0.0, *main - spacingTotal);
            size_t g = 0;
            while (g < n) {
                size_t end = g;
                while (end < n && rank(order[end]) == rank(order[g])) ++end;
                // Sets aside the minimum lengths of the groups still to come, so a high priority
                // cannot squeeze them below what they need. With 200 left and a later child of
                // minimum 40, this group shares 160.
                double lowerMin = 0;
                for (size_t j = end; j < n; ++j) lowerMin += minLen[order[j]];
                double groupLeft = remaining - lowerMin;
                for (size_t j = g; j < end; ++j) {
                    const size_t i = order[j];
                    // Each child is offered an equal share of what its group has left. With 300
                    // for a fixed child of 50 and two flexible ones, the fixed one is offered 100
                    // and uses 50, and the others are then offered 125 each. This is why the least
                    // flexible must come first: what it leaves goes to those that can use it.
                    const double offer = std::isinf(groupLeft) ? infinity : std::max(0.0, groupLeft / double(end - j));
                    plan.proposals[i] = Proposal::make(axis_, offer, cross);
                    plan.sizes[i] = ctx.measure(*children_[i].node(), ce, plan.proposals[i]);
                    const double used = along(plan.sizes[i], axis_);
                    // An infinite length stays as it is, because taking an infinite child from it
                    // would give NaN. A child may use more than its offer, so a finite rest can go
                    // below zero; later offers are then held at 0.
                    if (std::isfinite(groupLeft)) groupLeft -= used;
                    if (std::isfinite(remaining)) remaining -= used;
                }
                g = end;
            }
        }
        // The stack's own length is what the children actually took plus the gaps. It may be
        // shorter or longer than the offer.
        double mainTotal = spacingTotal, crossMax = 0;
        for (const auto& s : plan.sizes) mainTotal += along(s, axis_);
        plan.crossOffsets.assign(n, 0.0);
        if (baselineAligned_ && axis_ == Axis::horizontal) {
            std::vector<double> b(n);
            double top = 0;
            for (size_t i = 0; i < n; ++i) {
                // Asked with the same proposal as the size, because a text's last baseline depends
                // on how its lines were wrapped at that width.
                b[i] = ctx.baseline(*children_[i].node(), ce, plan.proposals[i], lastBaseline_);
                top = std::max(top, b[i]);
            }
            for (size_t i = 0; i < n; ++i) {
                // Pushes each child down to the deepest baseline: with baselines at 12 and 20 the
                // offsets are 8 and 0. The stack's height is then the lowest bottom edge after the
                // shift, which can exceed the tallest child.
                plan.crossOffsets[i] = top - b[i];
                crossMax = std::max(crossMax, plan.crossOffsets[i] + plan.sizes[i].height());
            }
            plan.baseline = top;
        } else {
            for (const auto& s : plan.sizes) crossMax = std::max(crossMax, along(s, other(axis_)));
            // The free room across the axis, times the alignment's fraction. A child 20 high in a
            // row 50 high sits at 15 for a fraction of 0.5.
            for (size_t i = 0; i < n; ++i)
                plan.crossOffsets[i] = (crossMax - along(plan.sizes[i], other(axis_))) * fraction_;
        }
        plan.size = makeSize(axis_, mainTotal, crossMax);
        return plan;
    }

    QSizeF size(const Proposal& p, const Environment& env, LayoutContext& ctx) const override {
        return plan(p, env, ctx).size;
    }

    void place(LayoutBox& box, LayoutContext& ctx) const override {
        // box.proposal must be the one the parent measured with, otherwise this plan would not
        // match the rectangle the stack was given.
        const Plan pl = plan(box.proposal, *box.env, ctx);
        const Environment& ce = childEnv(*box.env, ctx);
        double pos = 0;
        for (size_t i = 0; i < children_.size(); ++i) {
            const QSizeF s = pl.sizes[i];
            // Children start at the rectangle's top-left corner and keep their planned sizes. The
            // rectangle's own size is not consulted, so a parent that gives the stack a different
            // one does not stretch it.
            const QPointF origin = axis_ == Axis::horizontal
                ? QPointF(box.rect.x() + pos, box.rect.y() + pl.crossOffsets[i])
                : QPointF(box.rect.x() + pl.crossOffsets[i], box.rect.y() + pos);
            box.children.push_back(ctx.place(*children_[i].node(), ce, QRectF(origin, s), pl.proposals[i]));
            pos += along(s, axis_) + spacing_;
        }
    }

    double baseline(const Proposal& p, const Environment& env, LayoutContext& ctx, bool last) const override {
        if (children_.empty()) return 0;
        const Plan pl = plan(p, env, ctx);
        const Environment& ce = childEnv(env, ctx);
        if (axis_ == Axis::horizontal) {
            // The shared baseline answers only the question it was computed for. A row aligned on
            // first baselines that is asked for its last one goes on to its last child below.
            if (baselineAligned_ && last == lastBaseline_) return pl.baseline;
            const size_t i = last ? children_.size() - 1 : 0;
            return pl.crossOffsets[i] + ctx.baseline(*children_[i].node(), ce, pl.proposals[i], last);
        }
        const size_t i = last ? children_.size() - 1 : 0;
        double pos = 0;
        // The heights and gaps above the chosen child. For the last baseline of three rows 20 high
        // with spacing 8, that is 56, to which the child's own baseline is added.
        for (size_t j = 0; j < i; ++j) pos += pl.sizes[j].height() + spacing_;
        return pos + ctx.baseline(*children_[i].node(), ce, pl.proposals[i], last);
    }

private:
    Axis axis_;
    double fraction_;
    bool baselineAligned_, lastBaseline_;
    double spacing_;
    Views children_;
};

class ZStackNode final : public Node {
public:
    std::optional<size_t> paintKey(const LayoutBox&) const override { return 0; }

public:
    ZStackNode(Alignment a, Views children) : alignment_(a) {
        for (auto& c : children)
            if (!c.isEmpty()) children_.push_back(std::move(c));
    }
    const char* kind() const override { return "ZStack"; }
    QSizeF size(const Proposal& p, const Environment& env, LayoutContext& ctx) const override {
        const Environment& ce = withoutStackAxis(this, env, ctx);
        QSizeF s(0, 0);
        // Each layer is offered the whole proposal, independently of the others, and the stack
        // becomes as wide as the widest and as high as the highest, which may be two different
        // children.
        for (const auto& c : children_) s = s.expandedTo(ctx.measure(*c.node(), ce, p));
        return s;
    }
    void place(LayoutBox& box, LayoutContext& ctx) const override {
        const Environment& ce = withoutStackAxis(this, *box.env, ctx);
        for (const auto& c : children_) {
            const QSizeF s = ctx.measure(*c.node(), ce, box.proposal);
            // Children are aligned within the stack's rectangle at their own sizes and are placed
            // in declaration order, so the last is drawn on top.
            box.children.push_back(ctx.place(*c.node(), ce, QRectF(alignedOrigin(s, box.rect, alignment_), s), box.proposal));
        }
    }
    double baseline(const Proposal& p, const Environment& env, LayoutContext& ctx, bool last) const override {
        if (children_.empty()) return 0;
        const Environment& ce = withoutStackAxis(this, env, ctx);
        const QSizeF all = size(p, env, ctx);
        const Node& c = *children_.front().node();
        const QSizeF s = ctx.measure(c, ce, p);
        // The first child, the one at the bottom, gives the baseline. Its vertical offset must
        // match the one place uses: 20 high in a stack 50 high, with a fraction of 0.5, adds 15.
        return (all.height() - s.height()) * fraction(alignment_.v) + ctx.baseline(c, ce, p, last);
    }

private:
    Alignment alignment_;
    Views children_;
};

class SpacerNode final : public Node {
public:
    std::optional<size_t> paintKey(const LayoutBox&) const override { return 0; }

public:
    explicit SpacerNode(std::optional<double> minLength) : min_(std::max(0.0, minLength.value_or(defaultSpacerLength))) {}
    const char* kind() const override { return "Spacer"; }
    bool isSpacer() const override { return true; }
    QSizeF size(const Proposal& p, const Environment& env, LayoutContext&) const override {
        // With no offer a spacer takes its minimum, and with one it takes all of it. An offer
        // below the minimum is exceeded, so a tight row can become longer than what it was
        // offered.
        auto grow = [&](std::optional<double> v) { return v ? std::max(min_, *v) : min_; };
        if (!env.stackAxis) return {grow(p.width), grow(p.height)};
        // Inside a stack a spacer has no extent across the axis, so it does not make the stack
        // thicker. Outside one, with no axis in the environment, it fills both directions.
        return makeSize(*env.stackAxis, grow(p.along(*env.stackAxis)), 0);
    }

private:
    double min_;
};

// ---------------------------------------------------------------------------------------------
// Leaves

class TextNode final : public Node {
public:
    TextNode(QString s, EnvironmentPatch patch) : text_(std::move(s)), patch_(std::move(patch)) {}
    const char* kind() const override { return "Text"; }
    const QString& string() const { return text_; }
    const EnvironmentPatch& patch() const { return patch_; }

    // A text with its own style derives an environment from the parent's; an unstyled one uses the
    // parent's as it is. size, place and baseline all go through here, so they lay the text out
    // with the same font and limits.
    const Environment& env(const Environment& parent, LayoutContext& ctx) const {
        if (patch_.empty()) return parent;
        return ctx.derive(this, 0, parent, [this](Environment& e) { patch_.applyTo(e); });
    }
    std::shared_ptr<const TextLayout> layout(const Proposal& p, const Environment& e) const {
        return TextService::shared().layout(text_, TextStyle::from(e), p.width, p.height);
    }
    QSizeF size(const Proposal& p, const Environment& parent, LayoutContext& ctx) const override {
        return layout(p, env(parent, ctx))->size;
    }
    // The box gets the text's own environment in place of the parent's, which lets paint, paintKey
    // and the bounds read the style from the box alone. The layout is stored with it, so painting
    // does not lay the text out again.
    void place(LayoutBox& box, LayoutContext& ctx) const override {
        box.env = &env(*box.env, ctx);
        box.data = layout(box.proposal, *box.env);
        box.roundUp = true;
    }
    double baseline(const Proposal& p, const Environment& parent, LayoutContext& ctx, bool last) const override {
        const auto l = layout(p, env(parent, ctx));
        if (l->lines.empty()) return 0;
        // Later lines are a whole line height apart: with an ascent of 15 and a line height of 20,
        // the last baseline of three lines is at 15 + 2 × 20 = 55.
        return l->ascent + (last ? double(l->lines.size() - 1) * l->lineHeight : 0.0);
    }
    void paint(const LayoutBox& box, PaintContext& pc) const override {
        // The data pointer is untyped, and this cast is right only because TextNode::place is what
        // filled it. A box that has not been placed has no layout and draws nothing.
        const auto* l = static_cast<const TextLayout*>(box.data.get());
        if (!l) return;
        const Environment& e = *box.env;
        TextDrawOptions o;
        o.paint = e.foreground;
        o.alignment = e.multilineAlignment;
        o.strikethrough = e.strikethrough;
        TextService::shared().draw(pc.painter, *l, TextStyle::from(e), box.rect, o);
    }
    std::optional<size_t> paintKey(const LayoutBox& box) const override {
        const auto* l = static_cast<const TextLayout*>(box.data.get());
        if (!l) return 0;
        const Environment& e = *box.env;
        // Hashes the lines as laid out, not the source string, so the same string wrapped at
        // another width gives another key. Anything new that changes how text is drawn has to be
        // added here, or a cached picture would stay on with the old look.
        size_t h = qHashMulti(0, e.font.family, e.font.weight, e.font.italic, e.font.stretch, l->scaledPixelSize, e.tracking,
                              e.monospacedDigit, int(e.multilineAlignment), hashPaint(e.foreground),
                              e.strikethrough ? e.strikethrough->rgba() : 0u, e.font.size);
        for (const auto& line : l->lines) h = qHashMulti(h, line.text);
        return h;
    }
    QRectF inkBounds(const LayoutBox& box, const QRectF& children) const override {
        // Glyphs may reach a little past their advance box (italics, swashes, accents).
        const double m = 2 + 0.15 * box.env->font.size;
        return box.rect.adjusted(-m, -m, m, m).united(children);
    }
    QRectF drawnBounds(const LayoutBox& box, const QRectF& children) const override {
        // Upwards and downwards the glyphs reach only as far as they are drawn, well inside the
        // line's height: a label near a panel's rounded corner stays clear of the corner.
        QRectF ink = inkBounds(box, {});
        if (const auto* l = static_cast<const TextLayout*>(box.data.get())) {
            const auto [top, bottom] = TextService::shared().inkRows(*l, TextStyle::from(*box.env), box.env->strikethrough.has_value());
            // Hinting, a baseline on the pixel grid and antialiasing reach past the outlines.
            if (top < bottom) {
                ink.setTop(box.rect.top() + top - 2);
                ink.setBottom(box.rect.top() + bottom + 2);
            }
        }
        return ink.united(children);
    }
    QString dumpText(const LayoutBox& box) const override {
        const auto* l = static_cast<const TextLayout*>(box.data.get());
        if (!l) return text_;
        QStringList lines;
        for (const auto& line : l->lines) lines << line.text;
        return lines.join(QLatin1Char('\n'));
    }

private:
    QString text_;
    EnvironmentPatch patch_;
};

// Rectangles inside the convex `polygon`: one `side` in from the left and right edges of `rect` and
// as tall as fits, one `side` in from the top and bottom and as wide as fits, and between the two a
// staircase of fifteen more, each inset a step further from the sides and as tall as fits. Their union
// leaves out only the rim and a thin band along the corners' curves, so what sits near a corner,
// inside the rim, is not drawn again with it.
std::vector<QRectF> convexHoles(const QPolygonF& polygon, const QRectF& rect, double side) {
    constexpr int cornerSteps = 16;
    // Written as "not greater" so that a NaN length also ends here. A rectangle no longer than two
    // rims has no inside left to report.
    if (polygon.size() < 3 || !(rect.width() > 2 * side) || !(rect.height() > 2 * side)) return {};
    // Testing the four corners is enough only because the polygon is convex: the whole rectangle
    // then lies inside too. With a concave outline the holes could cover parts that are drawn.
    auto inside = [&](const QRectF& r) {
        for (const QPointF& c : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()})
            if (!polygon.containsPoint(c, Qt::WindingFill)) return false;
        return true;
    };
    // The smallest inset d in [lo, hi] for which make(d) fits (hi when only that does; nullopt if not even it).
    auto least = [&](double lo, double hi, const std::function<QRectF(double)>& make) -> std::optional<double> {
        if (!(hi > lo)) return std::nullopt;
        if (inside(make(lo))) return lo;
        // Halving relies on a larger inset fitting whenever a smaller one does. Ten rounds narrow
        // a range of 40 points to about 0.04. `hi` moves only to insets that fitted, so the answer
        // errs towards a smaller hole.
        for (int i = 0; i < 10; ++i) {
            const double mid = (lo + hi) / 2;
            (inside(make(mid)) ? hi : lo) = mid;
        }
        // The starting `hi` has not been tested if no midpoint fitted, so it is checked here. At
        // half the height the rectangle has no area, and it is refused for that reason as well.
        const QRectF r = make(hi);
        if (r.width() > 0 && r.height() > 0 && inside(r)) return hi;
        return std::nullopt;
    };
    std::vector<QRectF> holes;
    // Two searches from the same corner: `tall` keeps the narrowest side rim and finds how far to
    // come in from top and bottom, `wide` does the reverse. For a plain rectangle both stop at
    // `side`.
    const auto tall = least(side, rect.height() / 2, [&](double d) { return rect.adjusted(side, d, -side, -d); });
    const auto wide = least(side, rect.width() / 2, [&](double d) { return rect.adjusted(d, side, -d, -side); });
    if (tall) holes.push_back(rect.adjusted(side, *tall, -side, -*tall));
    if (wide) holes.push_back(rect.adjusted(*wide, side, -*wide, -side));
    // The staircase needs room between the two insets. If one is missing there is no range to step
    // over, and if one equals `side` its rectangle already reaches into the corners; in both cases
    // a single evenly inset rectangle is tried instead.
    if (tall && wide && *wide > side && *tall > side)
        for (int step = 1; step < cornerSteps; ++step) {
            // With a side of 3 and a wide inset of 19 the steps are 1 point apart, from 4 to 18.
            // The ends are left out because the two rectangles above already cover them.
            const double x = side + (*wide - side) * step / cornerSteps;
            if (const auto y = least(side, *tall, [&](double d) { return rect.adjusted(x, d, -x, -d); }))
                holes.push_back(rect.adjusted(x, *y, -x, -*y));
        }
    else if (const auto even = least(side, std::min(rect.width(), rect.height()) / 2, [&](double d) { return rect.adjusted(d, d, -d, -d); }))
        holes.push_back(rect.adjusted(*even, *even, -*even, -*even));
    return holes;
}

// A leaf that takes the size it is offered and fills or strokes its shape there. Its settings are
// plain members because View::fill, stroke, trim and the like change a fresh copy through
// editCopy; once the node is in a view it is reached only as const.
class ShapeNode final : public Node {
public:
    enum class Style { fill, stroke, strokeBorder };
    explicit ShapeNode(Shape s) : shape_(std::move(s)) {}
    const char* kind() const override { return "Shape"; }

    Shape shape_;
    Style style_ = Style::fill;
    std::optional<Paint> paint_;  // nullopt: the foreground
    StrokeStyle stroke_;
    double trimFrom_ = 0, trimTo_ = 1;

    QSizeF size(const Proposal& p, const Environment&, LayoutContext&) const override {
        return p.replacingUnspecified();
    }
    void place(LayoutBox& box, LayoutContext&) const override {}
    QRectF inkBounds(const LayoutBox& box, const QRectF& children) const override {
        // A fill and a border stroked inside both stay within the box; only a centred stroke
        // reaches past it.
        if (style_ != Style::stroke) return box.rect.united(children);
        const double lw = stroke_.lineWidth;
        // Half the line lies outside the outline, and a mitred corner can reach the miter limit
        // times that. A line of 4 with a limit of 2 needs 2 × 2 + 1 = 5 points, with a round join
        // 2 + 1 = 3. The extra point is for the antialiased edge.
        const double m = (stroke_.join == Qt::MiterJoin || stroke_.join == Qt::SvgMiterJoin ? std::max(1.0, stroke_.miterLimit) : 1.0) * lw / 2 + 1;
        return box.rect.adjusted(-m, -m, m, m).united(children);
    }
    std::vector<QRectF> inkHoles(const LayoutBox& box) const override {
        // A border stroked inside a convex shape leaves the shape's inside, past the stroke and its
        // antialiased edge, untouched.
        if (style_ != Style::strokeBorder || !shape_.convex() || !(stroke_.lineWidth >= 0)) return {};
        const double lw = stroke_.lineWidth;
        // For a line of 2 the shape is drawn in by 2.5 and the holes start at least 3 points from
        // the box's edges, so a hole stays clear of the stroke's soft inner edge.
        auto work = [&] { return convexHoles(shape_.inset(lw + 0.5).path(box.rect).toFillPolygon(), box.rect, lw + 1); };
        // A shape without an identity cannot be recognised in the list below, so its holes are
        // worked out each time.
        if (shape_.identity().isEmpty()) return work();
        // A moving rim asks this of a new node of the same shape and place every frame.
        struct Known {
            QByteArray shape;
            QRectF rect;
            double lineWidth;
            std::vector<QRectF> holes;
        };
        // One list for each thread, so no lock is needed. The newest entry is at the front and the
        // list holds 32; a hit does not move its entry, so what drops out is the one added longest
        // ago.
        thread_local std::deque<Known> known;
        for (const Known& k : known)
            if (k.rect == box.rect && k.lineWidth == lw && k.shape == shape_.identity()) return k.holes;
        if (known.size() >= 32) known.pop_back();
        known.push_front({shape_.identity(), box.rect, lw, work()});
        return known.front().holes;
    }
    std::optional<size_t> paintKey(const LayoutBox& box) const override {
        // A built-in shape is told by its identity and size, without building its path.
        const size_t geometry = !shape_.identity().isEmpty()
                                    ? qHashMulti(qHash(shape_.identity()), box.rect.width(), box.rect.height())
                                    : hashPath(shape_.path(QRectF(QPointF(0, 0), box.rect.size())));
        // Position is not part of this key, because treeKey and feedAreaKey add the box's
        // rectangle themselves. The paint comes from the environment when the shape has none, so a
        // changed foreground changes the key.
        size_t h = qHashMulti(geometry, int(style_), hashPaint(paint_ ? *paint_ : box.env->foreground),
                              trimFrom_, trimTo_, stroke_.lineWidth, int(stroke_.cap), int(stroke_.join), stroke_.miterLimit,
                              stroke_.dashPhase);
        for (double d : stroke_.dash) h = qHashMulti(h, d);
        return h;
    }
    void paint(const LayoutBox& box, PaintContext& pc) const override {
        // A shape takes any size offered, including an infinite one, and a path of that size
        // cannot be drawn.
        if (!std::isfinite(box.rect.width()) || !std::isfinite(box.rect.height())) return;
        const Paint& paint = paint_ ? *paint_ : box.env->foreground;
        QPainter& p = pc.painter;
        const double lw = stroke_.lineWidth;
        // For an inside border the outline is moved in by half the line width, so the stroke's
        // outer edge falls on the shape's edge: a line of 4 is centred 2 points inside.
        QPainterPath path = style_ == Style::strokeBorder ? shape_.inset(lw / 2).path(box.rect) : shape_.path(box.rect);
        // Trimming comes after the inset, so its fractions run along the line that is actually
        // stroked.
        if (trimFrom_ > 0 || trimTo_ < 1) path = trimmedPath(path, trimFrom_, trimTo_);
        if (path.isEmpty()) return;
        const QBrush brush = paint.brush(box.rect);
        if (style_ == Style::fill) {
            p.fillPath(path, brush);
        } else if (lw > 0) {
            p.strokePath(path, stroke_.pen(brush));
        }
    }
};

class CanvasNode final : public Node {
public:
    CanvasNode(std::function<void(QPainter&, QSizeF)> f, std::function<QRectF(QSizeF)> ink)
        : draw_(std::move(f)), ink_(std::move(ink)) {}
    const char* kind() const override { return "Canvas"; }
    QSizeF size(const Proposal& p, const Environment&, LayoutContext&) const override { return p.replacingUnspecified(); }
    QRectF inkBounds(const LayoutBox& box, const QRectF& children) const override {
        if (!ink_ || !std::isfinite(box.rect.width()) || !std::isfinite(box.rect.height())) return Node::inkBounds(box, children);
        // The ink function answers in the canvas's own coordinates, with (0, 0) at its corner.
        // What the drawing puts outside this rectangle can be missed by a partial drawing or cut
        // off by a layer, so the answer must cover all of it.
        return ink_(box.rect.size()).translated(box.rect.topLeft()).united(children);
    }
    void paint(const LayoutBox& box, PaintContext& pc) const override {
        if (!draw_ || !std::isfinite(box.rect.width()) || !std::isfinite(box.rect.height())) return;
        QPainter& p = pc.painter;
        // The drawing function sees its origin at the box's corner. Saving and restoring keeps
        // pens, clips or transforms it leaves behind from reaching the views drawn next.
        p.save();
        p.translate(box.rect.topLeft());
        draw_(p, box.rect.size());
        p.restore();
    }

private:
    std::function<void(QPainter&, QSizeF)> draw_;
    std::function<QRectF(QSizeF)> ink_;
};

// The sizing rule images and symbols share. Until `resizable` is set the natural size stands and
// the mode has no effect; then the picture takes the offer, with the natural length on an axis
// without one.
struct Resizing {
    bool resizable = false;
    std::optional<ContentMode> mode;
    QSizeF size(QSizeF natural, const Proposal& p) const {
        if (!resizable) return natural;
        const QSizeF target = p.replacingUnspecified(natural);
        if (!mode || natural.isEmpty()) return target;
        const double rw = target.width() / natural.width(), rh = target.height() / natural.height();
        // For a natural size of 100 × 50 offered 200 × 200 the ratios are 2 and 4: fitting gives
        // 200 × 100, inside the offer, and the other mode gives 400 × 200, which covers it and
        // reaches past.
        const double s = *mode == ContentMode::fit ? std::min(rw, rh) : std::max(rw, rh);
        return natural * s;
    }
};

class ImageNode final : public Node {
public:
    explicit ImageNode(QImage img) : image_(std::move(img)) {}
    const char* kind() const override { return "Image"; }
    QImage image_;
    Resizing resizing_;
    double grayscale_ = 0, contrast_ = 1;

    // Pixels become points through the image's own ratio: 200 pixels at ratio 2 are 100 points. A
    // null image measures 0 × 0.
    QSizeF natural() const { return image_.isNull() ? QSizeF(0, 0) : QSizeF(image_.size()) / image_.devicePixelRatio(); }
    QSizeF size(const Proposal& p, const Environment&, LayoutContext&) const override { return resizing_.size(natural(), p); }
    // An image's pixels never change under its cache key (a change detaches it under a new one).
    std::optional<size_t> paintKey(const LayoutBox& box) const override {
        return qHashMulti(2, image_.cacheKey(), grayscale_, contrast_, box.rect.width(), box.rect.height());
    }
    void paint(const LayoutBox& box, PaintContext& pc) const override {
        if (image_.isNull() || box.rect.isEmpty() || !std::isfinite(box.rect.width()) || !std::isfinite(box.rect.height())) return;
        // Works from the size in device pixels, so screen scale and any transform above count. The
        // colours are adjusted afterwards, on the reduced picture, which usually has fewer pixels
        // to go through.
        QImage img = reduced(image_, pc.painter.deviceTransform().mapRect(box.rect).size());
        if (grayscale_ > 0 || contrast_ != 1) img = adjusted(img);
        pc.painter.save();
        pc.painter.setRenderHint(QPainter::SmoothPixmapTransform);
        pc.painter.drawImage(box.rect, img);
        pc.painter.restore();
    }
    // The picture at about the device pixels it covers when that is much smaller: the painter
    // samples a few source pixels per device pixel, so a fine pattern (dots, thin lines) shown
    // much smaller beats into a moiré. Reduced by averaging each pixel's area instead; the last
    // few reductions are kept, as a picture is usually shown again at the same size.
    static QImage reduced(const QImage& src, QSizeF device) {
        constexpr double minimumFactor = 1.25;  // below it the painter's sampling shows no beat
        // The small allowance keeps rounding noise from adding a pixel: 100.0000001 becomes 100,
        // not 101. A steady target also matters for the cache, which compares it exactly.
        const QSize target(std::max(1, int(std::ceil(device.width() - 1e-6))), std::max(1, int(std::ceil(device.height() - 1e-6))));
        // The source is used as it is only when both directions are below the factor. For a target
        // of 100 × 100, a source of 120 × 120 goes through unchanged, and one of 130 × 100 is
        // reduced.
        if (!(device.width() > 0 && device.height() > 0) ||
            (src.width() < target.width() * minimumFactor && src.height() < target.height() * minimumFactor))
            return src;
        struct Kept {
            qint64 key;
            QSize size;
            QImage image;
        };
        // The limit is in bytes of pixels, 8 MiB for each thread, not in number of pictures.
        constexpr qsizetype budget = 8 << 20;
        thread_local std::deque<Kept> kept;
        thread_local qsizetype keptBytes = 0;
        for (const Kept& k : kept)
            if (k.key == src.cacheKey() && k.size == target) return k.image;
        QImage out = src.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        out.setDevicePixelRatio(1);
        // A picture larger than the whole budget is handed back without being kept; otherwise it
        // would push out all the others and still not fit.
        if (out.sizeInBytes() > budget) return out;
        // Makes room before adding, starting with the one added longest ago. keptBytes must change
        // together with the list, or the budget would drift.
        while (!kept.empty() && keptBytes + out.sizeInBytes() > budget) {
            keptBytes -= kept.back().image.sizeInBytes();
            kept.pop_back();
        }
        keptBytes += out.sizeInBytes();
        kept.push_front({src.cacheKey(), target, out});
        return out;
    }
    QImage adjusted(const QImage& src) const {
        // This format has colours that are not multiplied by alpha, so the arithmetic below gives
        // a translucent pixel the same colour as an opaque one, and alpha is carried over
        // unchanged. The source image is not altered.
        QImage img = src.convertToFormat(QImage::Format_ARGB32);
        const double g = std::clamp(grayscale_, 0.0, 1.0), c = contrast_;
        for (int y = 0; y < img.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x) {
                const QRgb px = row[x];
                double r = qRed(px), gr = qGreen(px), b = qBlue(px);
                // The weights add up to 1, so a pixel that is already grey keeps its value. At g =
                // 1 all three channels become `lum`, at 0.5 they go half the way.
                const double lum = 0.2126 * r + 0.7152 * gr + 0.0722 * b;
                r += (lum - r) * g; gr += (lum - gr) * g; b += (lum - b) * g;
                // Contrast stretches values away from the middle: at 2, a value of 100 becomes
                // 72.5, and 200 becomes 272.5, which is held at 255. At 0 everything ends at the
                // middle.
                auto con = [c](double v) { return std::clamp((v - 127.5) * c + 127.5, 0.0, 255.0); };
                row[x] = qRgba(int(con(r) + 0.5), int(con(gr) + 0.5), int(con(b) + 0.5), qAlpha(px));
            }
        }
        return img;
    }
};

// Rounds to the nearest hundred and counts from 0: 100 gives 0, 400 gives 3, 700 gives 6 and 350
// also gives 3. Values outside the scale go to the nearest end, 0 or 8.
int weightIndex(int cssWeight) { return std::clamp((cssWeight + 50) / 100 - 1, 0, 8); }

class SymbolNode final : public Node {
public:
    explicit SymbolNode(QString name) : name_(std::move(name)) {}
    const char* kind() const override { return "Symbol"; }
    QString name_;
    Resizing resizing_;
    static FontWeight weight(const Environment& e) { return static_cast<FontWeight>(weightIndex(e.font.weight)); }
    QSizeF size(const Proposal& p, const Environment& env, LayoutContext&) const override {
        // A symbol is sized like a letter, from the environment's font size and weight, before the
        // resizing rule applies. A font set further out therefore changes layout as well as
        // drawing.
        return resizing_.size(Symbols::naturalSize(name_, env.font.size, weight(env)), p);
    }
    static Symbols::Style style(const Environment& e) {
        return {e.symbolRenderingMode, e.foreground.representativeColor(), e.secondaryForeground, e.tertiaryForeground};
    }
    void paint(const LayoutBox& box, PaintContext& pc) const override {
        if (box.rect.isEmpty() || !std::isfinite(box.rect.width()) || !std::isfinite(box.rect.height())) return;
        Symbols::draw(pc.painter, name_, box.rect, style(*box.env), weight(*box.env));
    }
    std::optional<size_t> paintKey(const LayoutBox& box) const override {
        // All a symbol's drawing depends on besides its box.
        const Symbols::Style s = style(*box.env);
        const auto colour = [](const std::optional<QColor>& c) { return c ? quint64(c->rgba64()) : quint64(0); };
        return qHashMulti(0, name_, int(s.mode), s.primary.rgba64(), colour(s.secondary), colour(s.tertiary),
                          int(weight(*box.env)), box.rect.width(), box.rect.height());
    }
    QString dumpText(const LayoutBox&) const override { return name_; }
};

class GeometryNode final : public Node {
public:
    std::optional<size_t> paintKey(const LayoutBox&) const override { return 0; }

public:
    explicit GeometryNode(std::function<View(QSizeF)> f) : content_(std::move(f)) {}
    const char* kind() const override { return "GeometryReader"; }
    QSizeF size(const Proposal& p, const Environment&, LayoutContext&) const override { return p.replacingUnspecified(); }
    // The content is made here, not in size, because only now is the final rectangle known. The
    // reader itself takes whatever it is offered, and the content cannot influence that.
    void place(LayoutBox& box, LayoutContext& ctx) const override {
        if (!content_) return;
        auto view = std::make_shared<View>(content_(box.rect.size()));
        // The box keeps the view alive: its child box points at this view's node, and nothing else
        // here owns it.
        box.data = view;
        if (view->isEmpty()) return;
        const Environment& ce = withoutStackAxis(this, *box.env, ctx);
        const Proposal p = Proposal::of(box.rect.size());
        const QSizeF s = ctx.measure(*view->node(), ce, p);
        // The content sits at the top-left corner at its own size; it is neither centred nor
        // stretched to the reader's box.
        box.children.push_back(ctx.place(*view->node(), ce, QRectF(box.rect.topLeft(), s), p));
    }

private:
    std::function<View(QSizeF)> content_;
};

class TimelineNode final : public Node {
public:
    std::optional<size_t> paintKey(const LayoutBox&) const override { return 0; }

public:
    TimelineNode(Schedule s, std::function<View(const QDateTime&)> f) : schedule_(std::move(s)), content_(std::move(f)) {}
    const char* kind() const override { return "Timeline"; }
    Role role() const override { return Role::timeline; }
    // A timeline draws nothing itself, so the holes in its one child are its own. With empty
    // content it reports none.
    std::vector<QRectF> inkHoles(const LayoutBox& box) const override {
        return box.children.size() == 1 ? visualHoles(box.children[0]) : std::vector<QRectF>{};
    }

    // Builds the content once per environment and layout, so size, place and baseline all see the
    // same view for the same date.
    const View& content(const Environment& env, LayoutContext& ctx) const {
        return ctx.built(this, env, 0, [&] {
            // With motion off, an ambient schedule returns before any update is requested, so this
            // timeline causes no wake-up.
            if (schedule_.isAmbient() && (!env.motionActive || reduceMotion()))
                return content_ ? content_(Schedule::stillDate()) : View();
            const Schedule::Entry e = schedule_.entry(ctx.now());
            if (e.next) ctx.requestUpdate(*e.next, schedule_.frameRate());
            return content_ ? content_(e.date) : View();
        });
    }
    QSizeF size(const Proposal& p, const Environment& env, LayoutContext& ctx) const override {
        const View& v = content(env, ctx);
        const QSizeF s = v.isEmpty() ? QSizeF(0, 0) : ctx.measure(*v.node(), env, p);
        // Notes which size was given for which proposal, before the context bounds it. The record
        // is shared with the step that place creates.
        ctx.asked(this, env)->sizes.emplace_back(p, s);  // once per proposal: sizes are memoised
        return s;
    }
    void place(LayoutBox& box, LayoutContext& ctx) const override {
        const View& v = content(*box.env, ctx);
        auto step = std::make_shared<TimelineStep>();
        step->ambient = schedule_.isAmbient();
        // The same test as in content, the other way round: a timeline showing its still frame
        // gets a step without a next instant. The two must stay in agreement, or the step would
        // announce entries the content does not show.
        if (!schedule_.isAmbient() || (box.env->motionActive && !reduceMotion())) step->next = schedule_.entry(ctx.now()).next;
        // A rate is given only along with a next instant, so a still timeline does not look like a
        // moving one.
        if (step->next) step->fps = schedule_.frameRate();
        step->placed = box.rect;
        step->asked = ctx.asked(this, *box.env);
        box.data = std::move(step);
        if (!v.isEmpty()) box.children.push_back(ctx.place(*v.node(), *box.env, box.rect, box.proposal));
    }
    double baseline(const Proposal& p, const Environment& env, LayoutContext& ctx, bool last) const override {
        const View& v = content(env, ctx);
        const double b = v.isEmpty() ? 0 : ctx.baseline(*v.node(), env, p, last);
        auto& baselines = ctx.asked(this, env)->baselines;
        // Baselines are not remembered by the context and the same question can come several times
        // in a layout, so duplicates are left out here.
        if (std::find(baselines.begin(), baselines.end(), std::make_tuple(p, last, b)) == baselines.end())
            baselines.emplace_back(p, last, b);
        return b;
    }

    const Schedule& schedule() const { return schedule_; }

private:
    Schedule schedule_;
    std::function<View(const QDateTime&)> content_;
};

// ---------------------------------------------------------------------------------------------
// Modifiers: one child; layout passes through unless overridden.

class Modifier : public Node {
public:
    explicit Modifier(View child) : child_(std::move(child)) {}
    // Dereferences without a check: a modifier must not hold an empty view. wrap, through which
    // the View methods create these nodes, sees to that by returning an empty view unchanged.
    const Node& child() const { return *child_.node(); }
    // The one place where a modifier changes what its child inherits. size, place and baseline all
    // go through it, so they ask the child under the same environment and meet the same remembered
    // sizes.
    virtual const Environment& childEnv(const Environment& env, LayoutContext&) const { return env; }
    QSizeF size(const Proposal& p, const Environment& env, LayoutContext& ctx) const override {
        return ctx.measure(child(), childEnv(env, ctx), p);
    }
    void place(LayoutBox& box, LayoutContext& ctx) const override {
        box.children.push_back(ctx.place(child(), childEnv(*box.env, ctx), box.rect, box.proposal));
    }
    double baseline(const Proposal& p, const Environment& env, LayoutContext& ctx, bool last) const override {
        return ctx.baseline(child(), childEnv(env, ctx), p, last);
    }
    // Priority and being a spacer pass through, so a spacer with, say, an opacity is still served
    // last by a stack and a priority set further in still counts.
    double layoutPriority() const override { return child().layoutPriority(); }
    bool isSpacer() const override { return child().isSpacer(); }
    std::optional<size_t> paintKey(const LayoutBox&) const override { return 0; }

protected:
    View child_;
};

class FrameNode final : public Modifier {
public:
    FrameNode(View c, std::optional<double> w, std::optional<double> h, Alignment a)
        : Modifier(std::move(c)), w_(w), h_(h), alignment_(a) {
        // A fixed length must be finite: anything else leaves the axis to the child.
        if (w_) w_ = std::isfinite(*w_) ? std::optional(std::max(0.0, *w_)) : std::nullopt;
        // A negative length becomes 0. Infinity and NaN remove the limit, so a height of infinity
        // behaves as if no height had been given.
        if (h_) h_ = std::isfinite(*h_) ? std::optional(std::max(0.0, *h_)) : std::nullopt;
    }
    const char* kind() const override { return "Frame"; }
    // A fixed length replaces the offer altogether: with a width of 80, a child in a column 300
    // wide is offered 80.
    Proposal childProposal(const Proposal& p) const { return {w_ ? w_ : p.width, h_ ? h_ : p.height}; }
    QSizeF size(const Proposal& p, const Environment& env, LayoutContext& ctx) const override {
        // With both lengths fixed the child cannot change the answer, so it is not measured here;
        // place does that later.
        if (w_ && h_) return {*w_, *h_};
        const QSizeF c = ctx.measure(child(), env, childProposal(p));
        return {w_.value_or(c.width()), h_.value_or(c.height())};
    }
    void place(LayoutBox& box, LayoutContext& ctx) const override {
        const Proposal cp = childProposal(box.proposal);
        const QSizeF c = ctx.measure(child(), *box.env, cp);
        // The child keeps the size it chose and is only aligned. If it is larger than the frame it
        // reaches past it, since nothing is clipped or scaled here.
        box.children.push_back(ctx.place(child(), *box.env, QRectF(alignedOrigin(c, box.rect, alignment_), c), cp));
    }
    double baseline(const Proposal& p, const Environment& env, LayoutContext& ctx, bool last) const override {
        const Proposal cp = childProposal(p);
        const QSizeF c = ctx.measure(child(), env, cp), s = size(p, env, ctx);
        // Adds the offset place gives the child: 20 high in a frame of 50, at a fraction of 0.5,
        // moves its baseline down by 15.
        return (s.height() - c.height()) * fraction(alignment_.v) + ctx.baseline(child(), env, cp, last);
    }

private:
    std::optional<double> w_, h_;
    Alignment alignment_;
};

class FlexFrameNode final : public Modifier {
public:
    FlexFrameNode(View c, FlexFrame f) : Modifier(std::move(c)), f_(f) {
        // Minimum and ideal lengths must be finite and non-negative; a maximum may be infinite.
        auto finite = [](std::optional<double>& v) { if (v && !std::isfinite(*v)) v.reset(); if (v) v = std::max(0.0, *v); };
        auto maximum = [](std::optional<double>& v) { if (v && std::isnan(*v)) v.reset(); if (v) v = std::max(0.0, *v); };
        finite(f_.minWidth); finite(f_.idealWidth); finite(f_.minHeight); finite(f_.idealHeight);
        maximum(f_.maxWidth); maximum(f_.maxHeight);
        // When the limits contradict each other the minimum wins: a minimum of 100 with a maximum
        // of 60 makes both 100. propose and resolve can then apply them one after the other.
        if (f_.minWidth && f_.maxWidth && *f_.maxWidth < *f_.minWidth) f_.maxWidth = f_.minWidth;
        if (f_.minHeight && f_.maxHeight && *f_.maxHeight < *f_.minHeight) f_.maxHeight = f_.minHeight;
    }
    const char* kind() const override { return "FlexFrame"; }

    static std::optional<double> propose(std::optional<double> p, std::optional<double> lo, std::optional<double> ideal,
                                         std::optional<double> hi) {
        // Without an offer the ideal length is proposed, and without an ideal the child is asked
        // for its own. With limits 100 and 300, an offer of 500 is passed on as 300 and one of 40
        // as 100.
        if (!p) return ideal;
        double v = *p;
        if (hi) v = std::min(v, *hi);
        if (lo) v = std::max(v, *lo);
        return v;
    }
    // The child's size, pulled towards the proposal within [min, max].
    static double resolve(double child, std::optional<double> p, std::optional<double> lo, std::optional<double> ideal,
                          std::optional<double> hi) {
        // A maximum lets the frame grow to the offer: a child of 80 offered 300 gives 200 with a
        // maximum of 200, and 300 with an infinite one. A minimum alone does not grow it that far:
        // the same child with a minimum of 100 gives 100. With neither, the frame is as long as
        // its child.
        const double proposed = p ? *p : ideal.value_or(child);
        double r = child;
        if (lo) r = std::max(*lo, std::min(r, proposed));
        if (hi) r = std::min(*hi, std::max(r, proposed));
        return r;
    }
    Proposal childProposal(const Proposal& p) const {
        return {propose(p.width, f_.minWidth, f_.idealWidth, f_.maxWidth),
                propose(p.height, f_.minHeight, f_.idealHeight, f_.maxHeight)};
    }
    QSizeF size(const Proposal& p, const Environment& env, LayoutContext& ctx) const override {
        const QSizeF c = ctx.measure(child(), env, childProposal(p));
        return {resolve(c.width(), p.width, f_.minWidth, f_.idealWidth, f_.maxWidth),
                resolve(c.height(), p.height, f_.minHeight, f_.idealHeight, f_.maxHeight)};
    }
    void place(LayoutBox& box, LayoutContext& ctx) const override {
        const Proposal cp = childProposal(box.proposal);
        const QSizeF c = ctx.measure(child(), *box.env, cp);
        // When the frame has grown beyond its child, the alignment decides where the child sits in
        // the extra room.
        box.children.push_back(ctx.place(child(), *box.env, QRectF(alignedOrigin(c, box.rect, f_.alignment), c), cp));
    }
    double baseline(const Proposal& p, const Environment& env, LayoutContext& ctx, bool last) const override {
        const Proposal cp = childProposal(p);
        const QSizeF c = ctx.measure(child(), env, cp), s = size(p, env, ctx);
        return (s.height() - c.height()) * fraction(f_.alignment.v) + ctx.baseline(child(), env, cp, last);
    }

private:
    FlexFrame f_;
};

class PaddingNode final : public Modifier {
public:
    PaddingNode(View c, EdgeInsets in)
        : Modifier(std::move(c)), in_{finite(in.top), finite(in.leading), finite(in.bottom), finite(in.trailing)} {}
    const char* kind() const override { return "Padding"; }
    Proposal childProposal(const Proposal& p) const {
        // Takes the insets off the offer and stops at 0: 100 less 30 is 70, 20 less 30 is 0. An
        // axis without an offer stays that way, so the child still answers with its ideal length.
        auto shrink = [](std::optional<double> v, double by) -> std::optional<double> {
            if (!v) return v;
            return std::isinf(*v) ? *v : std::max(0.0, *v - by);
        };
        return {shrink(p.width, in_.along(Axis::horizontal)), shrink(p.height, in_.along(Axis::vertical))};
    }
    QSizeF size(const Proposal& p, const Environment& env, LayoutContext& ctx) const override {
        const QSizeF c = ctx.measure(child(), env, childProposal(p));
        // Insets may be negative, which offers the child more room and reports a smaller size. The
        // sum is held at 0 so that the reported size does not turn negative.
        return {std::max(0.0, c.width() + in_.along(Axis::horizontal)), std::max(0.0, c.height() + in_.along(Axis::vertical))};
    }
    void place(LayoutBox& box, LayoutContext& ctx) const override {
        const Proposal cp = childProposal(box.proposal);
        const QSizeF c = ctx.measure(child(), *box.env, cp);
        box.children.push_back(ctx.place(child(), *box.env, QRectF(box.rect.topLeft() + QPointF(in_.leading, in_.top), c), cp));
    }
    double baseline(const Proposal& p, const Environment& env, LayoutContext& ctx, bool last) const override {
        // Only the top inset moves the baseline; place puts the child exactly that far down.
        return in_.top + ctx.baseline(child(), env, childProposal(p), last);
    }

private:
    EdgeInsets in_;
};

class FixedSizeNode final : public Modifier {
public:
    FixedSizeNode(View c, bool h, bool v) : Modifier(std::move(c)), h_(h), v_(v) {}
    const char* kind() const override { return "FixedSize"; }
    Proposal childProposal(const Proposal& p) const {
        // Taking the offer away makes the child answer with its ideal length on that axis, so a
        // text is not wrapped to the parent's width. The result may be larger than what the parent
        // offered.
        return {h_ ? std::nullopt : p.width, v_ ? std::nullopt : p.height};
    }
    QSizeF size(const Proposal& p, const Environment& env, LayoutContext& ctx) const override {
        return ctx.measure(child(), env, childProposal(p));
    }
    void place(LayoutBox& box, LayoutContext& ctx) const override {
        const Proposal cp = childProposal(box.proposal);
        const QSizeF c = ctx.measure(child(), *box.env, cp);
        box.children.push_back(ctx.place(child(), *box.env, QRectF(box.rect.topLeft(), c), cp));
    }
    double baseline(const Proposal& p, const Environment& env, LayoutContext& ctx, bool last) const override {
        return ctx.baseline(child(), env, childProposal(p), last);
    }

private:
    bool h_, v_;
};

class PriorityNode final : public Modifier {
public:
    // NaN would break the comparison a stack sorts by, because it is neither greater nor smaller
    // than another priority, so it becomes 0.
    PriorityNode(View c, double p) : Modifier(std::move(c)), p_(std::isnan(p) ? 0.0 : p) {}
    const char* kind() const override { return "LayoutPriority"; }
    double layoutPriority() const override { return p_; }

private:
    double p_;
};

// background and overlay: the secondary view is proposed the primary's size and aligned on it.
class LayeredNode final : public Modifier {
public:
    // Layout is the primary view's alone: size and baseline are inherited from Modifier, and the
    // secondary view does not count in them however large it is.
    enum class Role { background, overlay, mask };
    LayeredNode(View c, View secondary, Alignment a, Role role)
        : Modifier(std::move(c)), secondary_(std::move(secondary)), alignment_(a), role_(role) {}
    const char* kind() const override {
        return role_ == Role::background ? "Background" : role_ == Role::overlay ? "Overlay" : "Mask";
    }
    bool drawsChildrenInPlace() const override { return role_ != Role::mask; }
    void place(LayoutBox& box, LayoutContext& ctx) const override {
        // The primary is placed first in both cases; only the order in which the two boxes are
        // stored differs, and that is the order they are drawn in.
        LayoutBox primary = ctx.place(child(), *box.env, box.rect, box.proposal);
        if (secondary_.isEmpty()) {
            box.children.push_back(std::move(primary));
            return;
        }
        const Environment& se = withoutStackAxis(this, *box.env, ctx);
        const Proposal sp = Proposal::of(box.rect.size());
        const QSizeF s = ctx.measure(*secondary_.node(), se, sp);
        LayoutBox second = ctx.place(*secondary_.node(), se, QRectF(alignedOrigin(s, box.rect, alignment_), s), sp);
        if (role_ == Role::background) {
            box.children.push_back(std::move(second));
            box.children.push_back(std::move(primary));
        } else {
            box.children.push_back(std::move(primary));
            // paint relies on this order for a mask: the content is child 0 and the mask child 1.
            box.children.push_back(std::move(second));
        }
    }
    std::optional<size_t> paintKey(const LayoutBox&) const override {
        // A mask gives no key, so a shadow above it cannot look its picture up in the cache and
        // draws its content each time.
        if (role_ == Role::mask) return std::nullopt;
        return 0;
    }
    void paint(const LayoutBox& box, PaintContext& pc) const override {
        // Without a secondary view there is just one child, and a mask then leaves the content as
        // it is rather than hiding it.
        if (role_ != Role::mask || box.children.size() < 2) return Node::paint(box, pc);
        const LayoutBox& content = box.children[0];
        const LayoutBox& mask = box.children[1];
        // Both layers are made with the content's bounds and the same cropping, so they have the
        // same origin and size. That is what allows the mask to be put on at (0, 0) below.
        const QRectF bounds = visualBounds(content);
        Layer layer = renderLayer(content, pc, bounds, true);
        {
            QPainter lp(&layer.image);
            lp.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
            // Keeps each pixel of the content in proportion to the mask's alpha; the mask's
            // colours play no part.
            lp.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            const Layer m = renderLayer(mask, pc, bounds, true);
            lp.drawImage(QPointF(0, 0), m.image);
        }
        drawScaled(pc.painter, layer.origin, layer.image, pc.deviceScale);
    }

private:
    View secondary_;
    Alignment alignment_;
    Role role_;
};

class OffsetNode final : public Modifier {
public:
    OffsetNode(View c, double x, double y) : Modifier(std::move(c)), d_(finite(x), finite(y)) {}
    const char* kind() const override { return "Offset"; }
    void place(LayoutBox& box, LayoutContext& ctx) const override {
        // Only the child's rectangle moves. The node's own box stays where it was, so the parent
        // and the siblings lay out as if there were no offset.
        box.children.push_back(ctx.place(child(), *box.env, box.rect.translated(d_), box.proposal));
    }

private:
    QPointF d_;
};

// Rotation and scale about an anchor: drawing only; hit testing follows the transform.
class TransformNode final : public Modifier {
public:
    TransformNode(View c, double degrees, double sx, double sy, UnitPoint anchor)
        : Modifier(std::move(c)), degrees_(finite(degrees)), sx_(finite(sx, 1)), sy_(finite(sy, 1)), anchor_(anchor) {}
    const char* kind() const override { return degrees_ != 0 ? "Rotation" : "Scale"; }
    Role role() const override { return Role::transform; }
    std::optional<size_t> paintKey(const LayoutBox&) const override { return qHashMulti(0, degrees_, sx_, sy_, anchor_.x, anchor_.y); }
    // A point goes through these steps from the last to the first: the anchor moves to the origin,
    // then scale, rotation and the way back. The anchor itself stays put: doubled about the middle
    // of a box from 0 to 100, 50 stays at 50 and 0 goes to -50.
    QTransform transform(const QRectF& r) const {
        const QPointF a = anchor_.in(r);
        QTransform t;
        t.translate(a.x(), a.y());
        t.rotate(degrees_);
        t.scale(sx_, sy_);
        t.translate(-a.x(), -a.y());
        return t;
    }
    QRectF inkBounds(const LayoutBox& box, const QRectF& children) const override {
        // The upright rectangle around the transformed corners, in the parent's coordinates. For a
        // turned view it is larger than the view, which suits bounds that must not miss anything.
        return transform(box.rect).mapRect(box.rect.united(children));
    }
    void paint(const LayoutBox& box, PaintContext& pc) const override {
        pc.painter.save();
        // `true` combines this with the transform already on the painter; without it the view
        // would lose its position and the device scale.
        pc.painter.setTransform(transform(box.rect), true);
        Node::paint(box, pc);
        pc.painter.restore();
    }

private:
    double degrees_, sx_, sy_;
    UnitPoint anchor_;
};

class OpacityNode final : public Modifier {
public:
    // An opacity that is not finite counts as fully opaque, so a bad value does not make the view
    // disappear.
    OpacityNode(View c, double a) : Modifier(std::move(c)), a_(std::clamp(std::isfinite(a) ? a : 1.0, 0.0, 1.0)) {}
    const char* kind() const override { return "Opacity"; }
    std::vector<QRectF> inkHoles(const LayoutBox& box) const override {
        return box.children.size() == 1 ? visualHoles(box.children[0]) : std::vector<QRectF>{};
    }
    std::optional<size_t> paintKey(const LayoutBox&) const override { return qHash(a_); }
    double opacity() const override { return a_; }
    void paint(const LayoutBox& box, PaintContext& pc) const override {
        // Nothing is drawn at 0, though the view keeps its place in the layout.
        if (a_ <= 0) return;
        pc.painter.save();
        // Multiplied with what is set already, so 0.5 inside 0.5 gives 0.25. It applies to each
        // drawing in turn, not to a finished picture, so children that overlap show through one
        // another.
        pc.painter.setOpacity(pc.painter.opacity() * a_);
        Node::paint(box, pc);
        pc.painter.restore();
    }

private:
    double a_;
};

class ClipNode final : public Modifier {
public:
    ClipNode(View c, Shape s, bool aa) : Modifier(std::move(c)), shape_(std::move(s)), aa_(aa) {}
    const char* kind() const override { return "Clip"; }
    // The plain clip draws its children straight onto the painter; the antialiased one goes
    // through a layer. feedAreaKey uses this to decide whether it can look at the children one by
    // one.
    bool drawsChildrenInPlace() const override { return !aa_; }
    std::optional<size_t> paintKey(const LayoutBox& box) const override {
        // Draws nothing itself; what it cuts away depends on its shape and box alone.
        if (shape_.identity().isEmpty()) return std::nullopt;
        return qHashMulti(qHash(shape_.identity()), aa_, box.rect.width(), box.rect.height());
    }
    void paint(const LayoutBox& box, PaintContext& pc) const override {
        if (box.children.empty()) return;
        const QPainterPath clip = shape_.path(box.rect);
        if (!aa_) {
            pc.painter.save();
            // Intersecting keeps a clip from further out in force. The restore below ends this one
            // before the next sibling is drawn.
            pc.painter.setClipPath(clip, Qt::IntersectClip);
            Node::paint(box, pc);
            pc.painter.restore();
            return;
        }
        // Antialiased edge: draw the content into a layer and keep it where the shape covers.
        const QRectF bounds = visualBounds(box.children[0]).intersected(clip.boundingRect());
        if (bounds.isEmpty()) return;
        // Drawn part by part again and again (a timeline stepping beside it), the whole layer is
        // kept, as a full drawing makes it, until the tree beneath it changes. Kept from the
        // second partial drawing of a layout on, so a one-off partial drawing keeps nothing.
        if (pc.dirty) {
            const QTransform device = pc.painter.deviceTransform();
            const auto* kept = static_cast<const KeptLayer*>(box.kept.get());
            // A kept layer fits only the transform and scale it was made under. If either has
            // changed it is not used, and a new record is started further down.
            if (kept && kept->device == device && kept->scale == pc.deviceScale) {
                // A record without a picture means this box has had one partial drawing so far. On
                // the second the whole layer is made and stored, and from the third on it is only
                // put on again.
                if (kept->layer.image.isNull()) {
                    // A new record takes the place of the old one, since the box's data is read
                    // here as const. box.kept then owns it, which keeps `kept` valid once `made`
                    // goes out of scope.
                    auto made = std::make_shared<KeptLayer>(*kept);
                    made->layer = masked(box, pc, bounds, clip, false);
                    box.kept = made;
                    kept = made.get();
                }
                return drawScaled(pc.painter, kept->layer.origin, kept->layer.image, pc.deviceScale);
            }
            // Notes the device without a picture; this drawing still goes the partial way below.
            // The record lives in the box, so a new layout starts without one.
            box.kept = std::make_shared<KeptLayer>(KeptLayer{device, pc.deviceScale, {}});
        }
        const Layer layer = masked(box, pc, bounds, clip, true);
        drawScaled(pc.painter, layer.origin, layer.image, pc.deviceScale);
    }

private:
    // What paint leaves in box.kept between drawings. A null image in the layer marks a box noted
    // but not yet drawn whole.
    struct KeptLayer {
        QTransform device;
        double scale = 1;
        Layer layer;
    };
    // The content's layer over `bounds`, kept where the shape covers.
    static Layer masked(const LayoutBox& box, const PaintContext& pc, const QRectF& bounds, const QPainterPath& clip,
                        bool partial) {
        // A partial layer covers only the dirty part of the bounds, so whatever is to be kept must
        // be made with `partial` false.
        Layer layer = renderLayer(box.children[0], pc, bounds, partial);
        {
            // DestinationIn only touches the pixels a drawing covers, so the coverage goes in as a
            // whole picture.
            QImage coverage = scaledImage(layer.image.size(), pc.deviceScale);
            {
                QPainter cp;
                beginScaled(cp, coverage, pc.deviceScale);
                cp.setRenderHint(QPainter::Antialiasing);
                // The shape's path is in the same coordinates as the box, so it is shifted by the
                // layer's origin to lie over the content's pixels.
                cp.translate(-layer.origin);
                cp.fillPath(clip, Qt::black);
            }
            QPainter lp(&layer.image);
            lp.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            lp.drawImage(QPointF(0, 0), coverage);
        }
        return layer;
    }

    Shape shape_;
    bool aa_;
};

class ShadowNode final : public Modifier {
public:
    // A blurred shadow carries each pixel outwards, so a change anywhere in the content can alter
    // pixels elsewhere. feedAreaKey therefore keys the whole subtree instead of the part in the
    // area.
    bool spreadsChildren() const override { return true; }
    ShadowNode(View c, QColor color, double radius, double x, double y)
        : Modifier(std::move(c)), color_(std::move(color)), radius_(std::max(0.0, finite(radius))), d_(finite(x), finite(y)) {}
    const char* kind() const override { return "Shadow"; }
    bool drawsChildrenInPlace() const override { return false; }
    std::optional<size_t> paintKey(const LayoutBox&) const override {
        return qHashMulti(0, color_.rgba64(), radius_, d_.x(), d_.y());
    }
    QRectF inkBounds(const LayoutBox& box, const QRectF& children) const override {
        const QRectF content = box.rect.united(children);
        // Three sigma on each side, rounded up, plus a point: a sigma of 4 gives 13. paint uses
        // the same margin for its layer; the two must agree, or the shadow would be cut or leave
        // traces when redrawn in part.
        const double m = std::ceil(3 * radius_ * Effects::shadowSigmaPerRadius) + 1;
        return content.united(content.translated(d_).adjusted(-m, -m, m, m));
    }
    void paint(const LayoutBox& box, PaintContext& pc) const override {
        if (box.children.empty()) return;
        // With a fully transparent colour the shadow is skipped and only the content is drawn, at
        // the end of the method.
        if (color_.alpha() > 0) {
            const double sigma = radius_ * Effects::shadowSigmaPerRadius;
            const double margin = std::ceil(3 * sigma) + 1;
            const QRectF bounds = visualBounds(box.children[0]).adjusted(-margin, -margin, margin, margin);
            // Content that can describe itself is found in the cache without being drawn first.
            const double s = pc.deviceScale;
            // The same rounding renderLayer does, so keys are taken relative to the corner the
            // layer will really have.
            const QPointF origin(std::floor(bounds.left() * s) / s, std::floor(bounds.top() * s) / s);
            const auto key = treeKey(box.children[0], origin);
            if (key) {
                // The scale belongs to the key because the same tree gives other pixels at another
                // scale.
                const size_t k = qHashMulti(*key, s);
                // Must match the size renderLayer would choose, its limits of 1 and 8192 included,
                // since the cached pictures are asked for by this size.
                const QSize pixels(std::clamp(int(std::ceil(bounds.right() * s) - std::floor(bounds.left() * s)), 1, 8192),
                                   std::clamp(int(std::ceil(bounds.bottom() * s) - std::floor(bounds.top() * s)), 1, 8192));
                // On a pixel-exact device the content goes on as the layer, kept with its shadow;
                // elsewhere it is painted. Either way a cache hit and a miss give the same pixels.
                const bool blit = blitsExactly(pc);
                const QPointF shift = d_ * s;
                // The single picture is used only where it can be put on unfiltered, at full
                // opacity and with a shadow offset of whole device pixels. An offset of 1.5 points
                // qualifies at scale 2, where it is 3 pixels, but not at scale 1.
                if (blit && pc.painter.opacity() >= 1 && shift == QPointF(std::round(shift.x()), std::round(shift.y())))
                    return paintKept(box, pc, bounds, origin, pixels, k, sigma);
                if (auto hit = Effects::cachedShadowMask(k, pixels, sigma * s, color_)) {
                    const auto content = blit ? Effects::cachedImage(k, pixels) : std::nullopt;
                    // On a pixel-exact device both pictures are needed. If the mask is found but
                    // the content's picture is gone, both are made again below.
                    if (!blit || content) {
                        drawMask(pc.painter, origin + d_, *hit, color_, s);
                        if (content) return drawScaled(pc.painter, origin, *content, s);
                        return Node::paint(box, pc);
                    }
                }
                // Drawn in full and not cropped to the dirty part: the shadow at any pixel depends
                // on content up to the margin away.
                const Layer layer = renderLayer(box.children[0], pc, bounds);
                drawMask(pc.painter, layer.origin + d_, Effects::shadowMask(layer.image, sigma * s, color_, k), color_, s);
                if (!blit) return Node::paint(box, pc);
                Effects::storeImage(k, layer.image);
                return drawScaled(pc.painter, layer.origin, layer.image, s);
            }
            const Layer layer = renderLayer(box.children[0], pc, bounds);
            // Without a key the mask is passed none, and the content's picture is not stored:
            // nothing could tell later whether it still fits.
            drawMask(pc.painter, layer.origin + d_, Effects::shadowMask(layer.image, sigma * s, color_, std::nullopt), color_, s);
            // The layer already holds the content; on an unrotated pixel grid it goes on as it is.
            if (blitsExactly(pc)) return drawScaled(pc.painter, layer.origin, layer.image, s);
        }
        // Reached with a transparent colour, or when the content has no key and the device is not
        // pixel-exact. The content then goes on over the shadow in the normal way.
        Node::paint(box, pc);
    }

private:
    // On a pixel-exact device and with nothing translucent over it, the shadow and the content over
    // it are kept as one picture, put on in one go: no tinting, one blit instead of two. The shadow
    // then lies under the content before either meets what is beneath, which on an opaque device
    // differs from drawing them one by one only by the rounding of a level.
    void paintKept(const LayoutBox& box, PaintContext& pc, const QRectF& bounds, QPointF origin, QSize pixels, size_t key,
                   double sigma) const {
        const double s = pc.deviceScale;
        // The caller has checked that the offset is whole in device pixels, so rounding here only
        // removes floating point noise.
        const QPoint shift(int(std::lround(d_.x() * s)), int(std::lround(d_.y() * s)));
        // The picture has to hold the content and its shifted shadow. For 100 × 60 pixels and a
        // shift of (0, 4) it is 100 × 64; for a shift of (-3, 0) it starts 3 pixels further left,
        // which `at` takes into account.
        const QRect area = QRect(QPoint(), pixels) | QRect(shift, pixels);
        const QPointF at = origin + QPointF(area.topLeft()) / s;
        // Colour, radius and offset join the key because they are baked into this picture. The
        // longer key also keeps it apart from the picture of the content alone, which paint stores
        // under the shorter one.
        const size_t k = qHashMulti(key, 5, color_.rgba64(), radius_, d_.x(), d_.y());
        if (const auto hit = Effects::cachedImage(k, area.size())) return drawScaled(pc.painter, at, *hit, s);
        const Layer layer = renderLayer(box.children[0], pc, bounds);
        QImage kept = scaledImage(area.size(), s);
        {
            QPainter kp;
            beginScaled(kp, kept, s);
            // The shadow goes in first and the content over it, each shifted by the area's corner.
            // The mask needs no cache of its own here, as the finished picture is stored just
            // below.
            drawMask(kp, QPointF(shift - area.topLeft()) / s, Effects::uncachedShadowMask(layer.image, sigma * s), color_, s);
            drawScaled(kp, QPointF(-area.topLeft()) / s, layer.image, s);
        }
        Effects::storeImage(k, kept);
        drawScaled(pc.painter, at, kept, s);
    }

    QColor color_;
    double radius_;
    QPointF d_;
};

class BlurNode final : public Modifier {
public:
    bool spreadsChildren() const override { return true; }
    BlurNode(View c, double radius) : Modifier(std::move(c)), radius_(std::max(0.0, finite(radius))) {}
    const char* kind() const override { return "Blur"; }
    bool drawsChildrenInPlace() const override { return false; }
    // What it draws is its children's drawing, blurred by its radius: known when theirs is.
    std::optional<size_t> paintKey(const LayoutBox&) const override { return qHashMulti(1, radius_); }
    QRectF inkBounds(const LayoutBox& box, const QRectF& children) const override {
        const double m = std::ceil(3 * radius_ * Effects::shadowSigmaPerRadius) + 1;
        return box.rect.united(children).adjusted(-m, -m, m, m);
    }
    void paint(const LayoutBox& box, PaintContext& pc) const override {
        if (box.children.empty()) return;
        // With no radius the content is drawn directly, without a layer.
        if (radius_ <= 0) return Node::paint(box, pc);
        const double sigma = radius_ * Effects::shadowSigmaPerRadius;
        const double margin = std::ceil(3 * sigma) + 1;
        // The margin gives the blur room to fade out inside the layer; without it the picture
        // would end in a hard edge. The layer is not cropped, for the same reason as a shadow's.
        const QRectF bounds = visualBounds(box.children[0]).adjusted(-margin, -margin, margin, margin);
        const Layer layer = renderLayer(box.children[0], pc, bounds);
        drawScaled(pc.painter, layer.origin, Effects::blur(layer.image, sigma * pc.deviceScale), pc.deviceScale);
    }

private:
    double radius_;
};

// A picture of the subtree drawn upright at the device scale and put on through whatever turns
// it; drawn in place where nothing turns it. A turned picture is filtered, and the filter's
// rounding depends on where each row of it starts, so a change inside draws the whole picture
// again (as a shadow does): a part drawn alone would differ from the whole by a few levels.
class DrawingGroupNode final : public Modifier {
public:
    using Modifier::Modifier;
    const char* kind() const override { return "DrawingGroup"; }
    bool spreadsChildren() const override { return true; }
    bool drawsChildrenInPlace() const override { return false; }
    void paint(const LayoutBox& box, PaintContext& pc) const override {
        if (box.children.empty()) return;
        // Under scaling and translation alone the children are drawn straight on, with the dirty
        // region and the split path still in force.
        if (pc.painter.deviceTransform().type() <= QTransform::TxScale) return Node::paint(box, pc);
        const Layer layer = renderLayer(box.children[0], pc, visualBounds(box.children[0]));
        drawScaled(pc.painter, layer.origin, layer.image, pc.deviceScale);
    }
};

class EnvNode final : public Modifier {
public:
    EnvNode(View c, EnvironmentPatch patch) : Modifier(std::move(c)), patch_(std::move(patch)) {}
    const char* kind() const override { return "Environment"; }
    const Environment& childEnv(const Environment& env, LayoutContext& ctx) const override {
        // The patch goes onto a copy made in the context's arena, once for each parent
        // environment. Layout and drawing below then read the settings from that copy.
        return ctx.derive(this, 0, env, [this](Environment& e) { patch_.applyTo(e); });
    }
    const EnvironmentPatch& patch() const { return patch_; }
    // Lets withPatch take the wrapped view out and wrap it again under a combined patch.
    const View& inner() const { return child_; }

private:
    EnvironmentPatch patch_;
};

class IdNode final : public Modifier {
public:
    IdNode(View c, QString id) : Modifier(std::move(c)), id_(std::move(id)) {}
    const char* kind() const override { return "Id"; }
    // The identifier has no effect on layout or drawing; the node passes both straight to its
    // child.
    QString identifier() const override { return id_; }

private:
    QString id_;
};

}  // namespace

// Hit targets (used by Layout.cpp).
class ContentShapeNode final : public Modifier {
public:
    // Layout and drawing are the child's alone. The shape is only stored, in no particular place,
    // for contentShapeOf to hand out along with the box it is asked for.
    ContentShapeNode(View c, Shape s) : Modifier(std::move(c)), shape_(std::move(s)) {}
    const char* kind() const override { return "ContentShape"; }
    const Shape& shape() const { return shape_; }

private:
    Shape shape_;
};

class TapNode final : public Modifier {
public:
    // Stores the action without calling it. Running it is up to whoever gets it from tapActionOf.
    TapNode(View c, std::function<void()> action) : Modifier(std::move(c)), action_(std::move(action)) {}
    const char* kind() const override { return "Tap"; }
    const std::function<void()>& action() const { return action_; }

private:
    std::function<void()> action_;
};

class HoverNode final : public Modifier {
public:
    HoverNode(View c, std::function<void(bool)> action) : Modifier(std::move(c)), action_(std::move(action)) {}
    const char* kind() const override { return "Hover"; }
    const std::function<void(bool)>& action() const { return action_; }

private:
    std::function<void(bool)> action_;
};

class HelpNode final : public Modifier {
public:
    HelpNode(View c, QString text) : Modifier(std::move(c)), text_(std::move(text)) {}
    const char* kind() const override { return "Help"; }
    const QString& text() const { return text_; }

private:
    QString text_;
};

// These lookups return a pointer into the node, or null for a node of another type or a null node.
// The pointer is good for as long as the node lives, so it must not outlast the view tree.
const std::function<void(bool)>* hoverActionOf(const Node* n) {
    auto* h = dynamic_cast<const HoverNode*>(n);
    return h ? &h->action() : nullptr;
}
const QString* helpTextOf(const Node* n) {
    auto* h = dynamic_cast<const HelpNode*>(n);
    return h ? &h->text() : nullptr;
}

// Exposed to Layout.cpp for hit testing.
const Shape* contentShapeOf(const Node* n) {
    auto* c = dynamic_cast<const ContentShapeNode*>(n);
    return c ? &c->shape() : nullptr;
}
// Null means the node has no tap modifier. A tap node with an empty function still returns a
// pointer, so a caller has to test the function itself before calling it.
const std::function<void()>* tapActionOf(const Node* n) {
    auto* t = dynamic_cast<const TapNode*>(n);
    return t ? &t->action() : nullptr;
}
namespace {
// Feeds `h` with what the subtree draws inside `dirty`, in paint order; false when a part of it
// cannot say.
bool feedAreaKey(const LayoutBox& b, const QRegion& dirty, const QTransform& toDevice, size_t& h) {
    // Partial drawing's own test: a box that cannot reach the area draws nothing there.
    const QRectF ink = memoisedBounds(b).adjusted(-2, -2, 2, 2);
    // Counts as success without touching `h`: what lies outside the area cannot make two drawings
    // of it differ.
    if (!dirty.intersects(toDevice.mapRect(ink).toAlignedRect())) return true;
    // What a layer makes there depends on all of it.
    if (b.node->spreadsChildren() || !b.node->drawsChildrenInPlace()) {
        // Keyed from the zero origin, that is with absolute positions, because the picture must
        // land on the same place in the area and not merely look alike.
        const auto k = treeKey(b, QPointF());
        if (k) h = qHashMulti(h, *k);
        return k.has_value();
    }
    const auto own = b.node->paintKey(b);
    if (!own) return false;
    QTransform t;
    // Children of a transform are placed in untransformed coordinates, so the test against the
    // area has to include it from here down.
    const bool transforms = transformOf(b, t);
    // A view that draws, or changes how its children draw, counts with its place and the extent of
    // what it holds; one that only holds them does not, so alike drawings held differently match.
    const bool counts = *own != 0 || transforms;
    if (counts) h = qHashMulti(h, *own, qHash(QByteArrayView(b.node->kind())), b.rect.x(), b.rect.y(), b.rect.width(), b.rect.height());
    // In Qt's order the left factor is applied first: the view's own transform, then everything
    // outside it up to the device.
    const QTransform inner = transforms ? t * toDevice : toDevice;
    for (const auto& c : b.children)
        if (!feedAreaKey(c, dirty, inner, h)) return false;
    // Marks the end of what this view holds. Without it, a view holding A and B could feed the
    // same sequence as one holding A with B beside it.
    if (counts) h = qHashMulti(h, size_t(0x5bd1e995));
    return true;
}
}  // namespace

// Gives the same key when the same things are drawn in the area in the same order. A failed walk
// may have changed `h` already, so its value is dropped.
std::optional<size_t> areaKey(const LayoutBox& b, const QRegion& dirty, const QTransform& toDevice) {
    size_t h = 0;
    if (!feedAreaKey(b, dirty, toDevice, h)) return std::nullopt;
    return h;
}

// The role is checked first because box.data has a different type for other nodes; a text box, for
// instance, keeps its layout there.
const TimelineStep* timelineStepOf(const LayoutBox& box) {
    return box.node->role() == Node::Role::timeline ? static_cast<const TimelineStep*>(box.data.get()) : nullptr;
}
// Finds the date a timeline should now be shown for. A box that is no timeline, has nothing
// scheduled or is not yet due gets `now` back.
QDateTime dueEntryDate(const LayoutBox& box, const QDateTime& now) {
    const TimelineStep* step = timelineStepOf(box);
    if (!step || !step->next || *step->next > now) return now;
    const Schedule& schedule = static_cast<const TimelineNode*>(box.node)->schedule();
    // A late wake-up (a busy or sleeping machine) shows the last entry that fell due, not each one
    // missed; far behind, it starts afresh from now.
    QDateTime due = *step->next;
    if (schedule.takesDates()) {
        // At most 64 entries are stepped through, so a schedule with very short steps cannot hold
        // up a wake-up after a long sleep.
        for (int i = 0; i < 64; ++i) {
            const auto next = schedule.entry(due).next;
            if (!next || *next > now) return due;
            // A custom function may return a date that does not move on; stepping further would go
            // nowhere, so `now` is used.
            if (*next <= due) return now;
            due = *next;
        }
        return now;
    }
    // Entries are handed in the zone of `now`; a schedule's next instant is kept in UTC.
    qint64 dueMs = due.toMSecsSinceEpoch();
    const qint64 nowMs = now.toMSecsSinceEpoch();
    // The same walk on plain milliseconds, which avoids a time zone lookup at each step. With an
    // entry due at 10 s, a step of 1 s and a time of 12.4 s it goes 10, 11, 12 and stops, since 13
    // lies ahead; the answer is 12 s.
    for (int i = 0; i < 64; ++i) {
        // Dereferenced without a test because instantsAt gives nothing only for custom schedules,
        // and those were dealt with above.
        const auto next = schedule.instantsAt(dueMs)->next;
        if (!next || *next > nowMs) return Schedule::inZoneOf(dueMs, now);
        if (*next <= dueMs) return now;
        dueMs = *next;
    }
    return now;
}
// For another kind of node the answer is the time itself with nothing following, so callers need
// not check the role first.
Schedule::Entry scheduleEntryOf(const LayoutBox& box, const QDateTime& now) {
    if (box.node->role() != Node::Role::timeline) return {now, std::nullopt};
    return static_cast<const TimelineNode*>(box.node)->schedule().entry(now);
}
Schedule::Instants scheduleInstantsOf(const LayoutBox& box, qint64 nowMs) {
    if (box.node->role() != Node::Role::timeline) return {nowMs, std::nullopt};
    const Schedule& schedule = static_cast<const TimelineNode*>(box.node)->schedule();
    // A custom schedule gives no instants, so its function is asked with a date and the result
    // turned back into milliseconds.
    if (auto at = schedule.instantsAt(nowMs)) return *at;
    const Schedule::Entry e = schedule.entry(QDateTime::fromMSecsSinceEpoch(nowMs));
    return {e.date.toMSecsSinceEpoch(), e.next ? std::optional<qint64>(e.next->toMSecsSinceEpoch()) : std::nullopt};
}
// `out` is written only when the answer is true. The cast rests on the role alone, so a new node
// type that reports the transform role would have to be a TransformNode.
bool transformOf(const LayoutBox& box, QTransform& out) {
    if (box.node->role() != Node::Role::transform) return false;
    out = static_cast<const TransformNode*>(box.node)->transform(box.rect);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Factories

View vstack(HAlign alignment, std::optional<double> spacing, Views children) {
    return View(std::make_shared<StackNode>(Axis::vertical, fraction(alignment), false, false, spacing, std::move(children)));
}
View hstack(VAlign alignment, std::optional<double> spacing, Views children) {
    // Both baseline alignments switch the stack to lining up baselines. The fraction is passed as
    // well, but the plan does not use it in that case.
    const bool baseline = alignment == VAlign::firstTextBaseline || alignment == VAlign::lastTextBaseline;
    return View(std::make_shared<StackNode>(Axis::horizontal, fraction(alignment), baseline,
                                            alignment == VAlign::lastTextBaseline, spacing, std::move(children)));
}
View zstack(Alignment alignment, Views children) { return View(std::make_shared<ZStackNode>(alignment, std::move(children))); }
View spacer(std::optional<double> minLength) { return View(std::make_shared<SpacerNode>(minLength)); }
View text(const QString& s) { return View(std::make_shared<TextNode>(s, EnvironmentPatch{})); }
View shape(const Shape& s) { return View(std::make_shared<ShapeNode>(s)); }
// A plain rectangle with the paint set directly; as a shape it takes whatever size it is offered,
// which is how a colour fills a background.
View color(const Paint& p) {
    auto n = std::make_shared<ShapeNode>(Shape::rect());
    n->paint_ = p;
    return View(n);
}
// Without an ink function the canvas is taken to draw inside its box, so this form suits only
// drawings that stay there.
View canvas(std::function<void(QPainter&, QSizeF)> draw) { return View(std::make_shared<CanvasNode>(std::move(draw), nullptr)); }
View canvas(std::function<void(QPainter&, QSizeF)> draw, std::function<QRectF(QSizeF)> ink) {
    return View(std::make_shared<CanvasNode>(std::move(draw), std::move(ink)));
}
View image(const QImage& img) { return View(std::make_shared<ImageNode>(img)); }
View symbol(const QString& name) { return View(std::make_shared<SymbolNode>(name)); }
View geometryReader(std::function<View(QSizeF)> content) { return View(std::make_shared<GeometryNode>(std::move(content))); }
View timeline(const Schedule& schedule, std::function<View(const QDateTime&)> content) {
    return View(std::make_shared<TimelineNode>(schedule, std::move(content)));
}

// ---------------------------------------------------------------------------------------------
// Modifiers

namespace {
template <class N, class... A>
View wrap(const View& v, A&&... args) {
    // An empty view stays empty whatever is applied to it, which keeps null children out of
    // Modifier. It also means that a background or a tap action put on an empty view is dropped.
    if (v.isEmpty()) return v;
    return View(std::make_shared<N>(v, std::forward<A>(args)...));
}

// Environment modifiers fold into a text's own style, or into an environment modifier directly
// below, instead of stacking one node per setting.
View withPatch(const View& v, const EnvironmentPatch& outer) {
    if (v.isEmpty()) return v;
    if (auto* t = dynamic_cast<const TextNode*>(v.node())) {
        // Nodes can be shared between views, so the patch is copied and a new node made; the
        // original text keeps its style. A text given a font and then a tracking is still one node
        // with both settings.
        EnvironmentPatch p = t->patch();
        p.addOuter(outer);
        return View(std::make_shared<TextNode>(t->string(), p));
    }
    if (auto* e = dynamic_cast<const EnvNode*>(v.node())) {
        EnvironmentPatch p = e->patch();
        p.addOuter(outer);
        // Wraps the inner view, not `v`, so the old environment node is replaced and the chain
        // does not grow.
        return View(std::make_shared<EnvNode>(e->inner(), p));
    }
    return View(std::make_shared<EnvNode>(v, outer));
}

template <class N, class F>
View editCopy(const View& v, F&& edit) {
    // Looks at the outermost node only. Once a shape is wrapped, by padding for example, it is no
    // longer found here, so shape and image settings have to come before layout modifiers.
    auto* n = dynamic_cast<const N*>(v.node());
    if (!n) {
        // A shape or image modifier on another kind of view (e.g. after .frame): a mistake in the
        // face's code; the view is left as it was.
        if (!v.isEmpty()) qCWarning(lcView, "view kit: modifier needs a %s view directly, got %s", typeid(N).name(), v.node()->kind());
        return v;
    }
    // The edit goes to a copy, so one shape can be the starting point for several variants without
    // their affecting each other.
    auto copy = std::make_shared<N>(*n);
    edit(*copy);
    return View(copy);
}
}  // namespace

View View::frame(std::optional<double> width, std::optional<double> height, Alignment a) const {
    return wrap<FrameNode>(*this, width, height, a);
}
View View::frame(const FlexFrame& f) const { return wrap<FlexFrameNode>(*this, f); }
// Gives the length to the chosen edges only and leaves the others at their default, then goes
// through the form that takes all four insets.
View View::padding(Edges edges, double length) const {
    EdgeInsets in;
    if (edges.has(Edge::top)) in.top = length;
    if (edges.has(Edge::leading)) in.leading = length;
    if (edges.has(Edge::bottom)) in.bottom = length;
    if (edges.has(Edge::trailing)) in.trailing = length;
    return padding(in);
}
View View::padding(EdgeInsets insets) const { return wrap<PaddingNode>(*this, insets); }
View View::fixedSize(bool horizontal, bool vertical) const { return wrap<FixedSizeNode>(*this, horizontal, vertical); }
View View::layoutPriority(double priority) const { return wrap<PriorityNode>(*this, priority); }
View View::background(View v, Alignment a) const { return wrap<LayeredNode>(*this, std::move(v), a, LayeredNode::Role::background); }
View View::background(const Paint& paint) const { return background(color(paint)); }
// The shape is filled first and then used as an ordinary background view, so it is offered exactly
// the size of this view.
View View::background(const Paint& paint, const Shape& s) const { return background(shape(s).fill(paint)); }
View View::overlay(View v, Alignment a) const { return wrap<LayeredNode>(*this, std::move(v), a, LayeredNode::Role::overlay); }
View View::overlay(const Paint& paint, const Shape& s) const { return overlay(shape(s).fill(paint)); }
View View::offset(double x, double y) const { return wrap<OffsetNode>(*this, x, y); }
View View::rotation(double degrees, UnitPoint anchor) const { return wrap<TransformNode>(*this, degrees, 1.0, 1.0, anchor); }
View View::scaleEffect(double sx, double sy, UnitPoint anchor) const { return wrap<TransformNode>(*this, 0.0, sx, sy, anchor); }
View View::opacity(double a) const { return wrap<OpacityNode>(*this, a); }
View View::clipShape(const Shape& s, bool antialiased) const { return wrap<ClipNode>(*this, s, antialiased); }
View View::mask(View v, Alignment a) const { return wrap<LayeredNode>(*this, std::move(v), a, LayeredNode::Role::mask); }
View View::shadow(const QColor& c, double radius, double x, double y) const { return wrap<ShadowNode>(*this, c, radius, x, y); }
View View::blur(double radius) const { return wrap<BlurNode>(*this, radius); }
View View::drawingGroup() const { return wrap<DrawingGroupNode>(*this); }

View View::font(const Font& f) const { EnvironmentPatch p; p.font = f; return withPatch(*this, p); }
// Each of these sets one field in an otherwise empty patch, so the other settings still come from
// the surroundings.
View View::foreground(const Paint& paint) const { EnvironmentPatch p; p.foreground = paint; return withPatch(*this, p); }
View View::foreground(const Paint& primary, const QColor& secondary, std::optional<QColor> tertiary) const {
    EnvironmentPatch p;
    p.foreground = primary;
    p.secondaryForeground = secondary;
    p.tertiaryForeground = tertiary;
    return withPatch(*this, p);
}
View View::symbolRenderingMode(SymbolRenderingMode mode) const {
    EnvironmentPatch p;
    p.symbolRenderingMode = mode;
    return withPatch(*this, p);
}
View View::lineLimit(std::optional<int> lines) const { EnvironmentPatch p; p.lineLimit = lines; return withPatch(*this, p); }
View View::minimumScaleFactor(double f) const {
    EnvironmentPatch p;
    // A factor that is not finite means no shrinking, and the lower limit of 0.01 keeps the text
    // from being scaled to nothing.
    p.minimumScaleFactor = std::clamp(std::isfinite(f) ? f : 1.0, 0.01, 1.0);
    return withPatch(*this, p);
}
View View::tracking(double points) const { EnvironmentPatch p; p.tracking = std::isfinite(points) ? points : 0.0; return withPatch(*this, p); }
View View::monospacedDigit(bool on) const { EnvironmentPatch p; p.monospacedDigit = on; return withPatch(*this, p); }
View View::textCase(TextCase c) const { EnvironmentPatch p; p.textCase = c; return withPatch(*this, p); }
View View::strikethrough(std::optional<QColor> c) const { EnvironmentPatch p; p.strikethrough = c; return withPatch(*this, p); }
View View::multilineTextAlignment(HAlign a) const { EnvironmentPatch p; p.multilineAlignment = a; return withPatch(*this, p); }
// Turning this off makes ambient timelines below show their still frame and ask for no updates.
// Other timelines go on as before.
View View::motionActive(bool on) const { EnvironmentPatch p; p.motionActive = on; return withPatch(*this, p); }

View View::fill(const Paint& paint) const {
    // Replaces the style, so a fill after a stroke leaves only the fill; the two do not add up. To
    // show both, one shape has to be layered over the other.
    return editCopy<ShapeNode>(*this, [&](ShapeNode& n) { n.style_ = ShapeNode::Style::fill; n.paint_ = paint; });
}
View View::stroke(const Paint& paint, double lineWidth) const {
    StrokeStyle s;
    s.lineWidth = lineWidth;
    return stroke(paint, s);
}
View View::stroke(const Paint& paint, const StrokeStyle& style) const {
    return editCopy<ShapeNode>(*this, [&](ShapeNode& n) { n.style_ = ShapeNode::Style::stroke; n.paint_ = paint; n.stroke_ = style; });
}
View View::strokeBorder(const Paint& paint, double lineWidth) const {
    StrokeStyle s;
    s.lineWidth = lineWidth;
    return strokeBorder(paint, s);
}
View View::strokeBorder(const Paint& paint, const StrokeStyle& style) const {
    // Differs from stroke in the style alone: the line is later drawn wholly inside the shape, so
    // it does not reach past the view's box.
    return editCopy<ShapeNode>(*this, [&](ShapeNode& n) { n.style_ = ShapeNode::Style::strokeBorder; n.paint_ = paint; n.stroke_ = style; });
}
View View::trim(double from, double to) const {
    // Only stores the range; the path is cut when it is painted. It can therefore come before or
    // after fill and stroke with the same result.
    return editCopy<ShapeNode>(*this, [&](ShapeNode& n) { n.trimFrom_ = from; n.trimTo_ = to; });
}

View View::resizable() const {
    // Symbols are tried first, because editCopy logs a warning when the type does not match; a
    // symbol sent straight to the image version would be reported as a mistake.
    if (dynamic_cast<const SymbolNode*>(node())) return editCopy<SymbolNode>(*this, [](SymbolNode& n) { n.resizing_.resizable = true; });
    return editCopy<ImageNode>(*this, [](ImageNode& n) { n.resizing_.resizable = true; });
}
View View::aspectRatio(ContentMode mode) const {
    // Stored right away but without effect until resizable is set as well, in either order. Until
    // then the natural size is used.
    if (dynamic_cast<const SymbolNode*>(node())) return editCopy<SymbolNode>(*this, [&](SymbolNode& n) { n.resizing_.mode = mode; });
    return editCopy<ImageNode>(*this, [&](ImageNode& n) { n.resizing_.mode = mode; });
}
// The amount is stored as given and held to 0 … 1 when the image is painted.
View View::grayscale(double amount) const { return editCopy<ImageNode>(*this, [&](ImageNode& n) { n.grayscale_ = amount; }); }
View View::contrast(double amount) const { return editCopy<ImageNode>(*this, [&](ImageNode& n) { n.contrast_ = amount; }); }

View View::id(const QString& identifier) const { return wrap<IdNode>(*this, identifier); }
View View::contentShape(const Shape& s) const { return wrap<ContentShapeNode>(*this, s); }
View View::onTap(std::function<void()> action) const { return wrap<TapNode>(*this, std::move(action)); }
View View::onHover(std::function<void(bool)> action) const { return wrap<HoverNode>(*this, std::move(action)); }
View View::help(const QString& text) const { return wrap<HelpNode>(*this, text); }

}  // namespace kb::view
