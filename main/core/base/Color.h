#pragma once
// Colour makers in the words the skins use: sRGB components from 0 to 1, a grey of one white
// level, white and black at an opacity, and a colour with its opacity multiplied. Colours are QColor values in sRGB.
#include <QColor>
#include <cmath>

namespace kb {

inline QColor srgb(double red, double green, double blue, double opacity = 1.0) {
    return QColor::fromRgbF(static_cast<float>(red), static_cast<float>(green), static_cast<float>(blue),
                            static_cast<float>(opacity));
}
inline QColor grey(double white, double opacity = 1.0) { return srgb(white, white, white, opacity); }
// The opacity is multiplied and kept within 0…1; a factor that is not a number leaves it alone.
inline QColor withOpacity(QColor color, double factor) {
    const double a = color.alphaF() * (std::isfinite(factor) ? factor : 1.0);
    color.setAlphaF(static_cast<float>(a < 0 ? 0 : (a > 1 ? 1 : a)));
    return color;
}
// White and black at an opacity.
inline QColor white(double opacity) { return withOpacity(QColor(Qt::white), opacity); }
inline QColor black(double opacity) { return withOpacity(QColor(Qt::black), opacity); }

}  // namespace kb
