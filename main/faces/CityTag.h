#pragma once
// The small globe-and-city capsule laid over a clock face that follows another city's time. The
// widget body lays it over the face's lower trailing corner; it keeps 8 points clear of the edges.
#include "main/core/SkinStyle.h"
#include "main/core/WidgetKinds.h"
#include "platform/view/View.h"

namespace kb::CityTag {

view::View view(const SkinStyle& style, const QString& city);
// How far up from the face's bottom edge the tag reaches, its margin included, in points: a face
// that must keep something clear of the tag keeps it above this.
double reach(const SkinStyle& style);
// The clock face with the tag in its lower trailing corner when the configuration names a city
// and the kind is clock; the face unchanged otherwise.
view::View over(const view::View& face, const SkinStyle& style, WidgetKind kind, const std::optional<QString>& city);

}  // namespace kb::CityTag
