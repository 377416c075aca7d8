#include "main/core/AppearanceFollower.h"

#include "main/core/AppSettings.h"
#include "main/wallpapers/DesktopPictures.h"
#include "main/widgets/WidgetManager.h"
#include "platform/SystemAppearance.h"

#include <QTimer>

namespace kb {

AppearanceFollower& AppearanceFollower::shared() {
    static auto* instance = new AppearanceFollower(SystemAppearance::shared(), WidgetManager::shared());
    return *instance;
}

AppearanceFollower::AppearanceFollower(SystemAppearance& source, WidgetManager& manager, QObject* parent)
    : QObject(parent),
      currentWallpaper(&Wallpaper::currentSkin),
      applyWallpaper([](Skin skin) { Wallpaper::apply(skin); }),
      source_(source),
      manager_(manager) {}

void AppearanceFollower::install() {
    WidgetManager::shared().hooks.syncAppearance = [] { shared().sync(); };
}

bool AppearanceFollower::mismatched(Skin skin, bool dark) {
    return appearancePartner(skin).has_value() && isLight(skin) == dark;
}

bool AppearanceFollower::systemIsDark() const { return source_.isDark(); }

void AppearanceFollower::start() {
    if (!started_) {
        started_ = true;
        // Every change gets its own sync; the later ones find nothing left to do.
        connect(&source_, &SystemAppearance::changed, this,
                [this] { QTimer::singleShot(kSyncDelayMs, this, &AppearanceFollower::sync); });
    }
    sync();
}

void AppearanceFollower::sync() {
    AppSettings& settings = AppSettings::shared();
    if (!settings.followAppearance()) return;
    const bool dark = systemIsDark();
    bool changed = false;
    for (const auto& c : manager_.controllers()) {
        const Skin skin = c->config().skin;
        if (!mismatched(skin, dark)) continue;
        // One save for the whole pass, below.
        auto onChange = std::move(c->onChange);
        c->onChange = nullptr;
        c->setSkin(*appearancePartner(skin));
        c->onChange = std::move(onChange);
        changed = true;
    }
    if (mismatched(settings.defaultSkin(), dark)) settings.setDefaultSkin(*appearancePartner(settings.defaultSkin()));
    if (currentWallpaper) {
        if (const std::optional<Skin> shown = currentWallpaper(); shown && mismatched(*shown, dark) && applyWallpaper)
            applyWallpaper(*appearancePartner(*shown));
    }
    if (changed) manager_.save();
}

}  // namespace kb
