#include "platform/view/ViewHost.h"

#include "platform/Clock.h"
#include "platform/view/Effects.h"
#include "platform/view/SerialFills.h"
#include "platform/view/SharedFrames.h"
#include "platform/view/Ticker.h"
#include "platform/view/Timeline.h"
#include "platform/view/WindowPuts.h"

#include <QBackingStore>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <numeric>

namespace kb::view {

namespace {

constexpr size_t minCacheBudget = 2u << 20;

// How many pixels joining two rectangles of a change may add, pixels the window shows already (the
// picture's own). Where small puts go through memory shared with the server, a pixel costs us only
// a copy and the server's work follows the area: rectangles are joined far less.
qint64 joinSlack() { return WindowPuts::shared().putsShareMemory() ? 64 : 512; }

// What a window is sent through the window system's connection itself (about the buffer it writes
// out in one go).
constexpr qint64 directPutBytes = 16 * 1024;

QSize devicePixels(QSize logical, double dpr) {
    return QSize(int(std::ceil(logical.width() * dpr - 1e-6)), int(std::ceil(logical.height() * dpr - 1e-6)));
}

}  // namespace

ViewHost::ViewHost(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
}

ViewHost::~ViewHost() {
    picture_.image = QImage();
    countPicture();
}

void ViewHost::countPicture() {
    static size_t all = 0;
    const auto bytes = size_t(picture_.image.sizeInBytes());
    if (bytes == pictureBytes_) return;
    all = all + bytes - pictureBytes_;
    pictureBytes_ = bytes;
    Effects::setCacheBudget(all == 0 ? Effects::cacheBudgetBytes : std::max(all / 2, minCacheBudget));
}

void ViewHost::setContent(std::function<View()> build) {
    build_ = std::move(build);
    redraw();
}

void ViewHost::setEnvironment(const Environment& e) {
    environment_ = e;
    redraw();
}

void ViewHost::setContentScale(double scale) {
    picture_.scale = std::isfinite(scale) && scale > 0 ? scale : 1.0;
    redraw();
}

void ViewHost::redraw() {
    stale_ = true;
    if (queued_) return;
    queued_ = true;
    // Every change of one event (a reading, a setting, a hover) makes one build.
    QMetaObject::invokeMethod(this, [this] {
        queued_ = false;
        if (stale_) refresh();
    }, Qt::QueuedConnection);
}

void ViewHost::redrawFor(const ReadSource& source) {
    if (stale_ || reads_.changedSince(source)) redraw();
}

void ViewHost::setOnScreen(bool on) {
    if (onScreen_ == on) return;
    onScreen_ = on;
    if (!on) {
        Ticker::shared().cancel(this);
        stale_ = true;
        return;
    }
    redraw();
}

bool ViewHost::timerActive() const { return Ticker::shared().pending(this) && !PauseGate::shared().paused(); }

void ViewHost::refresh(bool quiet) {
    // Out of sight nothing is built; the first paint or the return on screen builds afresh.
    if (!build_ || (!quiet && (!onScreen_ || !isVisible()))) {
        stale_ = true;
        Ticker::shared().cancel(this);
        return;
    }
    SerialFills serial;
    // Everything built, laid out and drawn now reads afresh.
    reads_.clear();
    const ReadLog::Scope reading(reads_);
    const double dpr = ratio_ = devicePixelRatioF();
    picture_.ratio = dpr;
    const double scale = picture_.scale;
    QImage& picture = picture_.image;
    const QSize pixels = devicePixels(size(), dpr);
    LayoutOptions o;
    o.environment = environment_;
    ++builds_;
    stale_ = false;
    steps_.clear();
    if (picture.size() == pixels && picture.devicePixelRatio() == dpr && picture_.layout.root().node) {
        // Only what differs from the kept layout is drawn again, over the kept picture. Rounded
        // as a full drawing's painter would round it.
        if (pixelScale_.scale != scale || pixelScale_.ratio != picture.devicePixelRatio()) {
            QPainter p(&picture);
            p.scale(scale, scale);
            pixelScale_ = {scale, picture.devicePixelRatio(), deviceScale(p)};
        }
        o.pixelScale = pixelScale_.pixels;
        Layout next = kb::view::layout(build(), QSizeF(size()) / scale, o);
        const auto area = next.changedFrom(picture_.layout, o.pixelScale);
        picture_.layout = std::move(next);
        QRegion changed = area ? steps_.redraw(*area) : steps_.redraw(QRegion(picture.rect()));
        changed += composed_.find(area);
        schedule();
        if (!quiet && !changed.isEmpty() && !sendDirect(changed)) update(changed);
        if (onPicture && !changed.isEmpty()) onPicture(picture);
        return;
    }
    QImage next = scaledImage(pixels, dpr);
    {
        QPainter p(&next);
        p.scale(scale, scale);
        picture_.layout = kb::view::render(build(), p, QSizeF(size()) / scale, o);
    }
    picture = std::move(next);
    countPicture();
    composed_.find();
    schedule();
    if (!quiet) update();
    if (onPicture) onPicture(picture);
}

View ViewHost::build() {
    const std::uint64_t reads = Clock::sharedReads();
    View v = build_();
    builtFromTime_ = Clock::sharedReads() != reads;
    return v;
}

double ViewHost::pixelRatio() {
    if (ratio_ <= 0) ratio_ = devicePixelRatioF();
    return ratio_;
}

std::uint32_t ViewHost::nativeWindow() const {
    // The widget's own id is the one its window had when it was made: Qt makes the native window
    // again when a changed stacking hint meets the next show, and the widget keeps the old id.
    const QWindow* handle = window()->windowHandle();
    return handle && handle->handle() ? std::uint32_t(handle->winId()) : 0;
}

bool ViewHost::takesPictureDirectly() {
    const auto id = nativeWindow();
    if (!id || pixelRatio() != 1.0) return false;
    if (directWindow_ != id) {  // asked once of each window (a window made again is asked again)
        directWindow_ = id;
        directTakes_ = WindowPuts::shared().takesArgb32(id);
    }
    return directTakes_;
}

void ViewHost::setShownDirectly(bool on) {
    if (on == shownDirectly_) return;
    shownDirectly_ = on;
    window()->setAttribute(Qt::WA_PaintOnScreen, on);
    if (!on) window()->update();  // Qt's store shows it from now on
}

void ViewHost::showAgain(const QRegion& area) {
    ++paints_;
    QRegion shown = area & rect();
    const double dpr = devicePixelRatioF();
    if (stale_ || picture_.image.size() != devicePixels(size(), dpr) || picture_.image.devicePixelRatio() != dpr) {
        refresh(true);
        shown = rect();  // a new picture: all of it
    }
    if (picture_.image.isNull()) return;
    if (!shown.isEmpty() && !sendDirect(shown)) update(shown);
}

QPaintEngine* ViewHost::paintEngine() const { return shownDirectly_ ? nullptr : QWidget::paintEngine(); }

void ViewHost::paintEvent(QPaintEvent* e) {
    // On screen (not a grab): there is no store to paint into.
    if (shownDirectly_ && !redirected(nullptr)) return showAgain(e->region());
    ++paints_;
    SerialFills serial;
    const double dpr = devicePixelRatioF();
    if (stale_ || picture_.image.size() != devicePixels(size(), dpr) || picture_.image.devicePixelRatio() != dpr) refresh(true);
    if (picture_.image.isNull()) return;
    QPainter p(this);
    // Rectangle by rectangle, each a plain copy of the kept picture.
    for (const QRect& r : e->region()) {
        const QRectF device(QPointF(r.topLeft()) * dpr, QSizeF(r.size()) * dpr);
        p.drawImage(QRectF(r), picture_.image, device);
    }
}

void ViewHost::resizeEvent(QResizeEvent* e) {
    stale_ = true;
    QWidget::resizeEvent(e);
}

void ViewHost::schedule() {
    std::optional<qint64> next;
    if (const auto n = picture_.layout.nextUpdate()) next = n->toMSecsSinceEpoch();
    double fps = picture_.layout.frameRate();
    composed_.nextFrame(next, fps);
    if (!next || !onScreen_) return Ticker::shared().cancel(this);
    QPointer<ViewHost> self(this);
    Ticker::shared().request(this, *next, [self] { if (self) self->step(); }, fps);
}

void ViewHost::step() {
    if (stale_ || !build_ || !onScreen_ || !isVisible()) return refresh();
    picture_.ratio = pixelRatio();
    Layout& layout = picture_.layout;
    // Compared only: the entries a face is handed are dated in its own zone by the layout below.
    const qint64 nowMs = Ticker::shared().nowMs();
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(nowMs, Qt::UTC);
    composed_.composeDue(nowMs, *this);
    // Nothing else due: the composed frames were all.
    const auto next = layout.nextUpdate();
    if (!steps_.aheadDue(now) && (!next || *next > now.addMSecs(Ticker::batchMs))) return schedule();
    // Frames drawn ahead are shown; a timeline due with them that was not drawn ahead (the
    // seconds beside a pulse) steps at the same wake-up.
    if (const auto shown = steps_.showDue(now)) {
        schedule();
        if (!shown->isEmpty() && !sendDirect(*shown)) update(*shown);
        const auto after = layout.nextUpdate();
        if (!after || *after > now.addMSecs(Ticker::batchMs)) return;
    }
    // A timeline's entries read along with the rest of the view.
    const ReadLog::Scope reading(reads_);
    const double s = picture_.scale * picture_.ratio;
    std::vector<Layout::Stepped> stepped;
    // A timeline's next entry is laid out alone unless the view around it read the time.
    const auto changed = layout.restep(Ticker::shared().now(), s, &stepped, !builtFromTime_);
    if (!changed) return refresh();
    steps_.forgetUnderlaysMet(stepped);
    // A composed motion inside a timeline that stepped was laid out anew with it.
    const bool composedStepped =
        std::any_of(stepped.begin(), stepped.end(), [&](const Layout::Stepped& st) { return composed_.holds(st.box); });
    // Steps apart from each other (the hands of several dials) are each drawn over what lies
    // beneath them; steps whose pixels meet are drawn together.
    QRegion differs;
    if (StepFrames::drawnApart(stepped))
        for (const Layout::Stepped& st : stepped) differs += steps_.redraw(st.area, &st);
    else
        differs = steps_.redraw(*changed);
    // What lies beneath or over a composed motion changed: its layers are kept afresh.
    if (composedStepped || composed_.shownIn(differs)) differs += composed_.find();
    schedule();
    if (!differs.isEmpty() && !sendDirect(differs)) update(differs);
    steps_.drawAhead(composed_, builtFromTime_);
}

void ViewHost::send(const QRegion& points) {
    if (!sendDirect(points)) update(points);
}

void ViewHost::send(const std::vector<QRect>& points) {
    if (points.empty() || sendDirect(points)) return;
    QRegion area;
    for (const QRect& r : points) area += r;
    update(area);
}

bool ViewHost::sendDirect(const QRegion& area) { return sendDirect(PixelAreas::joined(area, joinSlack())); }

bool ViewHost::sendDirect(const std::vector<QRect>& rects) {
    // Only where window points are the picture's pixels and the window takes them as they are.
    if (pixelRatio() != 1.0 || picture_.image.devicePixelRatio() != 1.0) {
        setShownDirectly(false);
        return false;
    }
    QWidget* top = window();
    const auto id = nativeWindow();
    if (!id) return false;
    if (!takesPictureDirectly()) {
        setShownDirectly(false);
        return false;
    }
    WindowPuts& puts = WindowPuts::shared();
    if (shownDirectly_) {
        // The window has no store: the picture goes to it as it is.
        const QPoint offset = mapTo(top, QPoint());
        for (const QRect& r : rects) puts.put(id, picture_.image, r, r.topLeft() + offset);
        return true;
    }
    QWindow* handle = top->windowHandle();
    QBackingStore* store = top->backingStore();
    if (!handle || !handle->isExposed() || !store) return false;
    QPaintDevice* device = store->paintDevice();
    if (!device || device->devType() != QInternal::Image) return false;
    const QImage& shown = *static_cast<QImage*>(device);
    if (shown.format() != QImage::Format_ARGB32_Premultiplied) return false;
    const QPoint offset = mapTo(top, QPoint());
    const QRect bounds = std::accumulate(rects.begin(), rects.end(), QRect(), [](const QRect& a, const QRect& b) { return a | b; });
    if (!shown.rect().contains(bounds.translated(offset))) return false;
    qint64 bytes = 0;
    for (const QRect& r : rects) bytes += qint64(r.width()) * r.height() * 4;
    if (shown.constBits() != directBits_) {
        directBits_ = shown.constBits();
        directShared_ = puts.inSharedMemory(directBits_);
    }
    // A few rows go out with the connection's next write, together with what other windows sent
    // meanwhile; more than its buffer holds would be written at once anyway, so the store presents
    // them from the memory it shares with the server, and no pixels cross the connection. A store
    // in our own memory presents only what Qt painted: then everything goes through the connection.
    const bool small = bytes <= directPutBytes || !directShared_;
    QRegion sent;
    for (const QRect& r : rects) {
        // Qt's store keeps the same pixels, so whatever it shows again later (an expose) is current.
        // Written in place: it is the memory the window system reads, never to be detached.
        for (int y = r.top(); y <= r.bottom(); ++y)
            std::memcpy(const_cast<uchar*>(shown.constScanLine(y + offset.y())) + size_t(r.left() + offset.x()) * 4,
                        picture_.image.constScanLine(y) + size_t(r.left()) * 4, size_t(r.width()) * 4);
        if (small) puts.put(id, picture_.image, r, r.topLeft() + offset);
        else sent += r.translated(offset);
    }
    if (!small) store->flush(sent, handle);
    return true;
}

std::uint64_t ViewHost::sharedStepCount() { return SharedFrames::shared().stepsTaken(); }

void ViewHost::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(e);
    if (auto* action = picture_.layout.tapAt(e->position() / picture_.scale)) {
        const auto run = *action;  // the layout may be replaced while it runs
        run();
        redraw();
    }
}

