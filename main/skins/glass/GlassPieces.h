#pragma once
// The glass skin's recurring pieces: the symbol-and-title header of the system faces, the small
// analogue dial of the world clock and the time-zone helpers. Sizes in points.
#include "main/skins/glass/GlassPalette.h"
#include "platform/view/View.h"

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QTimeZone>
#include <optional>

namespace kb::GlassSkin {

// The header row of the system faces: a 12-point semibold symbol in `color` and a 13-point
// semibold title in the inherited colour, 5 points apart.
struct Header {
    QString symbol;
    QString title;
    std::optional<QColor> color = std::nullopt;  // absent: the accent, read when drawn

    view::View body() const;
};

// The 64 × 64 analogue dial showing the wall-clock time of `date` in the computer's zone: white
// with black ink from 6:00 to 17:59, grey 0.09 with white ink otherwise. Layout id "glass.dial".
struct Face {
    QDateTime date;

    static constexpr double size = 64;
    static bool isDay(int hour);
    struct Angles { double hour = 0, minute = 0, second = 0; };  // degrees clockwise from 12
    static Angles angles(const QTime& time);
    view::View face() const;   // the dial and its ticks, white by day and dark by night
    view::View hands() const;  // the hands and the centre over them
    view::View body() const;   // the face with its hands at `date`
    // The dial showing the time in `zone`, its hands moving every second.
    static view::View live(const QTimeZone& zone);
};

// `date` moved by the zone's offset from GMT less the computer's, so that read in the computer's
// zone it shows the zone's wall-clock time.
QDateTime shifted(const QDateTime& date, const QTimeZone& zone);
// The last "/"-separated part of the zone's identifier with "_" read as spaces.
QString cityName(const QTimeZone& zone);
QString cityName(const QString& identifier);

}  // namespace kb::GlassSkin
