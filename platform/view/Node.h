#pragma once
// The view kit's inside: the node contract every view implements, the layout context of one pass
// and the placed result tree.
//
// Three passes: faces build a tree of immutable nodes (View handles); layout proposes sizes down
// and places children, producing a tree of LayoutBox records (every node's rectangle, proposal and
// environment); paint reads only that tree. Measurements are memoised per pass by (node,
// environment, proposal). Nodes never keep state.
#include "platform/view/Environment.h"
#include "platform/view/Geometry.h"
#include "platform/view/Paint.h"
#include "platform/view/Timeline.h"

#include <QDateTime>
#include <QPainter>
#include <QRegion>
#include <QString>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <memory_resource>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace kb::view {

class View;
class LayoutContext;
struct LayoutBox;

struct PaintContext {
    QPainter& painter;
    double deviceScale = 1;  // device pixels per point at the root (for offscreen layers)
    // When only part of the picture is drawn again (device pixels, inside the painter's clip):
    // children that cannot reach it are skipped.
    std::optional<QRegion> dirty;
    // Drawing the tree in two parts, split in paint order at the last box of `path` (the boxes
    // from the root down to it): with `beneath`, what is drawn before that box; otherwise the box
    // and what is drawn after it. A stepped timeline is so drawn over a kept picture of the rest.
    const std::vector<const LayoutBox*>* path = nullptr;
    bool beneath = false;
};

// Offscreen pictures at `scale` device pixels per point. Qt applies a paint device's pixel ratio
// only from 1 up, so below 1 the picture keeps ratio 1 and its painter scales instead; the
// picture is then drawn into an explicit rectangle (a ratio below 1 is not honoured on every
// drawing path either).
// Whether Qt applies `scale` as a device pixel ratio (just under 1, from a rotation's rounding,
// counts as 1 as Qt treats it).
inline bool ratioApplies(double scale) { return scale > 1 - 1e-6; }
QImage scaledImage(QSize pixels, double scale);  // transparent, premultiplied
void beginScaled(QPainter& p, QImage& image, double scale);
void drawScaled(QPainter& p, QPointF at, const QImage& image, double scale);

class Node {
public:
    virtual ~Node() = default;
    virtual const char* kind() const = 0;
    // The size this view chooses for a proposal (pure; called through LayoutContext::measure).
    virtual QSizeF size(const Proposal& p, const Environment& env, LayoutContext& ctx) const = 0;
    // Places the children inside box.rect (already set, with the proposal that produced its size).
    virtual void place(LayoutBox& box, LayoutContext& ctx) const;
    // Paints from the placed box; the default paints the children in order.
    virtual void paint(const LayoutBox& box, PaintContext& pc) const;
    // Distance from the top to the first (or last) text baseline, for a proposal; views without
    // text answer their height.
    virtual double baseline(const Proposal& p, const Environment& env, LayoutContext& ctx, bool last) const;
    virtual double layoutPriority() const { return 0; }
    virtual bool isSpacer() const { return false; }
    // For the layout dump: the text a view shows, its identifier.
    virtual QString dumpText(const LayoutBox&) const { return {}; }
    virtual QString identifier() const { return {}; }
    // A hash of what this node draws itself in its box (children aside), so effects can be
    // cached by content without drawing it: 0 when it draws nothing itself, nullopt when it
    // cannot tell (canvases draw arbitrary things).
    virtual std::optional<size_t> paintKey(const LayoutBox&) const { return std::nullopt; }
    // Where this node may draw, given where its children may (points, root coordinates): its
    // rectangle, their area, and whatever its own drawing spills over (strokes, shadows, glyphs).
    virtual QRectF inkBounds(const LayoutBox& box, const QRectF& children) const;
    // The same for partial drawing's test of what can reach the part drawn again, where a node
    // knows it more tightly (text: the rows its glyphs cover). Layers are sized by inkBounds, so
    // their pixels do not depend on this.
    virtual QRectF drawnBounds(const LayoutBox& box, const QRectF& children) const { return inkBounds(box, children); }
    // Rectangles (root coordinates, points) inside the box where the subtree draws nothing, so a
    // change of it leaves them alone (the inside of a stroked border); none when it cannot tell.
    virtual std::vector<QRectF> inkHoles(const LayoutBox&) const { return {}; }
    // Whether paint() spreads what its children draw beyond where they lie (shadows, blurs), so a
    // change inside a child changes pixels outside its bounds. Transforms are told by transformOf.
    virtual bool spreadsChildren() const { return false; }
    // Whether paint() draws the children straight onto the painter (at most changing its
    // transform, opacity or clip on the way), so one child can be drawn again alone; false for
    // views that draw them through a layer of their own. A view that overrides paint() says which.
    virtual bool drawsChildrenInPlace() const { return true; }
    // The opacity paint() draws its children at (1 for views that do not fade them).
    virtual double opacity() const { return 1; }
    // What motion steps look for in every box, asked without a cast (see timelineStepOf, transformOf).
    enum class Role : unsigned char { plain, timeline, transform };
    virtual Role role() const { return Role::plain; }
};

struct LayoutBox {
    const Node* node = nullptr;
    const Environment* env = nullptr;
    QRectF rect;        // in root coordinates, points
    Proposal proposal;  // what the node was placed with
    std::vector<LayoutBox> children;
    std::shared_ptr<const void> data;  // what a node worked out for painting (e.g. a text layout)
    bool roundUp = false;              // text: sizes round up to the pixel grid
    // Partial drawing's memo of visualBounds (with drawnBounds), filled once the tree is final
    // (cleared by whatever changes it afterwards).
    mutable std::optional<QRectF> ink;
    mutable std::optional<std::vector<QRectF>> holes;  // the same for visualHoles
    // What a view keeps of its drawing between partial drawings of this layout (a layer it would
    // otherwise draw anew each time); dropped with the memos.
    mutable std::shared_ptr<const void> kept;
};

