#include "platform/view/Layout.h"

#include "platform/Clock.h"
#include "platform/LargeImage.h"

#include <QPaintDevice>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace kb::view {

namespace {

void roundBox(LayoutBox& b, double s) {
    // A modifier that covers its child exactly keeps covering it after rounding.
    const bool sameAsChild = b.children.size() == 1 && b.children.front().rect == b.rect;
    for (auto& c : b.children) roundBox(c, s);
    if (sameAsChild) {
        b.rect = b.children.front().rect;
        return;
    }
    const double l = std::round(b.rect.left() * s) / s, t = std::round(b.rect.top() * s) / s;
    auto far = [&](double v) { return (b.roundUp ? std::ceil(v * s - 1e-6) : std::round(v * s)) / s; };
    const double r = far(b.rect.right()), bo = far(b.rect.bottom());
    b.rect = QRectF(QPointF(l, t), QPointF(std::max(l, r), std::max(t, bo)));
}

void collect(const LayoutBox& b, int depth, std::vector<DumpEntry>& out) {
    DumpEntry e;
    e.depth = depth;
    e.kind = QString::fromLatin1(b.node->kind());
    e.identifier = b.node->identifier();
    e.rect = b.rect;
    e.text = b.node->dumpText(b);
    // An identified modifier shows the text of the view it wraps.
    for (const LayoutBox* inner = &b; e.text.isEmpty() && !e.identifier.isEmpty() && inner->children.size() == 1;) {
        inner = &inner->children.front();
        e.text = inner->node->dumpText(*inner);
    }
    out.push_back(std::move(e));
    for (const auto& c : b.children) collect(c, depth + 1, out);
}

QString number(double v) { return QString::number(v, 'g', 8); }

// The point in the coordinates of `b`'s children (rotations and scales undone); false when the
// transform cannot be undone.
bool intoChildren(const LayoutBox& b, QPointF& pt) {
    QTransform t;
    if (!transformOf(b, t)) return true;
    bool invertible = false;
    const QTransform inv = t.inverted(&invertible);
    if (invertible) pt = inv.map(pt);
    return invertible;
}

// Whether `pt` is on an interaction modifier's view: a content shape directly inside it, else its
// rectangle.
bool onTarget(const LayoutBox& b, QPointF pt) {
    const LayoutBox* inner = &b;
    const Shape* shape = nullptr;
    while (inner && !shape) {
        shape = contentShapeOf(inner->node);
        inner = inner->children.size() == 1 ? &inner->children.front() : nullptr;
    }
    return shape ? shape->path(b.rect).contains(pt) : b.rect.contains(pt);
}

const std::function<void()>* hit(const LayoutBox& b, QPointF pt) {
    if (!intoChildren(b, pt)) return nullptr;
    for (auto it = b.children.rbegin(); it != b.children.rend(); ++it)
        if (auto* a = hit(*it, pt)) return a;
    if (auto* action = tapActionOf(b.node))
        if (onTarget(b, pt)) return action;
    return nullptr;
}

void hovers(const LayoutBox& b, QPointF pt, std::vector<int>& path, std::vector<std::vector<int>>& out) {
    if (!intoChildren(b, pt)) return;
    if (hoverActionOf(b.node) && onTarget(b, pt)) out.push_back(path);
    for (size_t i = 0; i < b.children.size(); ++i) {
        path.push_back(int(i));
        hovers(b.children[i], pt, path, out);
        path.pop_back();
    }
}

const QString* help(const LayoutBox& b, QPointF pt) {
    if (!intoChildren(b, pt)) return nullptr;
    for (auto it = b.children.rbegin(); it != b.children.rend(); ++it)
        if (auto* t = help(*it, pt)) return t;
    if (auto* t = helpTextOf(b.node))
        if (b.rect.contains(pt)) return t;
    return nullptr;
}

}  // namespace

Layout layout(const View& view, QSizeF size, const LayoutOptions& options) {
    Layout out;
    LayoutContext ctx(options.now ? *options.now : Clock::shared().now());
    out.holder_ = view.shared();
    const Environment& env = ctx.derive(nullptr, 0, ctx.root(), [&](Environment& e) { e = options.environment; });
    const Proposal p = Proposal::of(size);
    if (view.isEmpty()) {
        out.root_.rect = QRectF(QPointF(0, 0), size);
        return out;
    }
    const QSizeF s = ctx.measure(*view.node(), env, p);
    const QPointF origin((size.width() - s.width()) / 2, (size.height() - s.height()) / 2);
    out.root_ = ctx.place(*view.node(), env, QRectF(origin, s), p);
    if (options.pixelScale > 0) roundBox(out.root_, options.pixelScale);
    out.arena_ = ctx.arena();
    out.nextUpdate_ = ctx.nextUpdate();
    out.frameRate_ = ctx.frameRate();
    out.counters_ = ctx.counters();
    return out;
}

