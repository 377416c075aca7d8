#pragma once
// XFCE's desktop picture, per monitor: xfdesktop reads the xfconf channel "xfce4-desktop",
// properties /backdrop/screen0/monitor<output name>/workspace<n>/last-image (a file path) and
// …/image-style (5: zoomed). Every workspace already configured for the monitor is set; with none,
// workspace 0 is created. `xfconf-query` gets the path as one argument.
#include "platform/desktop/DesktopPicture.h"

namespace kb {

class XfceDesktopPicture final : public DesktopPicture {
public:
    explicit XfceDesktopPicture(DesktopRunner& runner) : runner_(runner) {}
    QString name() const override { return QStringLiteral("xfce"); }
    QStringList set(const QList<PictureAssignment>& assignments) override;
    std::optional<QString> current(const DesktopScreen& screen) override;

    // The "last-image" properties of a monitor among the channel's property list.
    static QStringList imageProperties(const QString& listing, const QString& monitor);

private:
    QString listing();
    DesktopRunner& runner_;
};

}  // namespace kb
