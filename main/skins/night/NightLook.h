#pragma once
// The look of the six modern skins (obsidian, midnight, pulse, prism, carbon, velvet): one value
// record that every night face and panel draws from. Only the accent follows the user's override.
#include "main/core/base/Fonts.h"
#include "main/core/Skin.h"
#include "main/core/SkinStyle.h"

#include <QColor>
#include <vector>

namespace kb {

struct NightLook {
    Skin skin;
    QColor ink;
    QColor soft;
    QColor faint;
    QColor accent;
    QColor accent2;
    QColor accent3;   // also the style's up colour, except for carbon
    double corner = 16;  // points
    double inset = 18;   // base padding of the faces, points
    FontMaker number;
    FontMaker label;
    FontMaker body;
    bool uppercaseLabels = true;
    double tracking = 1.6;  // letter spacing of captions, points

    // The look's gradient colours, never fewer than two.
    std::vector<QColor> gradient() const;
    // Whether the stat faces draw rings (obsidian, pulse, velvet) rather than bars.
    bool usesRings() const;

    static const QColor teal;
    static const QColor violet;
    static const QColor rose;

    // The look to draw with: the table's look with the user's accent override applied.
    static NightLook of(Skin skin);
    // The table's look, whatever override is set. A skin outside the six gets the obsidian values.
    static NightLook original(Skin skin);

    SkinStyle style() const;
};

}  // namespace kb
