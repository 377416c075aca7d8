/*
 * Decides which backend handles the desktop picture in this session and converts screens and file
 * paths into the forms used around it. On first use shared() collects facts with sessionFacts(),
 * lets chooseBackend() reduce them to one value and has makeBackend() build the object, which then
 * stays for the whole process. A backend installed through setShared() takes precedence over the
 * picked one. DesktopScreen copies what is needed from Qt's screens into plain values, so a worker
 * thread can use them.
 */
#include "platform/desktop/DesktopPicture.h"

#include "main/core/base/Numeric.h"
#include "platform/DisplayID.h"
#include "platform/desktop/AsyncDesktopPicture.h"
#include "platform/desktop/DesktopRunner.h"
#include "platform/desktop/GnomeDesktopPicture.h"
#include "platform/desktop/KdeDesktopPicture.h"
#include "platform/desktop/PortalDesktopPicture.h"
#include "platform/desktop/RootPixmapDesktopPicture.h"
#include "platform/desktop/XfceDesktopPicture.h"

#include <QDBusVariant>
#include <QScreen>
#include <QUrl>

namespace kb {

namespace {

// Where no facility answers: every picture is refused with a reason.
class NoDesktopPicture final : public DesktopPicture {
public:
    QString name() const override { return QStringLiteral("none"); }
    QStringList set(const QList<PictureAssignment>& assignments) override {
        QStringList errors;
        // One text per assignment, since callers match errors to assignments by index and read an
        // empty text as success.
        for (qsizetype i = 0; i < assignments.size(); ++i)
            errors << QStringLiteral("This desktop offers no way to set the desktop picture.");
        return errors;
    }
    std::optional<QString> current(const DesktopScreen&) override { return std::nullopt; }
};

// Not owned. It has no lock: setShared() changes it only after settle() has emptied the worker
// that reads it.
DesktopPicture* installed = nullptr;

}  // namespace

QRect DesktopScreen::pixelRect() const {
    // A zero or negative scale counts as 1, so the rectangle does not collapse or flip.
    const double s = scale > 0 ? scale : 1.0;
    // Position and size are scaled alike: 1280x720 at (1920, 0) with scale 1.5 becomes 1920x1080
    // at (2880, 0).
    return QRect(saturatingRound(geometry.x() * s), saturatingRound(geometry.y() * s),
                 saturatingRound(geometry.width() * s), saturatingRound(geometry.height() * s));
}

DesktopScreen DesktopScreen::of(const QScreen* screen) {
    DesktopScreen out;
    if (!screen) return out;
    out.name = screen->name();
    out.geometry = screen->geometry();
    out.scale = screen->devicePixelRatio();
    return out;
}

QList<DesktopScreen> DesktopScreen::all() {
    QList<DesktopScreen> out;
    for (const QScreen* screen : DisplayID::screens()) out << of(screen);
    return out;
}

DesktopPicture& DesktopPicture::shared() {
    // Checked on every call and ahead of the static below, so an installed backend avoids probing
    // the session, and setShared(nullptr) brings the picked one back.
    if (installed) return *installed;
    // Kept until the process ends: the worker may still be using it at exit.
    static DesktopPicture* const picked = [] {
        DesktopRunner& runner = DesktopRunner::system();
        return makeBackend(chooseBackend(sessionFacts(runner)), runner).release();
    }();
    return *picked;
}

void DesktopPicture::setShared(DesktopPicture* backend) {
    // Must come before the swap: a running job still holds a reference to the old backend, and the
    // answers remembered from it would not hold for the new one.
    AsyncDesktopPicture::shared().settle();
    installed = backend;
}

QString rawValue(DesktopBackend backend) {
    // There is no default case, so compilers that warn about unhandled enumerators point here when
    // a backend is added.
    switch (backend) {
    case DesktopBackend::gnome: return QStringLiteral("gnome");
    case DesktopBackend::cinnamon: return QStringLiteral("cinnamon");
    case DesktopBackend::mate: return QStringLiteral("mate");
    case DesktopBackend::kde: return QStringLiteral("kde");
    case DesktopBackend::xfce: return QStringLiteral("xfce");
    case DesktopBackend::rootPixmap: return QStringLiteral("rootPixmap");
    case DesktopBackend::portal: return QStringLiteral("portal");
    case DesktopBackend::none: break;
    }
    return QStringLiteral("none");
}

// Tests run from most to least specific, and a desktop's name counts only together with its
// facility. {"UBUNTU", "GNOME"} with the GNOME schema gives gnome; without that schema, on Wayland
// with a portal, it falls through to portal. The names here must be upper case, as sessionFacts()
// stores them.
DesktopBackend chooseBackend(const SessionFacts& facts) {
    auto named = [&](std::initializer_list<const char*> names) {
        for (const char* n : names)
            if (facts.desktops.contains(QLatin1String(n))) return true;
        return false;
    };
    if (named({"KDE"}) && facts.plasmaShell) return DesktopBackend::kde;
    if (named({"XFCE"}) && facts.xfconf) return DesktopBackend::xfce;
    auto knows = [&](const char* schema) { return facts.schemas.contains(QLatin1String(schema)); };
    if (named({"X-CINNAMON", "CINNAMON"}) && knows("org.cinnamon.desktop.background")) return DesktopBackend::cinnamon;
    if (named({"MATE"}) && knows("org.mate.background")) return DesktopBackend::mate;
    if (named({"GNOME", "UNITY", "BUDGIE"}) && knows("org.gnome.desktop.background")) return DesktopBackend::gnome;
    // Tested before x11 because a Wayland session usually sets DISPLAY too, for XWayland, and a
    // root pixmap would stay unseen there.
    if (facts.wayland) return facts.portal ? DesktopBackend::portal : DesktopBackend::none;
    if (facts.x11) return DesktopBackend::rootPixmap;
    return facts.portal ? DesktopBackend::portal : DesktopBackend::none;
}

SessionFacts sessionFacts(DesktopRunner& runner) {
    SessionFacts facts;
    // The variable may list several names: "ubuntu:GNOME" becomes {"UBUNTU", "GNOME"}, and an
    // unset one gives an empty list.
    for (const QString& part : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(':', Qt::SkipEmptyParts))
        facts.desktops << part.trimmed().toUpper();
    facts.wayland = qEnvironmentVariable("XDG_SESSION_TYPE").compare(QLatin1String("wayland"), Qt::CaseInsensitive) == 0;
    facts.x11 = !qEnvironmentVariableIsEmpty("DISPLAY");
    facts.plasmaShell = runner.hasService(QStringLiteral("org.kde.plasmashell"));
    facts.xfconf = runner.hasProgram(QStringLiteral("xfconf-query"));
    if (runner.hasProgram(QStringLiteral("gsettings"))) {
        const CommandResult listed = runner.run({QStringLiteral("gsettings"), {QStringLiteral("list-schemas")}});
        // A failed listing leaves schemas empty, which rules out the cinnamon, mate and gnome
        // choices.
        if (listed.ok)
            for (const QString& line : listed.output.split('\n', Qt::SkipEmptyParts)) facts.schemas << line.trimmed();
    }
    // Asks for a property of the Wallpaper interface itself, because the portal service can be
    // running without offering that interface. Only the success of the call matters; the version
    // number is not looked at.
    const BusReply version = runner.call({QStringLiteral("org.freedesktop.portal.Desktop"),
                                          QStringLiteral("/org/freedesktop/portal/desktop"),
                                          QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                                          {QStringLiteral("org.freedesktop.portal.Wallpaper"), QStringLiteral("version")}});
    facts.portal = version.ok;
    return facts;
}

std::unique_ptr<DesktopPicture> makeBackend(DesktopBackend backend, DesktopRunner& runner) {
    switch (backend) {
    case DesktopBackend::gnome: return std::make_unique<GnomeDesktopPicture>(runner);
    case DesktopBackend::cinnamon: return std::make_unique<GnomeDesktopPicture>(runner, GnomeDesktopPicture::Flavour::cinnamon);
    case DesktopBackend::mate: return std::make_unique<GnomeDesktopPicture>(runner, GnomeDesktopPicture::Flavour::mate);
    case DesktopBackend::kde: return std::make_unique<KdeDesktopPicture>(runner);
    case DesktopBackend::xfce: return std::make_unique<XfceDesktopPicture>(runner);
    case DesktopBackend::rootPixmap: return std::make_unique<RootPixmapDesktopPicture>();
    case DesktopBackend::portal: return std::make_unique<PortalDesktopPicture>(runner);
    case DesktopBackend::none: break;
    }
    return std::make_unique<NoDesktopPicture>();
}

QString fileUri(const QString& path) {
    return QStringLiteral("file://") + QString::fromLatin1(QUrl::toPercentEncoding(path, "/"));
}

QString pathFromUri(const QString& uri) {
    // A plain path is returned untouched, without percent-decoding, so a file really named
    // "a%20b.png" keeps its name.
    if (uri.startsWith('/')) return uri;
    const QUrl url(uri, QUrl::StrictMode);
    // Strict parsing makes a malformed URI invalid; that and any scheme other than file give an
    // empty string. toLocalFile() undoes the percent-encoding, so "%20" becomes a space again.
    return url.isValid() && url.isLocalFile() ? url.toLocalFile() : QString();
}

}  // namespace kb
