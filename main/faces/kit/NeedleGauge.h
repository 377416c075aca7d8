#pragma once
// An analogue dial for the instrument skins: coloured bands, ticks, labels, title, unit, a needle
// with a drop shadow and a hub. Everything scales with r = half the smaller side of the frame.
// Angles are degrees from 3 o'clock, clockwise on screen; with the defaults the scale runs from
// 7:30 over 12 o'clock to 4:30.
#include "main/core/base/Fonts.h"
#include "platform/view/View.h"

#include <QColor>
#include <QStringList>
#include <optional>
#include <vector>

namespace kb {

struct NeedleGauge {
    struct Band {
        double lower = 0, upper = 0;  // fractions of the sweep
        QColor color{};
    };
    struct Tick {
        double fraction = 0;
        bool major = false;
    };

    double value = 0;            // fraction of the sweep
    double start = 135;
    double sweep = 270;
    QColor face = Qt::black;
    QColor ink = Qt::white;
    QColor needle = Qt::white;
    std::vector<Band> bands{};
    int majorTicks = 10;
    int minorTicks = 2;          // tick intervals per major interval
    QStringList labels{};
    std::optional<QString> title{};
    std::optional<QString> unit{};
    // How far below the centre the unit sits, in radii. A dial whose labels sit beside the unit
    // (a 270-degree scale in a wide font) moves it down into the open gap of the scale.
    double unitDrop = 0.42;
    // How far above the centre the title sits, in radii; a negative rise sets it below the hub,
    // clear of a needle that sweeps the top of the dial.
    double titleRise = 0.3;
    Font labelFont = Fonts::sf(10.5, FontWeight::bold);
    Font titleFont = Fonts::sf(10.5, FontWeight::bold);

    static constexpr double maxOvershoot = 1.02;  // the needle may pass the end by 2 %, never the start
    static constexpr int maxTicks = 720;          // more could not be told apart

    // The angle of a fraction of the sweep. Start and sweep that are not numbers count as 0; the
    // start is taken modulo 360 and the sweep held within one turn either way.
    double angle(double fraction) const;
    // The needle's fraction: value clamped to 0 … 1.02; NaN rests at 0.
    double needleFraction() const;
    // N + 1 ticks for N = majorTicks × minorTicks, both ends included; none when minorTicks < 1,
    // majorTicks < 1 or N > maxTicks.
    std::vector<Tick> ticks() const;
    // Where each label sits, as a fraction of the sweep; none for fewer than two labels.
    std::vector<double> labelFractions() const;

    view::View view() const;
    operator view::View() const { return view(); }
};

}  // namespace kb
