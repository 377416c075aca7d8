#pragma once
// One card of the Themes tab: the skin's preset desktop in a laptop on the skin's wallpaper, its
// wordmark and tagline (whole, on a second line where one does not hold it), the "Active" badge
// while the skin is the one on the desktop, "Apply" (or "Re-apply") that confirms in an alert and,
// with several displays, asks which one, and a menu of direct variants. The card renders nothing
// itself: the preview comes from DesktopSnapshots and the wallpaper from the thumbnail store, and
// the card redraws when either arrives.
#include "main/core/Skin.h"
#include "main/settings/Alerts.h"
#include "main/window/CardGrid.h"

#include <QList>
#include <QVariantAnimation>
#include <functional>

class QMenu;
class QScreen;

namespace kb {

class Button;

// What applying does; tests replace the calls.
struct ThemeActions {
    std::function<bool(Skin skin, bool withWallpaper, QScreen* screen)> applyPreset;
    std::function<void(Skin skin)> setWallpaperOnly;  // every screen; failures are dropped
    std::function<QList<QScreen*>()> screens;
    std::function<QScreen*()> defaultScreen;
    std::function<bool()> hasWidgets;  // widgets on the desktop now, which applying replaces
    static ThemeActions& shared();
};

namespace ThemeCardActions {
// "Apply <title>?" with the three buttons; it says the current widgets will be replaced only
// when there are any (else it asks about the wallpaper alone).
AlertRequest confirmation(Skin skin, bool replacesWidgets);
// The Apply button: the alert with the display chooser, then the call its answer asks for.
void confirmAndApply(Skin skin, QWidget* parent, const ThemeActions& actions = ThemeActions::shared());
// The more menu's items, acting at once on the default display.
void fillMenu(QMenu& menu, Skin skin, const ThemeActions& actions = ThemeActions::shared());
// The skin is the one on the desktop: the default skin, with widgets open.
bool isActive(Skin skin);
}  // namespace ThemeCardActions

class ThemeCard : public PreviewCard {
    Q_OBJECT
public:
    explicit ThemeCard(Skin skin, QWidget* parent = nullptr);
    Skin skin() const { return skin_; }
    bool active() const { return active_; }
    // The apply button shown now ("Apply" or "Re-apply").
    Button* applyButton() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void follow();  // re-reads the active state
    Skin skin_;
    bool active_ = false;
    Button* apply_ = nullptr;
    Button* reapply_ = nullptr;
};

}  // namespace kb
