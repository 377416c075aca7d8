/*
 * Keeps the live set of widgets, their stored list and the attached screens in step. load() opens
 * the stored records, then ensureAllVisible() matches them with the displays and places them as a
 * group; later screen signals run that same matching through a timer. Adding, removing and
 * applying an arrangement alter controllers_ first, then announce it, save and update demand,
 * because those steps read the new set. The order of controllers_ is the stored order and the
 * stacking order within a level. load() has to run before the first save(), which otherwise
 * replaces the stored list without the records load() sets aside.
 */
#include "main/widgets/WidgetManager.h"

#include "main/core/AppSettings.h"
#include "main/services/ActivityTracker.h"
#include "main/services/SystemMonitor.h"
#include "main/skins/SkinRegistry.h"
#include "main/widgets/ScreenModel.h"
#include "main/widgets/WidgetGeometry.h"
#include "main/widgets/WidgetLayout.h"
#include "main/widgets/WidgetPanel.h"
#include "platform/UserDefaults.h"
#include "platform/x11/WindowLevels.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <utility>

namespace kb {

WidgetManager& WidgetManager::shared() {
    static WidgetManager* instance = new WidgetManager();  // kept until the process ends
    return *instance;
}

WidgetManager::WidgetManager(QObject* parent) : QObject(parent) {}

WidgetManager::~WidgetManager() {
    for (auto& c : controllers_) c->close();
}

void WidgetManager::load() {
    watchScreens();
    seenDisplays_.clear();
    for (const auto& screen : ScreenModel::current().screens.list) seenDisplays_.insert(screen.id);
    const QJsonValue stored = UserDefaults::shared().value(QString::fromLatin1(storageKey));
    // Assumes the worst until decoding succeeds: a missing key is a plain first start, while a
    // value that is no string or no list leaves the flag set and the whole value in unread_ for
    // the next save.
    unreadable_ = !stored.isUndefined();
    unread_ = stored;
    unopened_ = {};
    if (stored.isString()) {
        if (std::optional<StoredWidgetList> list = StoredWidgetList::decode(stored.toString().toUtf8())) {
            // Stacked once, not once per window opened: that grows with the square of the list.
            for (const WidgetConfig& c : list->opened) open(c, true);
            restack();
            unreadable_ = !list->complete;
            // Only the records that did not decode: the others are all written back.
            unread_ = list->failed.isEmpty() ? QJsonValue(QJsonValue::Undefined)
                                             : QJsonValue(QString::fromUtf8('[' + list->failed + ']'));
            // Moved only after `complete` and `failed` have been read. The opened records now live
            // in controllers_ and the failed ones in unread_, so both are cleared here and only
            // the surplus stays for save() to append.
            unopened_ = std::move(*list);
            unopened_.opened.clear();
            unopened_.failed.clear();
            if (unopened_.leftOut > 0)
                std::fprintf(stderr,
                             "kestrelboard: %d of the %d stored widgets were left out (a desktop shows at most %d); "
                             "they stay in the settings file\n",
                             unopened_.leftOut, unopened_.leftOut + int(controllers_.size()), kMaxDesktopWidgets);
        }
    }
    emit controllersChanged();
    demandChanged();
    // Known only once all exist: which widgets stand in, and where those that cannot be reached go.
    ensureAllVisible();
}

// Neither saves nor signals, so that callers can open several widgets and do both once. With
// `loading` the restack is left to the caller as well.
WidgetController* WidgetManager::open(const WidgetConfig& config, bool loading) {
    auto controller = std::make_unique<WidgetController>(config, this, !loading);
    // A dropped controller lives on until its deferred deletion and may outlast the manager, so
    // the callback checks a weak pointer and does not capture `this`.
    QPointer<WidgetManager> weak(this);
    controller->onChange = [weak] { if (weak) weak->save(); };
    controllers_.push_back(std::move(controller));
    if (!loading) restack();
    // The pointer stays valid when the vector grows, since the vector moves only the unique_ptrs
    // and not the controllers.
    return controllers_.back().get();
}

WidgetController* WidgetManager::add(WidgetKind kind, std::optional<Skin> skin, std::optional<QPointF> point) {
    const ScreenModel m = ScreenModel::current();
    // `screen` points into `m`, which must stay alive as long as it is used. A point outside all
    // screens falls through to the main or first one.
    const WidgetPlacement::Screen* screen = point ? m.screens.containing(*point) : nullptr;
    if (!screen) screen = m.screens.mainOrFirst();
    if (!screen) return nullptr;
    // The origin is a placeholder: choosing it needs config.size(), which needs the configuration
    // first.
    WidgetConfig config(kind, skin.value_or(AppSettings::shared().defaultSkin()), WidgetScale::medium, QPointF());
    if (point) {
        config.origin = WidgetPlacement::droppedAt(*point, config.size(), m.screens);
    } else {
        // Clear of what the skins draw around the widgets too (a sign below a clock), where there
        // is room for that.
        const auto reachOf = [](const WidgetConfig& c) {
            const bool holds = reachHolder(c.skin) == OrnamentReach::Holder::each || c.kind == WidgetKind::clock;
            return holds && AppSettings::shared().showScene() ? ornamentReach(c.skin) : QMarginsF();
        };
        // Two views of the same widgets: `drawn` includes the decoration around them and is tried
        // first, `bare` is the fallback when no spot clears the decoration too.
        std::vector<QRectF> bare, drawn;
        for (const auto& c : controllers_) {
            bare.push_back(c->widgetFrame());
            drawn.push_back(WidgetLayout::withReach(c->widgetFrame(), reachOf(c->config())));
        }
        const QMarginsF own = reachOf(config);
        const QSizeF size = config.size();
        // The spot found is the lower left corner of the enlarged rectangle, y up, so the widget
        // itself sits inside it by the left and bottom reach. With a spot at (100, 200), 10 on the
        // left and 30 below, the origin becomes (110, 230).
        if (const auto spot = WidgetPlacement::firstFreeSpot(*screen, size.grownBy(own), drawn))
            config.origin = *spot + QPointF(own.left(), own.bottom());
        else
            config.origin = WidgetPlacement::freeSpot(*screen, size, bare);
    }
    WidgetController* c = open(config);
    emit controllersChanged();
    save();
    demandChanged();
    return c;
}

// Leaves the signal, the save and the demand to its callers. An empty `gone` changes nothing and
// skips the restack.
void WidgetManager::dropControllers(const std::vector<WidgetController*>& gone) {
    for (WidgetController* c : gone) c->close();
    // Stable, because the order of the widgets that remain is what gets saved and stacked.
    auto keep = std::stable_partition(controllers_.begin(), controllers_.end(), [&](const auto& c) {
        return std::find(gone.begin(), gone.end(), c.get()) == gone.end();
    });
    // The window being dropped may be delivering the click that removes it: delete after it.
    for (auto it = keep; it != controllers_.end(); ++it) it->release()->deleteLater();
    // The released entries are null by now. They have to go before restack(), which dereferences
    // every entry of controllers_.
    controllers_.erase(keep, controllers_.end());
    // The last floating one gone, what was kept over the widgets stacks as before.
    if (!gone.empty()) restack();
}

void WidgetManager::remove(WidgetController* controller) {
    const auto it = std::find_if(controllers_.begin(), controllers_.end(),
                                 [&](const auto& c) { return c.get() == controller; });
    // A null or already removed controller ends here, before anything is saved or announced.
    if (it == controllers_.end()) return;
    dropControllers({controller});
    emit controllersChanged();
    save();
    demandChanged();
}

void WidgetManager::removeAll() {
    // Collected first, as dropControllers() rearranges controllers_ while it works. Records held
    // in unopened_ are not touched and remain stored even when no widget is left.
    std::vector<WidgetController*> all;
    for (const auto& c : controllers_) all.push_back(c.get());
    dropControllers(all);
    emit controllersChanged();
    save();
    demandChanged();
}

QScreen* WidgetManager::targetScreen(QScreen* given) const {
    if (given) return given;
    const ScreenModel m = ScreenModel::current();
    return m.qtScreen(m.screens.mainOrFirst());
}

std::vector<WidgetController*> WidgetManager::controllers(QScreen* screen) const {
    std::vector<WidgetController*> result;
    const ScreenModel m = ScreenModel::current();
    const WidgetPlacement::Screen* s = m.of(screen);
    if (!s) return result;
    for (const auto& c : controllers_)
        if (WidgetPlacement::belongsTo(c->placed(), *s, m.screens))
            result.push_back(c.get());
    return result;
}

void WidgetManager::removeAll(QScreen* screen) { dropControllers(controllers(screen)); }

bool WidgetManager::applyPreset(Skin skin, const std::vector<WidgetConfig>& placed, bool withWallpaper, QScreen* screen) {
    QScreen* target = targetScreen(screen);
    // Checked before the removal, so a call that fails leaves the present widgets alone.
    if (!target) return false;
    removeAll(target);
    for (const WidgetConfig& c : placed) open(c);
    emit controllersChanged();
    AppSettings::shared().setDefaultSkin(skin);
    // With two or more screens only the target gets the wallpaper; with one, the empty list stands
    // for all screens.
    if (withWallpaper && hooks.applyWallpaper)
        hooks.applyWallpaper(skin, QGuiApplication::screens().size() >= 2 ? QList<QScreen*>{target} : QList<QScreen*>{});
    save();
    demandChanged();
    if (hooks.syncAppearance) hooks.syncAppearance();
    return true;
}

bool WidgetManager::applySaved(const std::vector<WidgetConfig>& placed, std::optional<Skin> wallpaperSkin,
                               bool withWallpaper, QScreen* screen) {
    QScreen* target = targetScreen(screen);
    if (!target) return false;
    removeAll(target);
    for (WidgetConfig c : placed) {
        // The same saved desktop can be applied twice, for instance once per screen, and keeping
        // its ids would then give two widgets the same one.
        c.id = QUuid::createUuid();
        c.forgetDisplay();
        open(c);
    }
    emit controllersChanged();
    if (withWallpaper && wallpaperSkin && hooks.applyWallpaper)
        hooks.applyWallpaper(*wallpaperSkin,
                             QGuiApplication::screens().size() >= 2 ? QList<QScreen*>{target} : QList<QScreen*>{});
    save();
    demandChanged();
    return true;
}

// Levels come first: stackingOrder() sorts the panels by the level each window has at that moment.
void WidgetManager::applyLayer() {
    for (const auto& c : controllers_) c->applyLayer();
    restack();
    updateOverlap();
}

// Asks the windows, not the configurations, so a widget hidden while its display is away does not
// count.
bool WidgetManager::anyFloating() const {
    return std::any_of(controllers_.begin(), controllers_.end(), [](const auto& c) {
        return c->panel()->isVisible() && WindowLevels::level(c->panel()) == WindowLevel::floating;
    });
}

// Groups by level and keeps list order inside each group. With A and C at desktop level, B
// floating, decoration D beneath, backdrop E and dialog F, the list A, B, C gives D, A, C, E, B,
// F.
QList<QWidget*> WidgetManager::stackingOrder(const QList<QWidget*>& beneath) const {
    QList<QWidget*> order = beneath;
    auto widgetsAt = [&](WindowLevel level) {
        for (const auto& c : controllers_)
            if (WindowLevels::level(c->panel()) == level) order.push_back(c->panel());
    };
    widgetsAt(WindowLevel::desktopWidget);
    order += editBackdropWindows();
    widgetsAt(WindowLevel::floating);
    order += dialogWindows();
    return order;
}

QList<QWidget*> WidgetManager::editBackdropWindows() const {
    return hooks.editBackdropWindows ? hooks.editBackdropWindows() : QList<QWidget*>{};
}

QList<QWidget*> WidgetManager::dialogWindows() const { return hooks.dialogWindows ? hooks.dialogWindows() : QList<QWidget*>{}; }

void WidgetManager::restack(const QList<QWidget*>& beneath) {
    if (hooks.beforeRestack) hooks.beforeRestack();
    WindowLevels::restack(stackingOrder(beneath));
}

void WidgetManager::updateOverlap() {
    if (hooks.updateOverlap) hooks.updateOverlap();
}

// The setting and the backdrops are in place before applyLayer(), whose restack asks the hook for
// the backdrop windows.
void WidgetManager::setEditing(bool on) {
    AppSettings& settings = AppSettings::shared();
    if (settings.editing() == on) return;
    settings.setEditing(on);
    if (hooks.setEditBackdrops) hooks.setEditBackdrops(on);
    applyLayer();
}

void WidgetManager::ensureAllVisible() {
    const ScreenModel m = ScreenModel::current();
    // Only added to here, never pruned, so a display that is unplugged still counts as seen.
    for (const auto& screen : m.screens.list) seenDisplays_.insert(screen.id);
    for (const auto& c : controllers_) {
        const std::optional<QString>& display = c->config().display;
        // True only for a widget that names a display already seen; one without a display, or with
        // one not met since loading, passes false.
        c->syncDisplay(display && seenDisplays_.contains(*display));
        c->followDisplay();
    }
    // Every screen shows its widgets at the user's places when it can, else laid out for it; the
    // places chosen for a screen are shown, never stored, so the user's come back with the room.
    std::vector<WidgetGeometry::Stored> stored;
    // Runs parallel to `stored`: detached widgets are in neither, so an index here is not one into
    // controllers_. With A, B, C and B detached, placing[1] is C.
    std::vector<WidgetController*> placing;
    for (const auto& c : controllers_) {
        if (c->detached()) continue;
        stored.push_back(c->stored(m.screens));
        placing.push_back(c.get());
    }
    // What the skins draw around an arrangement where the user placed it.
    const WidgetGeometry::DrawnAround drawnAround = [&](const std::vector<size_t>& arrangement,
                                                       const std::vector<QRectF>& frames) -> std::optional<QRectF> {
        if (!AppSettings::shared().showScene()) return std::nullopt;
        std::vector<std::pair<Skin, WidgetKind>> widgets;
        for (size_t i : arrangement) widgets.emplace_back(placing[i]->config().skin, placing[i]->config().kind);
        return WidgetGeometry::drawnAroundGroup(widgets, frames);
    };
    const std::vector<QPointF> places = WidgetGeometry::shownPlaces(stored, m.screens, drawnAround);
    // Held entries keep the place they have; the others move to the computed one.
    for (size_t i = 0; i < places.size(); ++i)
        if (!stored[i].held) placing[i]->placeAt(places[i]);
    restack();
    if (hooks.refreshScene) hooks.refreshScene();
    emit displaysMatched();
}

// Screens are compared by id because `m` is a fresh snapshot, and `screen` may belong to another
// one.
void WidgetManager::keepChosenPlaces(const WidgetPlacement::Screen& screen, const WidgetController* moved) {
    const ScreenModel m = ScreenModel::current();
    for (const auto& c : controllers_) {
        const WidgetPlacement::Screen* on = m.screens.screenOf(c->widgetFrame());
        if (c.get() != moved && !c->detached() && c->relocated() && on && on->id == screen.id)
            c->keepShownPlace(m.screens, *on);
    }
}

// Counts hidden widgets too, since only the kind is looked at. start() is called again on each
// change while an activity widget exists, so it must tolerate repeated calls.
void WidgetManager::demandChanged() {
    auto any = [&](WidgetKind kind) {
        return std::any_of(controllers_.begin(), controllers_.end(), [kind](const auto& c) { return c->config().kind == kind; });
    };
    SystemMonitor::shared().setWantsProcesses(any(WidgetKind::processes));
    if (any(WidgetKind::activity)) ActivityTracker::shared().start();
    else ActivityTracker::shared().stop();
    updateOverlap();
}

void WidgetManager::save() {
    std::vector<WidgetConfig> configs;
    configs.reserve(controllers_.size());
    for (const auto& c : controllers_) {
        // Has to precede the copy, or the stored configuration would carry the earlier display.
        c->rememberDisplay();
        configs.push_back(c->config());
    }
    UserDefaults& defaults = UserDefaults::shared();
    const QString key = QString::fromLatin1(storageKey);
    const QString text = QString::fromUtf8(unopened_.encode(configs));
    // Taken out at once, so the unread part is offered for keeping aside by a single save; later
    // saves write the list alone.
    const QJsonValue unread = std::exchange(unread_, QJsonValue(QJsonValue::Undefined));
    // What could not be read goes aside in the write that replaces it, and never costs the
    // widgets their save: without room for both, the list is saved alone and the copy given up.
    if (unread.isUndefined()) {
        defaults.set(key, text);
    } else if (!defaults.setKeepingAside(key, text, QString::fromLatin1(unreadableKey), unread)) {
        std::fprintf(stderr,
                     "kestrelboard: the settings file has no room to keep what could not be read of the stored widget "
                     "list; the widgets were saved without it\n");
        defaults.set(key, text);
    }
    if (hooks.refreshScene) hooks.refreshScene();
}

void WidgetManager::watchScreens() {
    // A second load() would otherwise connect everything twice and add another timer.
    if (watchingScreens_) return;
    watchingScreens_ = true;
    // Several screen signals arrive for one change, and the window manager sets the work area a
    // moment after the screen changed: re-match once, after they settle, so that no widget is moved
    // for a work area that is about to change.
    auto* pending = new QTimer(this);
    pending->setSingleShot(true);
    // Each signal restarts the wait. Signals at 0, 100 and 200 ms lead to one run at about 450 ms.
    pending->setInterval(screensSettleMilliseconds);
    connect(pending, &QTimer::timeout, this, &WidgetManager::ensureAllVisible);
    auto watch = [this, pending](QScreen* s) {
        connect(s, &QScreen::geometryChanged, pending, qOverload<>(&QTimer::start));
        connect(s, &QScreen::availableGeometryChanged, pending, qOverload<>(&QTimer::start));
    };
    for (QScreen* s : QGuiApplication::screens()) watch(s);
    // The loop above reaches just the screens present at that time, so a new one needs its own
    // geometry connections before the timer starts.
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [pending, watch](QScreen* s) {
        watch(s);
        pending->start();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, pending, qOverload<>(&QTimer::start));
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, pending, qOverload<>(&QTimer::start));
}

}  // namespace kb
