#pragma once
// Keeps the light/dark skin pairs (paper and mono, lumen and slate, field and fieldDark) in step
// with the desktop's light or dark appearance while "Match system appearance" is on: every widget
// drawn in the wrong half of a pair is redrawn in its partner, and the default skin and the
// desktop wallpaper follow the same way. Each appearance change schedules its own sync 0.3 s
// later. Main thread only.
#include "main/core/Skin.h"

#include <QObject>
#include <functional>
#include <optional>

namespace kb {

class SystemAppearance;
class WidgetManager;

class AppearanceFollower : public QObject {
    Q_OBJECT
public:
    static constexpr int kSyncDelayMs = 300;

    static AppearanceFollower& shared();  // follows SystemAppearance::shared() for WidgetManager::shared()
    AppearanceFollower(SystemAppearance& source, WidgetManager& manager, QObject* parent = nullptr);

    // Asks which skin's wallpaper the main screen shows and hands the answer to the callback on
    // the main thread (the desktop may take seconds to say), and sets a skin's wallpaper on every
    // screen (failures ignored). Tests replace them.
    std::function<void(std::function<void(std::optional<Skin>)>)> askWallpaper;
    std::function<void(Skin)> applyWallpaper;

    // Follows the appearance from now on (once) and syncs at once.
    void start();
    // Applies the rules now (the wallpaper once the desktop has said what it shows); nothing while
    // the setting is off.
    void sync();
    bool systemIsDark() const;

    // A skin that has a partner and sits in the half the system is not in.
    static bool mismatched(Skin skin, bool dark);

    // Connects the widget manager's hook (after a preset) to the shared follower.
    static void install();

private:
    SystemAppearance& source_;
    WidgetManager& manager_;
    bool started_ = false;
};

}  // namespace kb
