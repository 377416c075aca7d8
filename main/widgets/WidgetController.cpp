#include "main/widgets/WidgetController.h"

#include "main/widgets/WidgetBody.h"
#include "main/skins/SkinRegistry.h"

#include "main/core/AppSettings.h"
#include "main/core/ThemeAccent.h"
#include "main/widgets/ScreenModel.h"
#include "main/widgets/WidgetManager.h"
#include "main/widgets/WidgetPanel.h"
#include "main/widgets/WidgetRootView.h"
#include "platform/DisplayID.h"
#include "platform/ScreenCoordinates.h"
#include "platform/desktop/AsyncDesktopPicture.h"
#include "platform/x11/DesktopChanges.h"
#include "platform/x11/WindowLevels.h"
#include "platform/x11/X11.h"

#include <QCursor>
#include <QEasingCurve>
#include <QGuiApplication>
#include <QMenu>
#include <QPropertyAnimation>
#include <QScopedValueRollback>
#include <QScreen>
#include <QWindow>
#include <cmath>

namespace kb {

namespace {
WidgetManager* managerOf(const QObject* c) { return qobject_cast<WidgetManager*>(c->parent()); }
}  // namespace

WidgetController::WidgetController(const WidgetConfig& config, QObject* parent, bool bringBack)
    : QObject(parent), config_(config.normalized()) {
    // The stored origin is measured from the bottom of the primary screen, which may be another
    // one or of another size by now; the offset from the widget's own display is not.
    if (const auto home = WidgetGeometry::onDisplay(config_.display, config_.displayOffset, ScreenModel::current().screens))
        config_.origin = *home;
    memoryStale_ = !config_.display || !config_.displayOffset;
    panel_ = std::make_unique<WidgetPanel>(WidgetGeometry::panelFrame(config_.origin, config_.size()));
    panel_->setWindowTitle(title(config_.kind));
    // Made at its level from the start: a window made at one level and moved to another before it
    // is first shown is made again by Qt at that show.
    WindowLevels::prepare(panel_.get(), layerLevel());
    panel_->watchWindow();

    QPointer<WidgetController> weak(this);
    panel_->hostingView()->setContent([weak] { return weak ? widgetRootView(*weak) : view::View(); });
    panel_->hostingView()->onHover = [weak](bool entered) { if (weak) weak->hoverChanged(entered); };
    panel_->isLocked = [] { return AppSettings::shared().locked() && !AppSettings::shared().editing(); };
    panel_->onDragEnded = [weak] { if (weak) weak->dragEnded(); };
    panel_->onMovedByOthers = [weak] { if (weak) weak->movedByOthers(); };
    panel_->onContextMenu = [weak](QPoint p) { if (weak) weak->openContextMenu(p); };
    panel_->onOccluded = [weak](bool on) { if (weak) weak->setUnexposed(on); };
    panel_->toolTipAt = [weak](QPointF p) { return weak ? weak->toolTipAt(p) : QString(); };
    // At a screen's top edge the toolbar moves into the body: what the window takes and shows follows.
    panel_->onPlaced = [weak] {
        if (!weak || weak->resizing_ || toolbarRect(*weak) == weak->toolbarTaken_) return;
        weak->updateInputRegion();
        weak->redraw();
    };

    hideTask_.setSingleShot(true);
    hideTask_.setInterval(hoverEndMilliseconds);
    // X reports a leave when the window moves or changes size under a pointer that stays on it, and
    // no enter follows: the hover ends once the pointer has gone.
    connect(&hideTask_, &QTimer::timeout, this, [this] {
        const bool stays = pointerOver() == true && x11::topLevelUnderPointer() == x11::topLevelOf(panel_->winId());
        if (stays) return hideTask_.start();
        setHovering(false);
    });

    toolbarAnimation_.setDuration(toolbarFadeMilliseconds);
    toolbarAnimation_.setEasingCurve(QEasingCurve::OutCubic);
    connect(&toolbarAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        toolbarOpacity_ = v.toDouble();
        redraw();
    });

