#pragma once
// The clickable chip of one skin, drawn at a given width and marked when selected. It shows the
// skin's title. Arrow keys move the focus through the chips beside it (left and right by one, up
// and down by a row of `columns`).
#include "main/core/Skin.h"
#include "main/settings/Controls.h"

#include <functional>

namespace kb {

class SkinChip : public ViewControl {
    Q_OBJECT
public:
    SkinChip(Skin skin, std::function<bool()> selected, double width, std::function<void()> action, int columns = 3,
             QWidget* parent = nullptr);
    Skin skin() const { return skin_; }
    view::View look() const override;
    static view::View look(Skin skin, bool selected, double width, ControlState state);

protected:
    void activate() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    Skin skin_;
    std::function<bool()> selected_;
    double width_;
    std::function<void()> action_;
    int columns_;
};

}  // namespace kb
