#pragma once
// Dragging one widget out of the main window onto the desktop. The drag carries a single format,
// "com.halvorine.kestrelboard.widget", whose text is the skin's and the kind's raw values joined by
// a dot ("fieldDark.nowPlaying"); nothing reads it, it only lets other programs recognise the drag.
// The drag source itself adds the widget when the drag ends outside the main window (its whole
// frame, title bar included), centred where the pointer was released, whether or not some window
// there took the drop.
#include "main/faces/FaceEnvironment.h"
#include "main/core/Skin.h"
#include "main/core/WidgetKinds.h"

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QMimeData;
class QWidget;

namespace kb::WidgetDrag {

inline const QString mimeType = QStringLiteral("com.halvorine.kestrelboard.widget");

QString payload(Skin skin, WidgetKind kind);
std::unique_ptr<QMimeData> mimeData(Skin skin, WidgetKind kind);

// Adds a widget of a kind and skin, centred on a point (global, y up) or, without one, where the
// widget manager finds room. Tests replace it; empty restores the widget manager.
using Adder = std::function<void(WidgetKind kind, Skin skin, std::optional<QPointF> centre)>;
void setAdder(Adder adder);
void add(WidgetKind kind, Skin skin, std::optional<QPointF> centre = std::nullopt);

// Whether a drag released at `point` (Qt screen coordinates) adds a widget: always without a
// window, else only outside its frame.
bool dropAdds(const std::optional<QRect>& windowFrame, QPoint point);
// The drop rule: adds the widget centred on `point` unless it lies on `window`'s frame.
void dropped(WidgetKind kind, Skin skin, QPoint point, const QWidget* window);

// The picture the pointer carries: the widget at its own size (the medium scale) with sample
// content from `faces`' services, at the primary screen's pixel ratio (2 without a screen); a
// blank 170-point square when nothing could be drawn.
QImage dragImage(WidgetKind kind, Skin skin, FaceEnvironment faces = {});

}  // namespace kb::WidgetDrag
