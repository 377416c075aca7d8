#pragma once
// The adaptive grid of cards on the Themes tab and in My Themes: as many columns of at least the
// minimum width as fit (with the column spacing between them), sharing the width equally; rows as
// tall as their tallest card, and every card of a row as tall as the row (a theme whose description
// takes two lines leaves its neighbours' edges in line). The grid also draws each card's shadow,
// which falls outside the card.
#include <QMargins>
#include <QVariantAnimation>
#include <QWidget>
#include <vector>

namespace kb {

struct GridColumns {
    int count = 1;
    double width = 0;
    // Columns for the width inside the insets: n = max(1, ⌊(W + spacing) / (minimum + spacing)⌋).
    static GridColumns fit(double width, double minimum, double spacing);
};

// A card whose shadow the grid draws.
class Card : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    // 0 at rest … 1 fully hovered.
    virtual double hoverProgress() const = 0;
    // Whether the grid draws a shadow under the card.
    virtual bool castsShadow() const { return true; }

signals:
    // The hover progress changed: the grid redraws the card's shadow.
    void hoverChanged();
};

// A card with a desktop preview: while the pointer is over it the laptop rises (0.2 s) and the
// border and shadow deepen (0.15 s), both easing out; pictures of the window show it at rest.
class PreviewCard : public Card {
    Q_OBJECT
public:
    explicit PreviewCard(QWidget* parent = nullptr);
    double hoverProgress() const override;
    // 0 at rest … 1 risen.
    double lift() const;

protected:
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    void setHovering(bool on);
    QVariantAnimation lift_;
    QVariantAnimation chrome_;
};

class CardGrid : public QWidget {
    Q_OBJECT
public:
    CardGrid(double minimumColumn, double columnSpacing, double rowSpacing, QMargins insets, QWidget* parent = nullptr);
    // Replaces the cards (the grid takes them over, in order).
    void setCards(const std::vector<Card*>& cards);
    const std::vector<Card*>& cards() const { return cards_; }
    GridColumns columns(double width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent*) override;
    void paintEvent(QPaintEvent*) override;

private:
    // Places the cards for `width`; returns the total height.
    int arrange(int width, bool apply) const;
    double minimum_, columnSpacing_, rowSpacing_;
    QMargins insets_;
    std::vector<Card*> cards_;
};

}  // namespace kb