std::vector<DumpEntry> Layout::dump() const {
    std::vector<DumpEntry> out;
    if (root_.node) collect(root_, 0, out);
    return out;
}

QString Layout::dumpText() const {
    QString s;
    for (const auto& e : dump()) {
        s += QString(e.depth * 2, QLatin1Char(' ')) + e.kind;
        if (!e.identifier.isEmpty()) s += QStringLiteral(" #") + e.identifier;
        if (!e.text.isEmpty()) s += QStringLiteral(" '") + QString(e.text).replace(QLatin1Char('\n'), QStringLiteral("\\n")) + QLatin1Char('\'');
        s += QStringLiteral(" [%1,%2 %3x%4]\n").arg(number(e.rect.x()), number(e.rect.y()), number(e.rect.width()), number(e.rect.height()));
    }
    return s;
}

std::optional<QRectF> Layout::frame(const QString& identifier) const {
    for (const auto& e : dump())
        if (e.identifier == identifier) return e.rect;
    return std::nullopt;
}

double deviceScale(const QPainter& p) {
    const QTransform t = p.deviceTransform();
    const double s = std::sqrt(std::abs(t.determinant()));
    return std::isfinite(s) && s > 0 ? s : 1.0;
}

QImage scaledImage(QSize pixels, double scale) {
    QImage img(pixels, QImage::Format_ARGB32_Premultiplied);
    std::memset(img.bits(), 0, size_t(img.sizeInBytes()));  // transparent (QImage::fill wakes a thread pool)
    if (ratioApplies(scale)) img.setDevicePixelRatio(scale);
    return img;
}

void beginScaled(QPainter& p, QImage& image, double scale) {
    p.begin(&image);
    if (!ratioApplies(scale)) p.scale(scale, scale);
}

void drawScaled(QPainter& p, QPointF at, const QImage& image, double scale) {
    if (ratioApplies(scale)) return p.drawImage(at, image);
    p.drawImage(QRectF(at, QSizeF(image.size()) / scale), image);
}

void Layout::paint(QPainter& p) const { paintPart(p, std::nullopt); }

void Layout::paint(QPainter& p, const QRegion& dirty) const { paintPart(p, dirty); }

void Layout::paintBeneath(QPainter& p, const QRegion& dirty, const Stepped& step) const {
    paintPart(p, dirty, &step.path, true);
}

void Layout::paintFrom(QPainter& p, const QRegion& dirty, const Stepped& step) const {
    paintPart(p, dirty, &step.path, false);
}

void Layout::paintPart(QPainter& p, const std::optional<QRegion>& dirty, const std::vector<const LayoutBox*>* path,
                       bool beneath) const {
    if (!root_.node) return;
    p.save();
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    PaintContext pc{p, deviceScale(p), dirty, path, beneath};
    root_.node->paint(root_, pc);
    p.restore();
}

const std::function<void()>* Layout::tapAt(QPointF point) const {
    return root_.node ? hit(root_, point) : nullptr;
}

std::vector<std::vector<int>> Layout::hoversAt(QPointF point) const {
    std::vector<std::vector<int>> out;
    std::vector<int> path;
    if (root_.node) hovers(root_, point, path, out);
    return out;
}

const std::function<void(bool)>* Layout::hoverAction(const std::vector<int>& path) const {
    if (!root_.node) return nullptr;
    const LayoutBox* b = &root_;
    for (int i : path) {
        if (i < 0 || size_t(i) >= b->children.size()) return nullptr;
        b = &b->children[size_t(i)];
    }
    return hoverActionOf(b->node);
}

QString Layout::helpAt(QPointF point) const {
    const QString* t = root_.node ? help(root_, point) : nullptr;
    return t ? *t : QString();
}

