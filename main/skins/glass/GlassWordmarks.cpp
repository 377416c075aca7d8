// The glass skin's wordmark: the name on a frosted pill.
#include "main/faces/kit/WordmarkKit.h"
#include "main/skins/glass/GlassSkins.h"

namespace kb::GlassSkin {

using namespace view;
using namespace Wordmark;

view::View wordmark(double s) {
    const Shape pill = Shape::roundedRect(0.4 * s);
    return word(QStringLiteral("Glass"), system(0.8 * s, FontWeight::semibold), QColor(Qt::white))
        .padding(EdgeInsets{0.18 * s, 0.45 * s, 0.18 * s, 0.45 * s})
        .background(rgb(1, 1, 1, 0.16), pill)
        // The rim stays 1.2 points wide at every size.
        .overlay(shape(pill).strokeBorder(diagonal({rgb(1, 1, 1, 0.75), rgb(1, 1, 1, 0.1), rgb(1, 1, 1, 0.35)}), 1.2));
}

}  // namespace kb::GlassSkin
