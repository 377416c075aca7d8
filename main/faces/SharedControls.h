#pragma once
// The small controls the skin-neutral faces are made of: the header row, the progress dial in
// three flavours, the capsule button, the level bar and the faces' common outer padding. Every
// colour and font comes from the SkinStyle handed in; none holds state.
#include "main/core/Skin.h"
#include "main/core/SkinStyle.h"
#include "platform/view/View.h"

#include <QString>
#include <functional>
#include <optional>

namespace kb {

// How a dial shows progress.
enum class DialFlavor { ring, segments, ticks };


namespace SharedControls {

// A title in the style's title font and `soft` colour, a spacer of at least 4 points, the
// trailing view; then the style's title gap.
view::View header(const SkinStyle& style, const QString& title, view::View trailing);
// The same with a symbol in the accent colour as the trailing view.
view::View header(const SkinStyle& style, const QString& title, const QString& symbol);

// The number of lit dashes of a segments (36) or ticks (60) dial: round(n × clamp(p, 0, 1)),
// halves away from zero. A progress that is not a number lights none.
int litDashes(int dashes, double progress);
int dashCount(DialFlavor flavor);  // 36 for segments, 60 for ticks, 0 for ring
// The progress clamped to 0…1; NaN reads as 0.
double clampedProgress(double progress);

view::View styledDial(double progress, const SkinStyle& style, DialFlavor flavor, double lineWidth = 6);

// A plain button: a symbol and an optional title in a capsule at least 24 × 22 points.
view::View skinButton(const SkinStyle& style, const QString& symbol, const std::optional<QString>& title,
                      bool prominent, std::function<void()> action);

// A capsule track with a leading capsule of max(2, clamp(level) × width) points.
view::View levelBar(double level, const QColor& color, const QColor& track);
// The fill width of a level bar `width` points wide (NaN reads as an empty level).
double levelWidth(double level, double width);

// min(inset, 21) points left and right, 15 above and below, then all the space offered with
// the content at the top-leading corner.
view::View sharedPadding(const view::View& face, const SkinStyle& style);

}  // namespace SharedControls
}  // namespace kb
