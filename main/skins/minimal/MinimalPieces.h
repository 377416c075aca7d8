#pragma once
// The recurring marks of the minimal family: the caption that heads a face or a section
// (`Label`) and the thin level bar that shows a fraction (`Hairline`). Both draw only from the
// skin's look, so one caption reads differently in each skin: spaced capitals in polar and mono,
// a ruled caption in mono, numbered captions in field and fieldDark, plain mixed case in slate and
// lumen.
//
// Layout identifiers (for tests): "minimal.label.rule", "minimal.label.number",
// "minimal.label.caption", "minimal.hairline", "minimal.hairline.fill".
#include "main/skins/minimal/MinimalLook.h"
#include "platform/view/View.h"

#include <QColor>
#include <QString>
#include <optional>

namespace kb::MinimalSkin {

struct Label {
    MinimalLook look;
    QString text;                // as the face writes it
    std::optional<int> index{};  // shown ("%02d", in the accent) only in numbered looks

    view::View body() const;
};

struct Hairline {
    MinimalLook look;
    double value = 0;                   // nominally 0 … 1; clamped
    std::optional<QColor> color = {};  // none: the look's accent

    // 6 points high under the elevated panels (slate, lumen), else 3.
    double height() const;
    view::View body() const;
};

}  // namespace kb::MinimalSkin
