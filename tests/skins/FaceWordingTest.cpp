// What the faces say on Linux: no text any face of any skin draws, with sample content, with none
// or at the extremes, names another platform's computer, its programs or its accessories, or
// sends the user to a place this desktop does not have.
#include "main/core/WidgetConfig.h"
#include "main/widgets/WidgetBody.h"
#include "tests/support/FaceStates.h"
#include "tests/support/LayoutSupport.h"
#include "tests/support/TestSupport.h"

#include "tests/skins/SampleServices.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace kb;

namespace {

// Whole words in any case: the computer, its file manager, browser and mail program, a music
// program named as the player to open, accessories, and the bar at the top of its screen.
const QRegularExpression& foreignWords() {
    static const QRegularExpression words(
        QStringLiteral("\\b(?:mac|macintosh|macos|finder|safari|spotify|airpods|magic\\s+(?:keyboard|mouse|trackpad)|"
                       "menu\\s+bar|mail\\.app|mail\\s+app|(?:open|in|start|launch)\\s+(?:the\\s+)?(?:music|mail)|"
                       "music\\s+app|apple\\s+music)\\b"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return words;
}

TEST(FaceWording, ForeignWordsAreFoundAsWholeWordsInAnyOrderOrCase) {
    const std::pair<const char*, bool> cases[] = {
        {"This Mac", true},
        {"SPOTIFY \u00B7 MUSIC", true},
        {"MUSIC / SPOTIFY OFFLINE", true},
        {"Music or Spotify", true},
        {"Open Music", true},
        {"Pick a city from the menu bar", true},
        {"MENU BAR", true},
        {"AirPods Pro \u00B7 L 82", true},
        {"magic keyboard", true},
        {"Magic Mouse", true},
        {"About This Macintosh", true},
        {"Requires macOS 14", true},
        {"Show in Finder", true},
        {"Open in Safari", true},
        {"Open Mail", true},
        {"Machine learning", false},
        {"Email the team", false},
        {"Mailbox full", false},
        {"Music for Airports", false},
        {"Any media player", false},
        {"Open a media player", false},
        {"Macro photography", false},
        {"Files File Edit View Go Window", false},
        {"Earbuds", false},
    };
    for (const auto& [text, foreign] : cases)
        EXPECT_EQ(foreignWords().match(QString::fromUtf8(text)).hasMatch(), foreign) << text;
}

TEST(FaceWording, NoFaceNamesAnotherPlatformsComputerProgramsOrAccessories) {
    test::SampleServices samples;
    test::loadSharedSamples();
    // Services that have read nothing yet: the faces' waiting and empty texts.
    test::EmptyServices empty;
    test::ExtremeServices extreme;
    struct State {
        const char* name;
        const FaceEnvironment* env;
        bool extremeRecord;
    };
    const State states[] = {{"samples", &samples.env, false}, {"empty", &empty.env, false}, {"extreme", &extreme.env, true}};
    int texts = 0;
    for (const State& state : states) {
        for (Skin skin : allSkins) {
            for (WidgetKind kind : allWidgetKinds) {
                WidgetConfig config(kind, skin, WidgetScale::medium, QPointF(0, 0));
                if (state.extremeRecord) config = test::extremeConfig(config);
                FaceEnvironment env = *state.env;
                env.widgetConfig = config;
                for (const QString& shown : test::drawnTexts(widgetBody(config, false, env, false), config.size())) {
                    ++texts;
                    EXPECT_FALSE(foreignWords().match(shown).hasMatch())
                        << state.name << " " << rawValue(skin).toStdString() << "/" << rawValue(kind).toStdString() << ": "
                        << shown.toStdString();
                }
            }
        }
    }
    EXPECT_GT(texts, 6000);
}

}  // namespace
