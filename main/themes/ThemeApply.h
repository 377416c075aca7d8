#pragma once
// What the widget manager does to its widget list when the user applies a skin's preset or a saved
// desktop to a screen, or saves a screen's widgets as a desktop, as pure functions over the screens
// and the current widget records (in the manager's list order). The manager closes the removed
// widgets' windows, opens the added ones in order, and saves the list. After a preset it also makes
// the skin the default skin and, when asked, sets the skin's wallpaper; a saved desktop leaves the
// default skin alone and sets its wallpaper skin's picture when asked and when it names one.
//
// Coordinates are global, y up, points (WidgetPlacement.h). The target screen is the one given,
// else the main screen, else the first; with no screen at all nothing is applied. Which widgets
// belong to the target follows WidgetPlacement::belongsTo (every widget while there is one screen).
#include "main/themes/SavedTheme.h"
#include "main/widgets/WidgetPlacement.h"

#include <optional>
#include <vector>

namespace kb::ThemeApply {

using WidgetPlacement::Screen;
using WidgetPlacement::Screens;

struct Replacement {
    QString screen;               // id of the target screen
    std::vector<size_t> removed;  // indices into the current list of the target's widgets, ascending
    std::vector<WidgetConfig> added;  // the new widgets in creation order, origins set
};

// Indices of the widgets that belong to `screen`, in list order.
std::vector<size_t> widgetsOn(const Screen& screen, const Screens& screens, const std::vector<WidgetConfig>& current);

// The skin's preset laid out in the target's visible frame: records of `skin` with the shrink
// factor in `fit` and origins keeping each frame's distance from the visible frame's top-left
// corner. nullopt without a screen.
std::optional<Replacement> applyPreset(Skin skin, const Screens& screens, const Screen* given,
                                       const std::vector<WidgetConfig>& current);

// The saved desktop's widgets placed by their fractions (clamped to 0…1) in the target's visible
// frame; each gets a fresh id and forgets its remembered display; every other field stays as saved.
// nullopt without a screen.
std::optional<Replacement> applySaved(const SavedTheme& theme, const Screens& screens, const Screen* given,
                                      const std::vector<WidgetConfig>& current);

// The target's widgets as a new saved desktop (fresh id, created now) with their fractions as
// computed, unclamped. Without a screen every widget is taken, measured against an empty frame.
SavedTheme snapshot(const QString& name, std::optional<Skin> wallpaper, const Screens& screens,
                    const Screen* given, const std::vector<WidgetConfig>& current);

// The list after a replacement: the remaining widgets in their order, then the added ones.
std::vector<WidgetConfig> replaced(const std::vector<WidgetConfig>& current, const Replacement& replacement);

}  // namespace kb::ThemeApply
