#pragma once
// The neon skin's panel: a dark card edged by a glowing tube in the kind's colour.
#include "main/core/WidgetKinds.h"
#include "platform/view/View.h"

#include <optional>

namespace kb::NeonSkin {

view::View card(std::optional<WidgetKind> kind);

}  // namespace kb::NeonSkin
