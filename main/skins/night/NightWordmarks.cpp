// The night family's wordmarks, in fixed colours that no accent override changes (obsidian's
// gradient takes the family's three fixed colours).
#include "main/faces/kit/WordmarkKit.h"
#include "main/skins/night/NightSkins.h"

namespace kb::NightSkin {

using namespace view;
using namespace Wordmark;

namespace {

const QColor white(Qt::white);

// The lengths in this and the following marks are multiples of s, so a mark scales as a whole: at
// s = 20 the letters are 18 and the last argument is 6.
View obsidian(double s) {
    return word(QStringLiteral("OBSIDIAN"), system(0.9 * s, FontWeight::ultraLight),
                across({NightLook::teal, NightLook::violet, NightLook::rose}), 0.3 * s);
}

View midnight(double s) {
    return hstack(VAlign::center, 0.25 * s,
                  {roundedRectangle(0.14 * s).fill(diagonal({rgb(0.36, 0.56, 1.0), rgb(0.7, 0.44, 1.0)})).frame(0.55 * s, 0.55 * s),
                   word(QStringLiteral("Midnight"), system(0.95 * s, FontWeight::semibold, FontDesign::rounded), white)});
}

View pulse(double s) {
    // At s = 100 the line is 9 and the circles lie 13 apart, which leaves 4 clear between
    // neighbouring strokes.
    const double line = 0.09 * s;
    // Strokes centred on each circle's edge, the inner two inset by 0.13 s and 0.26 s.
    const auto ring = [&](double inset, QColor c) {
        // The padding follows the stroke, so it shrinks the circle and leaves the line width as it
        // is.
        return circle().stroke(c, line).padding(inset);
    };
    // The frame bounds the outer circle's edge, so half of that circle's stroke lies outside it,
    // 0.045 s on each side.
    View rings = zstack({ring(0, rgb(1.0, 0.2, 0.36)), ring(0.13 * s, rgb(0.62, 1.0, 0.18)), ring(0.26 * s, rgb(0.18, 0.86, 1.0))})
                     .frame(0.8 * s, 0.8 * s);
    return hstack(VAlign::center, 0.25 * s,
                  {rings, word(QStringLiteral("PULSE"), condensed(system(0.95 * s, FontWeight::heavy)), white, 0.05 * s)});
}

View prism(double s) {
    // The gradient belongs to the triangle alone; the word beside it stays white.
    View triangle = filled(symbol(QStringLiteral("triangle")).font(exactSystem(0.6 * s, FontWeight::light)),
                           across({rgb(0.35, 0.75, 1.0), rgb(1.0, 0.45, 0.6), rgb(1.0, 0.75, 0.35)}));
    return hstack(VAlign::center, 0.22 * s,
                  {triangle, word(QStringLiteral("prism"), system(1.0 * s, FontWeight::light), white, 0.12 * s)});
}

View carbon(double s) {
    // A lambda, so that each call builds a separate bar. The frame comes before the turn, so 0.1 s
    // by 0.6 s measures the upright bar.
    const auto bar = [&] { return rectangle().fill(rgb(1.0, 0.17, 0.16)).frame(0.1 * s, 0.6 * s).rotation(20); };
    return hstack(VAlign::center, 0.15 * s,
                  {hstack(VAlign::center, 0.06 * s, {bar(), bar(), bar()}),
                   word(QStringLiteral("CARBON"), italic(system(0.9 * s, FontWeight::heavy)), white, 0.05 * s)});
}

View velvet(double s) {
    return word(QStringLiteral("Velvet"), italic(system(1.05 * s, FontWeight::regular, FontDesign::serif)),
                across({rgb(0.95, 0.8, 0.56), rgb(0.96, 0.56, 0.66)}));
}

}  // namespace

// Hands out the function itself, and the mark is built when the caller runs it with a size. Skins
// outside the family get an empty maker, which has to be tested before it is called.
WordmarkMaker wordmark(Skin skin) {
    switch (skin) {
    case Skin::obsidian: return obsidian;
    case Skin::midnight: return midnight;
    case Skin::pulse: return pulse;
    case Skin::prism: return prism;
    case Skin::carbon: return carbon;
    case Skin::velvet: return velvet;
    default: return nullptr;
    }
}

}  // namespace kb::NightSkin
