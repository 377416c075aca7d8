#include "platform/desktop/GnomeDesktopPicture.h"

#include "platform/desktop/DesktopRunner.h"

namespace kb {

namespace {

struct Keys {
    QString schema;
    QString picture;
    QString dark;  // empty where the desktop has no dark variant
    bool uri;      // the key holds a file URI, else a path
};

Keys keys(GnomeDesktopPicture::Flavour flavour) {
    switch (flavour) {
    case GnomeDesktopPicture::Flavour::cinnamon:
        return {QStringLiteral("org.cinnamon.desktop.background"), QStringLiteral("picture-uri"), {}, true};
    case GnomeDesktopPicture::Flavour::mate:
        return {QStringLiteral("org.mate.background"), QStringLiteral("picture-filename"), {}, false};
    case GnomeDesktopPicture::Flavour::gnome: break;
    }
    return {QStringLiteral("org.gnome.desktop.background"), QStringLiteral("picture-uri"), QStringLiteral("picture-uri-dark"), true};
}

}  // namespace

QString GnomeDesktopPicture::name() const {
    switch (flavour_) {
    case Flavour::cinnamon: return QStringLiteral("cinnamon");
    case Flavour::mate: return QStringLiteral("mate");
    case Flavour::gnome: break;
    }
    return QStringLiteral("gnome");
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
    const Keys k = keys(flavour_);
    const QString path = assignments.front().path;
    const QString value = quoted(k.uri ? fileUri(path) : path);
    const CommandResult light = runner_.run({QStringLiteral("gsettings"), {QStringLiteral("set"), k.schema, k.picture, value}});
    if (!light.ok) {
        const QString why = light.error.isEmpty() ? QStringLiteral("gsettings could not set the desktop picture") : light.error;
        for (QString& e : errors) e = why;
        return errors;
    }
    // Older GNOME has no dark key: the light one already did the job.
    if (!k.dark.isEmpty()) runner_.run({QStringLiteral("gsettings"), {QStringLiteral("set"), k.schema, k.dark, value}});
    runner_.run({QStringLiteral("gsettings"), {QStringLiteral("set"), k.schema, QStringLiteral("picture-options"), quoted(QStringLiteral("zoom"))}});
    return errors;
}

std::optional<QString> GnomeDesktopPicture::current(const DesktopScreen&) {
    const Keys k = keys(flavour_);
    bool dark = false;
    if (!k.dark.isEmpty()) {
        const CommandResult scheme = runner_.run({QStringLiteral("gsettings"),
                                                  {QStringLiteral("get"), QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("color-scheme")}});
        dark = scheme.ok && unquoted(scheme.output) == QStringLiteral("prefer-dark");
    }
    const CommandResult value = runner_.run({QStringLiteral("gsettings"), {QStringLiteral("get"), k.schema, dark ? k.dark : k.picture}});
    if (!value.ok) return std::nullopt;
    const auto text = unquoted(value.output);
    if (!text) return std::nullopt;
    const QString path = pathFromUri(*text);
    if (path.isEmpty()) return std::nullopt;
    return path;
}

}  // namespace kb
