#pragma once
// A skin's look as the skin-neutral faces (the shared kinds, the photo face, the city tag) take
// it: three font makers, six colours, an upper-case switch and three measures in points.
// Each skin's definition builds it (main/skins/SkinRegistry.h), afresh on every call, so its
// accent reflects the accent overrides at that moment.
#include "main/core/base/Color.h"
#include "main/core/base/Fonts.h"

#include <QColor>
#include <QString>

namespace kb {

struct SkinStyle {
    FontMaker title;   // titles
    FontMaker body;    // ordinary text
    FontMaker number;  // figures
    QColor ink;        // strongest foreground
    QColor soft;
    QColor faint;      // weakest foreground
    QColor accent;     // follows the user's accent override (not for aero and classic)
    QColor up = srgb(0.45, 0.9, 0.45);    // rising or favourable values
    QColor down = srgb(1.0, 0.42, 0.38);  // falling or unfavourable values
    bool uppercase = false;  // captions in capitals
    double inset = 0;        // inner margin of a face
    double corner = 0;       // corner radius of the face's inner shapes
    double titleGap = 0;     // extra space between a title and what follows

    // The text in capitals (locale-independent) when `uppercase`, else unchanged.
    QString caps(const QString& text) const { return uppercase ? text.toUpper() : text; }
};

}  // namespace kb
