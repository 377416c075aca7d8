#pragma once
// One desktop widget: its persisted configuration, its window (a WidgetPanel hosting the root
// view), its hover and occlusion state, its fades and its settings view. `config().origin` is the
// user's place for the widget: the window shows there, or, while its screen cannot show every
// widget at its place (or the widget's display is away), where the manager places it for that
// screen, or whole on its screen where a size change would leave it past an edge; such a place is
// shown, never stored. The controller sets the window level, snaps the widget when a drag ends,
// undoes every other move of its window (only the user places a widget), and remembers which
// display the user placed it on: while that display is absent the widget waits hidden, or stands
// in on the main screen. Main thread only.
#include "main/core/WidgetConfig.h"
#include "main/skins/SkinFaces.h"
#include "main/widgets/WidgetGeometry.h"
#include "platform/x11/WindowLevels.h"

#include <QObject>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QVariantAnimation>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QScreen;
class QPropertyAnimation;

namespace kb {

class WidgetPanel;

class WidgetController : public QObject {
    Q_OBJECT
public:
    static constexpr double toolbarHeight = WidgetGeometry::toolbarHeight;
    static constexpr double toolbarWidth = WidgetGeometry::toolbarWidth;
    static constexpr double margin = WidgetGeometry::margin;
    static constexpr int fadeMilliseconds = 250;
    static constexpr int hoverEndMilliseconds = 250;
    static constexpr int toolbarFadeMilliseconds = 150;
    static constexpr double fadedAlpha = 0.18;

    // Creates the panel and shows it, on the display the widget remembers at its offset there,
    // unless that display is absent: then it waits, detached and hidden, until the manager matches
    // it with the displays. `bringBack`: a widget that cannot be reached where it lies is brought
    // onto a screen at once; without it the manager places a whole stored list together, and the
    // panel shows once placed.
    explicit WidgetController(const WidgetConfig& config, QObject* parent = nullptr, bool bringBack = true);
    ~WidgetController() override;

    const WidgetConfig& config() const { return config_; }
    bool hovering() const { return hovering_; }
    // Nothing of the widget can be seen: its window is unmapped or unexposed, or it is covered.
    bool occluded() const { return occluded_; }
    // Hidden until its display returns.
    bool detached() const { return detached_; }
    // Shown on the main screen until its display returns. Its configuration keeps the place,
    // display and offset it remembers: a move by the user is kept with the screens it was made on.
    bool standingIn() const { return standingIn_; }
    WidgetGeometry::Presence presence() const;
    bool faded() const { return faded_; }
    double alpha() const { return alpha_; }  // target opacity of the window's last fade
    WidgetPanel* panel() const { return panel_.get(); }

    // Called after the controller changed the configuration by itself (the manager saves).
    std::function<void()> onChange;

    // The body's rectangle in global coordinates, derived from the panel (it follows a drag).
    QRectF widgetFrame() const;
    // The screen the widget lies on: the first whose frame holds the body's centre, else the first
    // it overlaps; nullptr when none.
    QScreen* screen() const;

    void applyLayer();
    // The level the widget's window belongs on: floating when pinned, in edit mode or with the
    // widgets set above windows; else one above the desktop.
    WindowLevel layerLevel() const;
    // Changes the configuration as one change, re-applies the level, reports the change and asks
    // the overlap rules again.
    void update(const std::function<void(WidgetConfig&)>& change);
    // Both keep the body's top-left corner where it is.
    void setSkin(Skin skin);
    void setScale(WidgetScale scale);
    // The pin controls of the toolbar and the context menu.
    void togglePinned();
    void ensureVisible();
    // Other windows hide the whole widget, or the screen is blank (the cover watcher says so).
    void setCovered(bool covered);
    // Records the display the widget's stored place lies on. A widget whose remembered display is
    // absent keeps what it remembers.
    void rememberDisplay();
    // Re-matches the widget with the displays (WidgetGeometry::syncDisplay): hides it, lets it
    // stand in or brings it back to its display, where the manager then places it (see `stored`
    // and `placeAt`).
    void syncDisplay(bool seenSinceStart);
    // The widget's place as the user left it, in today's coordinates: its offset from its display
    // when that is attached (the screens may have moved round it). Changes nothing the user owns.
    void followDisplay();
    // The widget as its screen lays it out (WidgetGeometry::shownPlaces).
    WidgetGeometry::Stored stored(const WidgetPlacement::Screens& screens) const;
    // Shows the widget with its body at `origin`, without storing it: the manager's place for it.
    void placeAt(const QPointF& origin);
    // The place kept with the screens as they are (its display attached), if any.
    const ScreenPlace* keptPlace(const WidgetPlacement::Screens& screens) const;
    // Where its screen shows it when it shows every widget at its place (`stored`): the place kept
    // with these screens, else its own; none for a widget standing in without a kept place.
    std::optional<QPointF> storedPlace(const WidgetPlacement::Screens& screens) const;
    // Takes where it shows on `on` as its place with these screens (the user moved a widget there).
    void keepShownPlace(const WidgetPlacement::Screens& screens, const WidgetPlacement::Screen& on);
    // Shown where the program chose for its screen (standing in, laid out), not at its stored place.
    bool relocated() const { return relocated_; }
    // The configuration with the origin where the user sees the widget (a widget standing in),
    // or would see it standing in (a hidden one): what a saved desktop takes. A widget standing in
    // shows no display of its own there.
    WidgetConfig configAsShown() const;
    // What decides the screen the widget belongs to: where it shows, and the display it remembers,
    // none for a widget standing in, which belongs to the screen it shows on (saved with it,
    // replaced by a theme applied to it) until its display returns.
    WidgetPlacement::Placed placed() const;
    // Fades (alpha 0.18) or hides (alpha 0) the window in 0.25 s; a faded window lets clicks through.
    void setFaded(bool faded, bool hide);
    void close();
    void showSettings();
    // Ends the drag that moved the panel: snaps and records the new origin.
    void dragEnded();

