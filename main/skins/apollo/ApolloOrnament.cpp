/*
 * Measures, orders and paints the name plates that stand above widgets. One lettering style and
 * one rectangle calculation serve painting, the reported margins and the sprites, so a change to
 * either moves all three together. A desktop redraw sorts the items first, then gives each the
 * name at its sorted index, so moving one widget can rename others.
 */
#include "main/skins/apollo/ApolloOrnament.h"

#include "main/core/base/Color.h"
#include "main/skins/OrnamentReach.h"
#include "main/skins/apollo/ApolloPalette.h"

#include <QPainterPath>
#include <algorithm>

namespace kb::ApolloSkin {

namespace {

constexpr double outlineWidth = 0.8;

ornament::Text lettering(const QString& name) { return {name, plate(10.5), QColor(Qt::white), 1.5}; }

}  // namespace

const QStringList& positions() {
    static const QStringList names{
        QStringLiteral("FLIGHT"), QStringLiteral("CAPCOM"),  QStringLiteral("FIDO"),    QStringLiteral("RETRO"),
        QStringLiteral("GUIDO"),  QStringLiteral("EECOM"),   QStringLiteral("GNC"),     QStringLiteral("TELMU"),
        QStringLiteral("CONTROL"), QStringLiteral("INCO"),   QStringLiteral("SURGEON"), QStringLiteral("NETWORK"),
        QStringLiteral("BOOSTER"), QStringLiteral("PAO"),
    };
    return names;
}

// Lettering is capped at 200 by 30 points before the padding is added. A 40 by 14 box at x 80, top
// 29 gives a plate from (52, 8), 56 wide and 18 high, whose bottom lies at 26.
QRectF plateRect(const QString& name, double x, double top) {
    const QSizeF text = ornament::labelBox(lettering(name), QPointF()).size();
    const double w = std::min(text.width(), 200.0), h = std::min(text.height(), 30.0);
    return {x - w / 2 - 8, top - h - 7, w + 16, h + 4};
}

void drawPlate(QPainter& p, const QString& name, double x, double top) {
    const QRectF r = plateRect(name, x, top);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(r, 2, 2);
    p.fillPath(outline, grey(0, 0.85));
    p.setPen(QPen(grey(0.6), outlineWidth));
    p.drawPath(outline);
    p.restore();
    ornament::label(p, lettering(name), r.center(), ornament::Anchor::centre);
}

std::vector<ornament::Item> plateOrder(const std::vector<ornament::Item>& items) {
    std::vector<ornament::Item> sorted = ornament::finiteItems(items);
    // The comparison needs a strict weak order, which NaN coordinates would break, so it runs on
    // the result of finiteItems. Tops are compared exactly: 100 and 100.5 count as different rows.
    std::stable_sort(sorted.begin(), sorted.end(), [](const ornament::Item& a, const ornament::Item& b) {
        if (a.frame.top() != b.frame.top()) return a.frame.top() < b.frame.top();
        return a.frame.left() < b.frame.left();
    });
    return sorted;
}

QMarginsF reach(Skin) {
    double top = 0, side = 0;
    for (const QString& name : positions()) {
        // With the widget's top at 0 a plate lies at negative y, so -r.top() is its height above
        // the frame. Half the outline falls outside the rectangle: 14-point lettering reaches 21 +
        // 0.4 points.
        const QRectF r = plateRect(name, 0, 0).adjusted(-outlineWidth / 2, -outlineWidth / 2, outlineWidth / 2, outlineWidth / 2);
        top = std::max(top, -r.top());
        side = std::max(side, r.width() / 2 - OrnamentReach::narrowest().width() / 2);
    }
    return {side, top, side, 0};
}

void drawOrnament(QPainter& p, Skin, const std::vector<ornament::Item>& items) {
    const QStringList& names = positions();
    const std::vector<ornament::Item> sorted = plateOrder(items);
    for (size_t i = 0; i < sorted.size(); ++i)
        drawPlate(p, names[qsizetype(i % size_t(names.size()))], sorted[i].frame.center().x(), sorted[i].frame.top());
}

std::vector<ornament::Sprite> sprites(Skin) {
    // Every plate on the same canvas, anchored at the top centre of the widget it names.
    std::vector<ornament::Sprite> plates;
    const QStringList& names = positions();
    // Anchoring at y 29 puts the plate's bottom at 26, so lettering up to 21 points high still
    // fits the 30-point canvas with its outline.
    for (qsizetype i = 0; i < names.size(); ++i)
        plates.push_back(ornament::canvasSprite(QStringLiteral("plate%1").arg(i), {160, 30}, {80, 29},
                                                [name = names[i]](QPainter& p) { drawPlate(p, name, 80, 29); }));
    return plates;
}

}  // namespace kb::ApolloSkin
