#include "main/skins/minimal/MinimalChrome.h"

#include "main/core/base/Color.h"
#include "main/faces/kit/Motion.h"

#include <cmath>

namespace kb::MinimalSkin {

using namespace view;

namespace {

Shape panelShape(const MinimalLook& look) { return Shape::roundedRect(look.corner, true); }

View frost(const MinimalLook& look, bool isPicture) {
    const Shape shape = panelShape(look);
    // A live widget draws its tints over the behind-window blur of the widget window; where the
    // window system gives none, the tints alone stand over the desktop.
    View fills = isPicture ? zstack({view::shape(shape).fill(srgb(0.06, 0.10, 0.16, 0.62)),
                                     view::shape(shape).fill(srgb(0.55, 0.70, 0.85, 0.12))})
                           : zstack({view::shape(shape).fill(srgb(0.05, 0.09, 0.15, 0.42)),
                                     view::shape(shape).fill(srgb(0.70, 0.85, 1.00, 0.05))});
    // The rim turns at 8 frames a second; every frost panel shows the same angle at one moment.
    return zstack({fills, Motion{.fps = 8, .content = [look](double t) { return Panel::frostRim(look, t); }}.view()});
}

}  // namespace

View Panel::frostRim(const MinimalLook& look, double t) {
    const double a = 0.35 * t;
    const double c = std::cos(a), s = std::sin(a);
    LinearGradient g{
        .stops = evenStops({grey(1, 0.55), grey(1, 0.06), srgb(0.60, 1.00, 0.90, 0.30)}),
        .start = UnitPoint{0.5 + 0.5 * c, 0.5 + 0.5 * s},
        .end = UnitPoint{0.5 - 0.5 * c, 0.5 - 0.5 * s},
    };
    return shape(panelShape(look)).strokeBorder(g, 1);
}

double Panel::inset(MinimalLook::Panel style) {
    switch (style) {
    case MinimalLook::Panel::none: return 0;
    case MinimalLook::Panel::frost: return 4;
    case MinimalLook::Panel::elevated: return 6;
    case MinimalLook::Panel::plate: return 5;
    }
    return 0;
}

View Panel::body() const {
    const Shape shape = panelShape(look);
    const double pad = inset(look.panel);
    View v;
    switch (look.panel) {
    case MinimalLook::Panel::none:
        return color(QColor(Qt::transparent)).id(QStringLiteral("minimal.panel"));
    case MinimalLook::Panel::frost:
        v = frost(look, isPicture);
        break;
    case MinimalLook::Panel::elevated:
        if (isLight(look.skin)) {
            v = view::shape(shape).fill(look.panelFill)
                    .shadow(grey(0, 0.06), 2, 0, 1)
                    .shadow(srgb(0.2, 0.2, 0.4, 0.10), 18, 0, 10);
        } else {
            const LinearGradient sheen{.stops = {{0, grey(1, 0.045)}, {1, QColor(Qt::transparent)}},
                                       .start = UnitPoint::top,
                                       .end = UnitPoint::center};
            v = view::shape(shape).fill(look.panelFill)
                    .overlay(view::shape(shape).fill(sheen))
                    .overlay(view::shape(shape).strokeBorder(grey(1, 0.07), 1))
                    .shadow(grey(0, 0.45), 18, 0, 10);
        }
        break;
    case MinimalLook::Panel::plate:
        v = view::shape(shape).fill(look.panelFill)
                .overlay(view::shape(shape).strokeBorder(kb::withOpacity(look.ink, look.plateBorder), 1))
                .overlay(rectangle().fill(look.accent).frame(18, 3).id(QStringLiteral("minimal.panel.tab"))
                             .padding(Edge::trailing, 14),
                         Alignment::topTrailing);
        break;
    }
    return v.id(QStringLiteral("minimal.panel")).padding(pad);
}

}  // namespace kb::MinimalSkin