namespace {

// Every timeline of the tree in paint order, nested ones too, with what stepping one needs to know.
struct SitePath {
    std::vector<LayoutBox*> boxes;
    int layered = 0;  // boxes that draw their children through a layer
};

void collectSites(LayoutBox& b, const QTransform& toRoot, bool spread, int enclosing, SitePath& path,
                  std::vector<Layout::TimelineSite>& out) {
    if (timelineStepOf(b)) {
        out.push_back({&b, toRoot, spread, enclosing, path.boxes, path.layered == 0});
        enclosing = int(out.size()) - 1;
    }
    QTransform t;
    const QTransform inner = transformOf(b, t) ? t * toRoot : toRoot;
    const bool spreads = spread || b.node->spreadsChildren();
    const int layered = b.node->drawsChildrenInPlace() ? 0 : 1;
    path.boxes.push_back(&b);
    path.layered += layered;
    for (auto& c : b.children) collectSites(c, inner, spreads, enclosing, path, out);
    path.boxes.pop_back();
    path.layered -= layered;
}

void timelineBoxes(const LayoutBox& b, std::vector<const LayoutBox*>& out) {
    if (timelineStepOf(b)) out.push_back(&b);
    for (const auto& c : b.children) timelineBoxes(c, out);
}

// Exactly the same rectangles (QRectF's == forgives small differences, which rounding may not).
bool sameRects(const std::vector<QRectF>& a, const std::vector<QRectF>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const QRectF& p, const QRectF& q) {
        return p.x() == q.x() && p.y() == q.y() && p.width() == q.width() && p.height() == q.height();
    });
}

// Two boxes, laid out at one place in two layouts, that may paint differently as a whole.
struct Differing {
    const LayoutBox* a;
    const LayoutBox* b;
    QTransform toRoot;
};

// Adds to `out` the outermost boxes of `a` and `b` that may paint differently. A box whose own key
// is unknown counts whole, as does a spreading box with any change inside.
void differingBoxes(const LayoutBox& a, const LayoutBox& b, const QTransform& toRoot, std::vector<Differing>& out) {
    auto whole = [&] { out.push_back({&a, &b, toRoot}); };
    if (a.node->kind() != b.node->kind() && std::strcmp(a.node->kind(), b.node->kind()) != 0) return whole();
    if (a.rect != b.rect || a.children.size() != b.children.size()) return whole();
    const auto ka = a.node->paintKey(a), kb = b.node->paintKey(b);
    if (!ka || !kb || *ka != *kb) return whole();
    QTransform t;
    const QTransform inner = transformOf(a, t) ? t * toRoot : toRoot;
    const size_t mark = out.size();
    for (size_t i = 0; i < a.children.size(); ++i) differingBoxes(a.children[i], b.children[i], inner, out);
    if (out.size() > mark && a.node->spreadsChildren()) {
        out.resize(mark);
        whole();
    }
}

}  // namespace

std::optional<size_t> Layout::areaKey(const QRegion& dirty, double pixelScale) const {
    if (!root_.node) return std::nullopt;
    const auto k = kb::view::areaKey(root_, dirty, QTransform::fromScale(pixelScale, pixelScale));
    if (!k) return std::nullopt;
    size_t h = qHashMulti(*k, pixelScale);
    for (const QRect& r : dirty) h = qHashMulti(h, r.x(), r.y(), r.width(), r.height());
    return h;
}

std::optional<QRegion> Layout::changedFrom(const Layout& before, double pixelScale) const {
    if (!root_.node || !before.root_.node || root_.rect != before.root_.rect) return std::nullopt;
    std::vector<Differing> differing;
    differingBoxes(before.root_, root_, QTransform(), differing);
    const double s = pixelScale > 0 ? pixelScale : 1;
    QRegion out;
    // Two points of slack, as partial drawing allows glyphs and antialiased edges.
    for (const Differing& d : differing)
        for (const LayoutBox* box : {d.a, d.b})
            if (const QRectF a = d.toRoot.mapRect(visualBounds(*box)).adjusted(-2, -2, 2, 2); !a.isEmpty())
                out += QRectF(a.topLeft() * s, a.size() * s).toAlignedRect();
    return out;
}

std::vector<Layout::TimelineSite>& Layout::sites() const {
    if (!sites_.found) {
        // Found once per tree (a step keeps them unless what it replaced held timelines of its own).
        sites_.list.clear();
        SitePath path;
        if (root_.node) collectSites(const_cast<LayoutBox&>(root_), QTransform(), false, -1, path, sites_.list);
        sites_.found = true;
    }
    return sites_.list;
}

