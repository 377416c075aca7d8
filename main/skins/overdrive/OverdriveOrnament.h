#pragma once
// The overdrive skin's desktop ornament, a heads-up display around the widgets: elbow connectors
// from the lead widget to every other, a hazard-striped band under them, a status line above
// them and crosshairs at the four corners. Drawn under the decoration's inverse clip.
#include "main/core/Skin.h"
#include "main/faces/kit/OrnamentGeometry.h"
#include "main/faces/kit/OrnamentSprites.h"

#include <QDateTime>
#include <QPainter>
#include <QPainterPath>
#include <vector>

namespace kb::OverdriveSkin {

// The status line's text at `now`: "DESK//OS 4.1  —  ALL SYSTEMS NOMINAL  —  " and the short time.
QString statusText(const QDateTime& now);
// That line as the ornament draws it: Menlo bold 11 in the accent.
ornament::Text statusLabel(const QDateTime& now);

// Where everything goes for a group of widgets (at least one item), in canvas points.
struct Hud {
    struct Connector {
        QPainterPath path;  // from the lead's centre across, then down or up to the other's centre
        QRectF elbow;       // the 7 × 7 square on the corner
    };
    std::vector<Connector> connectors;
    QRectF band;                       // 10 high, 12 below the widgets
    std::vector<QPolygonF> stripes;    // leaning right, 8 wide every 16
    QPointF status;                    // the status line's bottom-leading corner
    std::vector<QPointF> crosshairs;   // top-left, top-right, bottom-left, bottom-right
};
Hud hud(const std::vector<ornament::Item>& items);

// The ornament for `items` as of `now`.
void draw(QPainter& p, const std::vector<ornament::Item>& items, const QDateTime& now);
// The definition's ornament routine: as of the shared clock's moment.
void drawOrnament(QPainter& p, Skin skin, const std::vector<ornament::Item>& items);
// The status line alone (the site export's sprite), as of the shared clock's moment.
std::vector<ornament::Sprite> sprites(Skin skin);

inline constexpr ornament::Clip ornamentClip{4, 14};

}  // namespace kb::OverdriveSkin
