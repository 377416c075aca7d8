#include "main/wallpapers/WallpaperThumb.h"

#include "main/wallpapers/WallpaperCache.h"

#include <QPainter>

#include <algorithm>

namespace kb {

WallpaperThumb::WallpaperThumb(Skin skin, WallpaperStore* store, QWidget* parent)
    : QWidget(parent), skin_(skin), store_(store ? *store : WallpaperStore::shared()) {
    shown_ = store_.contains(skin_);  // a picture already there shows at once
    fade_.setStartValue(0.0);
    fade_.setEndValue(1.0);
    fade_.setDuration(fadeMs);
    fade_.setEasingCurve(QEasingCurve::OutCubic);
    connect(&fade_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    connect(&store_, &WallpaperStore::imageStored, this, [this](Skin stored) {
        if (stored == skin_) update();
    });
}

void WallpaperThumb::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF bounds = rect();
    painter.fillRect(bounds, panelColor());
    const QImage image = store_.image(skin_);  // starts the job when absent
    if (image.isNull()) {
        shown_ = false;
        return;
    }
    if (!shown_) {
        shown_ = true;
        fade_.stop();
        fade_.start();
    }
    const double w = image.width(), h = image.height();
    if (!(w > 0) || !(h > 0) || bounds.isEmpty()) return;
    const double s = std::max(bounds.width() / w, bounds.height() / h);
    const QRectF target(bounds.center().x() - w * s / 2, bounds.center().y() - h * s / 2, w * s, h * s);
    painter.setClipRect(bounds);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(fade_.state() == QAbstractAnimation::Running ? fade_.currentValue().toDouble() : 1.0);
    painter.drawImage(target, image);
}

}  // namespace kb
