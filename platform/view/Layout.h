#pragma once
// Laying a view out at a size, painting the result, and what tests and hosts read from it: the
// layout dump (identifier, rectangle, text of every placed view), tap targets and the time of the
// next timeline entry.
//
// Rounding: after placement every rectangle's edges are rounded once, in root coordinates, to the
// device pixel grid (1 / pixelScale points); text boxes round their far edges up so no glyph is
// cut. pixelScale 0 keeps the exact values (layout tests compare against the layout's arithmetic).
#include "platform/view/Node.h"
#include "platform/view/View.h"

#include <QDateTime>
#include <QImage>
#include <QTransform>
#include <QPainter>
#include <QRegion>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace kb::view {

struct LayoutOptions {
    double pixelScale = 1;       // device pixels per point for rounding; 0: no rounding
    std::optional<QDateTime> now;  // the time timelines see (default: Clock::shared().now())
    Environment environment;     // the root environment
};

struct DumpEntry {
    int depth = 0;
    QString kind;        // "Text", "HStack", "Frame" …
    QString identifier;  // set with .id()
    QRectF rect;
    QString text;        // what a text shows (its lines, joined by "\n"), a symbol's name
};

class Layout {
public:
    const LayoutBox& root() const { return root_; }
    QSizeF size() const { return root_.rect.size(); }
    // When a timeline in the tree changes next (nullopt: nothing scheduled).
    std::optional<QDateTime> nextUpdate() const { return nextUpdate_; }
    // The finest frame grid among the tree's stepping timelines (frames a second; 0: none).
    double frameRate() const { return frameRate_; }
    const LayoutCounters& counters() const { return counters_; }

    // Every placed view in paint order.
    std::vector<DumpEntry> dump() const;
    // The dump as text, one view per line ("  Text 'Friday' [10,4 80x16]").
    QString dumpText() const;
    // The rectangle of the view with this identifier.
    std::optional<QRectF> frame(const QString& identifier) const;

    void paint(QPainter& p) const;
    // Paints only what can reach `dirty` (device pixels, which the painter's clip must hold).
    void paint(QPainter& p, const QRegion& dirty) const;

    // A timeline restep moved on: the device pixels it may have changed, and the boxes from the
    // root down to it when it can be drawn again over a kept picture of what lies beneath it
    // (every view above it draws its children in place, and no other step's pixels meet its own);
    // empty otherwise.
    struct Stepped {
        const LayoutBox* box = nullptr;
        QRegion area;
        std::vector<const LayoutBox*> path;
    };
    // Moves the tree's timelines that are due by `now` on to their next entry, each laid out again
    // in its own box, rounded at `pixelScale`, and returns the device pixels (at `pixelScale` per
    // point) that may look different: empty when nothing was due; a stroked rim leaves out what it
    // encloses. Ambient motion never changes the size it takes; other timelines step so only with
    // `entries`, and only when the new entry answers every size and baseline its parents asked of
    // the last one alike. nullopt, with the tree untouched, when a step cannot be done alone (or is
    // under a view that spreads what it draws: a shadow, a blur). Then build afresh. `stepped`
    // gets what moved on.
    std::optional<QRegion> restep(const QDateTime& now, double pixelScale, std::vector<Stepped>* stepped = nullptr,
                                  bool entries = false);
    // For a step that can be drawn so, inside `dirty` (device pixels, which the painter's clip
    // must hold): what a full drawing draws before the stepped box, and the box with what it draws
    // after it. One after the other they are the full drawing.
    void paintBeneath(QPainter& p, const QRegion& dirty, const Stepped& step) const;
    void paintFrom(QPainter& p, const QRegion& dirty, const Stepped& step) const;

    // A key for everything a full drawing draws inside `dirty` (device pixels at `pixelScale` per
    // point), comparable between layouts: equal keys draw equal pixels there. nullopt when a view
    // that can reach it cannot say what it draws (a canvas).
    std::optional<size_t> areaKey(const QRegion& dirty, double pixelScale) const;

