#pragma once
// The widgets of an absent monitor that tests let stand in on a laptop's screen beside its own
// preset: the monitor preset's clock and its smallest other widgets.
#include "main/themes/Presets.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace kb::test {

// The cases: each skin with the number of its monitor's widgets that stand in.
struct StandInCase {
    Skin skin;
    size_t standIns;
};
inline constexpr StandInCase kStandInCases[] = {{Skin::quest, 3}, {Skin::groove, 5}, {Skin::atlas, 4}};

// The first `count` of `skin`'s preset laid out for `monitor`: its clock, then the smallest.
inline std::vector<PlacedWidget> standIns(Skin skin, const QSizeF& monitor, size_t count) {
    std::vector<PlacedWidget> away = preset(skin).frames(skin, monitor);
    std::stable_sort(away.begin(), away.end(), [](const PlacedWidget& a, const PlacedWidget& b) {
        const bool ca = a.config.kind == WidgetKind::clock, cb = b.config.kind == WidgetKind::clock;
        if (ca != cb) return ca;
        return a.config.size().width() * a.config.size().height() < b.config.size().width() * b.config.size().height();
    });
    if (away.size() > count) away.erase(away.begin() + std::ptrdiff_t(count), away.end());
    return away;
}

}  // namespace kb::test
