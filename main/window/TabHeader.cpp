/*
 * Lays out a tab's title block and refreshes it when its texts change. The label draws from a
 * lambda that reads title_ and subtitle_ from the header, so setTexts stores the strings first and
 * then only has to refresh the label.
 */
#include "main/window/TabHeader.h"

#include "main/settings/AppPalette.h"
#include "main/settings/Controls.h"
#include "platform/view/View.h"

#include <QHBoxLayout>

namespace kb {

using namespace view;

TabHeader::TabHeader(QString title, std::optional<QString> subtitle, QWidget* trailing, QWidget* parent)
    : QWidget(parent), title_(std::move(title)), subtitle_(std::move(subtitle)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(24, 36, 24, 16);
    row->setSpacing(0);
    auto* texts = new ViewLabel(
        [this] {
            Views column{text(title_).font(Fonts::system(28, FontWeight::regular, FontDesign::serif)).foreground(AppPalette::text())};
            // It wraps rather than cut: a narrow window next to a trailing control leaves it half a line.
            if (subtitle_) column.push_back(text(*subtitle_).font(uiFont(12)).foreground(AppPalette::secondary()));
            return vstack(HAlign::leading, 3, std::move(column));
        },
        this);
    // The texts take the width left over instead of asking for their own, which lets a long
    // subtitle wrap.
    texts->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts_ = texts;
    row->addWidget(texts, 1);
    row->addSpacing(12);
    if (trailing) row->addWidget(trailing, 0, Qt::AlignVCenter);
}

void TabHeader::setTexts(QString title, std::optional<QString> subtitle) {
    title_ = std::move(title);
    subtitle_ = std::move(subtitle);
    // A new subtitle can need a different height, so the layout is told as well; update alone
    // would only repaint.
    texts_->updateGeometry();
    texts_->update();
}

}  // namespace kb
