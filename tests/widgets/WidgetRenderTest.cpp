// Pictures of a widget panel: what is drawn where, and that the margins stay transparent so clicks
// and the desktop show through. Set KB_RENDER_DIR to keep the pictures.
#include "main/core/AppSettings.h"
#include "main/widgets/WidgetBody.h"
#include "main/widgets/WidgetController.h"
#include "main/widgets/WidgetManager.h"
#include "main/widgets/WidgetRootView.h"
#include "platform/view/Layout.h"
#include "tests/support/KeptPictures.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QPainter>
#include <gtest/gtest.h>

using namespace kb;

namespace {
using kb::test::keep;
int alphaAt(const QImage& image, QPointF points) {
    const double s = image.devicePixelRatio();
    return qAlpha(image.pixel(int(points.x() * s), int(points.y() * s)));
}
}  // namespace

TEST(WidgetRender, PanelLeavesItsMarginsTransparent) {
    test::ScopedDefaults defaults;
    AppSettings::shared().reload();
    WidgetManager manager;
    for (auto [kind, scale] : {std::pair{WidgetKind::cpu, WidgetScale::small}, std::pair{WidgetKind::clock, WidgetScale::medium}}) {
        WidgetController* c = manager.add(kind, Skin::glass);
        ASSERT_NE(c, nullptr);
        c->setScale(scale);
        const QSizeF body = c->config().size();
        const QSizeF panel = WidgetGeometry::panelSize(body);
        const QImage image = view::renderImage(widgetRootView(*c), panel, 2);
        keep(image, QStringLiteral("panel-%1.png").arg(rawValue(kind)));
        ASSERT_EQ(image.size(), (panel * 2).toSize());
        // Margins and the hidden toolbar strip: at most a panel's soft shadow; the body's middle: the face.
        EXPECT_LT(alphaAt(image, {10, panel.height() / 2}), 20);
        EXPECT_LT(alphaAt(image, {panel.width() - 10, panel.height() / 2}), 20);
        EXPECT_LT(alphaAt(image, {panel.width() / 2, panel.height() - 10}), 20);
        EXPECT_EQ(alphaAt(image, {30 + body.width() / 2, 16}), 0);
        EXPECT_GT(alphaAt(image, {30 + body.width() / 2, 32 + body.height() / 2}), 100);  // panels may be translucent
        // The body's layout box sits at (30, 32) with the widget's size.
        const view::Layout l = view::layout(widgetRootView(*c), panel);
        EXPECT_EQ(l.frame("body"), QRectF(QPointF(30, 32), body));
    }
}

TEST(WidgetRender, BodyBackdropsBorderAndEditOverlay) {
    // A sheet of bodies for looking at: every backdrop, a border, edit mode, half opacity, double size.
    const QSizeF cell(380, 380);
    QImage sheet(QSize(int(cell.width() * 3), int(cell.height() * 2)) * 2, QImage::Format_ARGB32_Premultiplied);
    sheet.setDevicePixelRatio(2);
    sheet.fill(QColor(90, 120, 150));
    QPainter p(&sheet);
    struct Case {
        WidgetKind kind;
        Skin skin;
        Backdrop backdrop;
        bool border, editing;
        double opacity;
        WidgetScale scale;
    };
    const Case cases[] = {
        {WidgetKind::cpu, Skin::glass, Backdrop::none, false, false, 1, WidgetScale::medium},
        {WidgetKind::weather, Skin::paper, Backdrop::dim, true, false, 1, WidgetScale::medium},
        {WidgetKind::sky, Skin::neon, Backdrop::glass, false, true, 1, WidgetScale::medium},
        {WidgetKind::photo, Skin::mono, Backdrop::dim, false, false, 0.5, WidgetScale::medium},
        {WidgetKind::battery, Skin::obsidian, Backdrop::none, true, true, 1, WidgetScale::double_},
    };
    int i = 0;
    for (const Case& c : cases) {
        WidgetConfig config(c.kind, c.skin, c.scale, {});
        config.backdrop = c.backdrop;
        config.border = c.border;
        config.opacity = c.opacity;
        const QPointF at((i % 3) * cell.width() + 10, (i / 3) * cell.height() + 10);
        p.save();
        p.translate(at);
        const view::Layout l = view::render(widgetBody(config, c.editing), p, config.size());
        p.restore();
        EXPECT_EQ(l.frame("body")->size(), config.size());
        EXPECT_EQ(l.frame("arrange").has_value(), c.editing);
        ++i;
    }
    p.end();
    keep(sheet, QStringLiteral("bodies.png"));
}

TEST(WidgetRender, ToolbarControls) {
    test::ScopedDefaults defaults;
    AppSettings::shared().reload();
    WidgetManager manager;
    WidgetController* c = manager.add(WidgetKind::cpu, Skin::glass);
    c->togglePinned();
    const QImage image = view::renderImage(widgetToolbar(*c, true), QSizeF(256, 32), 3);
    keep(image, QStringLiteral("toolbar.png"));
    const view::Layout l = view::layout(widgetToolbar(*c, true), QSizeF(256, 32));
    // Five controls left to right, 5 points apart, 2 points from the leading edge.
    const QStringList ids{"xmark", "gearshape.fill", "pin.fill", "size", "paintpalette.fill"};
    double x = 2;
    for (const QString& id : ids) {
        const auto f = l.frame(id);
        ASSERT_TRUE(f) << id.toStdString();
        EXPECT_DOUBLE_EQ(f->x(), x) << id.toStdString();
        x = f->right() + 5;
    }
    EXPECT_EQ(l.frame("paintpalette.fill")->size(), QSizeF(26, 26));
}
