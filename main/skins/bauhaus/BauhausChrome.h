#pragma once
// The bauhaus skin's panel: a cream card with an ink border, and a quarter disc in the kind's
// primary colour in the top trailing corner (not for the clock).
#include "main/core/WidgetKinds.h"
#include "platform/view/View.h"

#include <optional>

namespace kb::BauhausSkin {

view::View card(std::optional<WidgetKind> kind);

}  // namespace kb::BauhausSkin
