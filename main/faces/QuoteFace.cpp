#include "main/faces/QuoteFace.h"

#include "main/core/DateText.h"
#include "main/faces/kit/Motion.h"
#include "platform/Clock.h"

#include <QTextBoundaryFinder>

namespace kb::QuoteFace {

using namespace view;

namespace {

int characterCount(const QString& s) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, s);
    int n = 0;
    while (finder.toNextBoundary() != -1) ++n;
    return n;
}

}  // namespace

double quoteSize(const QString& saying) {
    const int n = characterCount(saying);
    if (n < 45) return 22;
    if (n < 75) return 19;
    return 16;
}

bool wordsMode(const std::optional<WidgetConfig>& config) { return config && config->quoteWords; }

QString title(bool words) { return words ? QStringLiteral("Word of the day") : QStringLiteral("Quote of the day"); }

Quote entry(bool words, const QDateTime& date, qint64 offset) { return Quotes::entry(words, date, offset); }

void State::step() {
    previousOffset = offset;
    ++offset;
    steppedAt = Clock::shared().now();
}

namespace {

// What changes with a click crossfades in its place; what stays the same stays solid.
View crossfade(const View& before, const View& after, double p, Alignment alignment) {
    if (p >= 1) return after;
    Views layers;
    if (!before.isEmpty()) layers.push_back(before.opacity(1 - p));
    if (!after.isEmpty()) layers.push_back(after.opacity(p));
    return zstack(alignment, std::move(layers));
}

// The entry `q`, `p` of the way in from `previous` (drawn alone when p is 1).
View content(const SkinStyle& style, bool words, const Quote& q, const Quote& previous, double p) {
    if (words) {
        auto word = [&](const Quote& e) {
            return text(e.source).font(style.number(28)).foreground(style.ink).lineLimit(1).minimumScaleFactor(0.6).id("word");
        };
        auto note = [&](const Quote& e) {
            return e.note ? text(*e.note).font(style.body(10.5)).foreground(style.accent).lineLimit(1).id("note") : View();
        };
        auto definition = [&](const Quote& e) {
            return text(e.text).font(style.body(15)).foreground(kb::withOpacity(style.ink, 0.9)).lineLimit(3)
                .minimumScaleFactor(0.75).fixedSize(false, true).id("definition");
        };
        Views row{crossfade(word(previous), word(q), p, Alignment::leading)};
        if (View n = crossfade(note(previous), note(q), p, Alignment::leading); !n.isEmpty()) row.push_back(n);
        return vstack(HAlign::leading, 0, {
            hstack(VAlign::firstTextBaseline, 8, std::move(row)).padding(Edge::top, 8),
            crossfade(definition(previous), definition(q), p, Alignment::topLeading).padding(Edge::top, 6),
            spacer(0),
        });
    }
    // The mark keeps its natural size: the substitute serif's glyph is a little wider than its
    // 22-point frame and would otherwise be cut to nothing.
    View mark = text(QStringLiteral("\u201C")).font(Fonts::sf(46, FontWeight::heavy, FontDesign::serif))
                    .foreground(style.accent).fixedSize().frame(22, 34, Alignment::top).offset(0, -4).id("mark");
    auto saying = [&](const Quote& e) {
        return text(e.text).font(style.body(quoteSize(e.text))).foreground(style.ink).lineLimit(4)
            .minimumScaleFactor(0.7).fixedSize(false, true).id("saying");
    };
    auto source = [&](const Quote& e) {
        return text(e.source).font(style.title(11.5)).foreground(style.soft).lineLimit(1).id("source");
    };
    return vstack(HAlign::leading, 0, {
        hstack(VAlign::top, 10, {mark, crossfade(saying(previous), saying(q), p, Alignment::topLeading)})
            .frame(FlexFrame{.maxHeight = infinity, .alignment = Alignment::leading}),
        hstack(VAlign::center, 8, {
            rectangle().fill(style.accent).frame(18, 1.5),
            crossfade(source(previous), source(q), p, Alignment::trailing),
        }).frame(FlexFrame{.maxWidth = infinity, .alignment = Alignment::trailing}),
    });
}

}  // namespace

View view(const SkinStyle& style, const std::optional<WidgetConfig>& config, std::shared_ptr<State> state) {
    const bool words = wordsMode(config);
    const qint64 offset = state ? state->offset : 0;
    const qint64 previous = state ? state->previousOffset : 0;
    const std::optional<QDateTime> steppedAt = state ? state->steppedAt : std::nullopt;
    View face = timeline(Schedule::everyMinute(), [=](const QDateTime& date) {
        View dateText = text(DateText::format(date.toLocalTime().date(), QStringLiteral("dMMM")))
                            .font(style.body(10.5)).foreground(style.soft).lineLimit(1);
        const Quote shown = entry(words, date, offset);
        const Quote before = entry(words, date, previous);
        // A click crossfades the texts from the entry before it to the new one.
        View body = Ease{.since = steppedAt, .duration = 0.25, .curve = EaseCurve::easeInOut,
                         .content = [=](double p) { return content(style, words, shown, before, p); }};
        return vstack(HAlign::leading, 0, {SharedControls::header(style, title(words), dateText), body});
    });
    View padded = SharedControls::sharedPadding(face, style).contentShape(Shape::rect());
    if (!state) return padded;
    return padded.onTap([state] { state->step(); });
}

}  // namespace kb::QuoteFace
