#include "main/skins/quest/QuestOrnament.h"

#include "main/skins/OrnamentReach.h"
#include "main/skins/quest/QuestPalette.h"
#include "platform/Clock.h"
#include "platform/view/Symbols.h"

#include <QLocale>
#include <algorithm>

namespace kb::QuestSkin {

QString chapter(const QDateTime& now, const QLocale& locale) {
    const QDate day = now.toLocalTime().date();
    const int ordinal = day.isValid() ? day.dayOfYear() : 1;
    return QStringLiteral("\u2014 CHAPTER ") + QString::number(ordinal) + QStringLiteral(": ") +
           locale.dayName(day.isValid() ? day.dayOfWeek() : 1, QLocale::LongFormat).toUpper() + QStringLiteral(" \u2014");
}

namespace {
const QString handSymbol = QStringLiteral("hand.point.right.fill");
ornament::Text bannerText(const QDateTime& now, const QColor& colour) { return {chapter(now), pixel(16), colour, 0}; }
}  // namespace

QSizeF bannerSize(const QDateTime& now) { return ornament::labelBox(bannerText(now, gold()), QPointF()).size(); }

void banner(QPainter& p, const QDateTime& now, QPointF at) {
    ornament::label(p, bannerText(now, QColor(Qt::black)), at + QPointF(2, 2));
    ornament::label(p, bannerText(now, gold()), at);
}

QSizeF handBox() { return Symbols::naturalSize(handSymbol, handSize); }

void hand(QPainter& p, QPointF at) { Symbols::draw(p, handSymbol, QRectF(at, handBox()), QColor(Qt::white)); }

std::vector<QRectF> crumbs(const std::vector<ornament::Item>& items) {
    std::vector<QRectF> out;
    for (const ornament::Sample& s : ornament::samples(ornament::snake(items), crumbSpacing))
        out.emplace_back(s.point.x() - crumbSide / 2, s.point.y() - crumbSide / 2, crumbSide, crumbSide);
    return out;
}

QMarginsF reach(Skin) {
    const QSizeF s = handBox();
    const double vertical = std::max(0.0, s.height() / 2 - OrnamentReach::narrowest().height() / 2);
    return {handGap + s.width(), vertical, 0, vertical};
}

void drawOrnament(QPainter& p, const std::vector<ornament::Item>& all, const QDateTime& now) {
    const std::vector<ornament::Item> items = ornament::finiteItems(all);
    if (items.empty()) return;
    p.save();
    // Square crumbs on whole points stay crisp: no antialiasing.
    for (const QRectF& r : crumbs(items)) {
        p.fillRect(r.adjusted(-crumbRim, -crumbRim, crumbRim, crumbRim), black(0.7));
        p.fillRect(r, crumbCream);
    }
    // The banner's bottom centre 6 above the group.
    const QRectF b = ornament::bounds(items);
    const QSizeF title = bannerSize(now);
    banner(p, now, QPointF(b.center().x() - title.width() / 2, b.top() - 6 - title.height()));
    // The hand points at the main widget from its left.
    const QRectF h = ornament::hero(items);
    const QSizeF s = handBox();
    hand(p, QPointF(h.left() - handGap - s.width(), h.center().y() - s.height() / 2));
    p.restore();
}

void desktop(QPainter& p, Skin, const std::vector<ornament::Item>& items) { drawOrnament(p, items, kb::Clock::shared().now()); }

std::vector<ornament::Sprite> sprites(Skin) {
    const QDateTime now = kb::Clock::shared().now();
    return {ornament::paddedSprite(QStringLiteral("banner"), bannerSize(now), ornament::unit::bottom, 4,
                                   [now](QPainter& p, QPointF at) { banner(p, now, at); }),
            ornament::paddedSprite(QStringLiteral("hand"), handBox(), ornament::unit::trailing, 4, hand)};
}

}  // namespace kb::QuestSkin