void ViewHost::mouseMoveEvent(QMouseEvent* e) {
    updateHover(e->position() / picture_.scale);
    QWidget::mouseMoveEvent(e);
}

void ViewHost::leaveEvent(QEvent* e) {
    updateHover(std::nullopt);
    QWidget::leaveEvent(e);
}

void ViewHost::updateHover(std::optional<QPointF> point) {
    const auto now = point ? picture_.layout.hoversAt(*point) : std::vector<std::vector<int>>{};
    if (now == hovered_) return;
    const auto before = std::exchange(hovered_, now);
    // Leaving first, then entering, each in tree order; the actions copied before they run, since
    // a redraw may replace the layout.
    std::vector<std::pair<std::function<void(bool)>, bool>> calls;
    for (const auto& path : before)
        if (std::find(now.begin(), now.end(), path) == now.end())
            if (auto* a = picture_.layout.hoverAction(path)) calls.emplace_back(*a, false);
    for (const auto& path : now)
        if (std::find(before.begin(), before.end(), path) == before.end())
            if (auto* a = picture_.layout.hoverAction(path)) calls.emplace_back(*a, true);
    for (auto& [action, inside] : calls) action(inside);
    if (!calls.empty()) redraw();
}

bool ViewHost::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        const QString text = picture_.layout.helpAt(QPointF(help->pos()) / picture_.scale);
        if (text.isEmpty()) QToolTip::hideText();
        else  // outside text stays plain: escaped inside markup Qt cannot mistake for anything else
            QToolTip::showText(help->globalPos(),
                               QStringLiteral("<qt>") + text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")) +
                                   QStringLiteral("</qt>"),
                               this);
        return true;
    }
    if (e->type() == QEvent::ScreenChangeInternal) {
        // Another screen may show it at another ratio: drawn afresh at the one it has now.
        ratio_ = 0;
        redraw();
    }
    if (e->type() == QEvent::Hide) {
        // Hidden, it asks for no frame; shown again, it is built afresh.
        Ticker::shared().cancel(this);
        stale_ = true;
    }
    return QWidget::event(e);
}

}  // namespace kb::view
