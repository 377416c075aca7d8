#pragma once
// Keeps one decoration window per screen, each showing the ornament of its screen's dominant skin
// around that skin's widgets. `refresh` (or `refreshSoon`) is the only entry point, and nothing here calls it: the
// widget manager does after loading, saving and screen changes, the composition root after accent
// changes and after the "showScene" setting is switched. Between refreshes the decoration costs
// nothing but a look at the stacking order when the window manager restacks windows (a freshly
// mapped window goes on top of its layer, above our widgets: it is put back below them) and a
// refresh when a compositing manager starts or ends; a timer runs only while the order is still
// wrong. The same look keeps the edit backdrops under the floating widgets and a dialog over them
// while those are shown (a click on a backdrop raises it), decoration or not. Main thread only.
#include "main/core/Skin.h"
#include "main/faces/kit/OrnamentGeometry.h"
#include "main/scene/SceneModel.h"
#include "main/scene/SceneWindow.h"
#include "platform/x11/WindowLevels.h"

#include <QList>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kb {

class SceneController {
public:
    static SceneController& shared();

    struct Model {
        Skin skin = Skin::glass;
        std::vector<ornament::Item> items;
    };

    // Rebuilds the windows when the number of screens changed, then chooses each screen's
    // dominant skin and items and shows or hides its window.
    void refresh();
    // One refresh on the next turn of the event loop for any number of requests in this one. A
    // new widget set arrives as "all removed" and then each widget added, every step asking for a
    // refresh: done one by one, the window would be unmapped and mapped again at once, and the
    // window manager, still withdrawing the old mapping, can drop the new one, leaving the screen
    // with no decoration or a stale one.
    void refreshSoon();

    // What one look at the stacking order does, given what it found and the looks in a row before
    // it that found the order wrong: whether to restack, when to look again (never once in order),
    // and the new count.
    struct LookStep {
        bool restack = false;
        std::optional<int> lookAgainMs;
        int misses = 0;
    };
    static LookStep lookStep(WindowLevels::Stacking found, int misses);

    const std::vector<std::unique_ptr<SceneWindow>>& windows() const { return windows_; }
    const std::vector<Model>& models() const { return models_; }

    // Where the widgets come from: the widget manager's list unless replaced (tests).
    std::function<std::vector<SceneModel::Widget>()> widgets;

private:
    SceneController();
    // Puts the decoration back below the widgets when the window manager stacked it above them
    // (and the backdrops and dialogs back in their places).
    void keepBelow();
    // Whether anything of ours lies among the widgets whose order is worth a look.
    bool watching() const;
    // keepBelow() once the current burst of window changes has settled.
    void lookSoon();
    QList<QWidget*> shownWindows() const;
    std::vector<std::unique_ptr<SceneWindow>> windows_;
    std::vector<Model> models_;
    bool refreshPending_ = false;
    // Looks in a row that found the order wrong. While few, each change of the stacking list
    // brings the next look near; after them only the timer looks again, its wait doubling up to a
    // few seconds, so a window manager that is slow or refuses never sets off a loop, and a late
    // answer is still followed up however long it takes.
    int misses_ = 0;
    QTimer* recheck_ = nullptr;
};

}  // namespace kb
