// The minimal family's wordmarks: a small emblem beside the name, in fixed colours that no accent
// override changes.
#include "main/faces/kit/WordmarkKit.h"
#include "main/skins/minimal/MinimalSkins.h"

#include <algorithm>

namespace kb::MinimalSkin {

using namespace view;
using namespace Wordmark;

namespace {

const QColor white(Qt::white);

View polar(double s) {
    return word(QStringLiteral("polar"), exact("AvenirNext-Regular", 1.1 * s),
                across({rgb(0.45, 1.0, 0.78), rgb(0.72, 0.55, 1.0)}), 0.15 * s);
}

View mono(double s) {
    return hstack(VAlign::firstTextBaseline, 0.08 * s,
                  {word(QStringLiteral("MONO"), exact("HelveticaNeue-Thin", 1.1 * s), white, 0.25 * s),
                   circle().fill(rgb(1.0, 0.26, 0.2)).frame(0.2 * s, 0.2 * s)});
}

// slate and lumen: a gradient disc beside the rounded name.
View disc(double s, const QString& name, QColor from, QColor to) {
    return hstack(VAlign::center, 0.2 * s,
                  {circle().fill(diagonal({from, to})).frame(0.6 * s, 0.6 * s),
                   word(name, system(0.95 * s, FontWeight::semibold, FontDesign::rounded), white)});
}

View slate(double s) { return disc(s, QStringLiteral("slate"), rgb(0.52, 0.52, 1.0), rgb(1.0, 0.52, 0.47)); }
View lumen(double s) { return disc(s, QStringLiteral("lumen"), rgb(0.36, 0.36, 0.96), rgb(1.0, 0.45, 0.4)); }

// field and fieldDark: a square mark, the name, and a small monospaced label in the mark's colour.
View fieldRow(double s, View mark, const QString& label, QColor tint) {
    return hstack(VAlign::center, 0.25 * s,
                  {std::move(mark).frame(0.5 * s, 0.5 * s),
                   word(QStringLiteral("FIELD"), system(0.85 * s, FontWeight::semibold, FontDesign::monospaced), white),
                   word(label, system(0.4 * s, FontWeight::medium, FontDesign::monospaced), tint)});
}

View field(double s) {
    const QColor orange = rgb(1.0, 0.36, 0.08);
    return fieldRow(s, rectangle().fill(orange), QStringLiteral("01"), orange);
}

View fieldDark(double s) {
    const QColor orange = rgb(1.0, 0.42, 0.12);
    // The outline keeps 1.5 points on small chips.
    return fieldRow(s, rectangle().strokeBorder(orange, std::max(s / 14, 1.5)), QStringLiteral("DARK"), orange);
}

}  // namespace

WordmarkMaker wordmark(Skin skin) {
    switch (skin) {
    case Skin::polar: return polar;
    case Skin::mono: return mono;
    case Skin::slate: return slate;
    case Skin::lumen: return lumen;
    case Skin::field: return field;
    case Skin::fieldDark: return fieldDark;
    default: return nullptr;
    }
}

}  // namespace kb::MinimalSkin
