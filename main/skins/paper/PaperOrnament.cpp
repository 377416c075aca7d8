/*
 * Builds the page printed around a group of widgets: its four texts, the geometry of its rules,
 * and the painting of both. draw() filters the items, has page() derive every position from the
 * bounds of what is left, and then paints texts and rules from that one result. frontPage() and
 * sprites() read the shared clock and pass today's date down, so the functions in Front depend on
 * their arguments and, for the edition line, on the accent in force.
 */
#include "main/skins/paper/PaperOrnament.h"

#include "main/core/DateText.h"
#include "main/skins/paper/PaperPalette.h"
#include "platform/Clock.h"

namespace kb::PaperSkin::Front {

namespace {

// The small capitals of the dateline: 10.5-point semibold sans with 1.4 points of tracking.
ornament::Text smallCaps(const QString& s, const QColor& color) {
    return {s, Fonts::sf(10.5, FontWeight::semibold, FontDesign::standard), color, 1.4};
}

}  // namespace

ornament::Text masthead() {
    return {QStringLiteral("The Desktop Daily"), Fonts::sf(38, FontWeight::black, FontDesign::serif), ink, 0};
}

ornament::Text issue(const QDate& today) {
    // QDate::dayOfYear() gives 0 for an invalid date; such a date prints as NO. 1.
    const int day = today.isValid() ? today.dayOfYear() : 1;
    return smallCaps(QStringLiteral("VOL. I \u00b7 NO. %1").arg(day), ink);
}

ornament::Text dateline(const QDate& today) {
    return smallCaps(DateText::format(today, QStringLiteral("EEEEMMMMdy")).toUpper(), ink);
}

ornament::Text edition() { return smallCaps(QStringLiteral("LATE CITY EDITION"), red()); }

Page page(const std::vector<ornament::Item>& items) {
    const QRectF b = ornament::bounds(items);
    // With the group's top at y 200, r is 156: the heavy rule covers 150 to 152, the three
    // dateline texts hang from 158 and the light rule starts at 176.
    const double r = b.top() - 44;  // the dateline's reference line
    Page out{
        .masthead = {b.center().x(), b.top() - 104},
        .heavyRule = {b.left(), r - 6, b.width(), 2},
        .issue = {b.left(), r + 2},
        .date = {b.center().x(), r + 2},
        .edition = {b.right(), r + 2},
        .lightRule = {b.left(), r + 20, b.width(), 0.75},
        .columnRules = {},
        .closingRule = {b.left(), b.bottom() + 12, b.width(), 0.75},
    };
    // Widgets within ten points of the group's left edge start a column and get no rule.
    for (const ornament::Item& item : items) {
        const QRectF& f = item.frame;
        // With the group's left edge at x 100, a widget starting at 110 gets no rule, while one
        // starting at 130 gets its rule at 120, inside the gap before it.
        if (f.left() > b.left() + columnGap)
            out.columnRules.emplace_back(QPointF(f.left() - columnGap, f.top() + 6), QPointF(f.left() - columnGap, f.bottom() - 6));
    }
    return out;
}

void draw(QPainter& p, const std::vector<ornament::Item>& all, const QDate& today) {
    const std::vector<ornament::Item> items = ornament::finiteItems(all);
    // page() needs at least one item, and the filter may leave none. Returning here also leaves
    // the painter untouched.
    if (items.empty()) return;
    const Page pg = page(items);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    ornament::label(p, masthead(), pg.masthead, ornament::Anchor::top);
    p.fillRect(pg.heavyRule, ink);
    ornament::label(p, issue(today), pg.issue, ornament::Anchor::topLeading);
    ornament::label(p, dateline(today), pg.date, ornament::Anchor::top);
    ornament::label(p, edition(), pg.edition, ornament::Anchor::topTrailing);
    p.fillRect(pg.lightRule, ink);
    QPen pen(withOpacity(ink, 0.35), columnRuleWidth);
    // Qt's default square cap would lengthen each rule by half its width at both ends.
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    for (const QLineF& line : pg.columnRules) p.drawLine(line);
    p.fillRect(pg.closingRule, ink);
    p.restore();
}

}  // namespace kb::PaperSkin::Front

namespace kb::PaperSkin {

void frontPage(QPainter& p, Skin, const std::vector<ornament::Item>& items) {
    Front::draw(p, items, kb::Clock::shared().now().date());
}

// The rule's centre stands 10 points left of the widget and half its stroke lies beyond that, so
// the left margin is 10.375.
QMarginsF reach(Skin) { return {Front::columnGap + Front::columnRuleWidth / 2, 0, 0, 0}; }

std::vector<ornament::Sprite> sprites(Skin) {
    // Read once, so that the issue number and the date agree even if midnight passes during the
    // call.
    const QDate today = kb::Clock::shared().now().date();
    return {ornament::labelSprite(QStringLiteral("masthead"), Front::masthead(), ornament::unit::top),
            ornament::labelSprite(QStringLiteral("issue"), Front::issue(today), ornament::unit::topLeading),
            ornament::labelSprite(QStringLiteral("date"), Front::dateline(today), ornament::unit::top),
            ornament::labelSprite(QStringLiteral("edition"), Front::edition(), ornament::unit::topTrailing)};
}

}  // namespace kb::PaperSkin
