#pragma once
// The theme operations the main window, the quick actions and the launch sequence call: applying
// a skin's preset or a saved desktop to a screen through the widget manager, and taking a screen's
// widgets as a saved desktop. The placement is ThemeApply.h's; the manager opens and closes the
// windows, saves the widget list and, for a preset, makes the skin the default skin.
//
// Screens: the one given, else the main screen; with no screen attached nothing is applied.
// Wallpapers go through the manager's `applyWallpaper` hook; when nothing else has set it, the
// first apply installs the desktop-picture setter (DesktopPictures.h), which paints the skin's
// file for each screen in the background and sets it; a failure there is dropped.
#include "main/themes/SavedTheme.h"

#include <QList>
#include <QString>

class QScreen;

namespace kb {

class ThemeStore;
class WidgetManager;

namespace Themes {

// Whether any widget is on the desktop now: what applying would replace.
bool hasWidgets();

// Replaces the target screen's widgets with the skin's preset laid out in its visible frame and
// makes the skin the default skin; with `withWallpaper` also sets the skin's wallpaper (on the
// target alone when two or more screens are attached, else on every screen).
bool applyPreset(Skin skin, bool withWallpaper, QScreen* screen = nullptr);
bool applyPreset(Skin skin, bool withWallpaper, QScreen* screen, WidgetManager& manager);

// Replaces the target screen's widgets with the saved desktop's, placed by their fractions; the
// default skin stays. With `withWallpaper` the desktop's wallpaper skin, when it names one.
bool applySaved(const SavedTheme& theme, bool withWallpaper, QScreen* screen = nullptr);
bool applySaved(const SavedTheme& theme, bool withWallpaper, QScreen* screen, WidgetManager& manager);

// The target screen's widgets as a new saved desktop (fresh id, created now) with the skin whose
// wallpaper the main screen shows. Changes nothing.
SavedTheme snapshot(const QString& name, QScreen* screen = nullptr);
SavedTheme snapshot(const QString& name, QScreen* screen, const WidgetManager& manager);

// snapshot(), put first in My Themes.
SavedTheme saveDesktop(const QString& name, QScreen* screen = nullptr);
SavedTheme saveDesktop(const QString& name, QScreen* screen, const WidgetManager& manager, ThemeStore& store);

// The desktop-picture setter installed as the manager's wallpaper hook: the skin's wallpaper on
// `screens`, every screen when the list is empty.
void setWallpaper(Skin skin, const QList<QScreen*>& screens);

}  // namespace Themes
}  // namespace kb
