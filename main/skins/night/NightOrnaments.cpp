/*
 * Paints the decoration that runs between and around a skin's widgets, and reports how far it
 * reaches past a widget. drawOrnament() takes the look once, lays midnight's dots without a clip,
 * then clips and hands over to the skin's own painter. Most of the geometry (flows, trace, beam,
 * dial, hung widgets) comes from functions that work on the item frames alone and touch no
 * painter. The dial and rail constants are shared by the painters and reachOf(), so a change to
 * one moves both the drawing and the margins.
 */
#include "main/skins/night/NightOrnaments.h"

#include "main/faces/kit/Charts.h"
#include "main/skins/OrnamentReach.h"
#include "main/skins/night/NightSkins.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace kb::NightSkin {

using namespace kb::ornament;

namespace {

// Carbon's dial: centred this far below its widget's centre, its radius this share of the widget's
// width, its scale from 200° to 340° (over the top) stroked this wide, its last stretch a wider
// glowing zone.
constexpr double dialDrop = 30, dialRatio = 0.62, dialFrom = 200, dialTo = 340, dialPen = 2;
constexpr double zoneFrom = 315, zonePen = 4, zoneGlow = 5;
// Velvet's rail: its centre line this far above the group; a hung widget's knob starts this far
// below that line.
constexpr double railRise = 46, knobDrop = 1;

// Multiplies the colour's own alpha rather than replacing it: a colour at 0.5 with 0.5 ends at
// 0.25.
QColor withAlpha(QColor c, double alpha) {
    c.setAlphaF(static_cast<float>(c.alphaF() * alpha));
    return c;
}

// Flat caps stop a stroke exactly at the ends of its path, where QPen's own default, square, would
// run on by half the width.
QPen pen(const QBrush& brush, double width, Qt::PenCapStyle cap = Qt::FlatCap, Qt::PenJoinStyle join = Qt::MiterJoin) {
    QPen result(brush, width, Qt::SolidLine, cap, join);
    result.setMiterLimit(5);  // a miter limit of 10 in the ratio convention
    return result;
}

// A point at `degrees` clockwise on screen from the positive x axis.
QPointF polar(QPointF c, double r, double degrees) {
    // Screen y grows downwards, so a positive sine moves down: 90° is the bottom of the circle and
    // 270° its top.
    const double a = degrees * M_PI / 180;
    return c + QPointF(r * std::cos(a), r * std::sin(a));
}

// The arc clockwise on screen from `from` to `to` degrees.
QPainterPath arc(QPointF c, double r, double from, double to) {
    const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
    QPainterPath path;
    // Qt counts arc angles counter-clockwise, so start and sweep are both negated: 200 to 340
    // becomes a start of -200 and a sweep of -140. Without the move first, arcTo() would add a
    // line from the path's origin to the arc.
    path.arcMoveTo(box, -from);
    path.arcTo(box, -from, -(to - from));
    return path;
}

}  // namespace

void drawOrnament(QPainter& p, Skin skin, const std::vector<Item>& items) {
    if (items.empty()) return;
    const NightLook look = NightLook::of(skin);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn before the clip is set, so the dots are not cut by it and lie beneath the flows.
    if (skin == Skin::midnight) dotGrid(p, items);
    // The matching restore ends the clip and undoes the pen and brush that velvetTrail() leaves
    // set. The antialiasing hint was set earlier and stays on.
    p.save();
    clipOutside(p, items, ornamentClip.inset, ornamentClip.corner);
    switch (skin) {
    case Skin::obsidian: obsidianThread(p, items, look); break;
    case Skin::midnight: midnightFlow(p, items, look); break;
    case Skin::pulse: pulseLine(p, items, look); break;
    case Skin::prism: prismBeam(p, items, look); break;
    case Skin::carbon: carbonRails(p, items, look); break;
    case Skin::velvet: velvetTrail(p, items, look); break;
    default: break;
    }
    p.restore();
}

