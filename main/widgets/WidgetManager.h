#pragma once
// Owns every desktop widget: one WidgetController per widget, in creation order, persisted as the
// JSON text of the "widgets.v2" list in the user defaults. Creates widgets (one at a time, from a
// preset arrangement or from a saved desktop), removes them, turns edit mode on and off,
// re-levels the widget windows, re-matches widgets with displays when the screens change, and
// after every change to the set of widgets tells the services which data are wanted.
//
// The neighbours that are not part of the widget windows (scene decoration, overlap watcher,
// appearance follower, wallpapers, edit backdrops, the settings view) are reached through
// `hooks`; an unset hook does nothing. Main thread only.
#include "main/core/StoredWidgetList.h"
#include "main/core/WidgetConfig.h"
#include "main/widgets/WidgetController.h"
#include "main/widgets/WidgetPlacement.h"

#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QSet>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QScreen;
class QWidget;

namespace kb {

class WidgetManager : public QObject {
    Q_OBJECT
public:
    static constexpr const char* storageKey = "widgets.v2";
    static constexpr int screensSettleMilliseconds = 250;
    // Where what could not be read of the stored list is kept when a change replaces it.
    static constexpr const char* unreadableKey = "widgets.v2.unreadable";

    static WidgetManager& shared();
    explicit WidgetManager(QObject* parent = nullptr);
    ~WidgetManager() override;

    struct Hooks {
        std::function<void()> refreshScene;    // the decoration follows the widgets
        std::function<void()> updateOverlap;   // the overlap rules run again
        std::function<void()> syncAppearance;  // after a preset changed the default skin
        // Sets a skin's wallpaper on the given screens (all screens when the list is empty).
        std::function<void(Skin, const QList<QScreen*>&)> applyWallpaper;
        std::function<void(bool)> setEditBackdrops;  // one backdrop per screen while editing
        // The per-widget settings view (shown as a popup beside the widget); nullptr for none.
        std::function<QWidget*(WidgetController&)> makeSettingsView;
        // Tells the user of a failure in an alert (text and informative text, plain).
        std::function<void(const QString&, const QString&)> alert;
        // Our other windows stacked with the widgets, bottom to top: the edit backdrops (under the
        // floating widgets), and the windows kept over them with the dialogs shown now (over everything).
        std::function<QList<QWidget*>()> editBackdropWindows;
        std::function<QList<QWidget*>()> dialogWindows;
        // Before every restack, the levels set: the windows kept over ours take their layer.
        std::function<void()> beforeRestack;
    };
    Hooks hooks;

    const std::vector<std::unique_ptr<WidgetController>>& controllers() const { return controllers_; }

    // Reads "widgets.v2" once and opens every widget that decodes, up to kMaxDesktopWidgets (the
    // rest of the list stays stored as it is, and one line on standard error counts it); writes
    // nothing back. Also starts following screen changes.
    void load();
    // The stored list held something that could not be read (another type, not JSON, a record
    // that does not decode). The next save keeps aside the records that did not decode as they
    // were stored, or the whole value when it is no list.
    bool storedListUnreadable() const { return unreadable_; }
    // A new widget of `kind` in `skin` (the default skin when absent), dropped at `point` (global,
    // y up: centred on it, wholly on the screen holding it) or on the first free spot of the main
    // screen. nullptr when no screen is attached.
    WidgetController* add(WidgetKind kind, std::optional<Skin> skin = std::nullopt,
                          std::optional<QPointF> point = std::nullopt);
    void remove(WidgetController* controller);
    void removeAll();

    // The screen an operation works on: `given`, else the main screen, else none.
    QScreen* targetScreen(QScreen* given = nullptr) const;
    // The widgets that belong to `screen`, in list order (WidgetPlacement::belongsTo).
    std::vector<WidgetController*> controllers(QScreen* screen) const;
    // Closes and drops the widgets of `screen`; neither saves nor reports demand.
    void removeAll(QScreen* screen);

    // Applying a skin's preset arrangement: `placed` are the composition's configurations with
    // their origins already set (WidgetPlacement::presetOrigin). Replaces the target screen's
    // widgets, makes `skin` the default skin, sets its wallpaper when asked. False without a screen.
    bool applyPreset(Skin skin, const std::vector<WidgetConfig>& placed, bool withWallpaper, QScreen* screen = nullptr);
    // Applying a saved desktop: `placed` are its widgets with origins from their fractions
    // (WidgetPlacement::apply). They get new identities and forget their displays. The default
    // skin stays. False without a screen.
    bool applySaved(const std::vector<WidgetConfig>& placed, std::optional<Skin> wallpaperSkin, bool withWallpaper,
                    QScreen* screen = nullptr);

    void applyLayer();
    // Whether a widget shows above other windows now (pinned, on the On top layer, in edit mode).
    bool anyFloating() const;
    void setEditing(bool on);
    // Re-matches every widget with the displays (hiding, standing in, returning), takes the place
    // each window shows as its stored place in today's coordinates, and brings the widgets that
    // cannot be reached back onto a screen, apart from each other. Saves when a stored place changed.
    void ensureAllVisible();
    // Every widget but `moved` that shows on `screen` at a place chosen for it (standing in, laid
    // out) takes that place as its place with the screens as they are
    // (WidgetController::keepShownPlace); those at their own places keep them alone.
    void keepChosenPlaces(const WidgetPlacement::Screen& screen, const WidgetController* moved);
    void save();
    // Orders our windows: desktop-level widgets, edit backdrops, floating widgets, then the windows
    // kept over them (the main window) and the dialogs shown, all above `beneath` (the decoration
    // windows), which keep their order.
    void restack(const QList<QWidget*>& beneath = {});
    // `beneath`, then those windows, bottom to top.
    QList<QWidget*> stackingOrder(const QList<QWidget*>& beneath) const;
    // The edit backdrops, and the windows kept over ours with the dialogs shown, as their hooks give
    // them (none without).
    QList<QWidget*> editBackdropWindows() const;
    QList<QWidget*> dialogWindows() const;
    void updateOverlap();

signals:
    void controllersChanged();
    // The widgets have been matched with the screens as they are now (ensureAllVisible).
    void displaysMatched();

private:
    // `loading`: one of a stored list, brought onto the screens with all the others afterwards.
    WidgetController* open(const WidgetConfig& config, bool loading = false);
    void demandChanged();
    void dropControllers(const std::vector<WidgetController*>& gone);
    void watchScreens();

    std::vector<std::unique_ptr<WidgetController>> controllers_;
    QJsonValue unread_{QJsonValue::Undefined};  // to keep aside at the next save
    bool unreadable_ = false;
    StoredWidgetList unopened_;  // the stored elements beyond those opened, saved after them
    bool watchingScreens_ = false;
    // Every display connected since the widgets were loaded: a widget whose display goes away waits
    // for it, hidden; one whose display has not been seen in that time stands in on the main screen.
    QSet<QString> seenDisplays_;
};

}  // namespace kb
