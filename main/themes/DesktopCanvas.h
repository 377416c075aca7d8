#pragma once
// The miniature desktop that theme cards and saved-desktop cards show: a 1440 × 900 point canvas
// with a skin's wallpaper stretched over it, the widgets drawn by their skins at their places in
// the visible area (0, 25, 1440, 799), a 25-point menu bar along the top and a dock along the
// bottom. It is never shown live: its users render it into a picture, with sample content, motion
// at rest and the menu bar's clock read once from the shared clock.
//
// The scene decoration of `sceneSkin` lies between the wallpaper and the widgets, drawn around
// the widgets of that skin by the same painter as the live decoration.
#include "main/faces/FaceEnvironment.h"
#include "main/themes/DesktopCanvasLayout.h"
#include "platform/view/Layout.h"
#include "platform/view/View.h"

#include <QDateTime>
#include <QImage>
#include <QLocale>

namespace kb {

struct DesktopCanvas {
    QImage wallpaper;  // stretched (not cropped) to the whole canvas
    Skin sceneSkin = Skin::glass;
    std::vector<PlacedWidget> widgets;  // frames in the visible area, y down

    static QSizeF size() { return DesktopCanvasLayout::size(); }
    static QRectF visible() { return DesktopCanvasLayout::visible(); }

    // A skin's preset desktop on `wallpaper`, else on the skin's thumbnail (WallpaperCache, which
    // paints it at once when missing).
    static DesktopCanvas preset(Skin skin, QImage wallpaper = {});
    // A saved desktop on `wallpaper`, else on the thumbnail of its wallpaper skin or, without one,
    // of its dominant skin.
    static DesktopCanvas saved(const SavedTheme& theme, QImage wallpaper = {});

    // The canvas as a view of 1440 × 900 points. `environment` gives the services the faces read;
    // sample content and the snapshot flag are set here, and ambient motion rests.
    view::View body(const FaceEnvironment& environment) const;

    // The menu bar's clock: the abbreviated date and the short time in `locale`.
    static QString menuBarClock(const QDateTime& now, const QLocale& locale = QLocale());

    // The canvas rendered at `scale` device pixels per point (0.5 gives 720 × 450), opaque, with a
    // pixel ratio of 1. Null when the size would be empty.
    QImage render(double scale, const FaceEnvironment& environment) const;

    // The canvas made ready for render(): its view tree is built on the calling thread, where the
    // faces read their services and the clock; laying it out and painting it reads only the tree
    // (and thread-safe kit services), so paint() may run on any thread and gives what render()
    // gives.
    class Painting {
    public:
        QImage paint() const;

    private:
        friend struct DesktopCanvas;
        view::View body_;
        view::LayoutOptions options_;
        QSize pixels_;      // the picture's size
        double drawn_ = 1;  // the pixels per point it is drawn at before being reduced
    };
    Painting painting(double scale, const FaceEnvironment& environment) const;
};

}  // namespace kb
