/*
 * Arranges cards in equal columns, paints a shadow beneath each card that casts one, and runs the
 * hover animations those shadows follow. When the pointer enters or leaves a PreviewCard, two
 * animations start; each step repaints the card and emits hoverChanged, on which the grid repaints
 * the area around the card and reads the progress back in paintEvent. Measuring and placing go
 * through the same arrange(), so the height reported for a width is the one the cards then take
 * up.
 */
#include "main/window/CardGrid.h"

#include "main/settings/AppPalette.h"
#include "main/window/DesktopPreview.h"
#include "platform/view/Layout.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kb {

// n columns need n * minimum + (n - 1) * spacing, and adding one spacing to both sides gives the
// division. With width 700, minimum 220 and spacing 20, 720 / 240 gives 3 columns of (700 - 40) /
// 3 = 220. A non-finite or small quotient falls back to one column, and the cap at 1000 keeps the
// conversion to int in range.
GridColumns GridColumns::fit(double width, double minimum, double spacing) {
    const double n = std::floor((width + spacing) / (minimum + spacing));
    const int count = std::isfinite(n) && n > 1 ? int(std::min(n, 1000.0)) : 1;
    return {count, std::max(0.0, (width - spacing * (count - 1)) / count)};
}

PreviewCard::PreviewCard(QWidget* parent) : Card(parent) {
    setAttribute(Qt::WA_Hover);
    for (auto* a : {&lift_, &chrome_}) {
        a->setStartValue(0.0);
        a->setEndValue(1.0);
        a->setEasingCurve(QEasingCurve::OutQuad);
        connect(a, &QVariantAnimation::valueChanged, this, [this] {
            update();
            emit hoverChanged();
        });
    }
    lift_.setDuration(200);
    chrome_.setDuration(150);
}

namespace {
// Trusts the animation only while it runs; at rest the pointer's position decides, and a snapshot
// then counts as not hovered.
double progress(const QVariantAnimation& a, const QWidget* card) {
    return a.state() == QAbstractAnimation::Running ? a.currentValue().toDouble() : (card->underMouse() && !isSnapshot(card) ? 1.0 : 0.0);
}
}  // namespace

double PreviewCard::hoverProgress() const { return progress(chrome_, this); }

double PreviewCard::lift() const { return progress(lift_, this); }

void PreviewCard::setHovering(bool on) {
    if (isSnapshot(this)) return;
    for (auto* a : {&lift_, &chrome_}) {
        // Has to be read before stop(), after which the state is no longer Running. Leaving while
        // the value is 0.4 thus runs from 0.4 to 0 instead of jumping to 1 first.
        const double from = a->state() == QAbstractAnimation::Running ? a->currentValue().toDouble() : (on ? 0.0 : 1.0);
        a->stop();
        a->setStartValue(from);
        a->setEndValue(on ? 1.0 : 0.0);
        a->start();
    }
}

void PreviewCard::enterEvent(QEnterEvent* e) {
    Card::enterEvent(e);
    setHovering(true);
}

void PreviewCard::leaveEvent(QEvent* e) {
    Card::leaveEvent(e);
    setHovering(false);
}

CardGrid::CardGrid(double minimumColumn, double columnSpacing, double rowSpacing, QMargins insets, QWidget* parent)
    : QWidget(parent), minimum_(minimumColumn), columnSpacing_(columnSpacing), rowSpacing_(rowSpacing), insets_(insets) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Cards missing from the new list are deleted once control returns to the event loop, so one of
// them may still be handling an event now. The list holds plain pointers: a card has to stay alive
// while it is in it.
void CardGrid::setCards(const std::vector<Card*>& cards) {
    for (Card* c : cards_)
        if (std::find(cards.begin(), cards.end(), c) == cards.end()) c->deleteLater();
    cards_ = cards;
    for (Card* c : cards_) {
        // The property marks a card already connected, so one kept across calls does not get a
        // second connection.
        if (c->parentWidget() != this || !c->property("kbGridWatched").toBool()) {
            c->setParent(this);
            c->setProperty("kbGridWatched", true);
            // The margins have to cover the shadow's blur and downward offset, and match those in
            // paintEvent; a smaller area would leave stale shadow pixels behind.
            connect(c, &Card::hoverChanged, this, [this, c] { update(c->geometry().adjusted(-30, -30, 30, 40)); });
        }
        // setParent() hides a widget, so a newly adopted card needs showing.
        c->show();
    }
    // Placed right away, because an unchanged grid size brings no resizeEvent.
    arrange(width(), true);
    updateGeometry();
    update();
}

GridColumns CardGrid::columns(double width) const {
    return GridColumns::fit(width - insets_.left() - insets_.right(), minimum_, columnSpacing_);
}

// With `apply` false it only measures. Five cards in three columns make rows starting at 0 and 3;
// without cards the result is just the top and bottom insets.
int CardGrid::arrange(int width, bool apply) const {
    const GridColumns cols = columns(width);
    double y = insets_.top();
    for (size_t start = 0; start < cards_.size(); start += size_t(cols.count)) {
        const size_t end = std::min(cards_.size(), start + size_t(cols.count));
        int rowHeight = 0;
        const int cardWidth = int(std::floor(cols.width));
        for (size_t i = start; i < end; ++i) {
            const Card* c = cards_[i];
            rowHeight = std::max(rowHeight, c->hasHeightForWidth() ? c->heightForWidth(cardWidth) : c->sizeHint().height());
        }
        if (apply)
            for (size_t i = start; i < end; ++i) {
                // Positions use the unrounded column width, so the fractions cut from the card
                // widths don't add up along the row: columns of 320.33 with spacing 20 start at 0,
                // 340 and 681 before the inset.
                const double x = insets_.left() + double(i - start) * (cols.width + columnSpacing_);
                cards_[i]->setGeometry(int(std::round(x)), int(std::round(y)), cardWidth, rowHeight);
            }
        y += rowHeight + (end < cards_.size() ? rowSpacing_ : 0);
    }
    return int(std::ceil(y + insets_.bottom()));
}

int CardGrid::heightForWidth(int width) const { return arrange(width, false); }

QSize CardGrid::sizeHint() const {
    const int w = std::max(width(), int(minimum_) + insets_.left() + insets_.right());
    return {w, heightForWidth(w)};
}

QSize CardGrid::minimumSizeHint() const { return {int(minimum_ / 2), 0}; }

void CardGrid::resizeEvent(QResizeEvent*) { arrange(width(), true); }

// A parent paints before its children, so the shadows end up under the cards.
void CardGrid::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    for (const Card* c : cards_) {
        const QRect r = c->geometry();
        if (!c->isVisible() || !c->castsShadow() || !e->rect().intersects(r.adjusted(-30, -30, 30, 40))) continue;
        p.save();
        p.translate(r.topLeft());
        view::render(cardShadow(c->hoverProgress()), p, QSizeF(r.size()));
        p.restore();
    }
}

}  // namespace kb
