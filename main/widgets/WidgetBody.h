#pragma once
// One widget as its skin draws it, at the widget's size: the face for the widget's kind at its
// base size, over its backdrop, with an optional border and, in edit mode, the dashed arrange
// overlay, all scaled from the top-left corner by the widget's effective scale. Shared by the
// widget windows and by every picture of a widget (previews, drag images, renders), which set
// `showsSampleContent` themselves.
#include "main/faces/FaceEnvironment.h"
#include "main/core/WidgetConfig.h"
#include "main/faces/DesktopBackdrop.h"
#include "main/skins/SkinFaces.h"
#include "platform/view/View.h"

namespace kb {

// Corner radius of the widget shape at the base size, points.
inline constexpr double widgetCornerRadius = 20;

// The face of a widget framed to its base size, then dressed in its skin's tile chrome (so the
// panel fills the tile whatever the face's own size): the one place where a kind and a skin
// choose what is drawn. `under` is what lies beneath a live widget window, for the panels that
// frost it; pictures pass none.
view::View widgetFace(const WidgetConfig& config, const FaceEnvironment& environment,
                      SkinFaces::State* state = nullptr,
                      const std::optional<DesktopBackdrop>& under = std::nullopt);

// The whole body, framed to `config.size()`.
// `motionActive`: ambient animation allowed (the animations setting, and the window is visible).
// `state` and `under` are what a live widget keeps between redraws and what lies beneath its
// window (pictures pass none).
view::View widgetBody(const WidgetConfig& config, bool editing, const FaceEnvironment& environment = {},
                      bool motionActive = true, SkinFaces::State* state = nullptr,
                      const std::optional<DesktopBackdrop>& under = std::nullopt);

// The dashed frame shown over every widget in edit mode.
view::View arrangeOverlay();

}  // namespace kb
