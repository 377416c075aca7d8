// Figures the faces write with printf's fixed formats ("%.0f%%", "%.1f") read as C's printf
// writes them: an exact half goes to the even neighbour.
#include "main/core/WidgetConfig.h"
#include "main/widgets/WidgetBody.h"
#include "tests/skins/FaceProbes.h"
#include "tests/support/FaceStates.h"
#include "tests/support/LayoutSupport.h"
#include "tests/support/TestSupport.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace kb;

namespace {

TEST(FaceFigures, ProcessorSharesRoundExactHalvesToEvenInEverySkin) {
    // Halves exact in binary: printf writes 42, 60 and 86 (and 42.5 … with one decimal); rounding
    // away from zero would write 43, 61 and 87.
    test::SampledMonitor m;
    m.src->rows = {test::process(1, "alpha", 86.5), test::process(2, "beta", 60.5), test::process(3, "gamma", 42.5)};
    const SystemMonitor& monitor = m.sample();
    ASSERT_EQ(monitor.processes().size(), 3u);
    test::EmptyServices empty;
    FaceEnvironment env = empty.env;
    env.monitor = const_cast<SystemMonitor*>(&monitor);
    const QRegularExpression awayFromZero(QStringLiteral("(?<![\\d.])(43|61|87)(?![\\d.])"));
    const QRegularExpression even(QStringLiteral("(?<![\\d.])(42|60|86)(\\.5)?(?![\\d])"));
    int showing = 0;
    for (Skin skin : allSkins) {
        // Quest's levels are whole numbers rounded as its game rounds them, halves up; hifi and
        // chalk show no figures.
        if (skin == Skin::quest) continue;
        const WidgetConfig config(WidgetKind::processes, skin, WidgetScale::medium, QPointF(0, 0));
        const QStringList shown = test::drawnTexts(widgetBody(config, false, env, false), config.size());
        if (!shown.filter(even).isEmpty()) ++showing;
        for (const QString& t : shown)
            EXPECT_FALSE(awayFromZero.match(t).hasMatch()) << rawValue(skin).toStdString() << ": " << t.toStdString();
    }
    EXPECT_GE(showing, 25);
}

}  // namespace
