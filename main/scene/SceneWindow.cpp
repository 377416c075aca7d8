#include "main/scene/SceneWindow.h"

#include "main/scene/SceneOrnament.h"
#include "platform/x11/WindowLevels.h"
#include "platform/x11/WindowPixels.h"
#include "platform/x11/X11.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <cstdlib>
#include <utility>

namespace kb {

SceneWindow::SceneWindow() : QWidget(nullptr) {
    setObjectName(QStringLiteral("kb-scene"));
    setWindowTitle(QStringLiteral("Kestrelboard decoration"));
    WindowLevels::prepare(this, WindowLevel::decoration, true);
}

QImage SceneWindow::render(Skin skin, const std::vector<ornament::Item>& items, QSize size, double ratio) {
    const QSize pixels = (QSizeF(size) * ratio).toSize();
    if (pixels.isEmpty()) return {};
    // A screen-sized picture that starts as untouched zero pages (transparent): only the pages the
    // ornament draws on take memory, and the window keeps just the drawn area.
    void* bits = std::calloc(size_t(pixels.width()) * size_t(pixels.height()), 4);
    if (!bits) return {};
    QImage picture(static_cast<uchar*>(bits), pixels.width(), pixels.height(), qsizetype(pixels.width()) * 4,
                   QImage::Format_ARGB32_Premultiplied, [](void* b) { std::free(b); }, bits);
    if (picture.isNull()) {
        std::free(bits);
        return {};
    }
    picture.setDevicePixelRatio(ratio);
    QPainter p(&picture);
    SceneOrnament::draw(p, skin, items);
    return picture;
}

SceneWindow::Shaped SceneWindow::shaped(const QImage& picture) {
    Shaped result{picture.convertToFormat(QImage::Format_ARGB32), {}};
    if (result.picture.isNull()) return result;
    result.region = x11::WindowPixels::opaqueArea(result.picture, shapeAlphaThreshold);
    for (int y = 0; y < result.picture.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(result.picture.scanLine(y));
        for (int x = 0; x < result.picture.width(); ++x)
            // The colour itself, without the missing backdrop.
            row[x] = qAlpha(row[x]) >= shapeAlphaThreshold ? row[x] | 0xff000000u : 0;
    }
    result.picture.setDevicePixelRatio(picture.devicePixelRatio());
    return result;
}

QRect SceneWindow::drawnArea(const QImage& picture) {
    int left = picture.width(), right = -1, top = picture.height(), bottom = -1;
    const QImage argb = picture.format() == QImage::Format_ARGB32_Premultiplied || picture.format() == QImage::Format_ARGB32
                            ? picture
                            : picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        int x = 0;
        while (x < argb.width() && qAlpha(row[x]) == 0) ++x;
        if (x == argb.width()) continue;
        int end = argb.width() - 1;
        while (qAlpha(row[end]) == 0) --end;
        left = std::min(left, x);
        right = std::max(right, end);
        top = std::min(top, y);
        bottom = y;
    }
    if (right < 0) return {};
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

SceneWindow::Composed SceneWindow::compose(Skin skin, const std::vector<ornament::Item>& items, QSize screen,
                                           double ratio, bool composited) {
    Composed result;
    // A skin without an ornament would only fill a screen-sized picture with nothing.
    if (screen.isEmpty() || !SceneOrnament::drawsAnything(skin, items)) return result;
    QImage full = render(skin, items, screen, ratio);
    QRegion shape;
    if (!composited) {
        Shaped s = shaped(full);
        full = std::move(s.picture);
        shape = std::move(s.region);
    }
    // The window covers only what the ornament drew (in whole points): a smaller surface for the
    // compositor, and never exactly the screen's size, which some window managers take for a
    // full-screen window and stack apart from the widgets.
    const QRect pixels = composited ? drawnArea(full) : QRect();
    QRect area = composited ? QRectF(QPointF(pixels.topLeft()) / ratio, QSizeF(pixels.size()) / ratio).toAlignedRect()
                            : shape.boundingRect();
    area = area.intersected(QRect(QPoint(0, 0), screen));
    if (area.isEmpty()) return result;
    if (area.size() == screen) area.setHeight(area.height() - 1);
    result.area = area;
    // The area's rows and columns of the whole drawing, without a copy of them.
    const QRect cut = QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio).toAlignedRect() & full.rect();
    auto* whole = new QImage(std::move(full));
    result.picture = QImage(whole->bits() + qsizetype(cut.top()) * whole->bytesPerLine() + qsizetype(cut.left()) * 4,
                            cut.width(), cut.height(), whole->bytesPerLine(), whole->format(),
                            [](void* kept) { delete static_cast<QImage*>(kept); }, whole);
    result.picture.setDevicePixelRatio(ratio);
    if (!composited) result.shape = shape.translated(-area.topLeft());
    return result;
}

