#pragma once
// One screen's decoration window: borderless, below our desktop widgets (_NET_WM_STATE_BELOW,
// lowered after every show), sticky on all workspaces, skipping taskbar and pager, never focused,
// and click-through over its whole area (an empty input shape).
//
// The ornament is drawn once per `present`, so an idle desktop spends nothing on it and dates
// printed by an ornament are those of the last refresh. On X the picture becomes the window's
// background, kept by the server, which shows it on every expose: the process keeps neither the
// picture nor a backing store of the window. Elsewhere the window keeps the picture and painting
// copies it. The window covers only the area the ornament drew on.
//
// Without a compositing manager a translucent window's clear pixels would show black over the
// whole desktop, so the window then shows only the ornament's own pixels: the picture's pixels of
// at least a quarter opacity, drawn opaque, make the window's shape, and everything else is no
// part of the window at all (soft glows and faint marks are left out). An ornament with no such
// pixel leaves the window unmapped.
#include "main/core/Skin.h"
#include "main/faces/kit/OrnamentGeometry.h"
#include "platform/x11/WindowPixels.h"

#include <QImage>
#include <QRegion>
#include <QWidget>
#include <vector>

namespace kb {

class SceneWindow : public QWidget {
public:
    SceneWindow();

    // Shows the ornament of `skin` around `items` (local to `screen`, Qt coordinates) in a window
    // covering what the ornament drew, drawn at the scale of that screen; hides the window when
    // nothing is drawn.
    void present(Skin skin, const std::vector<ornament::Item>& items, const QRect& screen, bool composited);
    void withdraw();

    // Whether the X server keeps and shows the picture (the window paints nothing itself).
    bool shownByServer() const { return shownByServer_; }
    // How many pictures `present` has put on the window, and up to which of them the screen has
    // had: the last one is up once the window, mapped, stands where it was put as the X server has
    // it (the server paints the picture as it maps, moves or sizes the window), or at once when the
    // window is withdrawn. For whoever waits on the picture.
    int picturesPresented() const { return picturesPresented_; }
    int picturesShown() const { return picturesShown_; }
    // The window's shape without a compositor, in window coordinates (empty with one).
    const QRegion& shape() const { return shape_; }

    // The shaped form of a picture: opaque pixels where it is at least a quarter opaque, clear
    // elsewhere, and the region those pixels cover (logical coordinates).
    struct Shaped {
        QImage picture;
        QRegion region;
    };
    static Shaped shaped(const QImage& picture);
    static constexpr int shapeAlphaThreshold = x11::WindowPixels::shapeAlphaThreshold;
    // The smallest pixel rectangle holding every pixel that is not fully clear.
    static QRect drawnArea(const QImage& picture);

    // What a window on a screen of `screen` points shows: the area it covers (screen-local
    // points; empty: no window), its picture (which may share the memory of the whole drawing)
    // and, without a compositor, its shape.
    struct Composed {
        QRect area;
        QImage picture;
        QRegion shape;
    };
    static Composed compose(Skin skin, const std::vector<ornament::Item>& items, QSize screen, double ratio,
                            bool composited);

    // The ornament drawn on a clear picture of `size` points at `ratio` pixels per point.
    static QImage render(Skin skin, const std::vector<ornament::Item>& items, QSize size, double ratio);

protected:
    void paintEvent(QPaintEvent* event) override;
    QPaintEngine* paintEngine() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void countPictureIfUp();

    QImage picture_;  // only while Qt paints the window
    bool shownByServer_ = false;
    QRegion shape_;
    QRect presented_;             // where the last picture goes (Qt coordinates)
    bool pictureDue_ = false;     // not counted as up yet
    int picturesPresented_ = 0;
    int picturesShown_ = 0;
    bool watchingWindow_ = false;
};

}  // namespace kb