    fade_ = new QPropertyAnimation(panel_.get(), "windowOpacity", this);
    fade_->setDuration(fadeMilliseconds);

    connect(&AppSettings::shared(), &AppSettings::changed, this, [this](AppSettings::Key key) {
        using Key = AppSettings::Key;
        if (key == Key::editing) {
            updateInputRegion();
            if (AppSettings::shared().editing()) syncHover();
            updateToolbar();
        }
        if (key == Key::editing || key == Key::animations || key == Key::clickToOpen) redraw();
    });
    connect(&ThemeAccent::shared(), &ThemeAccent::revisionChanged, this, &WidgetController::redraw);
    // A frosted pane shows the desktop picture, whose answer comes in the background.
    connect(&AsyncDesktopPicture::shared(), &AsyncDesktopPicture::changed, this, &WidgetController::redraw);
    connectFace();
    // Without a compositing manager the window is shaped to what it draws; the manager may come
    // and go while the widget lives.
    panel_->setShaped(x11::connection() && !x11::compositorRunning());
    connect(&DesktopChanges::shared(), &DesktopChanges::compositorChanged, this,
            [this](bool running) { panel_->setShaped(x11::connection() && !running); });

    applyLayer();
    updateInputRegion();

    if (config_.display && !DisplayID::screen(*config_.display)) {
        detached_ = true;
        return;
    }
    if (!bringBack) {
        // Mapped once the manager has placed the whole list: never seen first at a place meant
        // for another screen.
        placePending_ = true;
        return;
    }
    showPanel();
    ensureVisible();
}

WidgetController::~WidgetController() {
    if (popover_) delete popover_.data();
}

QRectF WidgetController::widgetFrame() const { return WidgetGeometry::widgetFrame(panel_->frameRect(), config_.size()); }

QScreen* WidgetController::screen() const {
    const ScreenModel m = ScreenModel::current();
    return m.qtScreen(m.screens.screenOf(widgetFrame()));
}

WindowLevel WidgetController::layerLevel() const {
    const AppSettings& s = AppSettings::shared();
    const bool floating = config_.pinned || s.editing() || s.layer() == WidgetLayer::floating;
    return floating ? WindowLevel::floating : WindowLevel::desktopWidget;
}

void WidgetController::applyLayer() { WindowLevels::setLevel(panel_.get(), layerLevel()); }

void WidgetController::update(const std::function<void(WidgetConfig&)>& change) {
    WidgetConfig next = config_;
    change(next);
    next = next.normalized();
    const QSizeF oldSize = config_.size();
    const bool moved = next.origin != config_.origin;
    const bool resized = next.size() != oldSize;
    const QPointF bar = resized ? toolbarOnScreen() : QPointF();
    config_ = std::move(next);
    if (resized) {
        resizedFrom(oldSize, bar);  // from the settings: the top-left corner stays too
    } else if (moved && presence() == WidgetGeometry::Presence::home) {
        relocated_ = atKeptPlace_ = false;
        memoryStale_ = true;
        moveOriginTo(config_.origin);
    }
    placeSettings();
    updateInputRegion();
    emit configChanged();
    redraw();
    applyLayer();
    if (onChange) onChange();
    if (auto* m = managerOf(this)) {
        m->restack();
        m->updateOverlap();
    }
}

void WidgetController::resizeKeepingTopLeft(const std::function<void(WidgetConfig&)>& change) {
    const QSizeF oldSize = config_.size();
    const QPointF bar = toolbarOnScreen();
    change(config_);
    config_ = config_.normalized();
    resizedFrom(oldSize, bar);
    placeSettings();
    updateInputRegion();
    emit configChanged();
    redraw();
    if (onChange) onChange();
}

void WidgetController::setSkin(Skin skin) {
    resizeKeepingTopLeft([skin](WidgetConfig& c) { c.skin = skin; });
}

