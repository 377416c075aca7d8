#pragma once
// The abyss skin's recurring pieces: the engraved brass name plate most faces open with, and the
// brass-rimmed gauge of the pressure faces and the chronometer. Sizes in points.
#include "main/faces/kit/NeedleGauge.h"
#include "platform/view/View.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace kb::AbyssSkin {

// A brass capsule 17 points high, 8 points of brass either side of the text, which is shown in
// capitals. Layout id "abyss.plate" (the text "abyss.plate.text").
struct Nameplate {
    QString text;

    static constexpr double height = 17;
    // What the plate shows.
    QString shown() const { return text.toUpper(); }
    view::View body() const;
};

// A cream dial in a 5-point brass rim under a glass highlight; takes the square it is offered.
// Layout id "abyss.gauge".
struct BrassGauge {
    double value = 0;
    QString title;
    std::optional<QString> unit = std::nullopt;
    QStringList labels = {QStringLiteral("0"), QStringLiteral("20"), QStringLiteral("40"), QStringLiteral("60"),
                          QStringLiteral("80"), QStringLiteral("100")};
    double start = 135;
    double sweep = 270;

    static constexpr double rim = 5;
    // The dial inside the rim: a partial scale gets the red band from 0.82 and five major ticks, a
    // full circle twelve and no band; four minor intervals per major one either way.
    NeedleGauge dial() const;
    view::View body() const;
};

}  // namespace kb::AbyssSkin
