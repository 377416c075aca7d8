#pragma once
// Setting and reading the desktop picture of each screen, through whichever desktop runs:
//   GNOME (and Budgie, Unity), Cinnamon and MATE: their GSettings background keys, one picture
//     for every monitor, with the `gsettings` tool;
//   KDE Plasma: a script for plasmashell (org.kde.PlasmaShell.evaluateScript), per screen;
//   XFCE: xfdesktop's xfconf properties per monitor and workspace, with `xfconf-query`;
//   no desktop on X11: the root window's background pixmap with _XROOTPMAP_ID and
//     ESETROOT_PMAP_ID, the convention pseudo-transparent programs and other setters follow; it
//     lasts as long as the X server, so a new session starts without it;
//   the XDG desktop portal (org.freedesktop.portal.Wallpaper) where nothing else fits.
// A file path always travels as data: one program argument, a JSON string literal in a script, a
// file descriptor. The backends wait for the desktop's answers: only AsyncDesktopPicture's worker
// thread calls them, one call at a time.
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QScreen;

namespace kb {

class DesktopRunner;

// One screen as the backends see it.
struct DesktopScreen {
    QString name;      // the output name ("HDMI-1"); xfdesktop keys its properties by it
    QRect geometry;    // logical pixels, global
    double scale = 1;  // device pixels per logical pixel
    // The screen's rectangle in device pixels.
    QRect pixelRect() const;

    static DesktopScreen of(const QScreen* screen);
    // Every screen, the primary first.
    static QList<DesktopScreen> all();
};

struct PictureAssignment {
    DesktopScreen screen;
    QString path;  // absolute path of an image file
};

class DesktopPicture {
public:
    virtual ~DesktopPicture() = default;
    virtual QString name() const = 0;
    // Sets each screen's picture, in order. Returns one text per assignment: empty when that
    // screen got its picture, else why not. Desktops with one picture for all monitors take the
    // first assignment's file (callers list the primary screen first).
    virtual QStringList set(const QList<PictureAssignment>& assignments) = 0;
    // The picture file the screen shows, when the desktop tells.
    virtual std::optional<QString> current(const DesktopScreen& screen) = 0;
    // Whether the desktop shows no picture at all, as the root window of a new X server: only then
    // is the one last chosen given back. A picture another program set is the user's newer choice,
    // and desktops with a picture setting of their own always show theirs.
    virtual bool showsNoPicture() { return false; }

    // Every screen, the primary first, as the main thread saw them when the current call was
    // queued: off the main thread Qt's screens must not be read. Empty: read them (main thread).
    QList<DesktopScreen> screens;

    // The backend picked for this session on first use, unless one was installed.
    static DesktopPicture& shared();
    // Installs a backend (tests) once the queued calls are done; the caller keeps ownership.
    // nullptr returns to the picked one.
    static void setShared(DesktopPicture* backend);
};

enum class DesktopBackend { gnome, cinnamon, mate, kde, xfce, rootPixmap, portal, none };
// "gnome", "cinnamon", "mate", "kde", "xfce", "rootPixmap", "portal", "none"
QString rawValue(DesktopBackend backend);

// What the session offers; the choice below is a pure function of it.
struct SessionFacts {
    QStringList desktops;     // XDG_CURRENT_DESKTOP split at ":", upper-cased
    bool wayland = false;     // XDG_SESSION_TYPE is "wayland"
    bool x11 = false;         // an X display to draw the root window of
    bool plasmaShell = false; // org.kde.plasmashell answers on the session bus
    bool xfconf = false;      // xfconf-query is installed
    QStringList schemas;      // the GSettings schemas `gsettings` knows (none without it)
    bool portal = false;      // the portal offers org.freedesktop.portal.Wallpaper
};
// The named desktop when its own facility answers; else the root pixmap on X11 (the portal first
// on Wayland, where the root window is not what the user sees); else the portal; else none.
DesktopBackend chooseBackend(const SessionFacts& facts);
// Reads the environment and asks the runner what answers.
SessionFacts sessionFacts(DesktopRunner& runner);
std::unique_ptr<DesktopPicture> makeBackend(DesktopBackend backend, DesktopRunner& runner);

// A file path as a file URI with every byte outside the unreserved set percent-encoded.
QString fileUri(const QString& path);
// A file URI (or a plain absolute path) back to a path; empty for anything else.
QString pathFromUri(const QString& uri);

}  // namespace kb