void WidgetController::setScale(WidgetScale scale) {
    resizeKeepingTopLeft([scale](WidgetConfig& c) { c.scale = scale; });
}

void WidgetController::togglePinned() {
    config_.pinned = !config_.pinned;
    emit configChanged();
    redraw();
    applyLayer();
    if (onChange) onChange();
    if (auto* m = managerOf(this)) {
        m->restack();
        m->updateOverlap();
    }
}

void WidgetController::resizedFrom(const QSizeF& oldSize, const QPointF& toolbar) {
    const QSizeF size = config_.size();
    const WidgetPlacement::Screens screens = ScreenModel::current().screens;
    // The places stored keep their top-left corners, whatever the screen shows: a smaller size
    // comes back to them. One that no longer fits its screen shows whole there until then.
    const double dy = oldSize.height() - size.height();
    config_.origin.ry() += dy;
    if (config_.displayOffset) config_.displayOffset->ry() += dy;
    for (ScreenPlace& p : config_.screenPlaces) p.offset.ry() += dy;
    config_.grownPastEdge = !fitsItsPlaces(screens);
    // Shown at its stored place, or where it shows with its top-left corner kept; whole on its
    // screen either way, moved the least, as a drop is.
    const std::optional<QPointF> place = relocated_ ? std::nullopt : storedPlace(screens);
    const QRectF from = place ? QRectF(*place, size) : WidgetGeometry::widgetFrame(panel_->frameRect(), oldSize);
    toolbarShift_ = {};
    {
        // What the window takes follows once the toolbar has its place (the callers update it): the
        // pointer over the toolbar never finds itself outside the window in between.
        const QScopedValueRollback<bool> resizing(resizing_, true);
        panel_->setFrameRect(WidgetGeometry::panelFrame(WidgetPlacement::resizedAt(from, size, screens), size));
    }
    // What the user clicked stays under the pointer, where an edge pushes the body: the toolbar keeps
    // its place on the screen as far as the window reaches, and the settings view stays where it is.
    const QRectF p = ScreenCoordinates::toQt(panel_->frameRect());
    toolbarShift_ = WidgetGeometry::toolbarShift(toolbarRect(*this), toolbar - p.topLeft(), toolbarControlsWidth(*this), p.size());
    settingsBody_ = ScreenCoordinates::toQt(widgetFrame());
}

QPointF WidgetController::toolbarOnScreen() const {
    return ScreenCoordinates::toQt(panel_->frameRect()).topLeft() + toolbarRect(*this).topLeft();
}

bool WidgetController::fitsItsPlaces(const WidgetPlacement::Screens& screens) const {
    const QSizeF size = config_.size();
    const auto fits = [&](const QPointF& origin, const QRectF& area) {
        const QRectF body(origin, size);
        return WidgetPlacement::resizedAt(body, size, area) == body.topLeft();
    };
    // Its own place on the screen it was made for, wherever that screen is now.
    if (config_.displayOffset && config_.displayArea) {
        if (!fits(*config_.displayOffset, *config_.displayArea)) return false;
    } else if (const WidgetPlacement::Screen* on = screens.screenOf(QRectF(config_.origin, size))) {
        if (!fits(config_.origin, on->visibleFrame)) return false;
    }
    const ScreenPlace* kept = keptPlace(screens);
    return !kept || fits(kept->offset, kept->area);
}

// The window takes the size of the widget it shows, never the one the window system reports for
// it, which lags behind while the window moves to a screen of another scale.
void WidgetController::moveOriginTo(const QPointF& origin) {
    showAt(origin);
    syncOriginFromPanel();
    config_.grownPastEdge = false;  // a new place: what it leaves past an edge is the user's
}

void WidgetController::showAt(const QPointF& origin) {
    const QRectF frame = WidgetGeometry::panelFrame(origin, config_.size());
    // Moved elsewhere, the toolbar goes back over the body.
    if (ScreenCoordinates::toQt(frame).toRect() != ScreenCoordinates::toQt(panel_->frameRect()).toRect())
        toolbarShift_ = {};
    panel_->setFrameRect(frame);
    placeSettings();
}

