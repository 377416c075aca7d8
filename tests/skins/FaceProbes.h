#pragma once
// What the skins' face tests share: readings built in one line, and a probe for a colour anywhere
// on a picture (the fixed locale is UsEnglish in TestSupport.h).
#include "main/services/BatteryReader.h"
#include "main/services/NowPlayingService.h"
#include "main/services/ProcessReader.h"
#include "tests/support/TestSupport.h"

#include <QColor>
#include <QImage>
#include <QLocale>
#include <QString>

namespace kb::test {

inline BatteryInfo battery(double percent, bool charging = false) {
    BatteryInfo b;
    b.percent = percent;
    b.isCharging = charging;
    return b;
}

inline ProcessRow process(int id, const QString& name, double cpu) { return {id, name, cpu, 0}; }

// A track of 214 s at 94 s, sampled 3 s before `tick`: playing, the same paused, and the playing
// one sampled an hour before (so it has run to its end).
struct SampleTracks {
    NowPlaying playing, paused, longAgo;
};
inline SampleTracks sampleTracks(const QDateTime& tick) {
    NowPlaying track;
    track.title = QStringLiteral("La Primavera");
    track.artist = QStringLiteral("Antonio Vivaldi");
    track.duration = 214;
    track.position = 94;
    track.sampledAt = tick.addSecs(-3);
    track.isPlaying = true;
    NowPlaying paused = track;
    paused.isPlaying = false;
    NowPlaying longAgo = track;
    longAgo.sampledAt = tick.addSecs(-3600);
    return {track, paused, longAgo};
}

// Whether any fully covered pixel of `img` has exactly the colour `c`.
inline bool paints(const QImage& img, const QColor& c) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y).alpha() == 255 && img.pixelColor(x, y).rgb() == c.rgb()) return true;
    return false;
}

}  // namespace kb::test
