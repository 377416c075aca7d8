// The box the layout keeps for a skin's ornament (ornamentBounds, and the group's rectangle that
// WidgetGeometry::drawnAroundGroup makes of it) against what the decoration paints around each
// skin's preset.
#include "main/scene/SceneModel.h"
#include "main/scene/SceneWindow.h"
#include "main/skins/SkinRegistry.h"
#include "main/themes/Presets.h"
#include "main/widgets/WidgetGeometry.h"
#include "main/widgets/WidgetPlacement.h"
#include "tests/support/KeptPictures.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>

using namespace kb;

namespace {

// The smallest rectangle of points holding every pixel of `picture` (one pixel a point) that a user
// sees, as ornamentBounds counts them; null when there is none.
QRectF seenBox(const QImage& picture) {
    int left = picture.width(), right = -1, top = picture.height(), bottom = -1;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            if (qAlpha(row[x]) < ornamentSeenAlpha) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = y;
        }
    }
    if (right < 0) return {};
    return QRectF(QPointF(left, top), QPointF(right + 1, bottom + 1));
}

// Each side's distance between two boxes, when one is more than `slack` off.
std::string apart(const QRectF& a, const QRectF& b, double slack) {
    const double off[] = {a.left() - b.left(), a.top() - b.top(), a.right() - b.right(), a.bottom() - b.bottom()};
    bool far = false;
    std::ostringstream out;
    const char* sides[] = {"left", "top", "right", "bottom"};
    for (int i = 0; i < 4; ++i) {
        far = far || std::abs(off[i]) > slack;
        out << sides[i] << ' ' << off[i] << ' ';
    }
    return far ? out.str() : std::string();
}

// The painting on grey with the painted box in green and the modelled one in red, for a look.
void keepOutlined(const QImage& picture, const QRectF& painted, const QRectF& modelled, const QString& name) {
    if (qEnvironmentVariableIsEmpty("KB_RENDER_DIR")) return;
    QImage look(picture.size(), QImage::Format_ARGB32_Premultiplied);
    look.fill(QColor(96, 96, 104));
    QPainter p(&look);
    p.drawImage(0, 0, picture);
    p.setPen(QPen(QColor(0, 255, 0), 1));
    p.drawRect(painted.adjusted(-0.5, -0.5, 0.5, 0.5));
    p.setPen(QPen(QColor(255, 0, 0), 1));
    p.drawRect(modelled.adjusted(-1.5, -1.5, 1.5, 1.5));
    p.end();
    test::keep(look.copy(painted.toAlignedRect().adjusted(-40, -40, 40, 40)), name);
}

}  // namespace

// Every skin's preset laid out on two screens, painted through the decoration's own path on a
// surface with room around the screen (so that nothing drawn past its edges is cut): the modelled
// box lies within a few points of the painted pixels on every side, both for the items as the
// decoration gets them and for the group as the layout asks (y up, elsewhere on the plane).
TEST(OrnamentBounds, HugWhatTheDecorationPaintsAroundEachPreset) {
    constexpr int room = 400;
    constexpr double slack = 3;
    for (const QSize screen : {QSize(1920, 1080), QSize(1366, 768)}) {
        const QRectF area(0, 0, screen.width(), screen.height());
        for (Skin skin : allSkins) {
            const std::string name = rawValue(skin).toStdString() + " " + std::to_string(screen.width());
            SCOPED_TRACE(name);
            std::vector<SceneModel::Widget> widgets;
            std::vector<std::pair<Skin, WidgetKind>> wearing;
            std::vector<QRectF> frames;
            for (const PlacedWidget& p : preset(skin).frames(skin, area.size())) {
                const QRectF frame(WidgetPlacement::presetOrigin(area, p.frame), p.config.size());
                widgets.push_back({skin, p.config.kind, frame});
                wearing.emplace_back(skin, p.config.kind);
                frames.push_back(frame);
            }
            std::vector<ornament::Item> items = SceneModel::items(widgets, area, skin);
            ASSERT_EQ(items.size(), widgets.size());
            for (ornament::Item& item : items) item.frame.translate(room, room);

            const QImage picture = SceneWindow::render(skin, items, screen + QSize(2 * room, 2 * room), 1);
            const QRectF painted = seenBox(picture);
            const QRectF modelled = ornamentBounds(skin, items);
            const std::optional<QRectF> around = WidgetGeometry::drawnAroundGroup(wearing, frames);
            if (painted.isNull()) {
                EXPECT_TRUE(modelled.isNull()) << "paints nothing";
                EXPECT_FALSE(around) << "paints nothing";
                continue;
            }
            ASSERT_TRUE(QRectF(picture.rect()).adjusted(1, 1, -1, -1).contains(painted)) << "painted up to the edge: more room needed";
            EXPECT_EQ(apart(modelled, painted, slack), "");
            if (!around) {
                ADD_FAILURE() << "no box around the group";
                continue;
            }
            // The painted box on the screen, y up.
            const QRectF paintedUp(painted.left() - room, screen.height() - (painted.bottom() - room), painted.width(),
                                   painted.height());
            EXPECT_EQ(apart(*around, paintedUp, slack), "") << "around the group as the layout asks";
            keepOutlined(picture, painted, modelled, QString::fromStdString("ornament-" + name + ".png").replace(' ', '-'));
        }
    }
}
