#pragma once
// The kyoto skin's recurring marks: the weekday and weather kanji, the brush-drawn ensō ring that
// shows a share as the length of its stroke, and the red seal stamp. Sizes in points; angles in
// degrees, clockwise on screen.
#include "main/skins/kyoto/KyotoPalette.h"
#include "platform/view/View.h"

#include <QDate>
#include <QPainterPath>
#include <QString>
#include <array>

namespace kb::KyotoSkin {

// The weekday kanji, Sunday first: a weekday numbered 1 = Sunday … 7 = Saturday is at number − 1.
inline const std::array<QString, 7> weekdays{
    QStringLiteral("日"), QStringLiteral("月"), QStringLiteral("火"), QStringLiteral("水"),
    QStringLiteral("木"), QStringLiteral("金"), QStringLiteral("土"),
};
// The kanji of the day `date` falls on.
QString weekdayKanji(const QDate& date);

// One kanji for a WMO weather code: snow, clear, cloudy, fog, thunder, and rain for every other
// code (drizzle, showers and codes no table knows included).
QString weatherKanji(int code);

// An open circle brushed clockwise from just left of twelve o'clock, as long as `value` says: a
// short stroke at 0 or below, 94 % of the turn at 1 or above, never closed. Fills its frame (the
// broad stroke reaches 4.5 points outside the circle inscribed in it).
struct Enso {
    double value = 0;
    QColor color = ink;

    static constexpr double turn = -100;  // where the stroke starts, from three o'clock
    // Where the stroke ends, as a fraction of the circle: 0.06 + 0.88 × value, clamped.
    static double end(double value);

    // The three strokes, back to front: the body, a pale wash just inside it and a thin flick at
    // the outside of its end.
    struct Stroke {
        double from, to;   // fractions of the circle
        double opacity;
        double width;
        double scale;      // of the circle and the line width, about the centre
    };
    static std::array<Stroke, 3> strokes(double value);
    // The part of the circle inscribed in `frame`, scaled about its centre, from `from` to `to`
    // (fractions of the turn, clockwise from the stroke's start) as true arcs.
    static QPainterPath arc(const QRectF& frame, double from, double to, double scale = 1);
    // How far the strokes may reach outside a frame of `size`.
    static double reach(QSizeF size);

    view::View body() const;
    operator view::View() const { return body(); }
};

// A square stamp in the accent, turned 3° back, bearing a short text in washi.
struct Seal {
    QString text;
    double size = 26;

    static constexpr double tilt = -3;
    static double glyphSize(double size);    // half the side, never below the font floor
    static double cornerRadius(double size); // 12 % of the side

    view::View body() const;
    operator view::View() const { return body(); }
};

}  // namespace kb::KyotoSkin
