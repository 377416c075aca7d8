#pragma once
// The atlas skin's tile: a cream legend card with a double ink border and a registration cross on
// each corner, lifted by a soft shadow and set 5 points inside the tile. The same for every kind.
// Sizes in points.
#include "platform/view/View.h"

#include <QLineF>
#include <QPainter>
#include <QSizeF>
#include <vector>

namespace kb::AtlasSkin {

// Layout ids: "atlas.legend" (the card), "atlas.legend.inner" (the fainter border).
struct Legend {
    static constexpr double margin = 5;      // from the tile to the card
    static constexpr double innerInset = 4;  // from the card's edge to its inner border
    static constexpr double crossArm = 6;

    // The two strokes of each corner's cross on a card of `size`, in the card's coordinates:
    // horizontal then vertical for (0, 0), (w, 0), (0, h) and (w, h).
    static std::vector<QLineF> crosses(QSizeF size);
    // The card's drop shadow, black at 0.18, 2 points down, softened by a Gaussian of sigma 1.5
    // points: worked out rather than blurred (a blurred picture of a medium card cost several
    // milliseconds a frame). Its opacity `d` points outside the shifted card's edge (inside when
    // negative): 0.18 × the normal distribution's tail beyond d / 1.5.
    static constexpr double shadowOpacity = 0.18, shadowSigma = 1.5, shadowDrop = 2;
    static constexpr double shadowReach = 5;  // from the edge, each way: beyond three sigmas
    static double shadowAt(double d);
    static void drawShadow(QPainter& p, const QRectF& card);
    view::View body() const;
    operator view::View() const { return body(); }
};

}  // namespace kb::AtlasSkin