void WidgetController::syncOriginFromPanel() {
    const QRectF p = panel_->frameRect();
    config_.origin = QPointF(p.x() + margin, p.y() + margin);
}

void WidgetController::dragEnded() {
    auto* manager = managerOf(this);
    const ScreenModel m = ScreenModel::current();
    const QRectF f = widgetFrame();
    const WidgetPlacement::Screen* s = m.screens.screenOf(f);
    if (!s) s = m.screens.mainOrFirst();
    std::optional<QPointF> at;
    if (s) {
        std::vector<QRectF> others;
        if (manager)
            for (const auto& c : manager->controllers())
                if (c.get() != this) others.push_back(c->widgetFrame());
        at = WidgetGeometry::snappedOrigin(f, s->visibleFrame, others);
    }
    // Nothing else moves, then or at the next start: the others its screen shows at places chosen
    // for it keep them with these screens.
    if (s && manager) manager->keepChosenPlaces(*s, this);
    if (at && (standingIn_ || relocated_ || atKeptPlace_)) {
        // Shown where the program chose (standing in, laid out) or at a place kept with these
        // screens: the move is kept with them, and its own place stays for the others; a widget
        // standing in is at home on its display when that returns.
        showAt(*at);
        keepShownPlace(m.screens, *s);
    } else {
        // Shown at its own place: the move changes it.
        relocated_ = atKeptPlace_ = false;
        memoryStale_ = true;
        if (at) moveOriginTo(*at);
        else syncOriginFromPanel();
    }
    toolbarShift_ = {};  // a new place: the toolbar back over the body
    updateInputRegion();
    redraw();  // a frosted pane shows what lies under its new place
    if (onChange) onChange();
}

// Only the user's own drags place a widget: a move of its window by anyone else is undone and never
// saved. A widget whose display has just gone keeps the window manager's move, unsaved: it is about
// to wait, hidden, for its display.
void WidgetController::movedByOthers() {
    if (detached_ || (displayAbsent() && !standingIn_)) return;
    panel_->restorePlace();
}

bool WidgetController::displayAbsent() const { return config_.display && !DisplayID::screen(*config_.display); }

void WidgetController::ensureVisible() {
    if (detached_) return;
    std::vector<QRectF> others;
    if (auto* manager = managerOf(this))
        for (const auto& c : manager->controllers())
            if (c.get() != this && !c->detached()) others.push_back(c->widgetFrame());
    const auto origin = WidgetGeometry::broughtBack(widgetFrame(), ScreenModel::current().screens, others);
    if (!origin) return;
    // A widget being added: where it lands is its place.
    moveOriginTo(*origin);
    memoryStale_ = true;
    if (onChange) onChange();
}

WidgetGeometry::Presence WidgetController::presence() const {
    using P = WidgetGeometry::Presence;
    return detached_ ? P::waiting : standingIn_ ? P::standingIn : P::home;
}

void WidgetController::rememberDisplay() {
    // The display may be gone before syncDisplay() hid the widget; the window then lies wherever
    // the window manager put it, so only the stored place counts.
    if (detached_ || standingIn_ || displayAbsent() || !memoryStale_) return;
    const auto memory =
        WidgetGeometry::remember(QRectF(config_.origin, config_.size()), ScreenModel::current().screens);
    if (!memory) return;
    config_.display = memory->display;
    config_.displayOffset = memory->offset;
    config_.displayArea = memory->area;
    memoryStale_ = false;
}