// What a timeline's box knows of its schedule: whether its content moves on its own (ambient
// motion, which never changes the size it takes) and when its content changes next; and, so its
// next entry can be laid out in its box alone, the rectangle it was placed in before rounding and
// every size and baseline its parents asked of it.
struct TimelineStep {
    bool ambient = false;
    std::optional<QDateTime> next;
    double fps = 0;  // the rate of its frame grid while it steps on one (Schedule::frames)
    QRectF placed;
    struct Asked {
        std::vector<std::pair<Proposal, QSizeF>> sizes;
        std::vector<std::tuple<Proposal, bool, double>> baselines;
    };
    std::shared_ptr<Asked> asked;
};
// Counters of one layout pass.
struct LayoutCounters {
    long long measures = 0;   // sizes computed
    long long memoHits = 0;   // sizes answered from the memo
};

class LayoutContext {
public:
    explicit LayoutContext(QDateTime now);

    QSizeF measure(const Node& node, const Environment& env, const Proposal& p);
    double baseline(const Node& node, const Environment& env, const Proposal& p, bool last = false);
    LayoutBox place(const Node& node, const Environment& env, const QRectF& rect, const Proposal& p);

    // An environment derived from `parent` for `owner`, the same object for the whole pass (so
    // memoised measurements under it are found again).
    const Environment& derive(const void* owner, int tag, const Environment& parent,
                              const std::function<void(Environment&)>& change);
    // A view built during layout (timelines, geometry readers), kept alive with the result.
    const View& built(const void* owner, const Environment& env, int tag, const std::function<View()>& make);

    const Environment& root() const { return *root_; }
    QDateTime now() const { return now_; }
    // A timeline changes next at `at`, stepping on a frame grid of `fps` a second (0: none).
    void requestUpdate(const QDateTime& at, double fps = 0);
    std::optional<QDateTime> nextUpdate() const { return nextUpdate_; }
    double frameRate() const { return frameRate_; }
    const LayoutCounters& counters() const { return counters_; }

    // What the parents asked of a timeline (its node under an environment) in this pass.
    const std::shared_ptr<TimelineStep::Asked>& asked(const void* timeline, const Environment& env);

    // What the finished layout keeps alive (environments, built views).
    struct Arena;
    std::shared_ptr<Arena> arena() const { return arena_; }

private:
    struct Key {
        const Node* node;
        const Environment* env;
        unsigned char flags;
        double w, h;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash { size_t operator()(const Key& k) const; };
    // The pass's tables live as long as the pass: their entries come from one pool, freed at once.
    std::pmr::monotonic_buffer_resource pool_{16 * 1024};
    std::pmr::unordered_map<Key, QSizeF, KeyHash> memo_{&pool_};
    std::pmr::map<std::tuple<const void*, int, const Environment*>, const Environment*> derived_{&pool_};
    std::pmr::map<std::tuple<const void*, int, const Environment*>, const View*> built_{&pool_};
    std::pmr::map<std::pair<const void*, const Environment*>, std::shared_ptr<TimelineStep::Asked>> asked_{&pool_};
    std::shared_ptr<Arena> arena_;
    const Environment* root_;
    QDateTime now_;
    std::optional<QDateTime> nextUpdate_;
    double frameRate_ = 0;
    LayoutCounters counters_;
};

// Hit-testing hooks of the interaction modifiers (for the layout result).
const Shape* contentShapeOf(const Node* n);
const std::function<void()>* tapActionOf(const Node* n);
const std::function<void(bool)>* hoverActionOf(const Node* n);
const QString* helpTextOf(const Node* n);
bool transformOf(const LayoutBox& box, QTransform& out);

// Bounds of everything a placed subtree may draw (root coordinates, points): children may overflow
// their parent, effects and strokes spill beyond rectangles.
QRectF visualBounds(const LayoutBox& box);
// The same, kept in the box's memo (for a finished tree).
QRectF memoisedBounds(const LayoutBox& box);
// The subtree's ink holes (see Node::inkHoles).
std::vector<QRectF> visualHoles(const LayoutBox& box);

// A key for everything a placed subtree draws inside `dirty` (device pixels; `toDevice` maps root
// coordinates there): the boxes that can reach it, with their places and content keys, and whole
// any box that draws its children through a layer. nullopt when one of them cannot say.
std::optional<size_t> areaKey(const LayoutBox& box, const QRegion& dirty, const QTransform& toDevice);

const TimelineStep* timelineStepOf(const LayoutBox& box);
// The date a due timeline's next entry is drawn for: the instant it fell due (so timelines on one
// schedule in several windows draw the same frame, however late each wakes), or `now` when it is
// not due.
QDateTime dueEntryDate(const LayoutBox& box, const QDateTime& now);
// The entry a timeline's schedule gives at `now` (what a drawing made then shows) and when the
// next one is due; for any other box, `now` and never.
Schedule::Entry scheduleEntryOf(const LayoutBox& box, const QDateTime& now);
// The same as instants at `nowMs` (milliseconds since 1970 UTC), with no zone looked up.
Schedule::Instants scheduleInstantsOf(const LayoutBox& box, qint64 nowMs);

}  // namespace kb::view
