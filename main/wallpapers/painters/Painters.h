#pragma once
// One painter per skin. Each paints the whole canvas (w x h units, origin bottom-left, y up)
// and draws its random values in a fixed order and number.
#include "main/core/Skin.h"
#include "main/wallpapers/WallpaperPainter.h"

namespace kb::Wallpaper {

void paper(Canvas& c, QSizeF size, SeededRandom& rng);
void neon(Canvas& c, QSizeF size, SeededRandom& rng);
void bauhaus(Canvas& c, QSizeF size, SeededRandom& rng);
void grove(Canvas& c, QSizeF size, SeededRandom& rng);
void groveDetails(Canvas& c, QSizeF size, SeededRandom& rng);
void frond(Canvas& c, QPointF base, double angle, double length, double bend, const QColor& color);
void aero(Canvas& c, QSizeF size, SeededRandom& rng);
void classic(Canvas& c, QSizeF size);
void overdriveDetailed(Canvas& c, QSizeF size, SeededRandom& rng);
void hifi(Canvas& c, QSizeF size, SeededRandom& rng);
void groove(Canvas& c, QSizeF size, SeededRandom& rng);
void chalk(Canvas& c, QSizeF size, SeededRandom& rng);
void quest(Canvas& c, QSizeF size, SeededRandom& rng);
void glass(Canvas& c, QSizeF size, SeededRandom& rng);
void cockpit(Canvas& c, QSizeF size, SeededRandom& rng);
void apollo(Canvas& c, QSizeF size, SeededRandom& rng);
void abyss(Canvas& c, QSizeF size, SeededRandom& rng);
void atlas(Canvas& c, QSizeF size, SeededRandom& rng);
void kyoto(Canvas& c, QSizeF size, SeededRandom& rng);
void cork(Canvas& c, QSizeF size, SeededRandom& rng);
void polar(Canvas& c, QSizeF size, SeededRandom& rng);
// mono, slate, lumen, field and fieldDark.
void minimal(Skin skin, Canvas& c, QSizeF size, SeededRandom& rng);
// The six night-look skins; uses a generator of its own.
void night(Skin skin, Canvas& c, QSizeF size);

}  // namespace kb::Wallpaper