void Layout::findNextUpdate() {
    std::vector<const LayoutBox*> all;
    if (sites_.found) for (const TimelineSite& site : sites_.list) all.push_back(site.box);
    else timelineBoxes(root_, all);
    nextUpdate_.reset();
    frameRate_ = 0;
    for (const LayoutBox* t : all) {
        const TimelineStep& step = *timelineStepOf(*t);
        if (!step.next) continue;
        if (!nextUpdate_ || *step.next < *nextUpdate_) nextUpdate_ = step.next;
        frameRate_ = std::max(frameRate_, step.fps);
    }
}

std::optional<Layout::Next> Layout::nextSteps() const {
    if (!root_.node || !nextUpdate_) return std::nullopt;
    const std::vector<TimelineSite>& list = sites();
    Next next{*nextUpdate_, {}};
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& n = timelineStepOf(*list[i].box)->next;
        if (!n || *n > next.at) continue;
        // Putting an entry back would move the boxes of the timelines inside it.
        for (const TimelineSite& site : list)
            if (site.enclosing == int(i)) return std::nullopt;
        next.boxes.push_back(list[i].box);
    }
    return next;
}

std::optional<Layout::Entry> Layout::entry(const LayoutBox* timeline) const {
    const std::vector<TimelineSite>& list = sites();
    if (std::none_of(list.begin(), list.end(), [&](const TimelineSite& s) { return s.box == timeline; })) return std::nullopt;
    const auto arena = stepArenas_.find(timeline);
    return Entry{*timeline, arena != stepArenas_.end() ? arena->second : std::shared_ptr<const void>(arena_)};
}

void Layout::putEntry(const LayoutBox* timeline, Entry entry) {
    const std::vector<TimelineSite>& list = sites();
    const auto site = std::find_if(list.begin(), list.end(), [&](const TimelineSite& s) { return s.box == timeline; });
    if (site == list.end()) return;
    *site->box = std::move(entry.box);
    stepArenas_[timeline] = std::move(entry.views);
    // The ancestors' memos took in the entry that was there.
    for (LayoutBox* a : site->ancestors) {
        a->ink.reset();
        a->holes.reset();
        a->kept.reset();
    }
    findNextUpdate();
}

