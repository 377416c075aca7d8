// Texts far longer than a face can show: a countdown's title and a clock's city of up to 100,000
// characters cost what the face shows, not what the text holds. Such texts once stopped the
// application for seconds at every redraw (and minutes for the longest), laid out one character a
// line at the narrowest proposals.
#include "main/tools/PreviewRenderer.h"
#include "main/widgets/WidgetBody.h"
#include "platform/view/Layout.h"
#include "platform/view/TextService.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <iostream>
#include <map>

using namespace kb;
using namespace kb::view;

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr double slowdown = 10;  // the sanitizer build runs unoptimised and checks every access
#else
constexpr double slowdown = 1;
#endif
constexpr double budgetMs = 50 * slowdown;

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
                QElapsedTimer timer;
                timer.start();
                const QImage picture = draw(withText(kind, skin, text));
                const double ms = double(timer.nsecsElapsed()) / 1e6;
                measured[length] = TextService::shared().stats().measured;
                std::cout << rawValue(skin).toStdString() << ' ' << rawValue(kind).toStdString() << ' ' << length
                          << " characters: " << ms << " ms, " << measured[length] << " characters measured\n";
                EXPECT_FALSE(picture.isNull());
                EXPECT_LT(ms, budgetMs) << length;
                if (HasFailure()) return;  // a longer text would take longer still
            }
            // The work levels off once a text is longer than the face shows.
            EXPECT_LE(measured[100000], measured[32767] + 1000);
            EXPECT_LT(measured[100000], 100000);
        }
    }
}
