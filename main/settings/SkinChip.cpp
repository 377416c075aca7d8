/*
 * Draws the chip of one skin and turns clicks and arrow keys into a callback or a focus move. The
 * chip keeps no selected flag: each draw asks the callback and hands the answer, with the
 * control's state, to the static look(), which can also be called without a chip.
 */
#include "main/settings/SkinChip.h"

#include "main/core/base/Color.h"
#include "main/settings/AppPalette.h"

#include <QKeyEvent>

namespace kb {

using namespace view;

SkinChip::SkinChip(Skin skin, std::function<bool()> selected, double width, std::function<void()> action, int columns,
                   QWidget* parent)
    : ViewControl(title(skin), parent), skin_(skin), selected_(std::move(selected)), width_(width),
      action_(std::move(action)), columns_(columns) {
    setFixedSize(static_cast<int>(width), 26);
}

// Without a selected callback the chip draws as unselected.
View SkinChip::look() const { return look(skin_, selected_ && selected_(), width_, state()); }

View SkinChip::look(Skin skin, bool selected, double width, ControlState state) {
    const Shape shape = Shape::roundedRect(7);
    View v = text(title(skin))
                 .font(uiFont(11, selected ? FontWeight::semibold : FontWeight::medium))
                 .foreground(selected ? AppPalette::ink() : withOpacity(AppPalette::text(), state.hovered ? 1.0 : 0.85))
                 .lineLimit(1)
                 .minimumScaleFactor(0.8)
                 .padding(Edge::horizontal, 4)
                 .frame(width, 26)
                 .background(Paint(selected ? AppPalette::accent() : state.hovered ? AppPalette::selected() : AppPalette::raised()), shape)
                 .overlay(roundedRectangle(7).strokeBorder(AppPalette::stroke(), 1));
    if (state.focused)
        v = v.overlay(roundedRectangle(7).strokeBorder(selected ? withOpacity(AppPalette::ink(), 0.6) : withOpacity(AppPalette::cream(), 0.6), 1.5));
    return v;
}

void SkinChip::activate() {
    if (action_) action_();
}

void SkinChip::keyPressEvent(QKeyEvent* e) {
    int step = 0;
    switch (e->key()) {
    case Qt::Key_Left: step = -1; break;
    case Qt::Key_Right: step = 1; break;
    case Qt::Key_Up: step = -columns_; break;
    case Qt::Key_Down: step = columns_; break;
    default: return ViewControl::keyPressEvent(e);
    }
    if (!parentWidget()) return;
    // The order of the parent's children is the order the arrows follow, so chips must be created
    // in reading order.
    const QList<SkinChip*> chips = parentWidget()->findChildren<SkinChip*>(QString(), Qt::FindDirectChildrenOnly);
    // With three columns, Down from index 4 goes to 7 and Up to 1; Right from 2 goes on to 3 in
    // the next row. A step past either end leaves the focus where it is.
    const qsizetype next = chips.indexOf(this) + step;
    if (next >= 0 && next < chips.size()) chips[next]->setFocus(Qt::TabFocusReason);
}

}  // namespace kb