std::optional<QRegion> Layout::restep(const QDateTime& now, double pixelScale, std::vector<Stepped>* stepped, bool entries) {
    if (stepped) stepped->clear();
    if (!root_.node) return QRegion();
    std::vector<TimelineSite>& sites = this->sites();
    // The due timelines, outermost only: what lies inside one steps with it.
    const qint64 nowMs = now.toMSecsSinceEpoch();
    std::vector<char> isDue(sites.size(), 0);
    std::vector<size_t> due;
    for (size_t i = 0; i < sites.size(); ++i) {
        const TimelineSite& site = sites[i];
        const TimelineStep* step = timelineStepOf(*site.box);
        isDue[i] = step->next && step->next->toMSecsSinceEpoch() <= nowMs;
        if (!isDue[i]) continue;
        bool inner = false;
        for (int e = site.enclosing; e >= 0 && !inner; e = sites[size_t(e)].enclosing) inner = isDue[size_t(e)];
        if (inner) continue;
        if ((!step->ambient && !entries) || site.spread) return std::nullopt;
        due.push_back(i);
    }
    // A timeline's next entry, laid out where the last one was placed, keeps the layout around it
    // only when every size and baseline its parents asked of it stays the same.
    std::vector<std::unique_ptr<LayoutContext>> contexts;
    for (const size_t i : due) {
        const LayoutBox& b = *sites[i].box;
        const TimelineStep* step = timelineStepOf(b);
        auto& ctx = contexts.emplace_back(std::make_unique<LayoutContext>(dueEntryDate(b, now)));
        if (step->ambient) continue;
        if (!step->asked) return std::nullopt;
        for (const auto& [p, size] : step->asked->sizes) {
            const QSizeF answer = b.node->size(p, *b.env, *ctx);
            if (answer.width() != size.width() || answer.height() != size.height()) return std::nullopt;
        }
        for (const auto& [p, last, baseline] : step->asked->baselines)
            if (b.node->baseline(p, *b.env, *ctx, last) != baseline) return std::nullopt;
    }
    const double s = pixelScale > 0 ? pixelScale : 1;
    QRegion changed;
    // Where a box may draw, in device pixels: its bounds rounded out, its holes rounded in.
    auto area = [&](const LayoutBox& b, const QTransform& toRoot) {
        const QRectF bounds = toRoot.mapRect(visualBounds(b));
        QRegion r(QRectF(bounds.topLeft() * s, bounds.size() * s).toAlignedRect());
        if (toRoot.type() > QTransform::TxScale) return r;
        for (const QRectF& hole : visualHoles(b)) {
            const QRectF h = toRoot.mapRect(hole);
            const QPoint tl(int(std::ceil(h.left() * s)), int(std::ceil(h.top() * s)));
            const QPoint br(int(std::floor(h.right() * s)) - 1, int(std::floor(h.bottom() * s)) - 1);
            if (br.x() >= tl.x() && br.y() >= tl.y()) r -= QRect(tl, br);
        }
        return r;
    };
    bool nested = false;
    for (size_t n = 0; n < due.size(); ++n) {
        const size_t i = due[n];
        const TimelineSite& d = sites[i];
        LayoutBox* b = d.box;
        for (size_t k = i + 1; k < sites.size() && !nested; ++k) nested = sites[k].enclosing == int(i);
        LayoutContext& ctx = *contexts[n];
        // Placed as a full layout places it, before rounding.
        LayoutBox next = ctx.place(*b->node, *b->env, timelineStepOf(*b)->placed, b->proposal);
        if (pixelScale > 0) roundBox(next, pixelScale);
        // Only what the new entry draws differently: a clock's hands, not the names beside them.
        std::vector<Differing> differing;
        differingBoxes(*b, next, d.toRoot, differing);
        QRegion own;
        for (const Differing& x : differing) {
            const QRectF bounds = visualBounds(*x.a);
            std::vector<QRectF> holes = visualHoles(*x.a);
            if (!sameRects({bounds}, {visualBounds(*x.b)}) || !sameRects(holes, visualHoles(*x.b))) {
                own += area(*x.a, x.toRoot) + area(*x.b, x.toRoot);
                continue;
            }
            // An entry drawn in the same place as the last (a rim's colours) has one area, the
            // same from step to step.
            auto& last = sites[i].lastArea;
            if (!(differing.size() == 1 && last && last->scale == s && last->toRoot == x.toRoot &&
                  sameRects({last->bounds}, {bounds}) && sameRects(last->holes, holes)))
                last = TimelineSite::Area{bounds, std::move(holes), x.toRoot, s, area(*x.a, x.toRoot)};
            own += last->pixels;
        }
        // The old entry's own timelines go with it (their views lived in their steps' arenas).
        std::vector<const LayoutBox*> inside;
        for (const auto& c : b->children) timelineBoxes(c, inside);
        for (const LayoutBox* t : inside) stepArenas_.erase(t);
        *b = std::move(next);
        stepArenas_[b] = ctx.arena();
        changed += own;
        // The new subtree starts without memos; those above it took in the old one.
        for (LayoutBox* a : d.ancestors) {
            a->ink.reset();
            a->holes.reset();
            a->kept.reset();
        }
        if (!stepped) continue;
        Stepped st{b, own, {}};
        // Drawn over what lies beneath it only when nothing between it and the root draws
        // through a layer.
        if (d.inPlace) {
            st.path.assign(d.ancestors.begin(), d.ancestors.end());
            st.path.push_back(b);
        }
        stepped->push_back(std::move(st));
    }
    if (nested) sites_.found = false;
    findNextUpdate();
    return changed;
}

Layout render(const View& view, QPainter& p, QSizeF size, LayoutOptions options) {
    if (options.pixelScale > 0) options.pixelScale = deviceScale(p);
    Layout l = layout(view, size, options);
    l.paint(p);
    return l;
}

QImage renderImage(const View& view, QSizeF size, double scale, LayoutOptions options) {
    scale = std::isfinite(scale) && scale > 0 ? scale : 1.0;
    const int w = std::clamp(int(std::ceil(size.width() * scale - 1e-9)), 1, 16384);
    const int h = std::clamp(int(std::ceil(size.height() * scale - 1e-9)), 1, 16384);
    // In memory that takes few page faults: a sheet or a screen is tens of megabytes, touched
    // first by the fill below.
    QImage img = largeImage(QSize(w, h), QImage::Format_ARGB32_Premultiplied);
    if (img.isNull()) return img;
    img.fill(Qt::transparent);
    if (ratioApplies(scale)) img.setDevicePixelRatio(scale);
    {
        QPainter p;
        beginScaled(p, img, scale);
        render(view, p, size, options);
    }
    img.setDevicePixelRatio(scale);
    return img;
}

}  // namespace kb::view
