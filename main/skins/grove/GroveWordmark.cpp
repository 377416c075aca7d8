// The grove wordmark: the name in parchment italic followed by a sage floral heart.
#include "main/faces/kit/WordmarkKit.h"
#include "main/skins/grove/GrovePalette.h"
#include "main/skins/grove/GroveSkins.h"

namespace kb::GroveSkin {

using namespace view;

View wordmark(double s) {
    return hstack(VAlign::firstTextBaseline, 0.15 * s, {
        Wordmark::word(QStringLiteral("Grove"), hoefler(1.1 * s), ink).id(QStringLiteral("grove.wordmark.name")),
        Wordmark::word(QStringLiteral("\u2766"), Wordmark::exactSystem(0.6 * s), sage).id(QStringLiteral("grove.wordmark.heart")),
    });
}

}  // namespace kb::GroveSkin
