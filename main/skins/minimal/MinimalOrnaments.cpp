/*
 * Paints the decoration around the widgets of the polar, mono and field skins. A lookup by skin
 * yields the drawing routine, which receives all items at once because polar's line and mono's
 * rule span the whole group. The distance that marks stick out of a widget is reported separately,
 * from the same constants the routines draw with, so both change together.
 */
#include "main/skins/minimal/MinimalOrnaments.h"

#include "main/core/DateText.h"
#include "main/core/base/Fonts.h"
#include "main/faces/kit/Charts.h"
#include "main/skins/OrnamentReach.h"
#include "platform/Clock.h"

#include <QLocale>

namespace kb::MinimalSkin {

using namespace ornament;

namespace {
// Polar's white stars: this far inside a widget's top-left and bottom-right corners.
constexpr double cornerStarInset = 2, cornerStarRadius = 1.8, cornerStarGlow = 5;
// Field's crop marks: each arm this long either side of the corner.
constexpr double markArm = 7;
}  // namespace

// Null means the skin has no ornament, so test the result before calling it.
OrnamentRoutine ornamentOf(Skin skin) {
    switch (skin) {
    case Skin::polar: return polarStars;
    case Skin::mono: return monoRule;
    case Skin::field:
    case Skin::fieldDark: return fieldMarks;
    default: return nullptr;
    }
}

void polarStars(QPainter& p, Skin, const std::vector<Item>& items) {
    clipOutside(p, items, 4, 12);
    const std::vector<QPointF> pts = snake(items);
    // With fewer than two path points nothing is drawn, corner stars included.
    if (pts.size() < 2) return;
    p.setRenderHint(QPainter::Antialiasing);
    QColor faintWhite(Qt::white);
    faintWhite.setAlphaF(0.22f);
    p.strokePath(Curves::polyline(pts), QPen(faintWhite, 0.8, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    for (const Item& item : items) {
        const QRectF& f = item.frame;
        dot(p, {f.left() + cornerStarInset, f.top() + cornerStarInset}, cornerStarRadius, Qt::white, cornerStarGlow);
        dot(p, {f.right() - cornerStarInset, f.bottom() - cornerStarInset}, cornerStarRadius, Qt::white, cornerStarGlow);
    }
    // The mint stars follow the smoothed path, though the line shown is straight.
    const std::vector<Sample> along = samples(pts, 90);
    // Takes every second sample from the second one on: of five samples, those at 1 and 3 get a
    // star.
    for (size_t i = 1; i < along.size(); i += 2) dot(p, along[i].point, 1.4, starMint, 4);
}

QMarginsF reach(Skin skin) {
    switch (skin) {
    case Skin::polar: {
        // The star's centre sits 2 points inside the corner, so that much comes off its radius
        // plus glow.
        const double r = cornerStarRadius + OrnamentReach::glow(cornerStarGlow) - cornerStarInset;
        return {r, r, r, r};
    }
    case Skin::field:
    case Skin::fieldDark: return {markArm, markArm, markArm, markArm};  // flat caps: the arms end there
    default: return {};
    }
}

QString monoDate() {
    const QLocale locale;
    // Upper-casing through the locale respects its letter rules. `kb::` is spelled out because
    // this namespace has a face named `Clock` too.
    return locale.toUpper(DateText::format(kb::Clock::shared().now().date(), QStringLiteral("EEEEdMMMMy"), locale));
}

namespace {
QColor monoInk() {
    QColor rule(Qt::white);
    rule.setAlphaF(0.6f);
    return rule;
}
}  // namespace

// Shared by the painted rule and the sprite, so both show the same text and font. The date is read
// anew on each call.
Text monoDateLabel() {
    return Text{.string = monoDate(), .font = Fonts::named(QStringLiteral("HelveticaNeue-Medium"), 11),
                .color = monoInk(), .tracking = 2};
}

std::vector<Sprite> monoSprites(Skin) { return {labelSprite(QStringLiteral("date"), monoDateLabel(), unit::topLeading)}; }

void monoRule(QPainter& p, Skin, const std::vector<Item>& items) {
    const QRectF b = bounds(items);
    // For bounds with left 40, right 640 and bottom 300, the rule lies at 316, the label starts at
    // (40, 324) and the dot spans 634 to 640, flush with the rule's end.
    const double y = b.bottom() + 16;
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRectF(b.left(), y, b.width(), 1), monoInk());
    label(p, monoDateLabel(), {b.left(), y + 8});
    p.setPen(Qt::NoPen);
    p.setBrush(monoRed);
    p.drawEllipse(QRectF(b.right() - 6, y + 9, 6, 6));
}

// Repeats the accents of the two field looks as constants, so a user's accent does not recolour
// the marks; a change to the table has to be made here too.
QColor fieldOrange(Skin skin) {
    return skin == Skin::fieldDark ? QColor::fromRgbF(1.0f, 0.42f, 0.12f) : QColor::fromRgbF(1.0f, 0.36f, 0.08f);
}

void fieldMarks(QPainter& p, Skin skin, const std::vector<Item>& items) {
    p.setRenderHint(QPainter::Antialiasing);
    // Flat caps end each arm exactly at `markArm`, the distance `reach` reports; square or round
    // ones would add 0.6.
    const QPen pen(fieldOrange(skin), 1.2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    for (const Item& item : items) {
        const QRectF& f = item.frame;
        // Only two opposite corners get a cross. One at (100, 50) runs from 93 to 107 across and
        // from 43 to 57 down.
        for (const QPointF& corner : {f.topLeft(), f.bottomRight()}) {
            p.strokePath(line(corner - QPointF(markArm, 0), corner + QPointF(markArm, 0)), pen);
            p.strokePath(line(corner - QPointF(0, markArm), corner + QPointF(0, markArm)), pen);
        }
    }
}

}  // namespace kb::MinimalSkin