    // The timelines that change next, all at one instant: the instant and their boxes. nullopt
    // when nothing is scheduled or one of them holds timelines of its own.
    struct Next {
        QDateTime at;
        std::vector<const LayoutBox*> boxes;
    };
    std::optional<Next> nextSteps() const;
    // A timeline's entry as laid out: the timeline's box with everything inside it, and what the
    // views it points to live in. A host draws the next entries of timelines that step apart
    // ahead, at one wake-up, and puts each back when its time comes.
    struct Entry {
        LayoutBox box;
        std::shared_ptr<const void> views;
    };
    // A copy of the entry of `timeline` (a box nextSteps named); nullopt when it is not a timeline
    // of this tree.
    std::optional<Entry> entry(const LayoutBox* timeline) const;
    // Puts an entry copied from `timeline`, at this place, back into the tree; the layout around
    // it stays as it is (a timeline steps alone only while its entries take the same room).
    void putEntry(const LayoutBox* timeline, Entry entry);

    // The device pixels (at `pixelScale` per point) where this layout may paint differently from
    // `before`: the areas of the subtrees whose kind, place or content key differ (a subtree that
    // spreads its children's pixels counts whole). nullopt when the two cannot be compared.
    std::optional<QRegion> changedFrom(const Layout& before, double pixelScale) const;

    // The action of the topmost tap target at `point` (points), honouring content shapes,
    // rotations and scales; nullptr when none.
    const std::function<void()>* tapAt(QPointF point) const;
    // The hover targets containing `point`, each named by its path of child indices from the
    // root (stable while the tree keeps its shape), and the action of a path.
    std::vector<std::vector<int>> hoversAt(QPointF point) const;
    const std::function<void(bool)>* hoverAction(const std::vector<int>& path) const;
    // The tooltip of the innermost view with help text at `point`.
    QString helpAt(QPointF point) const;

    // A timeline of the tree as restep finds it (kept between steps).
    struct TimelineSite {
        LayoutBox* box;
        QTransform toRoot;                  // from the box's coordinates to the root's, as painting maps them
        bool spread;                        // under a view that spreads what it draws
        int enclosing;                      // the site of the nearest timeline around it, or -1
        std::vector<LayoutBox*> ancestors;  // whose memos take in the box, from the root down
        bool inPlace;                       // every ancestor draws its children in place
        // The device pixels its last entry drew in, kept while the entries keep their place.
        struct Area {
            QRectF bounds;
            std::vector<QRectF> holes;
            QTransform toRoot;
            double scale = 0;
            QRegion pixels;
        };
        std::optional<Area> lastArea = std::nullopt;
    };

private:
    friend Layout layout(const View&, QSizeF, const LayoutOptions&);
    void paintPart(QPainter& p, const std::optional<QRegion>& dirty, const std::vector<const LayoutBox*>* path = nullptr,
                   bool beneath = false) const;
    // The tree's timelines, found once and kept until a step replaces timelines of their own.
    std::vector<TimelineSite>& sites() const;
    // The earliest next entry of the tree's timelines.
    void findNextUpdate();
    LayoutBox root_;
    std::shared_ptr<LayoutContext::Arena> arena_;
    std::optional<QDateTime> nextUpdate_;
    double frameRate_ = 0;
    LayoutCounters counters_;
    std::shared_ptr<const Node> holder_;
    std::map<const LayoutBox*, std::shared_ptr<const void>> stepArenas_;  // what re-stepped timelines' views live in
    // Point into this tree, so a copied or moved layout starts without them and finds them again.
    struct Sites {
        std::vector<TimelineSite> list;
        bool found = false;
        Sites() = default;
        Sites(const Sites&) {}
        Sites& operator=(const Sites&) {
            list.clear();
            found = false;
            return *this;
        }
    };
    mutable Sites sites_;
};

// Lays `view` out in a space of `size` points, placing it centred as a window's root view is.
Layout layout(const View& view, QSizeF size, const LayoutOptions& options = {});

// Lays out and paints into `p` at the painter's current transform (the view fills
// [0, size] in the painter's coordinates). Rounds to the painter's device pixel grid.
Layout render(const View& view, QPainter& p, QSizeF size, LayoutOptions options = {});

// An offscreen picture: `size` points at `scale` device pixels per point (any scale > 0, below 1
// too), transparent background, Format_ARGB32_Premultiplied with the pixel ratio set.
QImage renderImage(const View& view, QSizeF size, double scale = 2, LayoutOptions options = {});

// Device pixels per point of a painter (its device's pixel ratio times its transform's scale).
double deviceScale(const QPainter& p);

}  // namespace kb::view
