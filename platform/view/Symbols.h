#pragma once
// The application's symbol set: one SVG per symbol name in the resource folder's "symbols"
// subfolder, drawn tinted at a point size and weight.
#include "main/core/Fonts.h"

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace kb::Symbols {

bool exists(const QString& name);
void draw(QPainter& p, const QString& name, const QRectF& box, const QColor& tint,
          kb::FontWeight weight = kb::FontWeight::regular);
QSizeF naturalSize(const QString& name, double pointSize, kb::FontWeight weight = kb::FontWeight::regular);

}  // namespace kb::Symbols
