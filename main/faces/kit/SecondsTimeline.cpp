#include "main/faces/kit/SecondsTimeline.h"

#include "main/services/NowPlayingService.h"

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

View SecondsTimeline::byMinute(const std::optional<WidgetConfig>& config,
                               std::function<View(const SecondsTick& tick, Views pieces)> face, std::vector<Piece> pieces) {
    // The entry of each new minute on the phase of the first: whole seconds after it.
    auto nextMinute = [](const QDateTime& entry) {
        const qint64 ms = entry.toMSecsSinceEpoch();
        const qint64 boundary = ms - ((ms % 60000) + 60000) % 60000 + 60000;
        return entry.addMSecs((boundary - ms + 999) / 1000 * 1000);
    };
    return timeline(Schedule::custom(nextMinute), [config, face, pieces](const QDateTime& minute) {
        Views stepping;
        stepping.reserve(pieces.size());
        for (const Piece& piece : pieces)
            stepping.push_back(timeline(Schedule::periodic(1.0, minute),
                                        [config, piece](const QDateTime& d) { return piece ? piece(tick(d, config)) : View(); }));
        return face ? face(tick(minute, config), std::move(stepping)) : View();
    });
}

View SecondsTimeline::player(const NowPlayingService* player, std::function<View(const QDateTime& instant)> content,
                             const std::optional<WidgetConfig>& config) {
    return SecondsTimeline{.content = [content](const SecondsTick& tick) { return content ? content(tick.instant) : View(); },
                           .config = config,
                           .still = !(player && player->advancing())}
        .view();
}

View Artwork::view() const {
    if (cover.isNull() || cover.width() <= 0 || cover.height() <= 0) return placeholder;
    View img = image(cover).resizable().aspectRatio(ContentMode::fill);
    img = grayscale ? img.grayscale(1).contrast(1.25) : img.grayscale(0).contrast(1);
    return view::color(QColor(Qt::transparent)).overlay(img).clip(false);
}

}  // namespace kb
