// The frosted glass pane of live widgets: the body shows the blurred desktop picture beneath its
// window, follows the window on that picture, and falls back to the flat tint without one. Set
// KB_RENDER_DIR to keep the pictures.
#include "main/core/AppSettings.h"
#include "main/widgets/WidgetBody.h"
#include "main/widgets/WidgetController.h"
#include "main/widgets/WidgetManager.h"
#include "main/widgets/WidgetPanel.h"
#include "main/widgets/WidgetRootView.h"
#include "platform/desktop/DesktopPicture.h"
#include "platform/view/Layout.h"
#include "platform/view/Squircle.h"
#include "tests/support/KeptPictures.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace kb;

namespace {
using kb::test::keep;
QColor at(const QImage& image, QPointF points) {
    const double s = image.devicePixelRatio();
    return image.pixelColor(int(points.x() * s), int(points.y() * s));
}
// A picture red on its left half and blue on its right half.
QString twoColourPicture(const QTemporaryDir& dir, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(20, 40, 230));
    QPainter(&image).fillRect(QRect(0, 0, size.width() / 2, size.height()), QColor(230, 30, 20));
    const QString path = dir.filePath(QStringLiteral("desktop.png"));
    image.save(path);
    return path;
}
bool reddish(const QColor& c) { return c.red() > c.blue() + 40; }
bool bluish(const QColor& c) { return c.blue() > c.red() + 40; }

class FixedPicture : public DesktopPicture {
public:
    QString path;
    int asked = 0;
    QString name() const override { return QStringLiteral("fixed"); }
    QStringList set(const QList<PictureAssignment>& a) override { return QStringList(a.size(), QString()); }
    std::optional<QString> current(const DesktopScreen&) override {
        ++asked;
        return path;
    }
};
}  // namespace

TEST(WidgetFrost, BodyShowsTheBlurredPictureUnderItOrTheFlatTint) {
    QTemporaryDir dir;
    const QString path = twoColourPicture(dir, QSize(1600, 800));
    const WidgetConfig config = WidgetConfig(WidgetKind::cpu, Skin::glass, WidgetScale::medium, {}).normalized();
    const QSizeF body = config.size();
    // A probe low in the middle of the pane, clear of the face's content.
    const QPointF probe(body.width() / 2, body.height() - 8);

    // The screen is 800 × 400 points at 2 pixels a point: red left of x = 400, blue right of it.
    const auto overRed = DesktopBackdrop::desktop(path, QSizeF(800, 400), 2, QPointF(40, 100));
    const auto overBlue = DesktopBackdrop::desktop(path, QSizeF(800, 400), 2, QPointF(800 - 40 - body.width(), 100));
    const auto across = DesktopBackdrop::desktop(path, QSizeF(800, 400), 2, QPointF(400 - body.width() / 2, 100));
    ASSERT_TRUE(overRed && overBlue && across);
    // The same decoded picture serves both places.
    EXPECT_EQ(overRed->picture.cacheKey(), overBlue->picture.cacheKey());

    const QImage red = view::renderImage(widgetBody(config, false, {}, true, nullptr, overRed), body, 2);
    const QImage blue = view::renderImage(widgetBody(config, false, {}, true, nullptr, overBlue), body, 2);
    const QImage straddling = view::renderImage(widgetBody(config, false, {}, true, nullptr, across), body, 2);
    const QImage flat = view::renderImage(widgetBody(config, false, {}, true, nullptr, std::nullopt), body, 2);
    FaceEnvironment picture;
    picture.showsSampleContent = true;
    const QImage preview = view::renderImage(widgetBody(config, false, picture, true, nullptr, overRed), body, 2);
    keep(red, QStringLiteral("frost-red.png"));
    keep(blue, QStringLiteral("frost-blue.png"));
    keep(flat, QStringLiteral("frost-flat.png"));
    keep(straddling, QStringLiteral("frost-across.png"));

    EXPECT_TRUE(reddish(at(red, probe))) << at(red, probe).name().toStdString();
    EXPECT_TRUE(bluish(at(blue, probe))) << at(blue, probe).name().toStdString();
    // Over the edge between the halves the blur blends them.
    const QColor mixed = at(straddling, probe);
    EXPECT_NEAR(mixed.red(), mixed.blue(), 40) << mixed.name().toStdString();
    EXPECT_GT(mixed.red(), 60);
    // Without a backdrop, and in pictures, the cool grey tint: neither red nor strongly blue.
    for (const QImage* image : {&flat, &preview}) {
        const QColor c = at(*image, probe);
        EXPECT_FALSE(reddish(c)) << c.name().toStdString();
        EXPECT_FALSE(bluish(c)) << c.name().toStdString();
        EXPECT_GT(c.alpha(), 100);
    }
    EXPECT_EQ(flat, preview);
}

