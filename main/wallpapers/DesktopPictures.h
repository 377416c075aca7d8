#pragma once
// Wallpapers as desktop pictures: each skin's wallpaper written once per screen pixel size as
// "<raw value>-r<revision>-<width>x<height>.png" in $XDG_DATA_HOME/kestrelboard/Wallpapers and
// set as the picture of each screen; the extra pictures shipped in the resources' "Wallpapers/
// Extras" folder, copied into the same folder as "extra-<name>" before use; the user's own
// pictures; and which skin's wallpaper the main screen shows. Files there are never deleted or
// overwritten while whole: a new revision or screen size makes new files.
//
// What the desktop was last given (the request for every screen and the skins given since to
// single screens) is kept in $XDG_DATA_HOME/kestrelboard/desktop-pictures.json once the desktop
// took it, for a root window that loses its picture with the X server.
//
// Files are written atomically; a screen whose file could not be painted or written keeps its
// picture (it is never pointed at a missing or partial file), and an existing file is reused only
// when it decodes to the expected size. The desktop is reached through AsyncDesktopPicture, so
// nothing here waits for it. Main thread, except where said.
#include "main/core/Skin.h"
#include "platform/desktop/DesktopPicture.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kb::Wallpaper {

// Part of every generated file name: raising it gives every screen freshly painted files.
inline constexpr int revision = 16;

QString folder();  // absolute, without a trailing slash
// A screen's size in device pixels: the integer parts of its logical size times its scale.
QSize pixelSize(const DesktopScreen& screen);
// "polar-r16-2880x1800.png".
QString fileName(Skin skin, QSize pixels);

// Creates the folder (false with `error` when it cannot), then returns at once: one background
// job paints and writes each missing file, in screen order, and then every screen whose file is
// there gets it as its picture, in the background as well; errors from that are dropped. Jobs
// run one at a time in the order asked, on a thread of their own (never on Qt's global pool).
// Whatever the kinds of the requests, each screen ends with the last one asked for it: a job sets
// no screen that a later request (for every screen, or naming that one) has asked for.
// Screens: the given list, else every screen (primary first). `finished`, when given, runs on the
// main thread once the desktop has answered.
bool apply(Skin skin, const std::optional<QList<DesktopScreen>>& screens = std::nullopt, QString* error = nullptr,
           std::function<void()> finished = {});
// What a picture request hears back from the desktop: the first failure's reason, or empty.
using PictureDone = std::function<void(const QString& error)>;
// Sets an image file as every screen's picture. A file that is not there is refused at once
// (false, with the reason) before any screen changes; otherwise the desktop is asked in the
// background and `done`, when given, hears how it went, on the main thread.
bool applyPicture(const QString& path, QString* error = nullptr, PictureDone done = {});

// The extras' paths: files directly in "Wallpapers/Extras" whose lower-cased extension is jpg,
// jpeg, png or heic, sorted by file name code unit by code unit; empty without the folder.
QStringList extras();
QString installedPath(const QString& extra);  // folder() + "/extra-" + the extra's file name
// Creates the folder, copies the extra to its installed path unless a file is there, then sets
// the copy as every screen's picture as applyPicture does.
bool applyExtra(const QString& extra, QString* error = nullptr, PictureDone done = {});

// At start: where the desktop shows no picture at all (the root window of a new X server; never
// one another program set, nor a desktop with a picture setting of its own), what it was last
// given is asked for again, on the screens there now; nothing when anything was asked for in the
// meantime. Returns at once; the desktop is asked on its own thread. `done`, when given, hears on
// the main thread whether anything was asked for again.
void restoreForgotten(std::function<void(bool asked)> done = {});

// The main screen's picture file as last heard from the desktop or last set; never waits, and
// knows nothing until one of those happened.
std::optional<QString> currentPath();
// Asks the desktop for the main screen's picture file; `done` gets the answer on the main thread.
void askCurrentPath(std::function<void(const std::optional<QString>&)> done);
// The skin whose generated file the main screen shows, by currentPath(): the file lies in
// folder() and its name up to the first "-" is a skin's raw value. Installed extras and other
// pictures give none.
std::optional<Skin> currentSkin();
// The same decision for a given path (pure apart from folder()).
std::optional<Skin> skinOfPicture(const QString& path);

}  // namespace kb::Wallpaper
