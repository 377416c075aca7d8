#include "main/faces/QuoteFace.h"

#include "main/core/DateText.h"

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

View view(const SkinStyle& style, const std::optional<WidgetConfig>& config, std::shared_ptr<State> state) {
    const bool words = wordsMode(config);
    const qint64 offset = state ? state->offset : 0;
    View face = timeline(Schedule::everyMinute(), [=](const QDateTime& date) {
        const Quote q = entry(words, date, offset);
        View dateText = text(DateText::format(date.toLocalTime().date(), QStringLiteral("dMMM")))
                            .font(style.body(10.5)).foreground(style.soft).lineLimit(1);
        View content;
        if (words) {
            Views row{text(q.source).font(style.number(28)).foreground(style.ink).lineLimit(1).minimumScaleFactor(0.6).id("word")};
            if (q.note) row.push_back(text(*q.note).font(style.body(10.5)).foreground(style.accent).lineLimit(1).id("note"));
            content = vstack(HAlign::leading, 0, {
                hstack(VAlign::firstTextBaseline, 8, std::move(row)).padding(Edge::top, 8),
                text(q.text).font(style.body(15)).foreground(kb::withOpacity(style.ink, 0.9)).lineLimit(3)
                    .minimumScaleFactor(0.75).fixedSize(false, true).padding(Edge::top, 6).id("definition"),
                spacer(0),
            });
        } else {
            // The mark keeps its natural size: the substitute serif's glyph is a little wider than
            // its 22-point frame and would otherwise be cut to nothing.
            View mark = text(QStringLiteral("\u201C")).font(Fonts::sf(46, FontWeight::heavy, FontDesign::serif))
                            .foreground(style.accent).fixedSize().frame(22, 34, Alignment::top).offset(0, -4).id("mark");
            View saying = text(q.text).font(style.body(quoteSize(q.text))).foreground(style.ink).lineLimit(4)
                              .minimumScaleFactor(0.7).fixedSize(false, true).id("saying");
            content = vstack(HAlign::leading, 0, {
                hstack(VAlign::top, 10, {mark, saying})
                    .frame(FlexFrame{.maxHeight = infinity, .alignment = Alignment::leading}),
                hstack(VAlign::center, 8, {
                    rectangle().fill(style.accent).frame(18, 1.5),
                    text(q.source).font(style.title(11.5)).foreground(style.soft).lineLimit(1).id("source"),
                }).frame(FlexFrame{.maxWidth = infinity, .alignment = Alignment::trailing}),
            });
        }
        return vstack(HAlign::leading, 0, {SharedControls::header(style, title(words), dateText), content});
    });
    View padded = SharedControls::sharedPadding(face, style).contentShape(Shape::rect());
    if (!state) return padded;
    return padded.onTap([state] { ++state->offset; });
}

}  // namespace kb::QuoteFace
