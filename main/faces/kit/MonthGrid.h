#pragma once
// The month grid every calendar face draws: a header row and one row per week, seven equal
// columns, each header and cell built by the skin. `MonthTimeline` hands its content a fresh
// month model at the start of every minute, in the computer's own calendar and zone (the widget's
// chosen zone is not applied to calendars).
#include "main/faces/kit/MonthModel.h"
#include "platform/view/View.h"

#include <functional>

namespace kb {

struct MonthGrid {
    MonthModel month{};
    double rowSpacing = 3;  // between consecutive rows, the header row included
    std::function<view::View(const QString& weekday)> header{};
    std::function<view::View(const MonthModel::Day& day)> cell{};

    view::View view() const;
    operator view::View() const { return view(); }
};

struct MonthTimeline {
    std::function<view::View(const MonthModel& month)> content{};
    // The calendar the model is built in; the user's calendar when absent.
    std::optional<MonthCalendar> calendar{};

    view::View view() const;
    operator view::View() const { return view(); }
};

}  // namespace kb
