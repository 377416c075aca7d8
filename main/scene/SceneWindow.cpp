#include "main/scene/SceneWindow.h"

#include "main/scene/SceneOrnament.h"
#include "platform/x11/WindowLevels.h"

#include <QBitmap>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>

namespace kb {

SceneWindow::SceneWindow() : QWidget(nullptr) {
    setObjectName(QStringLiteral("kb-scene"));
    setWindowTitle(QStringLiteral("Kestrelboard decoration"));
    WindowLevels::prepare(this, WindowLevel::decoration, true);
}

QImage SceneWindow::render(Skin skin, const std::vector<ornament::Item>& items, QSize size, double ratio) {
    const QSize pixels = (QSizeF(size) * ratio).toSize();
    if (pixels.isEmpty()) return {};
    QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull()) return {};
    picture.fill(Qt::transparent);
    picture.setDevicePixelRatio(ratio);
    QPainter p(&picture);
    SceneOrnament::draw(p, skin, items);
    return picture;
}

SceneWindow::Shaped SceneWindow::shaped(const QImage& picture) {
    Shaped result{picture.convertToFormat(QImage::Format_ARGB32), {}};
    if (result.picture.isNull()) return result;
    QImage mask(result.picture.size(), QImage::Format_MonoLSB);
    mask.setColor(0, qRgb(255, 255, 255));
    mask.setColor(1, qRgb(0, 0, 0));
    mask.fill(0);
    bool any = false;
    for (int y = 0; y < result.picture.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(result.picture.scanLine(y));
        for (int x = 0; x < result.picture.width(); ++x) {
            if (qAlpha(row[x]) >= shapeAlphaThreshold) {
                row[x] = row[x] | 0xff000000u;  // the colour itself, without the missing backdrop
                mask.setPixel(x, y, 1);
                any = true;
            } else {
                row[x] = 0;
            }
        }
    }
    if (any) {
        QBitmap bitmap = QBitmap::fromImage(mask);
        const double ratio = picture.devicePixelRatio();
        result.region = QRegion(bitmap);
        if (ratio != 1) result.region = QTransform::fromScale(1 / ratio, 1 / ratio).map(result.region);
    }
    result.picture.setDevicePixelRatio(picture.devicePixelRatio());
    return result;
}

void SceneWindow::present(Skin skin, const std::vector<ornament::Item>& items, const QRect& geometry, bool composited) {
    if (items.empty() || geometry.isEmpty()) return withdraw();
    if (geometry != this->geometry()) setGeometry(geometry);
    const double ratio = windowHandle() ? windowHandle()->devicePixelRatio() : devicePixelRatioF();
    picture_ = render(skin, items, geometry.size(), ratio);
    if (composited) {
        shape_ = {};
        clearMask();
    } else {
        Shaped s = shaped(picture_);
        picture_ = std::move(s.picture);
        shape_ = std::move(s.region);
        // Never an unshaped full-screen window without a compositor: nothing to show, no window.
        if (shape_.isEmpty()) return withdraw();
        setMask(shape_);
    }
    if (!isVisible()) show();
    update();
    if (QWindow* handle = windowHandle()) handle->lower();
}

void SceneWindow::withdraw() {
    picture_ = {};
    shape_ = {};
    if (isVisible()) hide();
}

void SceneWindow::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(event->rect(), Qt::transparent);
    if (!picture_.isNull()) p.drawImage(event->rect(), picture_, QRectF(
        QPointF(event->rect().topLeft()) * picture_.devicePixelRatio(), QSizeF(event->rect().size()) * picture_.devicePixelRatio()));
}

}  // namespace kb
