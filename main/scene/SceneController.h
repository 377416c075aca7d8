#pragma once
// Keeps one decoration window per screen, each showing the ornament of its screen's dominant skin
// around that skin's widgets. `refresh` is the only entry point, and nothing here calls it: the
// widget manager does after loading, saving and screen changes, the composition root after accent
// changes and after the "showScene" setting is switched. No timer, no observer: between refreshes
// the decoration costs nothing. Main thread only.
#include "main/core/Skin.h"
#include "main/faces/kit/OrnamentGeometry.h"
#include "main/scene/SceneModel.h"
#include "main/scene/SceneWindow.h"

#include <functional>
#include <memory>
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

    const std::vector<std::unique_ptr<SceneWindow>>& windows() const { return windows_; }
    const std::vector<Model>& models() const { return models_; }

    // Where the widgets come from: the widget manager's list unless replaced (tests).
    std::function<std::vector<SceneModel::Widget>()> widgets;

private:
    SceneController();
    std::vector<std::unique_ptr<SceneWindow>> windows_;
    std::vector<Model> models_;
};

}  // namespace kb
