/*
 * Compares the skin of each widget, the default skin and the desktop wallpaper with the system's
 * light or dark state, and swaps those on the wrong side for their partner. start() ties the
 * system's change signal to a delayed sync(), which does the work. Widgets and default skin change
 * within that call, while the wallpaper waits for an answer that may come after sync() has
 * returned. sync() reads the setting itself, so the connection can stay while following is off.
 */
#include "main/app/AppearanceFollower.h"

#include "main/core/AppSettings.h"
#include "main/wallpapers/DesktopPictures.h"
#include "main/widgets/WidgetManager.h"
#include "platform/SystemAppearance.h"

#include <QPointer>
#include <QTimer>

namespace kb {

AppearanceFollower& AppearanceFollower::shared() {
    static auto* instance = new AppearanceFollower(SystemAppearance::shared(), WidgetManager::shared());
    return *instance;
}

AppearanceFollower::AppearanceFollower(SystemAppearance& source, WidgetManager& manager, QObject* parent)
    : QObject(parent),
      askWallpaper([](std::function<void(std::optional<Skin>)> answer) {
          Wallpaper::askCurrentPath([answer = std::move(answer)](const std::optional<QString>& path) {
              answer(path ? Wallpaper::skinOfPicture(*path) : std::nullopt);
          });
      }),
      applyWallpaper([](Skin skin) { Wallpaper::apply(skin); }),
      source_(source),
      manager_(manager) {}

void AppearanceFollower::install() {
    WidgetManager::shared().hooks.syncAppearance = [] { shared().sync(); };
}

bool AppearanceFollower::mismatched(Skin skin, bool dark) {
    // Equal flags mean the wrong half: a light skin (true) on a dark system (true), or a dark skin
    // on a light one. A true result also guarantees a partner, so sync() dereferences
    // appearancePartner() without a further test.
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
        // A moved-from std::function has an unspecified value, so it is emptied explicitly before
        // setSkin() runs.
        c->onChange = nullptr;
        c->setSkin(*appearancePartner(skin));
        c->onChange = std::move(onChange);
        changed = true;
    }
    if (mismatched(settings.defaultSkin(), dark)) settings.setDefaultSkin(*appearancePartner(settings.defaultSkin()));
    if (changed) manager_.save();
    if (askWallpaper) {
        // Turns null if the follower is destroyed before the answer arrives.
        QPointer<AppearanceFollower> self(this);
        askWallpaper([self](std::optional<Skin> shown) {
            // The answer may come late: the setting and the appearance are read again.
            if (!self || !AppSettings::shared().followAppearance() || !self->applyWallpaper) return;
            if (shown && mismatched(*shown, self->systemIsDark())) self->applyWallpaper(*appearancePartner(*shown));
        });
    }
}

}  // namespace kb
