#pragma once
// The desktop ornaments of the night family: midnight's dot grid under everything, then, on a
// copy clipped off the widgets, obsidian's thread, midnight's flows, pulse's heartbeat trace,
// prism's beam, carbon's dial and stripes and velvet's picture rail.
#include "main/core/Skin.h"
#include "main/faces/kit/OrnamentGeometry.h"
#include "main/skins/night/NightLook.h"

#include <QLineF>
#include <QMarginsF>
#include <QPainter>
#include <vector>

namespace kb::NightSkin {

inline const QColor gridBlue = QColor::fromRgbF(0.6f, 0.7f, 1.0f, 0.13f);
inline const QColor velvetGold = QColor::fromRgbF(0.92f, 0.78f, 0.5f);
inline const QColor velvetBronze = QColor::fromRgbF(0.55f, 0.4f, 0.2f);
// The clip every night ornament but the grid is drawn under.
inline constexpr ornament::Clip ornamentClip{.inset = 5, .corner = 16};

// The family's routine: the grid (midnight), then the skin's ornament on a clipped copy.
void drawOrnament(QPainter& p, Skin skin, const std::vector<ornament::Item>& items);
// How far the ornament of `skin` reaches beyond one widget: carbon's dial over the clock, for the
// widest clock; velvet's knob and cords over each hung widget. The grid, the beam, the rails, the
// threads, flows and traces run between widgets or around the whole group.
QMarginsF reach(Skin skin);
// The same for a widget of `frame`.
QMarginsF reachOf(Skin skin, QSizeF frame);

// The grid's dots: every 24 points over the widgets' bounds grown by 48 sideways and 40 up and down.
std::vector<QPointF> gridDots(const std::vector<ornament::Item>& items);
void dotGrid(QPainter& p, const std::vector<ornament::Item>& items);

void obsidianThread(QPainter& p, const std::vector<ornament::Item>& items, const NightLook& look);
void midnightFlow(QPainter& p, const std::vector<ornament::Item>& items, const NightLook& look);
void pulseLine(QPainter& p, const std::vector<ornament::Item>& items, const NightLook& look);
void prismBeam(QPainter& p, const std::vector<ornament::Item>& items, const NightLook& look);
void carbonRails(QPainter& p, const std::vector<ornament::Item>& items, const NightLook& look);
void velvetTrail(QPainter& p, const std::vector<ornament::Item>& items, const NightLook& look);

// Midnight's flows: from each frame of a column to the frame of the next column whose top is
// nearest, as start and end points.
struct Flow { QPointF start, end; };
std::vector<Flow> midnightFlows(const std::vector<ornament::Item>& items);
// Pulse's trace through the ring-style widgets, left to right; empty with fewer than two.
QPainterPath pulseTrace(const std::vector<ornament::Item>& items);
// Prism's beam from upper left to lower right across the widgets' bounds (grown by 80 sideways,
// 60 up and down), and its first `count` rays (at most four), fanning out to 2.4 times their
// offsets at the right end.
QLineF prismBeamLine(const std::vector<ornament::Item>& items);
std::vector<QLineF> prismRays(const std::vector<ornament::Item>& items, size_t count);
// Carbon's dial: around the first clock, else the bounds.
struct Dial { QPointF centre; double radius; };
Dial carbonDial(const std::vector<ornament::Item>& items);
// Velvet's hung widgets: those whose top lies within 70 points of the topmost.
std::vector<QRectF> velvetHung(const std::vector<ornament::Item>& items);

}  // namespace kb::NightSkin
