#pragma once
// A slanted seven-segment display: lit segments in `color`, unlit ones faintly visible, a glow
// around the whole display. Colons and full stops are narrow and always lit. Segments are named
// a (top), b (upper right), c (lower right), d (bottom), e (lower left), f (upper left), g (middle).
#include "main/core/base/SystemColors.h"
#include "platform/view/View.h"

#include <QColor>
#include <QPolygonF>
#include <QString>
#include <array>

namespace kb {

struct SevenSegment {
    QString text{};
    double height = 30;
    QColor color = SystemColors::green();
    QColor unlit = QColor(255, 255, 255, 13);  // white at 5 %

    static constexpr double slant = 0.08;
    // The segments a character lights ("8" → "abcdefg"); empty for characters not in the table.
    static QString segments(const QString& character);
    // The characters of `text` as the display steps through them (user-perceived characters).
    static QStringList characters(const QString& text);
    // How far a character moves the pen: 0.22 h for ":" and ".", 0.70 h otherwise.
    static double advance(const QString& character, double height);
    // The display's width: the sum of the advances.
    static double width(const QString& text, double height);
    // The outline of segment `name` ('a' … 'g') of a digit whose pen is at x, slant applied.
    static QPolygonF segment(char name, double x, double height);

    // The height actually drawn: finite and in 0 … kit::maxLength.
    double usableHeight() const;

    view::View view() const;
    operator view::View() const { return view(); }
};

}  // namespace kb
