/*
 * Builds the figure caption and the compass rose as view trees. The card and the needle both take
 * their measurements from geometry(), which places points through at(), so the two layers line up
 * when given the same frame. The needle is a layer of its own: needle() shows one fixed heading,
 * while turningNeedle() follows the clock through sixty steps chosen by step(). Both end in
 * drawNeedle() and so look alike.
 */
#include "main/skins/atlas/AtlasPieces.h"

#include "main/core/base/Numeric.h"
#include "main/faces/kit/Motion.h"
#include "platform/view/ComposedMotion.h"
#include "platform/view/Timeline.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace kb::AtlasSkin {

using namespace view;

QString Heading::figure(qint64 number) { return QStringLiteral("FIG. ") + QString::number(number); }

View Heading::body() const {
    return hstack(VAlign::center, 5, {
               view::text(figure(number)).foreground(route()).id(QStringLiteral("atlas.heading.number")),
               rectangle().fill(ink).frame(10, 1).id(QStringLiteral("atlas.heading.rule")),
               view::text(title.toUpper()).id(QStringLiteral("atlas.heading.title")),
           })
        .font(caps(11))
        .tracking(1.2)
        .lineLimit(1)
        .id(QStringLiteral("atlas.heading"));
}

QPointF CompassRose::at(QPointF c, double distance, double degrees) {
    const double a = degrees * std::numbers::pi / 180;
    // Straight up is 0° and y grows downwards, hence sine for x and minus cosine for y: 90° lands
    // to the right of the centre.
    return {c.x() + distance * std::sin(a), c.y() - distance * std::cos(a)};
}

CompassRose::Geometry CompassRose::geometry(QSizeF size) {
    Geometry g;
    const double w = std::max(size.width(), 0.0), h = std::max(size.height(), 0.0);
    g.centre = QPointF(w / 2, h / 2);
    const double r = std::min(w, h) / 2;
    g.radius = r;
    // In a 92-point square r is 46: the ring is 80 across, plain ticks run from 37 to 40 out, and
    // the cardinal ones, every ninth, start at 32.
    g.ring = QRectF(g.centre.x() - r + 6, g.centre.y() - r + 6, 2 * r - 12, 2 * r - 12);
    for (int i = 0; i < 36; ++i)
        g.ticks[size_t(i)] = QLineF(at(g.centre, i % 9 == 0 ? r - 14 : r - 9, i * 10.0), at(g.centre, r - 6, i * 10.0));
    // at() takes degrees, so the 0.18 radians become about 10.3. The offset is taken on one side
    // only, which makes each arrow a half-blade lying anticlockwise of its axis.
    const double turn = 0.18 * 180 / std::numbers::pi;
    for (int k = 0; k < 4; ++k) {
        const double theta = k * 90.0;
        g.arrows[size_t(k)] = QPolygonF({g.centre, at(g.centre, 0.22 * r, theta - turn), at(g.centre, 0.62 * r, theta)});
        g.letters[size_t(k)] = at(g.centre, 0.78 * r, theta);
    }
    return g;
}

QPointF CompassRose::needleTip(QSizeF size, double heading) {
    const Geometry g = geometry(size);
    return at(g.centre, 0.5 * g.radius, std::isfinite(heading) ? heading : 0);
}

