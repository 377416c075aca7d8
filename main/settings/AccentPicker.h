#pragma once
// The row of accent swatches for one skin: "Original" (the skin's own accent, marked "A") and the
// skin's named swatches, then a custom colour. It follows the accent store by itself; a click sets
// or clears the skin's override in the store, which saves it and redraws every widget. The
// override is the skin's, shared by every widget, ornament and preview of that skin.
#include "main/core/Skin.h"
#include "main/core/ThemeAccent.h"
#include "main/settings/Controls.h"

#include <QColor>
#include <QWidget>
#include <functional>
#include <optional>

namespace kb {

class AccentSwatch : public ViewControl {
    Q_OBJECT
public:
    AccentSwatch(Skin skin, AccentChoice choice, QWidget* parent = nullptr);
    view::View look() const override;
    bool selected() const;

protected:
    void activate() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    Skin skin_;
    AccentChoice choice_;
};

class AccentPicker : public QWidget {
    Q_OBJECT
public:
    explicit AccentPicker(Skin skin, QWidget* parent = nullptr);
    Skin skin() const { return skin_; }

    // Asks the user for a colour starting from `initial`; none when cancelled. The default shows
    // the platform's colour dialog without opacity.
    std::function<std::optional<QColor>(const QColor& initial)> chooseColor;
    // Runs the custom colour choice (what a click on the last button does).
    void chooseCustom();

    // One swatch look: `fill` in an 18-point circle, the "A" mark for the original accent, and
    // the ring of a selected or unselected swatch; 23 × 23 points.
    static view::View swatchLook(const QColor& fill, bool original, bool selected, bool focused);

private:
    Skin skin_;
};

}  // namespace kb
