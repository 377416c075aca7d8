#pragma once
// The look of the six minimal skins after glass (polar, mono, slate, lumen, field, fieldDark):
// one value record that every face, label, hairline and panel of the family draws from. Only the
// accent follows the user's override. Measures are in points.
#include "main/core/base/Fonts.h"
#include "main/core/Skin.h"
#include "main/core/SkinStyle.h"

#include <QColor>
#include <QString>

namespace kb {

struct MinimalLook {
    // The background style behind each face (drawn by MinimalSkin::Panel).
    enum class Panel { none, frost, elevated, plate };

    Skin skin;                           // faces test it for the few per-skin variations
    QColor ink;                          // main text and figures
    QColor soft;                         // secondary text
    QColor faint;                        // tracks, rules, quiet marks
    QColor accent;                       // the only field the user's override replaces
    QColor accent2;                      // second accent
    QColor panelFill = Qt::transparent;  // fill of the elevated and plate panels
    Panel panel = Panel::none;
    double corner = 16;                  // panel corner radius
    FontMaker number;                    // figures
    FontMaker label;                     // captions
    FontMaker body;                      // running text
    bool uppercaseLabels = true;         // captions in capitals
    double tracking = 1.4;               // letter spacing of captions
    bool numbered = false;               // captions carry a two-digit index
    double inset = 18;                   // base padding of the faces
    double plateBorder = 0.85;           // opacity of the plate panel's ink border

    // The look to draw with: the table's look with the user's accent override applied.
    static MinimalLook of(Skin skin);
    // The table's look, whatever override is set; its accent is the skin's own accent. A skin
    // outside the six gets the field values (carrying the skin asked for).
    static MinimalLook original(Skin skin);

    // The style that the skin-neutral faces and the photo face draw with.
    SkinStyle style() const;
    // `text` in capitals when the look's captions are upper-case, else unchanged.
    QString caption(const QString& text) const;
};

}  // namespace kb
