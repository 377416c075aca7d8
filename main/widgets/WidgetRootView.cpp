/*
 * Builds what one widget's window shows, a toolbar strip and the widget body below it, along with
 * the entries of its context menu. The functions read the controller's state as it stands when
 * called and keep no state of their own, so a change shows once the view or menu is built again.
 * Toolbar taps are queued through `later`, while menu entries act directly; both hold the
 * controller weakly. The ids given to the toolbar's controls tie the drawn strip to its tooltips
 * and to the measuring of its width, so they have to agree across those functions.
 */
#include "main/widgets/WidgetRootView.h"

#include "main/core/AppSettings.h"
#include "main/core/base/Color.h"
#include "main/core/base/Fonts.h"
#include "main/core/WidgetActions.h"
#include "main/skins/SkinChrome.h"
#include "main/services/NowPlayingService.h"
#include "main/widgets/ScreenModel.h"
#include "main/widgets/WidgetBody.h"
#include "main/widgets/WidgetController.h"
#include "main/widgets/WidgetManager.h"
#include "main/widgets/WidgetPanel.h"
#include "platform/desktop/AsyncDesktopPicture.h"
#include "platform/view/Layout.h"

#include <QActionGroup>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <algorithm>

namespace kb {

using namespace kb::view;

namespace {
// The application's accent for an active toolbar control.
const QColor kAppAccent = QColor(10, 132, 255);

// Runs `f` on the controller after the current event, if the controller still exists: an action
// may remove the widget whose window is delivering the click.
std::function<void()> later(WidgetController& c, std::function<void(WidgetController&)> f) {
    // The pointer is tested twice: an empty one at the tap queues nothing, and the queued call
    // looks again because the controller may go in between. As the controller is also the call's
    // context object, Qt drops the call when it is destroyed first.
    QPointer<WidgetController> weak(&c);
    return [weak, f = std::move(f)] {
        QMetaObject::invokeMethod(
            weak.data(), [weak, f] { if (weak) f(*weak); }, Qt::QueuedConnection);
    };
}

void removeWidget(WidgetController& c) {
    // Relies on the controller being a QObject child of its manager; with another parent nothing
    // is removed.
    if (auto* manager = qobject_cast<WidgetManager*>(c.parent())) manager->remove(&c);
}

// Steps through `allSkins` in order and wraps: the last skin, or one not in the list, gives the
// first.
Skin nextSkin(Skin skin) {
    const auto it = std::find(allSkins.begin(), allSkins.end(), skin);
    return (it == allSkins.end() || it + 1 == allSkins.end()) ? allSkins.front() : *(it + 1);
}

// Empty when no track is known.
QString playingApp() {
    const auto& track = NowPlayingService::shared().track();
    return track ? track->app : QString();
}

// Opens the kind's related application; when there is none to open, the user is told what was tried.
void openRelated(WidgetKind kind) {
    // The alert hook is looked up when the failure is reported, and an unset hook leaves the
    // failure silent.
    WidgetActions::open(kind, playingApp(), [](const WidgetActions::Failure& f) {
        if (const auto& alert = WidgetManager::shared().hooks.alert) alert(f.text, f.informativeText);
    });
}

}  // namespace

// The part of the desktop picture behind the window, for skins that frost it. Nothing comes back
// for other skins, before the controller has a screen and a panel, or while no picture path is
// known yet.
std::optional<DesktopBackdrop> windowBackdrop(const WidgetController& c) {
    if (!TileChrome::frostsDesktop(c.config().skin)) return std::nullopt;
    const QScreen* screen = c.screen();
    const WidgetPanel* panel = c.panel();
    if (!screen || !panel) return std::nullopt;
    const DesktopScreen desktop = DesktopScreen::of(screen);
    // The last answer only: asking the desktop runs a tool or a bus call, far too slow for a redraw.
    const auto path = AsyncDesktopPicture::shared().keptFresh(desktop, pathRefreshSeconds * 1000);
    if (!path) return std::nullopt;
    // Qt's global coordinates run down from the top-left, as the picture does.
    const QPointF origin = QPointF(panel->geometry().topLeft() - desktop.geometry.topLeft());
    // The origin is relative to the screen: a panel at (2020, 150) on a screen starting at (1920,
    // 0) gives (100, 150).
    return DesktopBackdrop::desktop(*path, QSizeF(desktop.geometry.size()), desktop.scale, origin);
}

// Where the strip lies in panel coordinates. The place is chosen in global y-up terms, then
// flipped: with the panel's top at 300 and the strip's top at 280, y becomes 20. Only y is taken
// from that choice; x stays the default. The controller's shift is applied last. Without a panel
// the default place is returned.
QRectF toolbarRect(const WidgetController& c) {
    const QSizeF size = c.config().size();
    const QRectF inPanel = WidgetGeometry::toolbarRectInPanel(size);
    const WidgetPanel* panel = c.panel();
    if (!panel) return inPanel;
    const QRectF p = panel->frameRect();
    const QRectF body = WidgetGeometry::widgetFrame(p, size);
    const QRectF f = WidgetPlacement::toolbarFrame(body, inPanel.size(), ScreenModel::current().screens);
    // y up to the panel's y down.
    const QRectF strip(inPanel.x(), (p.y() + p.height()) - (f.y() + f.height()), inPanel.width(), inPanel.height());
    return WidgetGeometry::shiftedToolbar(strip, c.toolbarShift(), p.size());
}

// Measured from a trial layout, since the size capsule's width follows its text and the strip
// itself stretches to the full width. The right edge of the last id in `toolbarControls` counts,
// so that list has to end with the rightmost control.
double toolbarControlsWidth(WidgetController& c) {
    const view::Layout l = view::layout(widgetToolbar(c, false), QSizeF(WidgetController::toolbarWidth, WidgetController::toolbarHeight));
    const auto last = l.frame(toolbarControls(c.config().pinned).back());
    return last ? last->right() + toolbarPadding : WidgetController::toolbarWidth;
}

// The symbol's name doubles as the view's id, which `toolbarHelp` and `toolbarControls` use.
// `prominent` wins over `active` for the tint.
View toolbarButton(const QString& symbolName, double size, bool prominent, bool active, std::function<void()> action) {
    const QColor tint = prominent ? QColor(Qt::black) : (active ? kAppAccent : QColor(Qt::white));
    View v = zstack({
                 circle().fill(prominent ? QColor(Qt::white) : black(0.78)),
                 circle().strokeBorder(white(prominent ? 0 : 0.16), 1),
                 symbol(symbolName).font(Fonts::sf(size * 0.45, FontWeight::bold)).foreground(tint),
             })
                 .frame(size, size)
                 .contentShape(Shape::circle())
                 .id(symbolName);
    // An empty action leaves the button without a tap handler, which is how a non-interactive
    // toolbar is made.
    return action ? v.onTap(std::move(action)) : v;
}

// With `interactive` false the strip has the same layout but no tap handlers, so it can be
// measured or drawn hidden.
View widgetToolbar(WidgetController& c, bool interactive) {
    const WidgetConfig& config = c.config();
    auto act = [&](std::function<void(WidgetController&)> f) {
        return interactive ? later(c, std::move(f)) : std::function<void()>();
    };
    View capsuleButton =
        text(title(config.scale))
            .font(Fonts::sf(10, FontWeight::bold))
            .foreground(QColor(Qt::white))
            .padding(Edge::horizontal, 8)
            .frame(std::nullopt, 22)
            .background(Paint(black(0.78)), Shape::capsule())
            .overlay(capsule().strokeBorder(white(0.16), 1))
            .contentShape(Shape::capsule())
            .id(QStringLiteral("size"));
    // The scale is read when the queued call runs, so two quick taps advance two steps.
    if (interactive)
        capsuleButton = capsuleButton.onTap(later(c, [](WidgetController& w) { w.setScale(next(w.config().scale)); }));
    return hstack(VAlign::center, 5, {
                      toolbarButton(QStringLiteral("xmark"), 22, false, false, act(removeWidget)),
                      toolbarButton(QStringLiteral("gearshape.fill"), 22, false, false,
                                    act([](WidgetController& w) { w.showSettings(); })),
                      toolbarButton(config.pinned ? QStringLiteral("pin.fill") : QStringLiteral("pin"), 22, false,
                                    config.pinned, act([](WidgetController& w) { w.togglePinned(); })),
                      capsuleButton,
                      toolbarButton(QStringLiteral("paintpalette.fill"), 26, true, false,
                                    act([](WidgetController& w) { w.setSkin(nextSkin(w.config().skin)); })),
                  })
        .padding(Edge::horizontal, toolbarPadding)
        .frame(FlexFrame{.maxWidth = infinity, .alignment = Alignment::leading})
        .frame(std::nullopt, WidgetController::toolbarHeight)
        .background(Paint(black(0.012)))
        .id(QStringLiteral("toolbar"));
}

// The pin's id changes with its state, so the text names what a click will do. An unknown id gives
// an empty text, meaning no tooltip.
QString toolbarHelp(const QString& id) {
    if (id == QLatin1String("xmark")) return QStringLiteral("Remove widget");
    if (id == QLatin1String("gearshape.fill")) return QStringLiteral("Widget settings");
    if (id == QLatin1String("pin")) return QStringLiteral("Pin on top");
    if (id == QLatin1String("pin.fill")) return QStringLiteral("Unpin from top");
    if (id == QLatin1String("size")) return QStringLiteral("Change size");
    if (id == QLatin1String("paintpalette.fill")) return QStringLiteral("Next skin");
    return {};
}

// Ids in the left-to-right order of `widgetToolbar`; change the two together.
QStringList toolbarControls(bool pinned) {
    return {QStringLiteral("xmark"), QStringLiteral("gearshape.fill"), pinned ? QStringLiteral("pin.fill") : QStringLiteral("pin"),
            QStringLiteral("size"), QStringLiteral("paintpalette.fill")};
}

// A tap on the body does nothing while widgets are being edited.
void widgetTapped(WidgetController& c) {
    const AppSettings& settings = AppSettings::shared();
    if (settings.clickToOpen() && !settings.editing()) openRelated(c.config().kind);
}

View widgetRootView(WidgetController& c) {
    const AppSettings& settings = AppSettings::shared();
    const WidgetConfig& config = c.config();
    const QSizeF size = config.size();
    const FaceEnvironment env;
    // Animation also stops while the window is not visible.
    const bool motion = settings.animations() && !c.occluded();
    const double opacity = c.toolbarOpacity();
    QPointer<WidgetController> weak(&c);
    const View toolbar = widgetToolbar(c, c.toolbarShown()).opacity(opacity);
    // Lowered into the body where the screen has no room above it, or kept where the user clicked it
    // as the body changed size: then drawn over the body.
    const QRectF bar = toolbarRect(c);
    // False as soon as the strip was lowered or shifted. A spacer of the toolbar's height then
    // takes its slot, so the body stays where it was.
    const bool above = bar == WidgetGeometry::toolbarRectInPanel(size);
    View panel = vstack(HAlign::leading, 0, {
                            above ? toolbar : spacer(0).frame(std::nullopt, WidgetController::toolbarHeight),
                            widgetBody(config, settings.editing(), env, motion, &c.faceState(), windowBackdrop(c))
                                .contentShape(Shape::rect())
                                .onTap([weak] { if (weak) widgetTapped(*weak); }),
                            spacer(0),
                        })
                     .frame(std::max(size.width(), WidgetController::toolbarWidth),
                            size.height() + WidgetController::toolbarHeight, Alignment::topLeading);
    // `bar` is in panel coordinates, but this stack sits inside the padding added below. That
    // padding has a left margin and no top one, hence the correction in x alone.
    if (!above)
        panel = zstack(Alignment::topLeading,
                       {panel, toolbar.frame(bar.width(), std::nullopt, Alignment::topLeading)
                                   .offset(bar.x() - WidgetController::margin, bar.y())});
    return panel.padding(Edge::leading | Edge::trailing | Edge::bottom, WidgetController::margin);
}

// Qt reads a single ampersand in a menu text as a shortcut mark, so "A & B" has to be passed as "A
// && B".
QString menuText(const QString& text) {
    QString t = text;
    return t.replace(QLatin1Char('&'), QLatin1String("&&"));
}

void fillContextMenu(QMenu& menu, WidgetController& c) {
    const WidgetConfig& config = c.config();
    QPointer<WidgetController> weak(&c);
    // An entry triggered after the controller is gone does nothing.
    auto on = [weak](std::function<void(WidgetController&)> f) {
        return [weak, f = std::move(f)] { if (weak) f(*weak); };
    };
    menu.addAction(menuText(QStringLiteral("Widget Settings\u2026")), on([](WidgetController& w) { w.showSettings(); }));
    if (WidgetActions::hasAction(config.kind)) {
        const WidgetKind kind = config.kind;
        menu.addAction(menuText(QStringLiteral("Open ") + title(kind) + QStringLiteral(" App")),
                       [kind] { openRelated(kind); });
    }
    QMenu* skins = menu.addMenu(menuText(QStringLiteral("Skin")));
    // The check marks here and below are set once from the current config, so the menu has to be
    // filled again to show a later change.
    for (Skin skin : allSkins) {
        QAction* a = skins->addAction(menuText(title(skin)), on([skin](WidgetController& w) { w.setSkin(skin); }));
        a->setCheckable(true);
        a->setChecked(skin == config.skin);
    }
    QMenu* sizes = menu.addMenu(menuText(QStringLiteral("Size")));
    for (WidgetScale scale : allWidgetScales) {
        QAction* a = sizes->addAction(menuText(title(scale)), on([scale](WidgetController& w) { w.setScale(scale); }));
        a->setCheckable(true);
        a->setChecked(scale == config.scale);
    }
    QAction* pin = menu.addAction(menuText(QStringLiteral("Pin on Top")), on([](WidgetController& w) { w.togglePinned(); }));
    pin->setCheckable(true);
    pin->setChecked(config.pinned);
    menu.addSeparator();
    menu.addAction(menuText(QStringLiteral("Remove ") + title(config.kind)), on(removeWidget));
}

}  // namespace kb
