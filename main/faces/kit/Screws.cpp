#include "main/faces/kit/Screws.h"

#include "main/faces/kit/Guards.h"

#include <cmath>

namespace kb {

using namespace kb::view;

View ScrewHead::view() const {
    const double s = kit::length(size);
    const std::vector<QColor> colors = metal.empty() ? defaultScrewMetal() : metal;
    const QColor slot = QColor::fromRgbF(0, 0, 0, 0.55f);
    return zstack({
               circle().fill(LinearGradient{evenStops(colors), UnitPoint::topLeading, UnitPoint::bottomTrailing}),
               rectangle().fill(slot).frame(0.7 * s, 0.14 * s),
               rectangle().fill(slot).frame(0.14 * s, 0.7 * s),
           })
        .frame(s, s);
}

std::vector<QPointF> CornerScrews::centres(QSizeF space, double inset) {
    const double w = kit::length(space.width()), h = kit::length(space.height());
    const double i = std::isfinite(inset) ? inset : 0;
    return {{i, i}, {w - i, i}, {i, h - i}, {w - i, h - i}};
}

View CornerScrews::view() const {
    const CornerScrews screws = *this;
    return geometryReader([screws](QSizeF space) {
        const double s = kit::length(screws.size);
        Views heads;
        for (const QPointF& c : centres(space, screws.inset))
            heads.push_back(ScrewHead{s, screws.metal}.view().offset(c.x() - s / 2, c.y() - s / 2));
        return zstack(Alignment::topLeading, std::move(heads)).frame(space.width(), space.height(), Alignment::topLeading);
    });
}

}  // namespace kb
