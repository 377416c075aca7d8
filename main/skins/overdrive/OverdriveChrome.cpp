/*
 * Draws the background of an overdrive tile: a chamfered body with a small tab at its upper right.
 * The outline starts as six corner points, becomes a closed path and is wrapped as a shape, which
 * the panel fills and, on cold tiles, also strokes.
 */
#include "main/skins/overdrive/OverdriveChrome.h"

#include "main/core/base/Color.h"
#include "main/skins/overdrive/OverdrivePalette.h"

namespace kb::OverdriveSkin {

using namespace view;

// A 100 by 60 rectangle with a cut of 16 and no inset gives (16, 0), (100, 0), (100, 44), (84,
// 60), (0, 60), (0, 16).
QPolygonF Chamfer::vertices(const QRectF& rect) const {
    const QRectF r = rect.adjusted(inset, inset, -inset, -inset);
    const double c = cut;
    return QPolygonF({QPointF(r.left() + c, r.top()), QPointF(r.right(), r.top()), QPointF(r.right(), r.bottom() - c),
                      QPointF(r.right() - c, r.bottom()), QPointF(r.left(), r.bottom()), QPointF(r.left(), r.top() + c)});
}

QPainterPath Chamfer::path(const QRectF& rect) const {
    QPainterPath p;
    p.addPolygon(vertices(rect));
    p.closeSubpath();
    return p;
}

Shape Chamfer::shape() const {
    const Chamfer c = *this;
    return Shape::custom([c](const QRectF& r) { return c.path(r); });
}

View Panel::body() const {
    const QColor accent = yellow();
    // A stroke is centred on its path, so the border's outline is inset by half its width, 0.75,
    // to keep its straight edges flush with the body.
    View shell = hot ? view::shape(Chamfer{}.shape()).fill(accent).id(QStringLiteral("overdrive.panel.body"))
                     : zstack({
                           view::shape(Chamfer{}.shape()).fill(withOpacity(black, 0.82)).id(QStringLiteral("overdrive.panel.body")),
                           view::shape(Chamfer{.inset = border / 2}.shape()).stroke(withOpacity(accent, 0.85), border),
                       });
    // The margin is added last, around body and tab together, so the tab ends 14 points from the
    // body's right side and 18 from the tile's.
    return zstack(Alignment::topTrailing, {
               std::move(shell),
               rectangle().fill(hot ? black : accent).frame(tab.width(), tab.height())
                   .id(QStringLiteral("overdrive.panel.tab"))
                   .padding(Edge::trailing, tabFromRight),
           })
        .id(QStringLiteral("overdrive.panel"))
        .padding(margin);
}

}  // namespace kb::OverdriveSkin