View CompassRose::card() {
    // Read once here and copied into the closures, so later repaints of this view keep the accent
    // it was built with.
    const QColor north = route();
    Views layers{canvas([north](QPainter& p, QSizeF size) {
        const Geometry g = geometry(size);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ink, 1));
        p.drawEllipse(g.ring);
        p.setPen(QPen(ink, 0.8, Qt::SolidLine, Qt::FlatCap));
        for (const QLineF& t : g.ticks) p.drawLine(t);
        p.setPen(Qt::NoPen);
        for (size_t k = 0; k < g.arrows.size(); ++k) {
            QPainterPath arrow;
            arrow.addPolygon(g.arrows[k]);
            arrow.closeSubpath();
            p.fillPath(arrow, k == 0 ? north : ink);
        }
    }).id(QStringLiteral("atlas.rose.card"))};
    // The letters are texts centred on their points: laid out over the whole frame, each moved from
    // the frame's centre to its point.
    const std::array<const char*, 4> names{"N", "E", "S", "W"};
    for (size_t k = 0; k < names.size(); ++k) {
        const double degrees = 90.0 * double(k);
        layers.push_back(geometryReader([k, degrees, names, north](QSizeF size) {
            const Geometry g = geometry(size);
            const QPointF p = at(QPointF(), 0.78 * g.radius, degrees);
            return view::text(QString::fromLatin1(names[k]))
                .font(caps(11))
                .foreground(k == 0 ? north : ink)
                .fixedSize()
                .offset(p.x(), p.y())
                .frame(size.width(), size.height())
                .id(QStringLiteral("atlas.rose.letter"));
        }));
    }
    return zstack(std::move(layers));
}

namespace {

// Where the needle may draw at any heading: within half the radius of the centre.
QRectF needleReach(QSizeF size) {
    const CompassRose::Geometry g = CompassRose::geometry(size);
    // The extra 2 points leave room for the round cap and antialiasing; at a radius of 46 the
    // reach is 25.
    const double reach = 0.5 * g.radius + 2;
    return QRectF(g.centre.x() - reach, g.centre.y() - reach, 2 * reach, 2 * reach);
}

// The heading must be finite: needle() replaces any other with 0, and the plate passes whole
// steps. The hub is drawn last to cover the needle's root.
void drawNeedle(QPainter& p, QSizeF size, double heading) {
    const CompassRose::Geometry g = CompassRose::geometry(size);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(water, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
    p.drawLine(QLineF(g.centre, CompassRose::at(g.centre, 0.5 * g.radius, heading)));
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawEllipse(g.centre, 3, 3);
}

// The needle's sixty steps, each drawn once for the rose's size and laid over the card beneath.
class NeedleArt final : public ValuedArt<NeedleArt> {
public:
    // Frame k is drawn at k × 6° and step() supplies the index to show, so its result must stay
    // within 0 … 59.
    std::shared_ptr<const MotionPlate> plate(QSize size, double scale) const override {
        return std::make_shared<KeptFramesPlate>(
            size, scale, 60, [](QPainter& p, QSizeF box, int k) { drawNeedle(p, box, CompassRose::stepHeading(k)); },
            [](double t) { return CompassRose::step(t); });
    }
    std::tuple<> value() const { return {}; }
    std::vector<QRectF> holes(QSizeF size, double) const override { return holesAround(QRectF(QPointF(), size), needleReach(size)); }
};

}  // namespace

int CompassRose::step(double t) {
    if (!std::isfinite(t)) return 0;
    // The saturating cast comes before the remainder because converting an out-of-range double to
    // an integer is undefined. The remainder keeps its sign: -0.5 floors to -1 and wraps to 59,
    // while 61.9 gives 1.
    const auto s = saturatingCast<std::int64_t>(std::floor(t)) % 60;
    return int(s < 0 ? s + 60 : s);
}

View CompassRose::needle(double heading) {
    const double h = std::isfinite(heading) ? heading : 0;
    return canvas([h](QPainter& p, QSizeF size) { drawNeedle(p, size, h); }, needleReach).id(QStringLiteral("atlas.rose.needle"));
}

View CompassRose::turningNeedle() {
    // One art object serves every turning needle, which works because it holds no state.
    static const auto art = std::make_shared<const NeedleArt>();
    return timeline(Schedule::frames(1), [](const QDateTime& d) { return composedMotion(art, d); }).id(QStringLiteral("atlas.rose.needle"));
}

View CompassRose::body() const { return zstack({card(), needle(heading)}).id(QStringLiteral("atlas.rose")); }

}  // namespace kb::AtlasSkin
