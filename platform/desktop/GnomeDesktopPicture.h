#pragma once
// GNOME's desktop picture: the GSettings keys "picture-uri" and "picture-uri-dark" (GNOME 42 and
// later show the one matching the colour scheme) of org.gnome.desktop.background, set to a file
// URI with "picture-options" "zoom" (fill the screen, keep the aspect). GNOME shows one picture on
// every monitor, so only the first assignment's file is used. Values are handed to `gsettings`
// as quoted GVariant text, so no path can be read as anything but one string.
#include "platform/desktop/DesktopPicture.h"

namespace kb {

class GnomeDesktopPicture final : public DesktopPicture {
public:
    explicit GnomeDesktopPicture(DesktopRunner& runner) : runner_(runner) {}
    QString name() const override { return QStringLiteral("gnome"); }
    QStringList set(const QList<PictureAssignment>& assignments) override;
    std::optional<QString> current(const DesktopScreen& screen) override;

    // A text as a GVariant string literal ('…' with \ and ' escaped).
    static QString quoted(const QString& text);
    // The string of a GVariant string literal as `gsettings get` prints it; nullopt otherwise.
    static std::optional<QString> unquoted(const QString& literal);

private:
    DesktopRunner& runner_;
};

}  // namespace kb