// Margins are in the order left, top, right, bottom, for a widget of size `f`; a skin without a
// case reports none.
QMarginsF reachOf(Skin skin, QSizeF f) {
    switch (skin) {
    case Skin::carbon: {
        // The scale's top and its two ends, which stand level with the widget whatever its size;
        // the right end's zone glows.
        const double across = std::cos(dialTo * M_PI / 180);
        const double R = dialRatio * f.width();
        // For 350 × 170 the radius is 217. The left margin is 218 × 0.94 - 175, about 30, and the
        // top is 217 + 1 - 30 - 85 = 103. The right end counts the wider zone pen and its glow
        // instead. Each value is held at 0 so that a scale lying inside the widget gives no
        // negative margin.
        return {std::max(0.0, (R + dialPen / 2) * across - f.width() / 2), std::max(0.0, R + dialPen / 2 - dialDrop - f.height() / 2),
                std::max(0.0, R * across + zonePen / 2 + OrnamentReach::glow(zoneGlow) - f.width() / 2), 0};
    }
    // 46 - 1 = 45, the distance from the group's top edge up to the top of a knob.
    case Skin::velvet: return {0, railRise - knobDrop, 0, 0};
    default: return {};
    }
}

QMarginsF reach(Skin skin) {
    // The widest clock overhangs most.
    return OrnamentReach::most([skin](QSizeF f) { return reachOf(skin, f); });
}

std::vector<QPointF> gridDots(const std::vector<Item>& items) {
    std::vector<QPointF> dots;
    if (items.empty()) return dots;
    const QRectF g = bounds(items).adjusted(-48, -40, 48, 40);
    // Only the dots a surface of a sane size can show; a frame far off would ask for millions.
    const double limit = 8192;
    // Gives no dots at all rather than a trimmed grid. At the limit there are at most 342 dots
    // each way.
    if (g.width() > limit || g.height() > limit) return dots;
    // The grid starts at the widened group's top left corner, so it moves with the group. A group
    // of 350 × 170 widens to 446 × 250 and gets 19 columns and 11 rows.
    for (double y = g.top(); y <= g.bottom(); y += 24)
        for (double x = g.left(); x <= g.right(); x += 24) dots.emplace_back(x, y);
    return dots;
}

