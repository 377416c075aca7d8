#include "main/faces/kit/MonthGrid.h"

#include <cmath>

namespace kb {

using namespace kb::view;

View MonthGrid::view() const {
    // A missing header or cell keeps its column (an empty view would be skipped by the row).
    auto column = [](View v) {
        if (v.isEmpty()) v = view::color(QColor(Qt::transparent)).frame(0, 0);
        return v.frame(FlexFrame{.maxWidth = infinity});
    };
    Views rows;
    Views headers;
    for (const QString& w : month.weekdays) headers.push_back(column(header ? header(w) : View()));
    rows.push_back(hstack(VAlign::center, 0, std::move(headers)));
    const std::int64_t weeks = month.weeks();
    for (std::int64_t w = 0; w < weeks; ++w) {
        Views cells;
        for (std::int64_t i = 7 * w; i < 7 * w + 7; ++i)
            cells.push_back(column(cell ? cell(month.days[static_cast<size_t>(i)]) : View()));
        rows.push_back(hstack(VAlign::center, 0, std::move(cells)));
    }
    const double spacing = std::isfinite(rowSpacing) ? rowSpacing : 3;
    return vstack(HAlign::center, spacing, std::move(rows));
}

View MonthTimeline::view() const {
    auto make = content;
    auto cal = calendar;
    return timeline(Schedule::everyMinute(), [make, cal](const QDateTime& d) {
        const MonthModel model(d, cal ? *cal : MonthCalendar::current());
        return make ? make(model) : View();
    });
}

}  // namespace kb
