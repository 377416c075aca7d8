#include "platform/desktop/KdeDesktopPicture.h"

#include "platform/desktop/DesktopRunner.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace kb {

namespace {

QJsonObject target(const DesktopScreen& screen) {
    return QJsonObject{{QStringLiteral("x"), screen.geometry.x()}, {QStringLiteral("y"), screen.geometry.y()}};
}

// Visits the desktops on the target screen; `body` sees `d`, the containment.
QString script(const QJsonObject& data, const QString& body) {
    return QStringLiteral("var target = ") + KdeDesktopPicture::literal(data) + QStringLiteral(
               ";\n"
               "var found = 0;\n"
               "var all = desktops();\n"
               "for (var i = 0; i < all.length; ++i) {\n"
               "    var d = all[i];\n"
               "    var g = screenGeometry(d.screen);\n"
               "    if (g.x != target.x || g.y != target.y) continue;\n"
               "    ++found;\n") +
           body + QStringLiteral(
               "}\n"
               "if (found == 0) throw new Error(\"no desktop on this screen\");\n");
}

BusCall evaluate(const QString& source) {
    return {QStringLiteral("org.kde.plasmashell"), QStringLiteral("/PlasmaShell"), QStringLiteral("org.kde.PlasmaShell"),
            QStringLiteral("evaluateScript"), {source}};
}

}  // namespace

QString KdeDesktopPicture::literal(const QJsonObject& object) {
    QString text = QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
    text.replace(QChar(0x2028), QStringLiteral("\\u2028"));
    text.replace(QChar(0x2029), QStringLiteral("\\u2029"));
    return text;
}

QString KdeDesktopPicture::setScript(const DesktopScreen& screen, const QString& path) {
    QJsonObject data = target(screen);
    data.insert(QStringLiteral("image"), fileUri(path));
    return script(data, QStringLiteral(
                            "    d.wallpaperPlugin = \"org.kde.image\";\n"
                            "    d.currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", \"General\"];\n"
                            "    d.writeConfig(\"Image\", target.image);\n"
                            "    d.writeConfig(\"FillMode\", 2);\n"));
}

QString KdeDesktopPicture::readScript(const DesktopScreen& screen) {
    return script(target(screen), QStringLiteral(
                                      "    d.currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", \"General\"];\n"
                                      "    print(d.readConfig(\"Image\"));\n"
                                      "    break;\n"));
}

QStringList KdeDesktopPicture::set(const QList<PictureAssignment>& assignments) {
    QStringList errors;
    for (const PictureAssignment& a : assignments) {
        const BusReply reply = runner_.call(evaluate(setScript(a.screen, a.path)));
        errors << (reply.ok ? QString() : reply.error);
    }
    return errors;
}

std::optional<QString> KdeDesktopPicture::current(const DesktopScreen& screen) {
    const BusReply reply = runner_.call(evaluate(readScript(screen)));
    if (!reply.ok || reply.values.isEmpty()) return std::nullopt;
    const QString path = pathFromUri(reply.values.front().toString().trimmed());
    if (path.isEmpty()) return std::nullopt;
    return path;
}

}  // namespace kb
