#include "platform/desktop/XfceDesktopPicture.h"

#include "platform/desktop/DesktopRunner.h"

#include <QRegularExpression>

namespace kb {

namespace {

const QString kChannel = QStringLiteral("xfce4-desktop");

QString monitorPrefix(const QString& monitor) { return QStringLiteral("/backdrop/screen0/monitor") + monitor + QStringLiteral("/workspace"); }

Command query(const QStringList& arguments) {
    return {QStringLiteral("xfconf-query"), QStringList{QStringLiteral("-c"), kChannel} + arguments};
}

}  // namespace

QStringList XfceDesktopPicture::imageProperties(const QString& listing, const QString& monitor) {
    static const QRegularExpression workspace(QStringLiteral("^\\d+/last-image$"));
    const QString prefix = monitorPrefix(monitor);
    QStringList out;
    for (const QString& raw : listing.split('\n', Qt::SkipEmptyParts)) {
        const QString line = raw.trimmed();
        if (line.startsWith(prefix) && workspace.match(line.mid(prefix.size())).hasMatch()) out << line;
    }
    return out;
}

QString XfceDesktopPicture::listing() {
    const CommandResult result = runner_.run(query({QStringLiteral("-l")}));
    return result.ok ? result.output : QString();
}

QStringList XfceDesktopPicture::set(const QList<PictureAssignment>& assignments) {
    QStringList errors;
    if (assignments.isEmpty()) return errors;
    const QString properties = listing();
    for (const PictureAssignment& a : assignments) {
        QStringList targets = imageProperties(properties, a.screen.name);
        if (targets.isEmpty()) targets << monitorPrefix(a.screen.name) + QStringLiteral("0/last-image");
        QString error;
        for (const QString& property : targets) {
            const CommandResult image = runner_.run(query({QStringLiteral("-p"), property, QStringLiteral("-n"), QStringLiteral("-t"),
                                                           QStringLiteral("string"), QStringLiteral("-s"), a.path}));
            if (!image.ok) {
                error = image.error.isEmpty() ? QStringLiteral("xfconf-query could not set the desktop picture") : image.error;
                continue;
            }
            QString style = property;
            style.replace(style.size() - int(sizeof("last-image") - 1), int(sizeof("last-image") - 1), QStringLiteral("image-style"));
            runner_.run(query({QStringLiteral("-p"), style, QStringLiteral("-n"), QStringLiteral("-t"), QStringLiteral("int"),
                               QStringLiteral("-s"), QStringLiteral("5")}));
        }
        errors << error;
    }
    return errors;
}

std::optional<QString> XfceDesktopPicture::current(const DesktopScreen& screen) {
    const QStringList properties = imageProperties(listing(), screen.name);
    if (properties.isEmpty()) return std::nullopt;
    const CommandResult value = runner_.run(query({QStringLiteral("-p"), properties.front()}));
    const QString path = value.output.trimmed();
    if (!value.ok || !path.startsWith('/')) return std::nullopt;
    return path;
}

}  // namespace kb