TEST(WidgetFrost, LiveWindowFrostsItsScreensPictureAndFollowsMoves) {
    test::ScopedDefaults defaults;
    AppSettings::shared().reload();
    QTemporaryDir dir;
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect g = screen->geometry();
    FixedPicture backend;
    backend.path = twoColourPicture(dir, g.size() * 2);
    DesktopPicture::setShared(&backend);

    WidgetManager manager;
    WidgetController* c = manager.add(WidgetKind::cpu, Skin::glass);
    ASSERT_NE(c, nullptr);
    const QSizeF body = c->config().size();
    const QSizeF panel = WidgetGeometry::panelSize(body);
    const QPointF probe(30 + body.width() / 2, 32 + body.height() - 8);  // the body sits at (30, 32)

    // The first redraw asks the desktop in the background and frosts nothing until it answers.
    EXPECT_FALSE(windowBackdrop(*c));
    ASSERT_TRUE(QTest::qWaitFor([&] { return windowBackdrop(*c).has_value(); }, 10000));

    c->panel()->move(g.topLeft() + QPoint(10, 10));
    auto b = windowBackdrop(*c);
    ASSERT_TRUE(b);
    // Where the window lies on its screen (a move may snap it a little).
    EXPECT_EQ(b->origin, QPointF(c->panel()->geometry().topLeft() - g.topLeft()));
    EXPECT_LT(b->origin.x(), 60);
    const QImage left = view::renderImage(widgetRootView(*c), panel, 2);
    keep(left, QStringLiteral("frost-panel-left.png"));
    EXPECT_TRUE(reddish(at(left, probe))) << at(left, probe).name().toStdString();

    c->panel()->move(g.topLeft() + QPoint(g.width() - int(panel.width()) - 10, 10));
    b = windowBackdrop(*c);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->origin, QPointF(c->panel()->geometry().topLeft() - g.topLeft()));
    EXPECT_GT(b->origin.x(), g.width() / 2);
    const QImage right = view::renderImage(widgetRootView(*c), panel, 2);
    EXPECT_TRUE(bluish(at(right, probe))) << at(right, probe).name().toStdString();
    // The desktop is asked once for the screen's picture, not at every redraw.
    EXPECT_EQ(backend.asked, 1);

    // Panels that frost nothing take no backdrop.
    c->setSkin(Skin::slate);
    EXPECT_FALSE(windowBackdrop(*c));
    DesktopPicture::setShared(nullptr);
}

namespace {
// Diagonal bands of yellow and blue, `band` pixels wide: a blur of any part of it differs from it.
QString bandedPicture(const QTemporaryDir& dir, QSize size, int band) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixelColor(x, y, ((x + y) / band) % 2 ? QColor(245, 205, 40) : QColor(30, 60, 225));
    const QString path = dir.filePath(QStringLiteral("bands.png"));
    image.save(path);
    return path;
}
QString flatPicture(const QTemporaryDir& dir, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QString path = dir.filePath(QStringLiteral("white.png"));
    image.save(path);
    return path;
}
// The card drawn over the desktop picture beneath it, as the screen shows the window.
QImage onDesktop(const QImage& card, const DesktopBackdrop& backdrop, QSizeF size) {
    QImage out(card.size(), QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(card.devicePixelRatio());
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const double r = backdrop.picture.devicePixelRatio();
    p.drawImage(QRectF(QPointF(0, 0), size), backdrop.picture, QRectF(backdrop.origin * r, size * r));
    p.drawImage(QPointF(0, 0), card);
    return out;
}
}  // namespace

