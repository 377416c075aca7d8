#pragma once
// The look of the six minimal skins after glass (polar, mono, slate, lumen, field, fieldDark):
// one value record that every face and panel of the family draws from. Only the accent follows
// the user's override.
#include "main/core/Fonts.h"
#include "main/core/Skin.h"
#include "main/core/SkinStyle.h"

#include <QColor>

namespace kb {

struct MinimalLook {
    Skin skin;
    QColor ink;
    QColor soft;
    QColor faint;
    QColor accent;
    QColor accent2;
    double corner = 16;  // panel corner radius, points
    FontMaker number;    // figures
    FontMaker label;     // captions
    FontMaker body;      // running text
    bool uppercaseLabels = true;
    double inset = 18;   // base padding of the faces, points

    // The look to draw with: the table's look with the user's accent override applied.
    static MinimalLook of(Skin skin);
    // The table's look, whatever override is set; its accent is the skin's own accent. A skin
    // outside the six gets the field values.
    static MinimalLook original(Skin skin);

    // The style that the skin-neutral faces and the photo face draw with.
    SkinStyle style() const;
};

}  // namespace kb
