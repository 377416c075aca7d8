/*
 * Supplies a widget drag with its data and picture, and turns its end into a new widget.
 * mimeData() and dragImage() prepare the drag. Once it has ended, dropped() tests the release
 * point against the window's frame and hands a point outside it to add(), converted from Qt's
 * screen coordinates. add() calls one process-wide replaceable function, or the widget manager
 * while that is empty.
 */
#include "main/window/WidgetDrag.h"

#include "main/widgets/WidgetBody.h"
#include "main/widgets/WidgetManager.h"
#include "platform/ScreenCoordinates.h"
#include "platform/view/Layout.h"

#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QWidget>

namespace kb::WidgetDrag {

namespace {
Adder& adder() {
    static Adder a;
    return a;
}
}  // namespace

QString payload(Skin skin, WidgetKind kind) { return rawValue(skin) + QLatin1Char('.') + rawValue(kind); }

std::unique_ptr<QMimeData> mimeData(Skin skin, WidgetKind kind) {
    auto data = std::make_unique<QMimeData>();
    data->setData(mimeType, payload(skin, kind).toUtf8());
    return data;
}

void setAdder(Adder a) { adder() = std::move(a); }

void add(WidgetKind kind, Skin skin, std::optional<QPointF> centre) {
    if (adder()) return adder()(kind, skin, centre);
    WidgetManager::shared().add(kind, skin, centre);
}

// QRect::contains counts the frame's edge as inside, so a release exactly on the edge adds
// nothing.
bool dropAdds(const std::optional<QRect>& windowFrame, QPoint point) { return !windowFrame || !windowFrame->contains(point); }

void dropped(WidgetKind kind, Skin skin, QPoint point, const QWidget* window) {
    const std::optional<QRect> frame = window ? std::optional(window->frameGeometry()) : std::nullopt;
    if (!dropAdds(frame, point)) return;
    add(kind, skin, ScreenCoordinates::pointFromQt(QPointF(point), ScreenCoordinates::primaryQt()));
}

QImage dragImage(WidgetKind kind, Skin skin, FaceEnvironment env) {
    const WidgetConfig config(kind, skin, WidgetScale::medium, QPointF(0, 0));
    env.showsSampleContent = true;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double ratio = screen ? screen->devicePixelRatio() : 2.0;
    const QSizeF size = config.size();
    const QSize pixels(int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio)));
    // Sides are rounded up so that a fractional edge keeps its pixel. An empty size, or a side
    // over 4096 pixels, gives the blank square instead: 340 by 340 pixels at a ratio of 2.
    if (pixels.isEmpty() || pixels.width() > 4096 || pixels.height() > 4096) {
        QImage blank(int(170 * ratio), int(170 * ratio), QImage::Format_ARGB32_Premultiplied);
        blank.setDevicePixelRatio(ratio);
        blank.fill(Qt::transparent);
        return blank;
    }
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    view::LayoutOptions options;
    options.environment.motionActive = false;
    view::render(widgetBody(config, false, env, false), p, size, options);
    return image;
}

}  // namespace kb::WidgetDrag
