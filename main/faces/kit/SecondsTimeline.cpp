#include "main/faces/kit/SecondsTimeline.h"

namespace kb {

using namespace kb::view;

SecondsTick SecondsTimeline::tick(const QDateTime& instant, const std::optional<WidgetConfig>& config) {
    return {config ? config->displayDate(instant) : instant, instant};
}

View SecondsTimeline::view() const {
    auto make = content;
    auto cfg = config;
    return timeline(still ? Schedule::once() : Schedule::periodic(1.0), [make, cfg](const QDateTime& d) {
        return make ? make(tick(d, cfg)) : View();
    });
}

View Artwork::view() const {
    if (cover.isNull() || cover.width() <= 0 || cover.height() <= 0) return placeholder;
    View img = image(cover).resizable().aspectRatio(ContentMode::fill);
    img = grayscale ? img.grayscale(1).contrast(1.25) : img.grayscale(0).contrast(1);
    return view::color(QColor(Qt::transparent)).overlay(img).clip(false);
}

}  // namespace kb
