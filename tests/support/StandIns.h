#pragma once
// The widgets of an absent monitor that tests let stand in on a laptop's screen beside its own
// preset: the monitor preset's clock and its smallest other widgets, or the kinds a case names.
#include "main/themes/Presets.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <vector>

namespace kb::test {

// The cases: each skin with the number of its monitor's widgets that stand in (those of `kinds`
// when it names any).
struct StandInCase {
    Skin skin;
    size_t standIns;
    std::array<std::optional<WidgetKind>, 4> kinds = {};
};
inline constexpr StandInCase kStandInCases[] = {
    {Skin::quest, 3},
    {Skin::groove, 5},
    {Skin::atlas, 4},
    // Four beside hifi's thirteen cover some seventy per cent of the screen: room only for a packing.
    {Skin::hifi, 4, {WidgetKind::cpu, WidgetKind::clock, WidgetKind::disk, WidgetKind::calendar}},
};

// The first `count` of `skin`'s preset laid out for `monitor`: its clock, then the smallest; or
// those of `kinds`, in the preset's order.
inline std::vector<PlacedWidget> standIns(Skin skin, const QSizeF& monitor, size_t count,
                                          const std::array<std::optional<WidgetKind>, 4>& kinds = {}) {
    std::vector<PlacedWidget> away = preset(skin).frames(skin, monitor);
    if (kinds[0]) {
        std::erase_if(away, [&](const PlacedWidget& p) {
            return std::find(kinds.begin(), kinds.end(), std::optional(p.config.kind)) == kinds.end();
        });
    } else {
        std::stable_sort(away.begin(), away.end(), [](const PlacedWidget& a, const PlacedWidget& b) {
            const bool ca = a.config.kind == WidgetKind::clock, cb = b.config.kind == WidgetKind::clock;
            if (ca != cb) return ca;
            return a.config.size().width() * a.config.size().height() < b.config.size().width() * b.config.size().height();
        });
    }
    if (away.size() > count) away.erase(away.begin() + std::ptrdiff_t(count), away.end());
    return away;
}

}  // namespace kb::test
