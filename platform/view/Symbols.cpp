// Placeholder until the symbol set lands: no symbol exists, nothing is drawn, every symbol is a
// square of its point size.
#include "platform/view/Symbols.h"

namespace kb::Symbols {

bool exists(const QString&) { return false; }
void draw(QPainter&, const QString&, const QRectF&, const QColor&, kb::FontWeight) {}
QSizeF naturalSize(const QString&, double pointSize, kb::FontWeight) { return {pointSize, pointSize}; }

}  // namespace kb::Symbols