void WidgetController::syncDisplay(bool seenSinceStart) {
    using A = WidgetGeometry::DisplaySync::Action;
    const auto step = WidgetGeometry::syncDisplay(config_.display, config_.displayOffset, presence(),
                                                  ScreenModel::current().screens, seenSinceStart);
    switch (step.action) {
    case A::stay: return;
    case A::wait:
        detached_ = true;
        standingIn_ = placePending_ = relocated_ = atKeptPlace_ = false;
        panel_->hide();
        return;
    case A::standIn:
        detached_ = relocated_ = atKeptPlace_ = false;
        standingIn_ = placePending_ = true;  // shown once the manager has found it a place
        return;
    case A::returnHome:
        // Where the user placed it, whatever other widgets did meanwhile.
        detached_ = standingIn_ = placePending_ = relocated_ = atKeptPlace_ = false;
        if (step.origin) config_.origin = *step.origin;
        showAt(config_.origin);
        showPanel();
        return;
    }
}

void WidgetController::followDisplay() {
    if (presence() != WidgetGeometry::Presence::home || panel_->isDragging()) return;
    if (const auto home = WidgetGeometry::onDisplay(config_.display, config_.displayOffset, ScreenModel::current().screens))
        config_.origin = *home;
}

// Its offset from the main screen's origin (the stored origin when it remembers no offset).
QPointF WidgetController::standInPlace(const WidgetPlacement::Screens& screens) const {
    const WidgetPlacement::Screen* main = screens.mainOrFirst();
    return main && config_.displayOffset ? main->frame.topLeft() + *config_.displayOffset : config_.origin;
}

WidgetGeometry::Stored WidgetController::stored(const WidgetPlacement::Screens& screens) const {
    WidgetGeometry::Stored s;
    if (panel_->isDragging()) {
        s.frame = widgetFrame();
        s.display = config_.display;
        s.standingIn = standingIn_;
        s.held = true;
    } else {
        s = placeWith(screens);
    }
    s.holder = reachHolder(config_.skin);
    s.clock = config_.kind == WidgetKind::clock;
    if (AppSettings::shared().showScene()) s.reach = ornamentReach(config_.skin, s.frame.size());
    return s;
}

WidgetGeometry::Stored WidgetController::placeWith(const WidgetPlacement::Screens& screens) const {
    WidgetGeometry::Stored s;
    const WidgetPlacement::Screen* main = screens.mainOrFirst();
    if (const ScreenPlace* kept = keptPlace(screens)) {
        // A place the user gave it with these screens: made for the screen it shows on. Standing in
        // there, it finds room around that screen's own widgets rather than show over them.
        const WidgetPlacement::Screen* on = screens.withId(kept->display);
        s.frame = QRectF(on->frame.topLeft() + kept->offset, config_.size());
        s.area = kept->area.translated(on->frame.topLeft());
        s.display = kept->display;
        s.standingIn = standingIn_ && on == main;
    } else {
        // The screen its place was made on lies where that place is measured from.
        const WidgetPlacement::Screen* from = standingIn_       ? main
                                              : config_.display ? screens.withId(*config_.display)
                                                                : nullptr;
        s.frame = QRectF(standingIn_ ? standInPlace(screens) : config_.origin, config_.size());
        if (from && config_.displayArea && config_.displayOffset)
            s.area = config_.displayArea->translated(from->frame.topLeft());
        s.display = config_.display;
        s.standingIn = standingIn_;
    }
    if (config_.grownPastEdge && !s.standingIn)
        s.frame.moveTopLeft(s.area ? WidgetPlacement::resizedAt(s.frame, s.frame.size(), *s.area)
                                   : WidgetPlacement::resizedAt(s.frame, s.frame.size(), screens));
    return s;
}

const ScreenPlace* WidgetController::keptPlace(const WidgetPlacement::Screens& screens) const {
    const ScreenPlace* kept = config_.screenPlace(WidgetPlacement::configuration(screens));
    return kept && screens.withId(kept->display) ? kept : nullptr;
}

std::optional<QPointF> WidgetController::storedPlace(const WidgetPlacement::Screens& screens) const {
    if (standingIn_ && !keptPlace(screens)) return std::nullopt;
    return placeWith(screens).frame.topLeft();
}

