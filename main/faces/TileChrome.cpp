#include "main/faces/TileChrome.h"

#include "main/core/base/Color.h"

#include <algorithm>

namespace kb::TileChrome {

using namespace view;

View pendingPanel(const SkinStyle& s, bool light) {
    const double corner = std::clamp(s.corner, 0.0, 24.0);
    const QColor fill = light ? srgb(0.98, 0.97, 0.95, 0.9) : srgb(0.07, 0.08, 0.1, 0.72);
    const Shape card = Shape::roundedRect(corner);
    return shape(card).fill(fill).overlay(shape(card).strokeBorder(s.faint, 1)).padding(4).id("pendingPanel");
}

View standIn(const View& face, const SkinStyle& style, bool light) { return face.background(pendingPanel(style, light)); }

}  // namespace kb::TileChrome
