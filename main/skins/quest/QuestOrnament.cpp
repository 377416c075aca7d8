#include "main/skins/quest/QuestOrnament.h"

#include "main/skins/quest/QuestPalette.h"
#include "platform/Clock.h"
#include "platform/view/Symbols.h"

#include <QLocale>

namespace kb::QuestSkin {

QString chapter(const QDateTime& now, const QLocale& locale) {
    const QDate day = now.toLocalTime().date();
    const int ordinal = day.isValid() ? day.dayOfYear() : 1;
    return QStringLiteral("\u2014 CHAPTER ") + QString::number(ordinal) + QStringLiteral(": ") +
           locale.dayName(day.isValid() ? day.dayOfWeek() : 1, QLocale::LongFormat).toUpper() + QStringLiteral(" \u2014");
}

std::vector<QRectF> crumbs(const std::vector<ornament::Item>& items) {
    std::vector<QRectF> out;
    for (const ornament::Sample& s : ornament::samples(ornament::snake(items), crumbSpacing))
        out.emplace_back(s.point.x() - crumbSide / 2, s.point.y() - crumbSide / 2, crumbSide, crumbSide);
    return out;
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
    // The banner's bottom centre 6 above the group, its black copy 2 right and 2 down.
    const QRectF b = ornament::bounds(items);
    const QString banner = chapter(now);
    const ornament::Text dark{banner, pixel(16), QColor(Qt::black), 0};
    const double height = ornament::labelBox(dark, QPointF()).height();
    ornament::label(p, dark, QPointF(b.center().x() + 2, b.top() - 4 - height), ornament::Anchor::top);
    ornament::label(p, {banner, pixel(16), gold(), 0}, QPointF(b.center().x(), b.top() - 6 - height), ornament::Anchor::top);
    // The hand points at the main widget from its left.
    const QRectF h = ornament::hero(items);
    const QString hand = QStringLiteral("hand.point.right.fill");
    const QSizeF s = Symbols::naturalSize(hand, handSize);
    Symbols::draw(p, hand, QRectF(h.left() - handGap - s.width(), h.center().y() - s.height() / 2, s.width(), s.height()),
                  QColor(Qt::white));
    p.restore();
}

void desktop(QPainter& p, Skin, const std::vector<ornament::Item>& items) { drawOrnament(p, items, kb::Clock::shared().now()); }

}  // namespace kb::QuestSkin
