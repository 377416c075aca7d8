#pragma once
// The glass skin's frame: the frosted pane behind every face, the symbol-and-title header of the
// system faces, the small analogue dial of the world clock, the time-zone helpers, and the
// dispatch that picks a face for a widget kind. Sizes in points.
#include "main/core/FaceEnvironment.h"
#include "main/faces/PhotoFace.h"
#include "main/faces/SharedWidgets.h"
#include "main/core/WidgetKinds.h"
#include "main/skins/glass/GlassBackdrop.h"
#include "main/skins/glass/GlassPalette.h"
#include "platform/view/View.h"

#include <QDateTime>
#include <QImage>
#include <QMetaObject>
#include <QTimeZone>
#include <functional>
#include <optional>
#include <vector>

class QObject;

namespace kb::GlassSkin {

// The panel behind every glass face: a body, a gloss, a shade and a rim on one rounded rectangle
// (radius `corner`, continuous), with a drop shadow, 3 points inside the tile. Pictures (previews,
// renders) and live panes without a backdrop fill the body with a flat tint; a live pane over a
// known backdrop shows that picture blurred under a lighter tint (the frosted look X11 cannot
// give behind a window). Layout identifier: "glass.pane".
struct Pane {
    bool isPicture = false;
    std::optional<Backdrop> backdrop = std::nullopt;

    static QColor pictureFill();        // sRGB 0.16, 0.16, 0.22 at 0.62
    static QColor frostTint();          // the tint over a blurred backdrop
    static constexpr double frostBlur = 24;   // Gaussian sigma of the backdrop blur, points
    static constexpr double margin = 3;

    view::View body() const;
};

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
    view::View body() const;
};

// `date` moved by the zone's offset from GMT less the computer's, so that read in the computer's
// zone it shows the zone's wall-clock time.
QDateTime shifted(const QDateTime& date, const QTimeZone& zone);
// The last "/"-separated part of the zone's identifier with "_" read as spaces.
QString cityName(const QTimeZone& zone);
QString cityName(const QString& identifier);

// The face of `kind` with white as its default foreground: its own twelve kinds, the seven
// skin-neutral ones and the photo face (inset 0). `shared` and `photo` are what a live widget keeps
// between redraws (none for still pictures).
view::View view(WidgetKind kind, const FaceEnvironment& env, SharedWidgets::State* shared = nullptr,
                PhotoFace* photo = nullptr);

}  // namespace kb::GlassSkin
