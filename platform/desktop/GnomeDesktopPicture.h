#pragma once
// The desktop picture of GNOME and the desktops that grew from it, in GSettings:
//   GNOME (Budgie, Unity): org.gnome.desktop.background "picture-uri" and "picture-uri-dark"
//     (GNOME 42 and later show the one matching the colour scheme), a file URI;
//   Cinnamon: org.cinnamon.desktop.background "picture-uri", a file URI;
//   MATE: org.mate.background "picture-filename", a plain path;
// each with "picture-options" "zoom" (fill the screen, keep the aspect). These desktops show one
// picture on every monitor, so only the first assignment's file is used. Values are handed to
// `gsettings` as quoted GVariant text, so no path can be read as anything but one string.
#include "platform/desktop/DesktopPicture.h"

namespace kb {

class GnomeDesktopPicture final : public DesktopPicture {
public:
    enum class Flavour { gnome, cinnamon, mate };
    explicit GnomeDesktopPicture(DesktopRunner& runner, Flavour flavour = Flavour::gnome) : runner_(runner), flavour_(flavour) {}
    QString name() const override;
    QStringList set(const QList<PictureAssignment>& assignments) override;
    std::optional<QString> current(const DesktopScreen& screen) override;

    // A text as a GVariant string literal ('…' with \ and ' escaped).
    static QString quoted(const QString& text);
    // The string of a GVariant string literal as `gsettings get` prints it; nullopt otherwise.
    static std::optional<QString> unquoted(const QString& literal);

private:
    DesktopRunner& runner_;
    Flavour flavour_;
};

}  // namespace kb
