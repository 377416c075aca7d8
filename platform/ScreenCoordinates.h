#pragma once
// The model keeps global screen coordinates with the origin at the bottom-left corner of the
// primary screen and y pointing up; Qt uses the virtual desktop's top-left origin with y pointing
// down. These two functions are the only place where one becomes the other.
#include <QPointF>
#include <QRectF>

namespace kb::ScreenCoordinates {

// `primaryQt` is the primary screen's geometry in Qt coordinates.
QRectF toQt(const QRectF& global, const QRectF& primaryQt);
QRectF fromQt(const QRectF& qt, const QRectF& primaryQt);
QPointF pointToQt(const QPointF& global, const QRectF& primaryQt);
QPointF pointFromQt(const QPointF& qt, const QRectF& primaryQt);

// The same, with the current primary screen (an empty rectangle when there is no screen).
QRectF primaryQt();
inline QRectF toQt(const QRectF& global) { return toQt(global, primaryQt()); }
inline QRectF fromQt(const QRectF& qt) { return fromQt(qt, primaryQt()); }

}  // namespace kb::ScreenCoordinates
