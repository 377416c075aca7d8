// What the faces say on Linux: no face of any skin, with sample content or with none, names the
// user's computer or disk as a Mac or sends the user to a macOS application.
#include "main/core/WidgetConfig.h"
#include "main/widgets/WidgetBody.h"
#include "platform/view/Layout.h"
#include "tests/support/FaceStates.h"
#include "tests/support/TestSupport.h"

#include "tests/skins/SampleServices.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace kb;

namespace {

TEST(FaceWording, NoFaceNamesTheComputerAsAMacOrAMacApplication) {
    test::SampleServices samples;
    // Services that have read nothing yet: the faces' waiting and empty texts.
    test::EmptyServices empty;
    const QRegularExpression macWords(
        QStringLiteral("\\bMac\\b|Macintosh|Safari|Finder|WindowServer|menu bar|Music or Spotify|Music \u00B7 Spotify"),
        QRegularExpression::CaseInsensitiveOption);
    const std::pair<const char*, const FaceEnvironment*> environments[] = {{"samples", &samples.env}, {"empty", &empty.env}};
    int texts = 0;
    for (const auto& [name, env] : environments) {
        for (Skin skin : allSkins) {
            for (WidgetKind kind : allWidgetKinds) {
                const WidgetConfig config(kind, skin, WidgetScale::medium, QPointF(0, 0));
                const view::Layout l = view::layout(widgetBody(config, false, *env, false), config.size());
                for (const view::DumpEntry& e : l.dump()) {
                    if (e.kind != QLatin1String("Text")) continue;
                    ++texts;
                    EXPECT_FALSE(macWords.match(e.text).hasMatch())
                        << name << " " << rawValue(skin).toStdString() << "/" << rawValue(kind).toStdString() << ": "
                        << e.text.toStdString();
                }
            }
        }
    }
    EXPECT_GT(texts, 2000);
}

}  // namespace
