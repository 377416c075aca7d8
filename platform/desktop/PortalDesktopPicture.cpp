#include "platform/desktop/PortalDesktopPicture.h"

#include "platform/desktop/DesktopRunner.h"

#include <QDBusUnixFileDescriptor>
#include <QFile>
#include <QVariantMap>

namespace kb {

QStringList PortalDesktopPicture::set(const QList<PictureAssignment>& assignments) {
    QStringList errors(assignments.size());
    if (assignments.isEmpty()) return errors;
    const QString path = assignments.front().path;
    QFile file(path);
    QString error;
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
    } else {
        const QVariantMap options{{QStringLiteral("set-on"), QStringLiteral("background")},
                                  {QStringLiteral("show-preview"), false}};
        const BusReply reply = runner_.call({QStringLiteral("org.freedesktop.portal.Desktop"),
                                             QStringLiteral("/org/freedesktop/portal/desktop"),
                                             QStringLiteral("org.freedesktop.portal.Wallpaper"), QStringLiteral("SetWallpaperFile"),
                                             {QString(), QVariant::fromValue(QDBusUnixFileDescriptor(file.handle())), options}});
        if (reply.ok) last_ = path;
        else error = reply.error;
    }
    if (!error.isEmpty())
        for (QString& e : errors) e = error;
    return errors;
}

std::optional<QString> PortalDesktopPicture::current(const DesktopScreen&) { return last_; }

}  // namespace kb
