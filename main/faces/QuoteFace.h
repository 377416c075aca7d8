#pragma once
// The quote face: the saying, or the word of the day, chosen by the date from the built-in
// tables; a click steps to the entry a later day would show. Redrawn every minute.
#include "main/faces/FaceEnvironment.h"
#include "main/faces/SharedControls.h"
#include "main/services/Quotes.h"

#include <memory>

namespace kb::QuoteFace {

// What the face keeps while it lives: how many entries the user has stepped past today's, and
// the last step (the entry before it and when it was taken) for the crossfade.
struct State {
    qint64 offset = 0;
    qint64 previousOffset = 0;
    std::optional<QDateTime> steppedAt;

    void step();  // one click: the next entry, crossfaded over 0.25 s
};

// The font size of a saying by its length in characters: below 45 → 22, below 75 → 19, else 16.
double quoteSize(const QString& saying);
// Words mode when the configuration asks for it; quote mode otherwise (also without one).
bool wordsMode(const std::optional<WidgetConfig>& config);
// "Word of the day" or "Quote of the day".
QString title(bool words);
// The entry shown at `date` for the mode and the state's offset.
Quote entry(bool words, const QDateTime& date, qint64 offset);

// `state` may be null (a still picture): the offset is then 0 and clicks do nothing.
view::View view(const SkinStyle& style, const std::optional<WidgetConfig>& config, std::shared_ptr<State> state);

}  // namespace kb::QuoteFace
