/*
 * Builds the view trees of the paper skin's newspaper marks. Figure::body() stacks the other two
 * marks with the story's figure and caption, then pads the column by the skin's insets.
 */
#include "main/skins/paper/PaperPieces.h"

#include "main/faces/kit/Charts.h"

namespace kb::PaperSkin {

using namespace view;

View Kicker::body() const {
    return view::text(text).uppercased().font(sans(10.5, FontWeight::semibold)).tracking(1.6).foreground(red());
}

View Rule::body() const { return rectangle().fill(ink).frame(std::nullopt, 1); }

View Figure::body() const {
    Views items{
        Kicker{story.kicker}.body().id(QStringLiteral("paper.figure.kicker")),
        view::text(story.figure).font(serif(42, FontWeight::bold)).monospacedDigit().lineLimit(1).minimumScaleFactor(0.7)
            .id(QStringLiteral("paper.figure.figure")),
        Rule{}.body(),
        view::text(story.caption).font(serifItalic(12)).foreground(soft).lineLimit(2)
            .id(QStringLiteral("paper.figure.caption")),
    };
    // Without a trend the chart is left out altogether, so no 16-point gap is kept for it.
    if (story.trend)
        items.push_back(LineChart{.values = lastValues(*story.trend, trendLength),
                                  .minValue = 0,
                                  .color = ink,
                                  .lineWidth = 1,
                                  .smooth = true}
                            .view()
                            .frame(std::nullopt, 16)
                            .id(QStringLiteral("paper.figure.trend")));
    // The spacer takes the height left over and so holds the story at the top of the tile; it has
    // to stay the last item.
    items.push_back(spacer(0));
    return vstack(HAlign::leading, 4, std::move(items))
        .padding(Edge::horizontal, inset)
        .padding(Edge::vertical, insetV);
}

}  // namespace kb::PaperSkin
