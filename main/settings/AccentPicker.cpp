/*
 * Builds the row of swatches that shows and changes one skin's accent. The chosen colour is not
 * kept here: a swatch asks ThemeAccent for it while painting, a click writes to ThemeAccent, and
 * its revisionChanged signal is connected to repaint the row. A choice without a colour means the
 * skin's original accent. The custom colour goes through the replaceable chooseColor function, and
 * a cancelled choice writes nothing.
 */
#include "main/settings/AccentPicker.h"

#include "main/skins/SkinRegistry.h"
#include "main/core/base/Color.h"
#include "main/settings/AppPalette.h"

#include <QColorDialog>
#include <QHBoxLayout>
#include <QKeyEvent>

namespace kb {

using namespace view;

namespace {

// The same colour text on both sides, where no colour (or one without a text) is none.
bool sameAccent(const std::optional<QColor>& a, const std::optional<QColor>& b) {
    const auto ta = a ? ThemeAccent::hex(*a) : std::nullopt;
    const auto tb = b ? ThemeAccent::hex(*b) : std::nullopt;
    return ta == tb;
}

class CustomColourButton : public ViewControl {
public:
    CustomColourButton(AccentPicker* picker) : ViewControl(QStringLiteral("Custom colour"), picker), picker_(picker) {
        setToolTip(QStringLiteral("Custom colour"));
    }
    View look() const override {
        const QColor current = ThemeAccent::color(picker_->skin()).value_or(originalAccent(picker_->skin()));
        AngularGradient wheel;
        // Six hues 60 degrees apart; the seventh stop, at 1.0, takes hue 0 again through i % 6, so
        // the wheel closes without a seam.
        for (int i = 0; i <= 6; ++i) wheel.stops.push_back({i / 6.0, QColor::fromHsvF(float(i % 6) / 6.f, 0.75f, 1.f)});
        // The 23-point frame less 2.5 on both sides leaves an 18-point wheel, as large as a
        // swatch's dot; 4.5 more on both sides leaves a 9-point centre in the current colour.
        View v = zstack({circle().fill(Paint(wheel)), circle().fill(current).padding(4.5)}).padding(2.5).frame(23, 23);
        if (state().focused) v = v.overlay(circle().strokeBorder(AppPalette::accent(), 1.5));
        return v;
    }

protected:
    void activate() override { picker_->chooseCustom(); }

private:
    AccentPicker* picker_;
};

}  // namespace

// The base is initialised before the members, so choice.name is read before choice is moved from.
AccentSwatch::AccentSwatch(Skin skin, AccentChoice choice, QWidget* parent)
    : ViewControl(choice.name, parent), skin_(skin), choice_(std::move(choice)) {
    setToolTip(choice_.name);
    connect(&ThemeAccent::shared(), &ThemeAccent::revisionChanged, this, qOverload<>(&QWidget::update));
}

// The original swatch is selected while the store has no colour for the skin. A custom colour that
// matches no choice leaves the row without a selected swatch.
bool AccentSwatch::selected() const { return sameAccent(choice_.color, ThemeAccent::color(skin_)); }

View AccentSwatch::look() const {
    return AccentPicker::swatchLook(choice_.color.value_or(originalAccent(skin_)), !choice_.color, selected(), state().focused);
}

void AccentSwatch::activate() { ThemeAccent::shared().set(choice_.color, skin_); }

void AccentSwatch::keyPressEvent(QKeyEvent* e) {
    // Left and right move along the row.
    if (e->key() == Qt::Key_Left || e->key() == Qt::Key_Right) {
        // Follows the tab order, so Right on the last swatch goes on to the custom colour button.
        focusNextPrevChild(e->key() == Qt::Key_Right);
        return;
    }
    ViewControl::keyPressEvent(e);
}

View AccentPicker::swatchLook(const QColor& fill, bool original, bool selected, bool focused) {
    View dot = circle().fill(fill).frame(18, 18);
    if (original)
        dot = dot.overlay(text(QStringLiteral("A")).font(uiFont(8.5, FontWeight::heavy)).foreground(srgb(0, 0, 0, 0.6)));
    View ring = selected ? circle().strokeBorder(QColor(Qt::white), 2) : circle().strokeBorder(srgb(1, 1, 1, 0.12), 1);
    View v = dot.padding(2.5).overlay(ring);
    // Keyboard focus: an accent dot under the swatch's ring would hide the colour, so a second
    // ring just inside the first.
    if (focused) v = v.overlay(circle().strokeBorder(AppPalette::accent(), 1.5).padding(2));
    return v;
}

AccentPicker::AccentPicker(Skin skin, QWidget* parent) : QWidget(parent), skin_(skin) {
    setAccessibleName(title(skin) + QStringLiteral(" accent"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(7);
    for (const AccentChoice& c : accentChoices(skin)) row->addWidget(new AccentSwatch(skin, c, this));
    row->addWidget(new CustomColourButton(this));
    row->addStretch(1);
    // CustomColourButton has no connection of its own: repainting the picker also repaints the
    // children on top of it, which keeps the button's centre current.
    connect(&ThemeAccent::shared(), &ThemeAccent::revisionChanged, this, qOverload<>(&QWidget::update));
    chooseColor = [](const QColor& initial) -> std::optional<QColor> {
        // A window of its own: the pop-up this picker may sit in closes when the dialog opens.
        const QColor c = QColorDialog::getColor(initial, nullptr, QStringLiteral("Custom colour"));
        // A cancelled dialog returns an invalid colour.
        return c.isValid() ? std::optional<QColor>(c) : std::nullopt;
    };
}

void AccentPicker::chooseCustom() {
    if (!chooseColor) return;
    const Skin skin = skin_;  // the picker may be gone when the dialog returns
    const QColor initial = ThemeAccent::color(skin).value_or(originalAccent(skin));
    if (const auto c = chooseColor(initial)) ThemeAccent::shared().set(*c, skin);
}

}  // namespace kb