void dotGrid(QPainter& p, const std::vector<Item>& items) {
    const std::vector<QPointF> dots = gridDots(items);
    const QTransform device = p.deviceTransform();
    // Types above TxScale rotate, shear or project. The stamps below rely on a plain scale and
    // offset, so such painters get the dots as one path.
    if (device.type() > QTransform::TxScale) {
        QPainterPath path;
        for (const QPointF& d : dots) path.addEllipse(QRectF(d.x() - 0.9, d.y() - 0.9, 1.8, 1.8));
        p.fillPath(path, gridBlue);
        return;
    }
    // Filling thousands of dots as one path scans the whole grid's area; each dot is stamped
    // instead, from a picture of one dot drawn at that dot's sub-pixel place (the same for the
    // whole grid whenever the spacing is a whole number of pixels).
    const double radius = 0.9 * std::abs(device.m11());
    // The spare pixel leaves room for the dot's shift within its pixel. With a scale of 2 the
    // radius is 1.8, the margin 3 and the picture 7 × 7.
    const int margin = static_cast<int>(std::ceil(radius)) + 1;
    std::map<std::pair<int, int>, QImage> stamps;
    auto stamp = [&](QPointF phase) -> const QImage& {
        // Rounds the sub-pixel place to sixteenths, so dots with nearly the same place share a
        // picture and sit at most 1/32 pixel off on each axis. Keys run from 0 to 16, which caps
        // the pictures at 17 × 17.
        const std::pair<int, int> key(static_cast<int>(std::lround(phase.x() * 16)), static_cast<int>(std::lround(phase.y() * 16)));
        auto it = stamps.find(key);
        if (it != stamps.end()) return it->second;
        QImage image(2 * margin + 1, 2 * margin + 1, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter q(&image);
        q.setRenderHint(QPainter::Antialiasing);
        q.setPen(Qt::NoPen);
        q.setBrush(gridBlue);
        q.drawEllipse(QPointF(margin + key.first / 16.0, margin + key.second / 16.0), radius, radius);
        // Returning a reference is sound because inserting into a std::map does not move its other
        // entries.
        return stamps.emplace(key, std::move(image)).first->second;
    };
    // With the world transform reset, the painter still works in device-independent units, so
    // pixel positions and sizes are divided by this ratio: pixel 101 at ratio 2 is drawn at 50.5.
    const double ratio = p.device() ? p.device()->devicePixelRatioF() : 1;
    p.save();
    p.setWorldTransform(QTransform());
    for (const QPointF& d : dots) {
        const QPointF c = device.map(d);
        // Floor rather than truncation keeps the remainder between 0 and 1 for negative places
        // too: -3.25 splits into -4 and 0.75.
        const QPointF whole(std::floor(c.x()), std::floor(c.y()));
        const QImage& image = stamp(c - whole);
        p.drawImage(QRectF((whole.x() - margin) / ratio, (whole.y() - margin) / ratio, image.width() / ratio,
                           image.height() / ratio),
                    image);
    }
    p.restore();
}

void obsidianThread(QPainter& p, const std::vector<Item>& items, const NightLook& look) {
    const std::vector<QPointF> pts = snake(items);
    if (pts.size() < 2) return;
    const QRectF b = bounds(items);
    // The gradient spans the group's diagonal, so a stretch of thread is coloured by where it
    // lies, not by its distance along the thread.
    const QBrush shading(evenGradient(look.gradient(), b.topLeft(), b.bottomRight()));
    glowStroke(p, Curves::smooth(pts), shading, 3, 2.5, pen(shading, 0.9));
    const std::vector<Sample> beads = samples(pts, 120);
    for (size_t i = 0; i < beads.size(); i += 2) dot(p, beads[i].point, 2, Qt::white, 6);
}

// Sorts the widgets into columns from left to right and joins each one to the widget in the next
// column whose top is nearest. Several flows may end at one widget and some widgets may receive
// none; a single column gives no flows.
std::vector<Flow> midnightFlows(const std::vector<Item>& items) {
    std::vector<QRectF> frames;
    for (const Item& item : items) frames.push_back(item.frame);
    std::stable_sort(frames.begin(), frames.end(), [](const QRectF& a, const QRectF& b) { return a.left() < b.left(); });
    std::vector<std::vector<QRectF>> columns;
    for (const QRectF& f : frames) {
        // Compares with the column's first frame, not its latest, so a column cannot creep
        // sideways: lefts of 0, 100 and 150 give {0, 100} and {150}.
        if (!columns.empty() && std::abs(f.left() - columns.back().front().left()) < 120)
            columns.back().push_back(f);
        else
            columns.push_back({f});
    }
    std::vector<Flow> flows;
    // Written as c + 1 because size() - 1 would wrap round to a huge value when there are no
    // columns.
    for (size_t c = 0; c + 1 < columns.size(); ++c) {
        for (const QRectF& a : columns[c]) {
            const QRectF* nearest = nullptr;
            for (const QRectF& candidate : columns[c + 1])
                if (!nearest || std::abs(candidate.top() - a.top()) < std::abs(nearest->top() - a.top())) nearest = &candidate;
            flows.push_back({{a.right() - 1, a.top() + 19}, {nearest->left() + 1, nearest->top() + 19}});
        }
    }
    return flows;
}

void midnightFlow(QPainter& p, const std::vector<Item>& items, const NightLook& look) {
    for (const Flow& flow : midnightFlows(items)) {
        const QPointF s = flow.start, e = flow.end;
        // Half the gap, but at least 30, so the curve still leaves and arrives level when columns
        // are close or overlap: a gap of 200 gives 100, a gap of 20 gives 30.
        const double k = std::max((e.x() - s.x()) / 2, 30.0);
        QPainterPath path(s);
        path.cubicTo(QPointF(s.x() + k, s.y()), QPointF(e.x() - k, e.y()), e);
        const QBrush shading(evenGradient({look.accent2, look.accent}, s, e));
        glowStroke(p, path, shading, 4, 3.5, pen(shading, 1.6, Qt::RoundCap));
    }
}

// Runs from 70 left of the first circular widget through the centres of the others to 70 right of
// the last. Fewer than two give an empty path, which pulseLine() takes as nothing to draw.
QPainterPath pulseTrace(const std::vector<Item>& items) {
    std::vector<QRectF> frames;
    for (const Item& item : items)
        if (circular().contains(item.kind)) frames.push_back(item.frame);
    if (frames.size() < 2) return {};
    std::stable_sort(frames.begin(), frames.end(),
                     [](const QRectF& a, const QRectF& b) { return a.center().x() < b.center().x(); });
    QPainterPath trace(QPointF(frames.front().left() - 70, frames.front().center().y()));
    for (size_t i = 0; i < frames.size(); ++i) {
        const QRectF& f = frames[i];
        trace.lineTo(f.center());
        if (i + 1 == frames.size()) break;
        const QRectF& g = frames[i + 1];
        // The midpoint of the gap between the two frames, not of their centres, so the beat sits
        // between the widgets even when their widths differ.
        const double mx = (f.right() + g.left()) / 2, my = (f.center().y() + g.center().y()) / 2;
        // Offsets from that midpoint, with negative y upwards: a small rise of 6, a dip of 4, the
        // spike of 24, a drop of 15, then back to the midpoint's level.
        for (const QPointF& d : {QPointF(-12, 0), QPointF(-7, -6), QPointF(-3, 4), QPointF(1, -24), QPointF(6, 15),
                                 QPointF(11, 0)})
            trace.lineTo(mx + d.x(), my + d.y());
    }
    trace.lineTo(frames.back().right() + 70, frames.back().center().y());
    return trace;
}

void pulseLine(QPainter& p, const std::vector<Item>& items, const NightLook& look) {
    const QPainterPath trace = pulseTrace(items);
    if (trace.isEmpty()) return;
    // Takes the 70-point tails off both ends, so the colours are spread between the outer widgets'
    // edges.
    const QRectF span = trace.boundingRect().adjusted(70, 0, -70, 0);
    const QBrush shading(evenGradient({look.accent, look.accent2, look.accent3}, QPointF(span.left(), 0),
                                      QPointF(span.right(), 0)));
    glowStroke(p, trace, shading, 4, 4, pen(shading, 1.8, Qt::RoundCap, Qt::RoundJoin));
}

QLineF prismBeamLine(const std::vector<Item>& items) {
    const QRectF g = bounds(items).adjusted(-80, -60, 80, 60);
    // For a group of 400 × 200 at the origin, the widened box is 560 × 320 from (-80, -60), and
    // the beam falls from (-80, -12) to (480, 228).
    return {QPointF(g.left(), g.top() + 0.15 * g.height()), QPointF(g.right(), g.bottom() - 0.1 * g.height())};
}

std::vector<QLineF> prismRays(const std::vector<Item>& items, size_t count) {
    const QLineF beam = prismBeamLine(items);
    const double offsets[] = {-14, -5, 4, 13};
    std::vector<QLineF> rays;
    // The rays fan out because the offset at the far end is 2.4 times the one at the start: 27
    // points from first to last become 64.8.
    for (size_t i = 0; i < std::min<size_t>(4, count); ++i)
        rays.emplace_back(beam.p1() + QPointF(0, offsets[i]), beam.p2() + QPointF(0, 2.4 * offsets[i]));
    return rays;
}

void prismBeam(QPainter& p, const std::vector<Item>& items, const NightLook& look) {
    const QLineF beamLine = prismBeamLine(items);
    const QPointF s = beamLine.p1(), e = beamLine.p2();
    const std::vector<QColor> colors = look.gradient();
    std::vector<QColor> haze;
    for (const QColor& c : colors) haze.push_back(withAlpha(c, 0.22));
    const QPainterPath beam = line(s, e);
    // The path's rectangle ignores stroke width, so it is widened by 45, half the 90-wide pen.
    blurred(p, 26, beam.controlPointRect().adjusted(-45, -45, 45, 45), [&](QPainter& q) {
        q.setRenderHint(QPainter::Antialiasing);
        q.strokePath(beam, pen(QBrush(evenGradient(haze, s, e)), 90));
    });
    // Passing the number of colours keeps colors[i] in range for each ray.
    const std::vector<QLineF> rays = prismRays(items, colors.size());
    for (size_t i = 0; i < rays.size(); ++i) {
        const QPainterPath ray = line(rays[i].p1(), rays[i].p2());
        shadowed(p, colors[i], 4, ray.controlPointRect().adjusted(-1, -1, 1, 1), [&](QPainter& q) {
            q.setRenderHint(QPainter::Antialiasing);
            q.strokePath(ray, pen(withAlpha(colors[i], 0.7), 1));
        });
    }
}

// Sits on the first clock among the items, or on the whole group when there is none. A clock 350
// wide centred at (175, 85) gives a centre of (175, 115) and a radius of 217.
Dial carbonDial(const std::vector<Item>& items) {
    QRectF f = bounds(items);
    for (const Item& item : items) {
        if (item.kind == WidgetKind::clock) {
            f = item.frame;
            break;
        }
    }
    return {QPointF(f.center().x(), f.center().y() + dialDrop), dialRatio * f.width()};
}

void carbonRails(QPainter& p, const std::vector<Item>& items, const NightLook& look) {
    const Dial dial = carbonDial(items);
    const QPointF c = dial.centre;
    const double R = dial.radius;
    p.strokePath(arc(c, R, dialFrom, dialTo), pen(withAlpha(Qt::white, 0.25), dialPen));
    const QPainterPath zone = arc(c, R, zoneFrom, dialTo);
    shadowed(p, look.accent, zoneGlow, zone.controlPointRect().adjusted(-zonePen / 2, -zonePen / 2, zonePen / 2, zonePen / 2),
             [&](QPainter& q) {
                 q.setRenderHint(QPainter::Antialiasing);
                 q.strokePath(zone, pen(look.accent, zonePen));
             });
    for (int i = 0; i <= 28; ++i) {
        // 140° in 28 steps is 5° a tick, and every fourth is a long one. Ticks from 24 on, at 320°
        // and beyond, take the accent.
        const double theta = dialFrom + i * (dialTo - dialFrom) / 28;
        const bool major = i % 4 == 0;
        const double length = major ? 14 : 7;
        const QColor color = i >= 24 ? look.accent : withAlpha(Qt::white, major ? 0.6 : 0.3);
        p.strokePath(line(polar(c, R - length, theta), polar(c, R, theta)), pen(color, major ? 2 : 1));
    }
    const QRectF b = bounds(items);
    const double y = b.bottom() + 12;
    // The rail stops 60 short of the group's right edge, which leaves 14 clear before the first
    // chevron at 46 short.
    p.fillRect(QRectF(b.left(), y, b.width() - 60, 2.5), look.accent);
    p.fillRect(QRectF(b.left(), y + 5, b.width() - 90, 1), withAlpha(Qt::white, 0.45));
    const double x0 = b.right() - 46;
    const double alphas[] = {1.0, 0.75, 0.5};
    for (int i = 0; i < 3; ++i) {
        const double x = x0 + 14 * i;
        QPainterPath chevron(QPointF(x, y - 4));
        chevron.lineTo(x + 7, y + 2);
        chevron.lineTo(x, y + 8);
        p.strokePath(chevron, pen(withAlpha(look.accent, alphas[i]), 2.5));
    }
}

std::vector<QRectF> velvetHung(const std::vector<Item>& items) {
    std::vector<QRectF> hung;
    if (items.empty()) return hung;
    const double top = bounds(items).top();
    // Measured from the group's top: with that at 100, a widget at 160 hangs from the rail and one
    // at 170 does not.
    for (const Item& item : items)
        if (item.frame.top() < top + 70) hung.push_back(item.frame);
    return hung;
}

// The look goes unused: the rail, cords and knobs have fixed colours, so the user's accent does
// not change them.
void velvetTrail(QPainter& p, const std::vector<Item>& items, const NightLook&) {
    const QRectF b = bounds(items);
    const double ry = b.top() - railRise;
    QLinearGradient rail(QPointF(0, ry - 3), QPointF(0, ry + 3));
    rail.setColorAt(0, withAlpha(velvetGold, 0.95));
    rail.setColorAt(1, velvetBronze);
    p.fillRect(QRectF(b.left() - 30, ry - 3, b.width() + 60, 6), rail);
    for (const QRectF& f : velvetHung(items)) {
        const QPointF knob(f.center().x(), ry + 3);
        const QPen cord = pen(withAlpha(velvetGold, 0.7), 0.8);
        // The two cords leave the rail's lower edge and end 22% in from each side, 6 below the
        // widget's top: 77 in for a width of 350. The knob is painted after them, so it covers the
        // point where they meet.
        p.strokePath(line(knob, {f.left() + 0.22 * f.width(), f.top() + 6}), cord);
        p.strokePath(line(knob, {f.right() - 0.22 * f.width(), f.top() + 6}), cord);
        p.setPen(Qt::NoPen);
        p.setBrush(velvetGold);
        p.drawEllipse(QRectF(f.center().x() - 4, ry + knobDrop, 8, 8));
    }
}

}  // namespace kb::NightSkin
