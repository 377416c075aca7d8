// What every face of every skin owes its widget, in every state of its services: for all thirty
// skins, all twenty kinds and every size, with
// sample data, with no data yet and at the extremes. It draws something, stays inside its tile
// plus the window's shadow margin, lays out in finite frames, gives the same pixels for the same
// input, and takes the user's accent where its skin offers one.
#include "main/core/ThemeAccent.h"
#include "main/core/WidgetConfig.h"
#include "main/skins/SkinFaces.h"
#include "main/skins/SkinRegistry.h"
#include "main/widgets/WidgetBody.h"
#include "main/widgets/WidgetGeometry.h"
#include "platform/view/Layout.h"
#include "tests/skins/SampleServices.h"
#include "tests/support/FaceStates.h"
#include "tests/support/LayoutSupport.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <string_view>
#include <gtest/gtest.h>

using namespace kb;
using namespace kb::view;

namespace {

const QDateTime kNow(QDate(2026, 12, 11), QTime(21, 5, 7));

struct State {
    const char* name;
    const FaceEnvironment* env;
    bool extremeConfig;
};

std::string nameOf(const char* state, const WidgetConfig& config) {
    return std::string(state) + " " + rawValue(config.skin).toStdString() + "/" + rawValue(config.kind).toStdString() +
           " ×" + std::to_string(config.effectiveScale());
}

// The body drawn in a canvas twice the shadow margin wider on every side, one pixel per point: what
// lies beyond the margin would be cut off by the widget's window. Also the layout it was drawn from.
constexpr double kCanvasMargin = 2 * WidgetGeometry::margin;

struct Picture {
    QImage image;
    std::vector<DumpEntry> dump;
};
Picture picture(const WidgetConfig& config, const FaceEnvironment& env) {
    const QSizeF size = config.size() + QSizeF(2 * kCanvasMargin, 2 * kCanvasMargin);
    Picture out{QImage(size.toSize(), QImage::Format_ARGB32_Premultiplied), {}};
    out.image.fill(Qt::transparent);
    QPainter p(&out.image);
    out.dump = render(widgetBody(config, false, env).padding(kCanvasMargin), p, size, test::at(kNow)).dump();
    return out;
}

// Pixels not fully transparent inside `r` (device pixels), and those outside it.
struct Coverage {
    int inside = 0, outside = 0;
};
Coverage coverage(const QImage& image, const QRect& r) {
    Coverage c;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) == 0) continue;
            (r.contains(x, y) ? c.inside : c.outside)++;
        }
    }
    return c;
}

bool finite(const QRectF& r) {
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height());
}

}  // namespace

// One test per state, so that they can run side by side.
struct Conformance : ::testing::TestWithParam<const char*> {
    test::SampleServices sample;
    test::EmptyServices empty;
    test::ExtremeServices extreme;
    State state() const {
        const std::string_view name = GetParam();
        if (name == "empty") return {"empty", &empty.env, false};
        if (name == "extreme") return {"extreme", &extreme.env, true};
        return {"sample", &sample.env, false};
    }
};

void expectFinite(const std::vector<DumpEntry>& dump, const std::string& name) {
    for (const DumpEntry& e : dump)
        if (!finite(e.rect)) {
            ADD_FAILURE() << name << ": " << e.kind.toStdString() << " #" << e.identifier.toStdString() << " '"
                          << e.text.left(24).toStdString() << "' has a frame that is not finite";
            return;
        }
}

TEST_P(Conformance, EveryFaceDrawsInsideItsTileInFiniteFramesAndTheSamePixelsTwice) {
    const State state = this->state();
    if (state.extremeConfig) {  // the extremes are what they claim
        ASSERT_GT(extreme.monitor.downRate(), 1e12);
        ASSERT_EQ(extreme.monitor.cpu(), 1.0);
        ASSERT_FALSE(extreme.monitor.battery());
        ASSERT_EQ(extreme.monitor.processes().size(), size_t(SystemMonitor::processRows));
    }
    for (Skin skin : allSkins)
        for (WidgetKind kind : allWidgetKinds) {
            WidgetConfig config(kind, skin, WidgetScale::medium, QPointF());
            if (state.extremeConfig) config = test::extremeConfig(config);
            const std::string name = nameOf(state.name, config);
            const Picture first = picture(config, *state.env);
            expectFinite(first.dump, name);
            const int m = int(kCanvasMargin - WidgetGeometry::margin);
            const QRect allowed = first.image.rect().adjusted(m, m, -m, -m);
            const Coverage c = coverage(first.image, allowed);
            EXPECT_GT(c.inside, config.size().width() * config.size().height() / 4) << name << ": draws almost nothing";
            EXPECT_EQ(c.outside, 0) << name << ": draws beyond the shadow margin";
            EXPECT_TRUE(first.image == picture(config, *state.env).image) << name << ": other pixels the second time";
            // The other sizes scale the same face (TileFill lays them all out with sample data and
            // with none); at the extremes their frames are checked here too.
            if (!state.extremeConfig) continue;
            for (WidgetScale scale : allWidgetScales) {
                if (scale == WidgetScale::medium) continue;
                WidgetConfig scaled = config;
                scaled.scale = scale;
                expectFinite(layout(widgetBody(scaled, false, *state.env), scaled.size(), test::exact()).dump(),
                             nameOf(state.name, scaled));
            }
        }
}

INSTANTIATE_TEST_SUITE_P(States, Conformance, ::testing::Values("sample", "empty", "extreme"),
                         [](const auto& info) { return std::string(info.param); });

TEST(ConformanceAccent, TheOverrideReachesTheSkinsThatOfferOne) {
    // A skin that offers an accent needs one face that follows the override; a skin without one,
    // every face unchanged.
    test::SampleServices sample;
    const QColor override(0x12, 0xC8, 0x5A);
    for (Skin skin : allSkins) {
        const bool offers = supportsAccent(skin);
        std::string following;
        for (WidgetKind kind : allWidgetKinds) {
            const WidgetConfig config(kind, skin, WidgetScale::medium, QPointF());
            const QImage plain = picture(config, sample.env).image;
            QImage accented;
            ThemeAccent::withPreview(override, skin, [&] { accented = picture(config, sample.env).image; });
            if (plain == accented) continue;
            following += " " + rawValue(kind).toStdString();
            if (offers) break;
        }
        const std::string name = rawValue(skin).toStdString();
        if (offers) EXPECT_FALSE(following.empty()) << name << ": the override changes no face";
        else EXPECT_EQ(following, "") << name << ": a skin without an accent follows the override in";
    }
}
