#pragma once
// Colour makers in the words the skins use: sRGB components from 0 to 1, a grey of one white
// level, and a colour with its opacity multiplied. Colours are QColor values in sRGB.
#include <QColor>

namespace kb {

inline QColor srgb(double red, double green, double blue, double opacity = 1.0) {
    return QColor::fromRgbF(static_cast<float>(red), static_cast<float>(green), static_cast<float>(blue),
                            static_cast<float>(opacity));
}
inline QColor grey(double white, double opacity = 1.0) { return srgb(white, white, white, opacity); }
inline QColor withOpacity(QColor color, double factor) {
    color.setAlphaF(static_cast<float>(color.alphaF() * factor));
    return color;
}

}  // namespace kb