// Over a picture with strong edges, nothing of a glass card shows outside its rounded shape but
// its shadow: each pixel there is the picture, darkened by the shadow as much as it darkens a
// white picture at that pixel.
TEST(WidgetFrost, GlassCardShowsNothingOutsideItsRoundedShapeButItsShadow) {
    QTemporaryDir dir;
    const QString bands = bandedPicture(dir, QSize(1600, 800), 14);
    const QString white = flatPicture(dir, QSize(1600, 800));
    struct Case {
        WidgetKind kind;
        WidgetScale scale;
        QPointF at;     // the body's place on the 800 × 400 point screen
        double pixels;  // device pixels per point of the window
    } cases[] = {
        {WidgetKind::cpu, WidgetScale::medium, {120, 90}, 2},
        {WidgetKind::memory, WidgetScale::large, {37, 21}, 1},
        {WidgetKind::clock, WidgetScale::small, {401, 133}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(title(c.kind).toUtf8()) + " at " + std::to_string(c.pixels));
        const WidgetConfig config = WidgetConfig(c.kind, Skin::glass, c.scale, {}).normalized();
        const QSizeF body = config.size();
        const auto striped = DesktopBackdrop::desktop(bands, QSizeF(800, 400), 2, c.at);
        const auto plain = DesktopBackdrop::desktop(white, QSizeF(800, 400), 2, c.at);
        ASSERT_TRUE(striped && plain);
        const QImage shown = onDesktop(
            view::renderImage(widgetBody(config, false, {}, true, nullptr, striped), body, c.pixels), *striped, body);
        // Where the shadow reaches and how dark it is there: the card over a white picture.
        const QImage shadow = onDesktop(
            view::renderImage(widgetBody(config, false, {}, true, nullptr, plain), body, c.pixels), *plain, body);
        QImage nothing(shown.size(), QImage::Format_ARGB32_Premultiplied);
        nothing.fill(Qt::transparent);
        nothing.setDevicePixelRatio(c.pixels);
        const QImage wallpaper = onDesktop(nothing, *striped, body);
        keep(shown, QStringLiteral("glass-corners-%1.png").arg(int(c.kind)));

        // The pane: the tile less its margin, with continuous corners, both scaled with the widget.
        const double k = config.effectiveScale();
        const QRectF pane = QRectF(QPointF(0, 0), body).adjusted(3 * k, 3 * k, -3 * k, -3 * k);
        const QPainterPath shape = view::squirclePath(pane, 22 * k);
        const double reach = 3 * k + (1 + view::squircleSmoothing) * 22 * k;  // a corner's square
        const double px = 1 / c.pixels;
        int outside = 0, wrong = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QRectF pixel(x * px, y * px, px, px);
                const bool inCorner = (pixel.center().x() < reach || pixel.center().x() > body.width() - reach) &&
                                      (pixel.center().y() < reach || pixel.center().y() > body.height() - reach);
                // Clear of the shape's edge by a pixel: its smoothing is the shape's.
                if (!inCorner || shape.intersects(pixel.adjusted(-px, -px, px, px))) continue;
                ++outside;
                const double light = shadow.pixelColor(x, y).redF();
                const QColor w = wallpaper.pixelColor(x, y), s = shown.pixelColor(x, y);
                const auto off = [&](int shownLevel, int wallLevel) { return std::abs(shownLevel - wallLevel * light) > 3; };
                if (off(s.red(), w.red()) || off(s.green(), w.green()) || off(s.blue(), w.blue())) {
                    if (wrong++ < 3)
                        ADD_FAILURE() << "at " << x << "," << y << ": " << s.name().toStdString() << " over "
                                      << w.name().toStdString() << ", shadow keeps " << light;
                }
            }
        EXPECT_GT(outside, 4 * 20) << "the corners hold pixels outside the shape";
        EXPECT_EQ(wrong, 0) << "of " << outside << " pixels outside the shape";
    }
}
