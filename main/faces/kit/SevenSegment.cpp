#include "main/faces/kit/SevenSegment.h"

#include "main/faces/kit/Guards.h"
#include "platform/view/Squircle.h"

#include <QPainterPath>
#include <QTextBoundaryFinder>
#include <utility>

namespace kb {

using namespace kb::view;

QString SevenSegment::segments(const QString& character) {
    static const std::pair<const char*, const char*> table[] = {
        {"0", "abcdef"}, {"1", "bc"},    {"2", "abged"},  {"3", "abgcd"}, {"4", "fgbc"},    {"5", "afgcd"},
        {"6", "afgedc"}, {"7", "abc"},   {"8", "abcdefg"}, {"9", "abcdfg"}, {"-", "g"},     {" ", ""},
        {"E", "afged"},  {"F", "afge"},  {"H", "fbgec"},  {"L", "fed"},   {"P", "abfge"},   {"A", "abcefg"},
        {"C", "afed"},   {"U", "fedcb"}, {"o", "cdeg"},   {"r", "eg"},    {"n", "ceg"},     {"d", "bcdeg"},
        {"b", "fedcg"},  {"t", "fged"},
    };
    if (character.size() != 1) return {};
    for (const auto& [ch, segs] : table)
        if (character == QLatin1String(ch)) return QString::fromLatin1(segs);
    return {};
}

QStringList SevenSegment::characters(const QString& text) {
    QStringList out;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype from = 0;
    for (qsizetype to = finder.toNextBoundary(); to > 0; to = finder.toNextBoundary()) {
        out << text.mid(from, to - from);
        from = to;
    }
    return out;
}

double SevenSegment::advance(const QString& character, double height) {
    const bool narrow = character == QLatin1String(":") || character == QLatin1String(".");
    return (narrow ? 0.22 : 0.70) * height;
}

double SevenSegment::width(const QString& text, double height) {
    double w = 0;
    for (const QString& ch : characters(text)) w += advance(ch, height);
    return w;
}

QPolygonF SevenSegment::segment(char name, double x, double h) {
    const double w = 0.56 * h, t = 0.11 * h, k = 0.15 * t;
    QPolygonF poly;
    auto horizontal = [&](double y) {
        poly << QPointF(x + t / 2 + k, y) << QPointF(x + t + k, y - t / 2) << QPointF(x + w - t - k, y - t / 2)
             << QPointF(x + w - t / 2 - k, y) << QPointF(x + w - t - k, y + t / 2) << QPointF(x + t + k, y + t / 2);
    };
    auto vertical = [&](double cx, double y0, double y1) {
        poly << QPointF(x + cx, y0 + k) << QPointF(x + cx + t / 2, y0 + k + t / 2) << QPointF(x + cx + t / 2, y1 - k - t / 2)
             << QPointF(x + cx, y1 - k) << QPointF(x + cx - t / 2, y1 - k - t / 2) << QPointF(x + cx - t / 2, y0 + k + t / 2);
    };
    switch (name) {
    case 'a': horizontal(t / 2); break;
    case 'g': horizontal(h / 2); break;
    case 'd': horizontal(h - t / 2); break;
    case 'f': vertical(t / 2, t / 2, h / 2); break;
    case 'e': vertical(t / 2, h / 2, h - t / 2); break;
    case 'b': vertical(w - t / 2, t / 2, h / 2); break;
    case 'c': vertical(w - t / 2, h / 2, h - t / 2); break;
    default: return {};
    }
    for (QPointF& p : poly) p.rx() += (h - p.y()) * slant;  // lean forward; the bottom edge stays
    return poly;
}

double SevenSegment::usableHeight() const { return kit::length(height); }

View SevenSegment::view() const {
    const double h = usableHeight();
    const QStringList chars = characters(text);
    // Wider than any screen is cut (an offscreen glow layer that size would not fit in memory).
    const double w = std::min(width(text, h), kit::maxLength);
    const QColor lit = color, off = unlit;
    View display = canvas([chars, h, w, lit, off](QPainter& p, QSizeF) {
        if (h <= 0) return;
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const double t = 0.11 * h;
        auto dot = [&](double x, double cy) {
            p.fillPath(squirclePath(QRectF(x + 0.02 * h, cy - t / 2, t, t), t / 3), lit);
        };
        double x = 0;
        for (const QString& ch : chars) {
            if (x >= w) break;
            if (ch == QLatin1String(":")) {
                dot(x, 0.3 * h);
                dot(x, 0.7 * h);
            } else if (ch == QLatin1String(".")) {
                dot(x, 0.92 * h);
            } else {
                const QString on = segments(ch);
                for (char s : {'a', 'b', 'c', 'd', 'e', 'f', 'g'}) {
                    p.setBrush(on.contains(QLatin1Char(s)) ? lit : off);
                    p.drawPolygon(segment(s, x, h));
                }
            }
            x += advance(ch, h);
        }
        p.restore();
    });
    return display.frame(w, h).shadow(kb::withOpacity(lit, 0.6), kit::blurRadius(0.12 * h));
}

}  // namespace kb
