#include "platform/ScreenCoordinates.h"

#include <QGuiApplication>
#include <QScreen>

namespace kb::ScreenCoordinates {

QRectF toQt(const QRectF& global, const QRectF& primaryQt) {
    // The rectangle's top edge (maxY in y-up terms) becomes Qt's top.
    const double top = primaryQt.y() + primaryQt.height() - (global.y() + global.height());
    return {global.x() + primaryQt.x(), top, global.width(), global.height()};
}

QRectF fromQt(const QRectF& qt, const QRectF& primaryQt) {
    const double minY = primaryQt.y() + primaryQt.height() - (qt.y() + qt.height());
    return {qt.x() - primaryQt.x(), minY, qt.width(), qt.height()};
}

QPointF pointToQt(const QPointF& global, const QRectF& primaryQt) {
    return {global.x() + primaryQt.x(), primaryQt.y() + primaryQt.height() - global.y()};
}

QPointF pointFromQt(const QPointF& qt, const QRectF& primaryQt) {
    return {qt.x() - primaryQt.x(), primaryQt.y() + primaryQt.height() - qt.y()};
}

QRectF primaryQt() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? QRectF(screen->geometry()) : QRectF();
}

}  // namespace kb::ScreenCoordinates
