#include "main/skins/atlas/AtlasChrome.h"

#include "main/skins/atlas/AtlasPalette.h"

#include <QPainter>

namespace kb::AtlasSkin {

using namespace view;

std::vector<QLineF> Legend::crosses(QSizeF size) {
    std::vector<QLineF> out;
    const double w = size.width(), h = size.height(), a = crossArm;
    for (const QPointF c : {QPointF(0, 0), QPointF(w, 0), QPointF(0, h), QPointF(w, h)}) {
        out.emplace_back(c.x() - a, c.y(), c.x() + a, c.y());
        out.emplace_back(c.x(), c.y() - a, c.x(), c.y() + a);
    }
    return out;
}

View Legend::body() const {
    const QColor crossInk = ink;
    return zstack({
               rectangle().fill(withOpacity(paper, 0.96)).id(QStringLiteral("atlas.legend")),
               rectangle().strokeBorder(ink, 1.6),
               rectangle().strokeBorder(withOpacity(ink, 0.5), 0.6).id(QStringLiteral("atlas.legend.inner")).padding(innerInset),
               canvas([crossInk](QPainter& p, QSizeF size) {
                   p.setRenderHint(QPainter::Antialiasing);
                   p.setPen(QPen(crossInk, 1));
                   for (const QLineF& l : crosses(size)) p.drawLine(l);
               }, [](QSizeF size) {
                   // The arms reach past the card's corners.
                   const double reach = crossArm + 1;
                   return QRectF(-reach, -reach, size.width() + 2 * reach, size.height() + 2 * reach);
               }),
           })
        .shadow(grey(0, 0.18), 3, 0, 2)
        .padding(margin);
}

}  // namespace kb::AtlasSkin
