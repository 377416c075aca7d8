#include "platform/desktop/GnomeDesktopPicture.h"

#include "platform/desktop/DesktopRunner.h"

namespace kb {

namespace {
const QString kSchema = QStringLiteral("org.gnome.desktop.background");
}

QString GnomeDesktopPicture::quoted(const QString& text) {
    QString out = QStringLiteral("'");
    for (const QChar c : text) {
        if (c == '\\' || c == '\'') out += '\\';
        out += c;
    }
    return out + '\'';
}

std::optional<QString> GnomeDesktopPicture::unquoted(const QString& literal) {
    const QString t = literal.trimmed();
    if (t.size() < 2) return std::nullopt;
    const QChar quote = t.front();
    if ((quote != '\'' && quote != '"') || t.back() != quote) return std::nullopt;
    QString out;
    for (qsizetype i = 1; i + 1 < t.size(); ++i) {
        QChar c = t[i];
        if (c == '\\' && i + 2 < t.size()) {
            c = t[++i];
            if (c == 'n') c = '\n';
            else if (c == 't') c = '\t';
        }
        out += c;
    }
    return out;
}

QStringList GnomeDesktopPicture::set(const QList<PictureAssignment>& assignments) {
    QStringList errors(assignments.size());
    if (assignments.isEmpty()) return errors;
    const QString uri = quoted(fileUri(assignments.front().path));
    const CommandResult light = runner_.run({QStringLiteral("gsettings"), {QStringLiteral("set"), kSchema, QStringLiteral("picture-uri"), uri}});
    if (!light.ok) {
        const QString why = light.error.isEmpty() ? QStringLiteral("gsettings could not set the desktop picture") : light.error;
        for (QString& e : errors) e = why;
        return errors;
    }
    // Older GNOME has no dark key: the light one already did the job.
    runner_.run({QStringLiteral("gsettings"), {QStringLiteral("set"), kSchema, QStringLiteral("picture-uri-dark"), uri}});
    runner_.run({QStringLiteral("gsettings"), {QStringLiteral("set"), kSchema, QStringLiteral("picture-options"), quoted(QStringLiteral("zoom"))}});
    return errors;
}

std::optional<QString> GnomeDesktopPicture::current(const DesktopScreen&) {
    const CommandResult scheme = runner_.run({QStringLiteral("gsettings"),
                                              {QStringLiteral("get"), QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("color-scheme")}});
    const bool dark = scheme.ok && unquoted(scheme.output) == QStringLiteral("prefer-dark");
    const CommandResult value = runner_.run({QStringLiteral("gsettings"),
                                             {QStringLiteral("get"), kSchema, dark ? QStringLiteral("picture-uri-dark") : QStringLiteral("picture-uri")}});
    if (!value.ok) return std::nullopt;
    const auto uri = unquoted(value.output);
    if (!uri) return std::nullopt;
    const QString path = pathFromUri(*uri);
    if (path.isEmpty()) return std::nullopt;
    return path;
}

}  // namespace kb
