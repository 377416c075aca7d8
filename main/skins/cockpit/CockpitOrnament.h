#pragma once
// The cockpit skin's desktop ornament: one instrument panel behind all the widgets, a darker band
// along its top, a screw in each corner and a placard centred inside its lower edge. It lies wholly
// under the widgets' windows, so the decoration sets no clip for it.
#include "main/core/Skin.h"
#include "main/faces/kit/OrnamentGeometry.h"
#include "main/faces/kit/OrnamentSprites.h"

#include <QPainter>
#include <array>
#include <vector>

namespace kb::CockpitSkin {

// The panel's parts for a group of widgets, in canvas points.
struct Panel {
    QRectF plate;                   // the widgets' bounds, 26 points wider each side, 20 taller
    QRectF band;                    // 10 points past the plate either side, 12 above it, 22 high
    std::array<QPointF, 4> screws;  // top-leading, top-trailing, bottom-leading, bottom-trailing
    QRectF placard;                 // the placard's text box, centred, 4 points above the plate's foot

    // Needs at least one finite frame.
    static Panel around(const std::vector<ornament::Item>& items);
};
// The placard's words: "KB-1  ·  DO NOT EXCEED 100% CPU".
QString placardText();
// The placard as the panel carries it: DIN condensed bold 12 in grey 0.75.
ornament::Text placardLabel();

void draw(QPainter& p, const Panel& panel);

// The definition's ornament routine.
void panelOrnament(QPainter& p, Skin skin, const std::vector<ornament::Item>& items);
// The placard alone (the site export's sprite).
std::vector<ornament::Sprite> sprites(Skin skin);

}  // namespace kb::CockpitSkin