    // Opacity of the edit toolbar (animated between 0 and 1).
    double toolbarOpacity() const { return toolbarOpacity_; }
    // How far the toolbar strip lies from its place on the body (panel-local, y down): a size change
    // keeps it where it was on the screen, a move puts it back.
    QPointF toolbarShift() const { return toolbarShift_; }
    bool toolbarShown() const;

    // Rebuilds the view (configuration, settings or accents changed).
    void redraw();
    // What the face keeps between redraws (the quote's click offset, the photo slideshow).
    SkinFaces::State& faceState() { return faceState_; }

signals:
    void configChanged();
    void hoveringChanged(bool hovering);
    void occludedChanged(bool occluded);

private:
    void hoverChanged(bool entered);
    void setHovering(bool on);
    // Whether the pointer is over what the window takes (the body, and the toolbar while editing);
    // nullopt where that cannot be asked (no X server, the window hidden).
    std::optional<bool> pointerOver() const;
    // Hover from the pointer's place, at the moments no enter or leave reports it: when edit mode
    // starts and when the context menu closes.
    void syncHover();
    QRegion hoverRegion() const;
    void setUnexposed(bool on);
    void updateOccluded();
    void resizeKeepingTopLeft(const std::function<void(WidgetConfig&)>& change);
    void moveOriginTo(const QPointF& origin);
    // Moves the window so that its body is at `origin`; the configuration stays as it is.
    void showAt(const QPointF& origin);
    void syncOriginFromPanel();
    // Resized with the top-left corner kept: a widget away from its display keeps its remembered
    // place's top-left corner as well. `toolbar`: where the toolbar strip stood (toolbarOnScreen).
    void resizedFrom(const QSizeF& oldSize, const QPointF& toolbar);
    // The toolbar strip's top-left corner, global (Qt coordinates).
    QPointF toolbarOnScreen() const;
    void movedByOthers();
    bool displayAbsent() const;
    QPointF standInPlace(const WidgetPlacement::Screens& screens) const;
    // The place, with the area it was made for and the display it shows on, that `stored` gives.
    WidgetGeometry::Stored placeWith(const WidgetPlacement::Screens& screens) const;
    // Whether a body of its size fits, at each place it keeps for these screens, on the screen that
    // place was made for.
    bool fitsItsPlaces(const WidgetPlacement::Screens& screens) const;
    void updateToolbar();
    void updateInputRegion();
    void showPanel();
    void placeSettings();
    // Starts the services the face reads and redraws when they publish (again after a change of
    // kind or skin).
    void connectFace();
    void openContextMenu(QPoint globalPos);
    QString toolTipAt(QPointF point) const;

    WidgetConfig config_;
    bool hovering_ = false;
    bool occluded_ = false;
    bool unexposed_ = false;
    bool covered_ = false;
    bool detached_ = false;
    bool standingIn_ = false;  // shown on the main screen while its display is absent
    bool placePending_ = false;  // waits, hidden, for the manager's place (loading, or standing in)
    bool relocated_ = false;     // shown where the manager placed it, not at its stored place
    bool atKeptPlace_ = false;   // shown at the place kept with these screens, not at its own
    // The user placed it since its display was last remembered (or it never was): the next save
    // remembers the display its place lies on. Otherwise the display it was placed on stays, even
    // when the screens have moved its place onto another.
    bool memoryStale_ = false;
    bool faded_ = false;
    double alpha_ = 1.0;
    double toolbarOpacity_ = 0;
    QPointF toolbarShift_;
    QRectF toolbarTaken_;  // the strip the window last took the pointer on
    bool resizing_ = false;  // placing the window for a new size
    std::unique_ptr<WidgetPanel> panel_;
    QPointer<QWidget> popover_;
    QRectF settingsBody_;  // the body (Qt coordinates) the settings view was last placed beside
    QTimer hideTask_;
    QVariantAnimation toolbarAnimation_;
    QPropertyAnimation* fade_ = nullptr;
    SkinFaces::State faceState_;
    std::vector<QMetaObject::Connection> faceConnections_;
    std::optional<WidgetKind> connectedKind_;
};

}  // namespace kb
