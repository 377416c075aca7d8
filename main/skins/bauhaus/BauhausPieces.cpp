/*
 * Builds the view trees of the numbered heading, the clock dial and the one-number face, which
 * sets the heading at its top. The dial is made of two layers of the same size, the disc with its
 * ticks and the hands, so the still part can be kept while the turning part is rebuilt. Nothing is
 * cached here: a call builds its tree from the values it is given.
 */
#include "main/skins/bauhaus/BauhausPieces.h"

namespace kb::BauhausSkin {

using namespace view;

QString Label::numeral(int number) { return QString::asprintf("%02d", number); }

View Label::body() const {
    return hstack(VAlign::center, 6, {
               view::text(numeral(number)).foreground(red()).id(QStringLiteral("bauhaus.label.number")),
               rectangle().fill(ink).frame(12, 2).id(QStringLiteral("bauhaus.label.bar")),
               view::text(text.toUpper()).id(QStringLiteral("bauhaus.label.text")),
           })
        .font(heavy(11))
        .tracking(1.2)
        .lineLimit(1)
        .id(QStringLiteral("bauhaus.label"));
}

Face::Hands Face::hands(const QTime& t) {
    // Each unit carries its fraction into the next: 15:30:30 gives 30 seconds, 30.5 minutes and
    // about 3.508 hours, so angles of 180, 183 and 105.25.
    const double s = t.second();
    const double m = t.minute() + s / 60;
    const double h = t.hour() % 12 + m / 60;
    return {h * 30, m * 6, s * 6};
}

View Face::dial() {
    Views layers{circle().fill(yellow).frame(diameter, diameter).id(QStringLiteral("bauhaus.dial.disc"))};
    for (int i = 0; i < 12; ++i) {
        const bool quarter = i % 3 == 0;
        // The offset comes before the rotation, so the turn swings the lifted tick around the
        // dial's centre. A quarter tick covers 45 to 59 points from the centre, within the disc's
        // radius of 64.
        layers.push_back(rectangle().fill(ink).frame(quarter ? 5 : 2, quarter ? 14 : 8).offset(0, -52).rotation(i * 30)
                             .id(QStringLiteral("bauhaus.dial.tick")));
    }
    return zstack(std::move(layers)).frame(diameter, diameter);
}

View Face::handsAt(const QTime& t) {
    const Hands a = hands(t);
    // Each hand reaches 10 points past the centre on the far side.
    auto hand = [](double w, double length, const QColor& c, double angle, const char* id) {
        // For the hour hand, 42 long, the offset is −11: it runs from 32 above the centre to 10
        // below.
        return rectangle().fill(c).frame(w, length).offset(0, -(length / 2 - 10)).rotation(angle).id(QString::fromLatin1(id));
    };
    return zstack({
               hand(7, 42, ink, a.hour, "bauhaus.dial.hour"),
               hand(4, 58, ink, a.minute, "bauhaus.dial.minute"),
               hand(1.5, 60, red(), a.second, "bauhaus.dial.second"),
               circle().fill(red()).frame(10, 10).id(QStringLiteral("bauhaus.dial.cap")),
           })
        .frame(diameter, diameter);
}

View Face::body() const { return zstack({dial(), handsAt(time)}).id(QStringLiteral("bauhaus.dial")); }

// Without a glyph a transparent colour takes its 50-point place, so the row's layout stays the
// same. The unit has a fixed size, which leaves the figure to do the shrinking.
View Figure::body() const {
    return vstack(HAlign::leading, 2, {
               Label{number, label},
               spacer(),
               hstack(VAlign::bottom, std::nullopt, {
                   hstack(VAlign::firstTextBaseline, 1, {
                       text(figure).font(display(48)).monospacedDigit().lineLimit(1).minimumScaleFactor(minimumScale)
                           .id(QStringLiteral("bauhaus.figure.value")),
                       text(unit).font(heavy(16)).lineLimit(1).fixedSize().id(QStringLiteral("bauhaus.figure.unit")),
                   }),
                   spacer(4),
                   (glyph.isEmpty() ? color(QColor(Qt::transparent)) : glyph).frame(glyphSize, glyphSize).id(QStringLiteral("bauhaus.figure.glyph")).padding(Edge::bottom, 8),
               }),
               text(caption.toUpper()).font(medium(10.5)).tracking(0.8).foreground(soft).lineLimit(1)
                   .id(QStringLiteral("bauhaus.figure.caption")),
           })
        .padding(Edge::horizontal, inset)
        .padding(Edge::vertical, insetV);
}

}  // namespace kb::BauhausSkin
