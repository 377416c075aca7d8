/*
 * Builds a brass casing with a glass pane set into it and rivets along its edges. `body` takes the
 * size it is offered, and a geometry reader passes the measured size to `rivets`, which returns
 * centre points that become small shaded circles.
 */
#include "main/skins/abyss/AbyssChrome.h"

#include "main/core/base/Color.h"
#include "main/skins/abyss/AbyssPalette.h"

#include <cmath>

namespace kb::AbyssSkin {

using namespace view;

std::vector<QPointF> Hull::rivets(const QRectF& rect) {
    std::vector<QPointF> out;
    // An infinite edge has to be turned away here, because the loops below would never reach their
    // break.
    if (!rect.isValid() || !std::isfinite(rect.width()) || !std::isfinite(rect.height())) return out;
    // Counted, not accumulated: a long edge must not drift off its last rivet.
    for (int k = 0;; ++k) {
        const double x = rect.left() + rivetPitch + rivetPitch * k;
        // Rivets stay a full pitch away from the corners: an edge four pitches long gets them at
        // one, two and three, and an edge shorter than two pitches gets none.
        if (x > rect.right() - rivetPitch) break;
        out.emplace_back(x, rect.top());
        out.emplace_back(x, rect.bottom());
    }
    for (int k = 0;; ++k) {
        const double y = rect.top() + rivetPitch + rivetPitch * k;
        if (y > rect.bottom() - rivetPitch) break;
        out.emplace_back(rect.left(), y);
        out.emplace_back(rect.right(), y);
    }
    return out;
}

View Hull::body() const {
    const Shape casing = Shape::roundedRect(24, true);
    // The radius is the casing's 24 less the 7 points of padding, so the pane's corners follow the
    // casing's.
    const Shape pane = Shape::roundedRect(17, true);
    const View rivetLayer = geometryReader([](QSizeF size) {
        Views dots;
        const RadialGradient shine{.stops = {{0, srgb(1.0, 0.9, 0.65)}, {1, brassDark}},
                                   .center = UnitPoint{0.35, 0.35},
                                   .startRadius = 0,
                                   .endRadius = 3};
        // The points are centres, while `offset` moves a circle's frame from the top left corner,
        // hence the half rivet taken off.
        for (const QPointF& c : rivets(QRectF(QPointF(0, 0), size).adjusted(rivetInset, rivetInset, -rivetInset, -rivetInset)))
            dots.push_back(circle().fill(shine).frame(rivetSize, rivetSize)
                               .offset(c.x() - rivetSize / 2, c.y() - rivetSize / 2)
                               .id(QStringLiteral("abyss.hull.rivet")));
        return zstack(Alignment::topLeading, std::move(dots)).frame(size.width(), size.height(), Alignment::topLeading);
    });
    // Later layers cover earlier ones, so the rivets come last. The margin is added after the
    // shadow and lies outside the casing.
    return zstack({
               shape(casing).fill(brassFill),
               shape(pane).fill(RadialGradient{.stops = {{0, srgb(0.05, 0.2, 0.24)}, {1, glass}},
                                               .startRadius = 0,
                                               .endRadius = 200})
                   .id(QStringLiteral("abyss.hull.glass"))
                   .padding(7),
               shape(pane).strokeBorder(grey(0, 0.6), 1.5).padding(7),
               shape(pane).fill(LinearGradient{.stops = {{0, grey(1, 0.07)}, {1, grey(1, 0)}},
                                               .start = UnitPoint::top,
                                               .end = UnitPoint::center})
                   .padding(7),
               rivetLayer,
           })
        .shadow(grey(0, 0.6), 10, 0, 5)
        .id(QStringLiteral("abyss.hull"))
        .padding(margin);
}

}  // namespace kb::AbyssSkin
