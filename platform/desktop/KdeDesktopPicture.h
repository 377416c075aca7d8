#pragma once
// KDE Plasma's desktop picture, per screen: a script evaluated by plasmashell
// (org.kde.plasmashell /PlasmaShell org.kde.PlasmaShell.evaluateScript) that finds the desktop
// containment whose screen has our screen's top-left corner and gives its image wallpaper the
// file ("FillMode" 2: fill, keep the aspect). Everything the script gets from us is one JSON
// object literal, so a path cannot end the string it sits in.
#include "platform/desktop/DesktopPicture.h"

#include <QJsonObject>

namespace kb {

class KdeDesktopPicture final : public DesktopPicture {
public:
    explicit KdeDesktopPicture(DesktopRunner& runner) : runner_(runner) {}
    QString name() const override { return QStringLiteral("kde"); }
    QStringList set(const QList<PictureAssignment>& assignments) override;
    std::optional<QString> current(const DesktopScreen& screen) override;

    // The scripts, for a screen and (to set) a file.
    static QString setScript(const DesktopScreen& screen, const QString& path);
    static QString readScript(const DesktopScreen& screen);
    // A JSON object as a script literal: compact JSON with U+2028 and U+2029 escaped as well,
    // since older script engines end a string literal at them.
    static QString literal(const QJsonObject& object);

private:
    DesktopRunner& runner_;
};

}  // namespace kb