void WidgetController::keepShownPlace(const WidgetPlacement::Screens& screens, const WidgetPlacement::Screen& on) {
    config_.keepScreenPlace({WidgetPlacement::configuration(screens), on.id, widgetFrame().topLeft() - on.frame.topLeft(),
                             on.visibleFrame.translated(-on.frame.topLeft())});
    relocated_ = false;
    atKeptPlace_ = true;
}

void WidgetController::placeAt(const QPointF& origin) {
    if (detached_) return;
    // A place between two pixels shows at the nearest one: that is its stored place still.
    const WidgetPlacement::Screens screens = ScreenModel::current().screens;
    const std::optional<QPointF> own = storedPlace(screens);
    relocated_ = !own || std::abs(origin.x() - own->x()) >= 0.5 || std::abs(origin.y() - own->y()) >= 0.5;
    atKeptPlace_ = !relocated_ && keptPlace(screens);
    showAt(relocated_ ? origin : *own);
    if (placePending_) {
        placePending_ = false;
        showPanel();
    }
}

WidgetConfig WidgetController::configAsShown() const {
    WidgetConfig c = config_;
    // Where it shows is what a desktop takes, whatever the screens it was placed with.
    c.screenPlaces.clear();
    if (presence() == WidgetGeometry::Presence::home) {
        if (relocated_ || atKeptPlace_ || c.grownPastEdge) c.origin = widgetFrame().topLeft();
        return c;
    }
    c.origin = standingIn_ && !placePending_ ? widgetFrame().topLeft() : standInPlace(ScreenModel::current().screens);
    // Shown on the main screen, it is that screen's widget for now (see `placed`).
    if (standingIn_) c.forgetDisplay();
    return c;
}

WidgetPlacement::Placed WidgetController::placed() const {
    return {widgetFrame(), standingIn_ ? std::nullopt : config_.display};
}

void WidgetController::setFaded(bool faded, bool hide) {
    const double target = !faded ? 1.0 : (hide ? 0.0 : fadedAlpha);
    if (faded == faded_ && (!faded || alpha_ == target)) return;
    faded_ = faded;
    WindowLevels::setClickThrough(panel_.get(), faded);
    alpha_ = target;
    fade_->stop();
    fade_->setStartValue(panel_->windowOpacity());
    fade_->setEndValue(target);
    fade_->start();
}

void WidgetController::close() {
    if (popover_) popover_->close();
    hideTask_.stop();
    panel_->hide();
    panel_->close();
}

void WidgetController::showSettings() {
    if (popover_ && popover_->isVisible()) {
        popover_->close();
        return;
    }
    auto* manager = managerOf(this);
    if (!manager || !manager->hooks.makeSettingsView) return;
    QWidget* view = manager->hooks.makeSettingsView(*this);
    if (!view) return;
    if (popover_) popover_->deleteLater();
    view->setWindowFlags(Qt::Popup);
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->adjustSize();
    popover_ = view;
    settingsBody_ = QRectF();
    placeSettings();
    view->show();
    // Placed again with the size and frame it took as it showed.
    settingsBody_ = QRectF();
    placeSettings();
    view->activateWindow();
}

// Beside the body, within the screen's available area; placed again only when the body moves. A
// change of size, which the user makes in the view, leaves it where it stands, so the control under
// the pointer stays there.
void WidgetController::placeSettings() {
    if (!popover_) return;
    const QRectF body = ScreenCoordinates::toQt(widgetFrame());
    if (body == settingsBody_) return;
    settingsBody_ = body;
    QScreen* s = QGuiApplication::screenAt(body.center().toPoint());
    if (!s) s = panel_->screen();
    if (!s) s = QGuiApplication::primaryScreen();
    if (!s) return;
    const QPoint at = WidgetGeometry::settingsPosition(body, popover_->frameGeometry().size(), s->availableGeometry());
    if (at != popover_->pos()) popover_->move(at);
}

