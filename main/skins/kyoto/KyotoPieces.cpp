#include "main/skins/kyoto/KyotoPieces.h"

#include <QPen>
#include <algorithm>

namespace kb::KyotoSkin {

using namespace view;

QString weekdayKanji(const QDate& date) {
    // Qt counts Monday = 1 … Sunday = 7; the table starts on Sunday.
    return date.isValid() ? weekdays[size_t(date.dayOfWeek() % 7)] : weekdays[0];
}

QString weatherKanji(int code) {
    if ((code >= 71 && code <= 77) || code == 85 || code == 86) return QStringLiteral("雪");
    if (code == 0 || code == 1) return QStringLiteral("晴");
    if (code == 2 || code == 3) return QStringLiteral("曇");
    if (code == 45 || code == 48) return QStringLiteral("霧");
    if (code >= 95 && code <= 99) return QStringLiteral("雷");
    return QStringLiteral("雨");
}

// MARK: Enso

double Enso::end(double value) {
    // A reading that is not a number draws as an empty one.
    return value > 0 ? 0.06 + 0.88 * std::min(value, 1.0) : 0.06;
}

std::array<Enso::Stroke, 3> Enso::strokes(double value) {
    const double e = end(value);
    return {{
        {0, e, 0.9, 9, 1},
        {0.02, 0.97 * e, 0.35, 12, 0.97},
        {std::max(e - 0.08, 0.0), e, 0.6, 4, 1.04},
    }};
}

QPainterPath Enso::arc(const QRectF& frame, double from, double to, double scale) {
    const double side = std::min(frame.width(), frame.height()) * scale;
    const QRectF circle(frame.center().x() - side / 2, frame.center().y() - side / 2, side, side);
    // Qt's angles turn counter-clockwise on screen.
    const double start = -(turn + 360 * from);
    QPainterPath p;
    p.arcMoveTo(circle, start);
    p.arcTo(circle, start, -360 * (to - from));
    return p;
}

double Enso::reach(QSizeF size) {
    const double radius = std::min(size.width(), size.height()) / 2;
    double out = 0;
    for (const Stroke& s : strokes(0)) out = std::max(out, radius * (s.scale - 1) + s.width * s.scale / 2);
    return out + 1;  // the antialiased edge
}

View Enso::body() const {
    // One leaf drawing three true arcs, the turn and the scales inside the paths: a few curves to
    // stroke every second, within the ring's own area. The arcs are smooth, so their joins never
    // show; round ones are as good as the mitres.
    return canvas(
               [strokes = strokes(value), color = color](QPainter& p, QSizeF size) {
                   p.setRenderHint(QPainter::Antialiasing);
                   const QRectF frame(QPointF(), size);
                   for (const Stroke& s : strokes)
                       p.strokePath(arc(frame, s.from, s.to, s.scale),
                                    QPen(kb::withOpacity(color, s.opacity), s.width * s.scale, Qt::SolidLine, Qt::RoundCap,
                                         Qt::RoundJoin));
               },
               [](QSizeF size) {
                   const double m = reach(size);
                   return QRectF(QPointF(), size).adjusted(-m, -m, m, m);
               })
        .id(QStringLiteral("kyoto.enso"));
}

// MARK: Seal

double Seal::glyphSize(double size) { return std::max(size * 0.5, Fonts::minimumSize); }

double Seal::cornerRadius(double size) { return size * 0.12; }

View Seal::body() const {
    return view::text(text)
        .font(mincho(glyphSize(size), true))
        .foreground(washi)
        .lineLimit(1)
        .id(QStringLiteral("kyoto.seal.text"))
        .frame(size, size)
        .background(roundedRectangle(cornerRadius(size)).fill(vermilion()))
        .rotation(tilt)
        .id(QStringLiteral("kyoto.seal"));
}

}  // namespace kb::KyotoSkin
