#pragma once
// The desktop picture of an X11 session without a desktop: one pixmap the size of the root
// window, each screen's picture filling that screen's rectangle, made the root window's background
// and announced in _XROOTPMAP_ID and ESETROOT_PMAP_ID (type PIXMAP), the convention compositors,
// pseudo-transparent programs and the other root setters follow. The pixmap lives on a connection
// of our own closed with RetainPermanent, so it outlives the process; the one it replaces is freed
// (KillClient on it) when it was left by a setter of the same convention and is still there.
//
// Setting some screens keeps what the root shows on the others: the new pixmap starts as a copy of
// the current root pixmap, whoever set it (black where there is none, as an X server shows a root
// without one).
//
// The root window also carries _KESTRELBOARD_DESKTOP_PICTURES (UTF8_STRING JSON: the pixmap and
// the file of each screen), which answers `current` for as long as _XROOTPMAP_ID still names
// that pixmap, and draws the other screens' pictures again (where the screens lie now) when only
// some are set.
#include "platform/desktop/DesktopPicture.h"

#include <QImage>
#include <QMap>
#include <QSize>

namespace kb {

class RootPixmapDesktopPicture final : public DesktopPicture {
public:
    // `display` empty: $DISPLAY.
    explicit RootPixmapDesktopPicture(QString display = {}) : display_(std::move(display)) {}
    QString name() const override { return QStringLiteral("rootPixmap"); }
    QStringList set(const QList<PictureAssignment>& assignments) override;
    std::optional<QString> current(const DesktopScreen& screen) override;
    // True when neither _XROOTPMAP_ID nor ESETROOT_PMAP_ID names a pixmap that still exists,
    // whoever set it.
    bool showsNoPicture() override;

    // The screens' pictures on a black root: each assignment's image scaled to cover its screen's
    // pixel rectangle, centred and cropped. `errors` gets one text per assignment (empty when drawn).
    static QImage compose(QSize root, const QList<PictureAssignment>& assignments, QStringList* errors);
    // The key a screen's file is recorded under.
    static QString recordKey(const DesktopScreen& screen);

private:
    QString display_;
};

}  // namespace kb
