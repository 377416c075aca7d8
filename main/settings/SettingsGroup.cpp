/*
 * Builds the cards and rows of a settings page, and a container that either scrolls its content or
 * lays it out bare. A group stacks a heading over a painted card whose inner layout receives the
 * rows. A row holds functions rather than strings: its labels call them for their text, and
 * refresh() asks them again and decides whether the subtitle shows. MaybeScroll moves one content
 * widget between two arrangements, and sync() picks one from isSnapshot() on construction and on
 * later polish, reparent and show events.
 */
#include "main/settings/SettingsGroup.h"

#include "main/settings/AppPalette.h"
#include "main/settings/Controls.h"
#include "platform/view/Layout.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace kb {

using namespace view;

namespace {
class Card : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        view::render(roundedRectangle(12).fill(AppPalette::panel()).overlay(roundedRectangle(12).strokeBorder(AppPalette::stroke(), 1)),
               p, QSizeF(size()));
    }
};
}  // namespace

SettingsGroup::SettingsGroup(const QString& title, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* heading = new ViewLabel([title] { return ControlLook::heading(title, 10).padding(Edge::leading, 4); }, this);
    heading->setObjectName(QStringLiteral("heading"));
    heading->setAccessibleName(title);
    column->addWidget(heading);
    card_ = new Card(this);
    rows_ = new QVBoxLayout(card_);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(0);
    column->addWidget(card_);
}

void SettingsGroup::addRow(QWidget* row) { rows_->addWidget(row); }
void SettingsGroup::insertRow(int index, QWidget* row) { rows_->insertWidget(index, row); }
// Gives -1 for a widget that is not in the card; insertRow() with a negative index appends at the
// end, as QBoxLayout does.
int SettingsGroup::rowIndex(QWidget* row) const { return rows_->indexOf(row); }

// Wraps the fixed strings in functions that return captured copies, so the other constructor and
// refresh() treat both kinds of row alike.
SettingsRow::SettingsRow(const QString& title, std::optional<QString> subtitle, QWidget* trailing, bool divider,
                         QWidget* parent)
    : SettingsRow([title] { return title; }, [subtitle] { return subtitle; }, trailing, divider, parent) {}

SettingsRow::SettingsRow(std::function<QString()> title, std::function<std::optional<QString>()> subtitle,
                         QWidget* trailing, bool divider, QWidget* parent)
    : QWidget(parent), title_(std::move(title)), subtitle_(std::move(subtitle)), trailing_(trailing), divider_(divider) {
    auto* outer = new QVBoxLayout(this);
    // The point kept free at the bottom is where paintEvent() draws the hairline; children paint
    // over their parent and could otherwise cover it.
    outer->setContentsMargins(0, 0, 0, divider ? 1 : 0);
    outer->setSpacing(0);
    auto* line = new QHBoxLayout();
    line->setContentsMargins(14, 10, 14, 10);
    line->setSpacing(12);
    outer->addLayout(line);

    titleBlock_ = new QWidget(this);
    auto* texts = new QVBoxLayout(titleBlock_);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(2);
    titleLabel_ = new ViewLabel(
        [this] { return text(title_()).font(uiFont(12.5, FontWeight::medium)).foreground(AppPalette::text()); }, titleBlock_);
    titleLabel_->setObjectName(QStringLiteral("title"));
    texts->addWidget(titleLabel_);
    subtitleLabel_ = new ViewLabel(
        [this] {
            return text(subtitle_().value_or(QString())).font(uiFont(10.5, FontWeight::regular)).foreground(AppPalette::secondary());
        },
        titleBlock_);
    subtitleLabel_->setObjectName(QStringLiteral("subtitle"));
    texts->addWidget(subtitleLabel_);
    titleBlock_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    line->addWidget(titleBlock_, 0, Qt::AlignVCenter);
    // 12 + at least 8 + 12 points between the texts and the control.
    line->addSpacerItem(new QSpacerItem(8, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    if (trailing) {
        trailing->setParent(this);
        line->addWidget(trailing, 0, Qt::AlignVCenter);
    }
    refresh();
}

void SettingsRow::refresh() {
    const QString title = title_();
    setAccessibleName(title);
    // A hidden label takes no room in the layout, so a row without a subtitle shrinks to its title
    // line.
    subtitleLabel_->setVisible(subtitle_().has_value());
    titleLabel_->updateGeometry();
    subtitleLabel_->updateGeometry();
    titleLabel_->update();
    subtitleLabel_->update();
}

void SettingsRow::paintEvent(QPaintEvent*) {
    if (!divider_) return;
    QPainter p(this);
    // In a row 400 wide and 50 high this fills x 14 to 400 at y 49: inset on the left like the
    // texts, but running to the right edge.
    p.fillRect(QRectF(14, height() - 1, width() - 14, 1), AppPalette::stroke());
}

MaybeScroll::MaybeScroll(QWidget* content, QWidget* parent) : QWidget(parent), content_(content) {
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    sync();
}

bool MaybeScroll::event(QEvent* e) {
    // The flag may be set on an ancestor after the container was made: look again before showing.
    if (e->type() == QEvent::Polish || e->type() == QEvent::ParentChange || e->type() == QEvent::Show) sync();
    return QWidget::event(e);
}

void MaybeScroll::setContent(QWidget* content) {
    QWidget* old = content_;
    if (content == old) return;
    content_ = content;
    if (scroll_) {
        QScrollBar* bar = scroll_->verticalScrollBar();
        const int kept = bar->value();
        // QScrollArea::setWidget() deletes the widget it holds, so the old content is taken out
        // first and lives until the deleteLater() below.
        scroll_->takeWidget();
        scroll_->setWidget(content_);
        // The bar clamps the value to its range: 300 kept against a maximum of 120 becomes 120.
        bar->setValue(kept);
    } else {
        layout_->removeWidget(old);
        content_->setParent(this);
        layout_->addWidget(content_);
        content_->show();
    }
    old->hide();
    old->deleteLater();
}

void MaybeScroll::sync() {
    const bool bare = isSnapshot(this);
    // Nothing to do when the arrangement already matches the flag. The parent test covers the
    // first call in a snapshot: bare is true and scroll_ is still null, which looks settled, yet a
    // parentless content has not been placed.
    if (bare == (scroll_ == nullptr) && content_->parentWidget()) return;
    if (bare) {
        if (scroll_) {
            // Deleting the scroll area would delete the content inside it, so the content is taken
            // out first.
            scroll_->takeWidget();
            delete scroll_;
            scroll_ = nullptr;
        }
        content_->setParent(this);
        layout_->addWidget(content_);
        content_->show();
    } else {
        layout_->removeWidget(content_);
        scroll_ = new QScrollArea(this);
        scroll_->setFrameShape(QFrame::NoFrame);
        scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll_->setWidgetResizable(true);
        scroll_->viewport()->setAutoFillBackground(false);
        scroll_->setWidget(content_);
        layout_->addWidget(scroll_);
    }
}

}  // namespace kb
