// Texts far longer than a face can show: a countdown's title and a clock's city of up to 100,000
// characters cost what the face shows, not what the text holds, counted in the characters the text
// service measures (the time it takes is bench/SharedFacesBench's). Such texts once stopped the
// application for seconds at every redraw (and minutes for the longest), laid out one character a
// line at the narrowest proposals.
#include "main/tools/PreviewRenderer.h"
#include "main/widgets/WidgetBody.h"
#include "platform/view/Layout.h"
#include "platform/view/TextService.h"

#include <gtest/gtest.h>
#include <map>

using namespace kb;
using namespace kb::view;

namespace {

WidgetConfig withText(WidgetKind kind, Skin skin, const QString& text) {
    WidgetConfig c(kind, skin, WidgetScale::medium, QPointF());
    if (kind == WidgetKind::clock) {
        c.timeZone = QStringLiteral("Asia/Tokyo");
        c.city = text;
    } else {
        c.countdownTitle = text;
    }
    return c;
}

QImage draw(const WidgetConfig& c) {
    return renderImage(widgetBody(c, false, {}, false), c.size(), 1, PreviewRenderer::renderOptions(1));
}

}  // namespace

TEST(LongTexts, AFaceCostsWhatItShowsNotWhatItsTextHolds) {
    const int lengths[] = {1, 256, 32767, 100000};
    for (Skin skin : {Skin::paper, Skin::neon, Skin::hifi}) {
        for (WidgetKind kind : {WidgetKind::countdown, WidgetKind::clock}) {
            SCOPED_TRACE(rawValue(skin).toStdString() + " " + rawValue(kind).toStdString());
            draw(withText(kind, skin, "x"));  // fonts and pictures loaded once
            std::map<int, long long> measured;
            for (int length : lengths) {
                // Words, as a pasted text has them, and a character that is no Latin letter.
                QString text;
                text.reserve(length);
                while (text.size() < length) text += QStringLiteral("Ünïcode words ");
                text.truncate(length);
                TextService::shared().clear();
                const QImage picture = draw(withText(kind, skin, text));
                measured[length] = TextService::shared().stats().measured;
                EXPECT_FALSE(picture.isNull());
            }
            // The work levels off once a text is longer than the face shows.
            EXPECT_LE(measured[100000], measured[32767] + 1000);
            EXPECT_LT(measured[100000], 100000);
        }
    }
}
