// The hi-fi wordmark: "Hi", a glowing accent dot and "Fi" in bold geometric capitals, brushed
// silver from top to bottom.
#include "main/faces/kit/WordmarkKit.h"
#include "main/skins/hifi/HiFiPalette.h"
#include "main/skins/hifi/HiFiSkins.h"

namespace kb::HiFiSkin {

using namespace view;

View wordmark(double s) {
    const Font bold = Wordmark::exact("Futura-Bold", s);
    const LinearGradient silver{.stops = {{0, srgb(0.95, 0.95, 0.95)}, {1, srgb(0.6, 0.6, 0.6)}}};
    const QColor accent = nixie();
    return hstack(VAlign::firstTextBaseline, 0.08 * s, {
        Wordmark::word(QStringLiteral("Hi"), bold, silver).id(QStringLiteral("hifi.wordmark.hi")),
        Wordmark::glow(Wordmark::word(QStringLiteral("\u00b7"), bold, accent), accent, s / 6).id(QStringLiteral("hifi.wordmark.dot")),
        Wordmark::word(QStringLiteral("Fi"), bold, silver).id(QStringLiteral("hifi.wordmark.fi")),
    });
}

}  // namespace kb::HiFiSkin