bool WidgetController::toolbarShown() const { return AppSettings::shared().editing() && hovering_; }

void WidgetController::redraw() {
    connectFace();
    panel_->hostingView()->redraw();
}

void WidgetController::connectFace() {
    if (connectedKind_ == config_.kind) return;
    for (const QMetaObject::Connection& c : faceConnections_) disconnect(c);
    connectedKind_ = config_.kind;
    const FaceEnvironment env;
    SkinFaces::appeared(config_.kind, env);
    QPointer<WidgetController> weak(this);
    faceConnections_ = SkinFaces::observe(config_.kind, env, this,
                                          [weak](const ReadSource* source) {
                                              if (!weak) return;
                                              view::ViewHost* host = weak->panel_->hostingView();
                                              source ? host->redrawFor(*source) : host->redraw();
                                          }, &faceState_);
}

void WidgetController::hoverChanged(bool entered) {
    // A closing menu makes Qt send an enter to the window under it, even where the pointer stands
    // outside what the window takes (its clear margins), and no leave ever follows.
    if (entered && pointerOver() == false) return;
    hideTask_.stop();
    if (entered) setHovering(true);
    else hideTask_.start();
}

std::optional<bool> WidgetController::pointerOver() const {
    if (!x11::connection() || !panel_->isVisible()) return std::nullopt;
    return hoverRegion().contains(panel_->mapFromGlobal(QCursor::pos()));
}

void WidgetController::syncHover() {
    const std::optional<bool> over = pointerOver();
    if (!over) return;
    hideTask_.stop();
    setHovering(*over);
}

void WidgetController::setHovering(bool on) {
    if (hovering_ == on) return;
    hovering_ = on;
    emit hoveringChanged(on);
    updateToolbar();
}

void WidgetController::setUnexposed(bool on) {
    unexposed_ = on;
    updateOccluded();
}

void WidgetController::setCovered(bool covered) {
    covered_ = covered;
    updateOccluded();
}

// A widget nobody can see builds, paints and moves nothing; back in sight it is built afresh.
void WidgetController::updateOccluded() {
    const bool on = unexposed_ || covered_;
    if (occluded_ == on) return;
    occluded_ = on;
    panel_->hostingView()->setOnScreen(!on);
    emit occludedChanged(on);
    redraw();
}

void WidgetController::updateToolbar() {
    const double target = toolbarShown() ? 1.0 : 0.0;
    toolbarAnimation_.stop();
    if (toolbarOpacity_ == target) return redraw();
    toolbarAnimation_.setStartValue(toolbarOpacity_);
    toolbarAnimation_.setEndValue(target);
    toolbarAnimation_.start();
}

// Clicks on the transparent margins reach the window below; the toolbar strip takes the pointer
// while editing (it must see the hover that shows it).
QRegion WidgetController::hoverRegion() const {
    const QSizeF size = config_.size();
    QRegion region(WidgetGeometry::bodyRectInPanel(size).toAlignedRect());
    if (AppSettings::shared().editing()) region += toolbarRect(*this).toAlignedRect();
    return region;
}

void WidgetController::updateInputRegion() {
    toolbarTaken_ = toolbarRect(*this);
    WindowLevels::setInputRegion(panel_.get(), hoverRegion());
}

void WidgetController::showPanel() {
    panel_->show();  // stacked among our windows by the manager's restack
    panel_->watchWindow();
}

QString WidgetController::toolTipAt(QPointF point) const {
    if (!toolbarShown()) return {};
    const view::Layout& l = panel_->hostingView()->lastLayout();
    for (const QString& id : toolbarControls(config_.pinned))
        if (const auto f = l.frame(id); f && f->contains(point)) return toolbarHelp(id);
    return {};
}

void WidgetController::openContextMenu(QPoint globalPos) {
    QPointer<WidgetController> self(this);
    QMenu menu;
    fillContextMenu(menu, *this);
    menu.exec(globalPos);
    if (self) syncHover();
}

}  // namespace kb
