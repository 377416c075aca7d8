#pragma once
// The XDG desktop portal's wallpaper request (org.freedesktop.portal.Wallpaper.SetWallpaperFile):
// the file goes as an open file descriptor, since the portal refuses file URIs. One picture for
// every monitor (the first assignment's); the desktop may ask the user first. The portal cannot
// tell the current picture, so this remembers what it last set in this process.
#include "platform/desktop/DesktopPicture.h"

namespace kb {

class PortalDesktopPicture final : public DesktopPicture {
public:
    explicit PortalDesktopPicture(DesktopRunner& runner) : runner_(runner) {}
    QString name() const override { return QStringLiteral("portal"); }
    QStringList set(const QList<PictureAssignment>& assignments) override;
    std::optional<QString> current(const DesktopScreen& screen) override;

private:
    DesktopRunner& runner_;
    std::optional<QString> last_;
};

}  // namespace kb