void SceneWindow::present(Skin skin, const std::vector<ornament::Item>& items, const QRect& screen, bool composited) {
    // Drawn for the screen the window is going to: until it has been moved there, the window
    // reports the scale of wherever it was (for a new window, the main screen), and a picture of
    // another scale would show tiled or cut.
    const QScreen* target = QGuiApplication::screenAt(screen.center());
    const double ratio = target ? target->devicePixelRatio() : devicePixelRatioF();
    Composed composed = compose(skin, items, screen.size(), ratio, composited);
    // Nothing drawn (or, without a compositor, nothing opaque enough to shape): no window at all.
    if (composed.area.isEmpty()) return withdraw();
    shape_ = std::move(composed.shape);
    const QRect geometry = composed.area.translated(screen.topLeft());
    if (geometry != this->geometry()) setGeometry(geometry);
    if (composited)
        clearMask();
    else
        setMask(shape_);
    // Without a compositor the shaped picture holds only opaque and clear pixels: the same bytes
    // premultiplied.
    QImage& picture = composed.picture;
    if (picture.format() == QImage::Format_ARGB32) picture.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    shownByServer_ = x11::WindowPixels::setBackground(std::uint32_t(winId()), picture);
    setAttribute(Qt::WA_PaintOnScreen, shownByServer_);
    // Kept only when Qt paints: a compact copy, not a view that holds the whole drawing.
    picture_ = shownByServer_ ? QImage() : picture.copy();
    if (!isVisible()) show();
    if (!shownByServer_) update();
    presented_ = geometry;
    pictureDue_ = true;
    ++picturesPresented_;
    if (QWindow* handle = windowHandle()) {
        if (!std::exchange(watchingWindow_, true)) handle->installEventFilter(this);
        handle->lower();
    }
    countPictureIfUp();  // a window that stays where it is shows the new picture at once
}

bool SceneWindow::eventFilter(QObject* watched, QEvent* event) {
    // The server's word that the window is mapped or has moved or changed size.
    if (watched == windowHandle() &&
        (event->type() == QEvent::Expose || event->type() == QEvent::Move || event->type() == QEvent::Resize))
        countPictureIfUp();
    return QWidget::eventFilter(watched, event);
}

void SceneWindow::countPictureIfUp() {
    QWindow* handle = windowHandle();
    if (!pictureDue_ || !handle || !handle->isExposed()) return;
    // Qt reports the place it asked for before the window manager has granted it: ask the server.
    // Screens keep their top-left corner in Qt's coordinates and scale from there.
    const QScreen* screen = QGuiApplication::screenAt(presented_.center());
    const QPoint origin = screen ? screen->geometry().topLeft() : QPoint();
    const double ratio = screen ? screen->devicePixelRatio() : 1.0;
    const QRect pixels(origin + (presented_.topLeft() - origin) * ratio, presented_.size() * ratio);
    if (x11::windowRect(static_cast<std::uint32_t>(handle->winId())) != pixels) return;
    pictureDue_ = false;
    picturesShown_ = picturesPresented_;
}

void SceneWindow::withdraw() {
    pictureDue_ = false;
    picturesShown_ = picturesPresented_;  // nothing left to wait for
    picture_ = {};
    shape_ = {};
    if (isVisible()) hide();
}

QPaintEngine* SceneWindow::paintEngine() const {
    // The server draws the window: Qt keeps no backing store for it.
    return shownByServer_ ? nullptr : QWidget::paintEngine();
}

void SceneWindow::paintEvent(QPaintEvent* event) {
    if (shownByServer_) return;
    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(event->rect(), Qt::transparent);
    if (!picture_.isNull()) p.drawImage(event->rect(), picture_, QRectF(
        QPointF(event->rect().topLeft()) * picture_.devicePixelRatio(), QSizeF(event->rect().size()) * picture_.devicePixelRatio()));
}

}  // namespace kb
