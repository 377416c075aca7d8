#include "main/themes/DesktopCanvas.h"

#include "main/core/base/Color.h"
#include "main/core/base/Fonts.h"
#include "main/core/base/Numeric.h"
#include "main/scene/SceneOrnament.h"
#include "main/wallpapers/WallpaperCache.h"
#include "main/widgets/WidgetBody.h"
#include "platform/Clock.h"
#include "platform/view/Layout.h"

#include <QPainter>
#include <QTimeZone>
#include <algorithm>
#include <memory>
#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>

namespace kb {

using namespace kb::view;

namespace {

constexpr double kMenuBarSpacing = 18;
constexpr double kMenuBarFontSize = 13;
constexpr int kDockTiles = 11;
constexpr double kDockTile = 52;
constexpr double kDockSpacing = 10;
constexpr double kDockPadding = 9;
constexpr double kDockBand = 76;  // below the visible area

View menuBar(const QDateTime& now) {
    Views items;
    items.push_back(text(QStringLiteral("Files")).font(Fonts::system(kMenuBarFontSize, FontWeight::bold, FontDesign::standard)));
    for (const char* title : {"File", "Edit", "View", "Go", "Window"}) items.push_back(text(QString::fromLatin1(title)));
    items.push_back(spacer());
    items.push_back(symbol(QStringLiteral("square.grid.2x2")));
    items.push_back(symbol(QStringLiteral("wifi")));
    items.push_back(text(DesktopCanvas::menuBarClock(now)).lineLimit(1));
    return hstack(VAlign::center, kMenuBarSpacing, std::move(items))
        .font(Fonts::system(kMenuBarFontSize, FontWeight::regular, FontDesign::standard))
        .foreground(white(0.9))
        .padding(Edge::horizontal, 18)
        .frame(DesktopCanvasLayout::width, DesktopCanvasLayout::menuBarHeight)
        .background(Paint(black(0.25)))
        .id(QStringLiteral("menuBar"));
}

View dock() {
    Views tiles;
    for (int i = 0; i < kDockTiles; ++i) {
        const double hue = double(i) / kDockTiles;
        LinearGradient g{{{0, QColor::fromHsvF(float(hue), 0.35f, 0.9f)}, {1, QColor::fromHsvF(float(hue), 0.5f, 0.6f)}},
                         UnitPoint::top, UnitPoint::bottom};
        tiles.push_back(roundedRectangle(12).fill(Paint(std::move(g))).frame(kDockTile, kDockTile));
    }
    return hstack(VAlign::center, kDockSpacing, std::move(tiles))
        .padding(kDockPadding)
        .background(Paint(white(0.18)), Shape::roundedRect(22))
        .overlay(roundedRectangle(22).strokeBorder(white(0.2), 1))
        .id(QStringLiteral("dock"))
        .frame(DesktopCanvasLayout::width, std::nullopt)
        .offset(0, DesktopCanvasLayout::height - kDockBand);
}

View canvasBody(const DesktopCanvas& canvas, const FaceEnvironment& environment, const QDateTime& now) {
    FaceEnvironment env = environment;
    env.showsSampleContent = true;
    env.isSnapshot = true;
    const QRectF visible = DesktopCanvas::visible();
    Views layers;
    layers.push_back(image(canvas.wallpaper)
                         .resizable()
                         .frame(DesktopCanvasLayout::width, DesktopCanvasLayout::height)
                         .id(QStringLiteral("wallpaper")));
    // The decoration of the scene skin around its widgets, whatever the live desktop's setting.
    std::vector<SceneOrnament::Item> items;
    for (const PlacedWidget& w : canvas.widgets)
        if (w.config.skin == canvas.sceneSkin) items.push_back({w.config.kind, w.frame.translated(visible.topLeft())});
    layers.push_back(SceneOrnament::view(canvas.sceneSkin, std::move(items))
                         .frame(DesktopCanvasLayout::width, DesktopCanvasLayout::height)
                         .id(QStringLiteral("scene")));
    for (size_t i = 0; i < canvas.widgets.size(); ++i) {
        const PlacedWidget& w = canvas.widgets[i];
        layers.push_back(widgetBody(w.config, false, env, false)
                             .id(QStringLiteral("widget-") + QString::number(i))
                             .offset(visible.x() + w.frame.x(), visible.y() + w.frame.y()));
    }
    layers.push_back(menuBar(now));
    layers.push_back(dock());
    return zstack(Alignment::topLeading, std::move(layers))
        .frame(DesktopCanvasLayout::width, DesktopCanvasLayout::height, Alignment::topLeading)
        // The canvas's edges fall on whole pixels: a hard clip cuts the same pixels as a smooth
        // one, without drawing the whole desktop into a layer and a mask of its own size first.
        .clip(false)
        .motionActive(false);
}

}  // namespace

DesktopCanvas DesktopCanvas::preset(Skin skin, QImage wallpaper) {
    DesktopCanvasLayout layout = DesktopCanvasLayout::preset(skin);
    if (wallpaper.isNull()) wallpaper = WallpaperCache::image(layout.wallpaperSkin);
    return {std::move(wallpaper), layout.sceneSkin, std::move(layout.widgets)};
}

DesktopCanvas DesktopCanvas::saved(const SavedTheme& theme, QImage wallpaper) {
    DesktopCanvasLayout layout = DesktopCanvasLayout::saved(theme);
    if (wallpaper.isNull()) wallpaper = WallpaperCache::image(layout.wallpaperSkin);
    return {std::move(wallpaper), layout.sceneSkin, std::move(layout.widgets)};
}

View DesktopCanvas::body(const FaceEnvironment& environment) const {
    return canvasBody(*this, environment, Clock::shared().now());
}

QString DesktopCanvas::menuBarClock(const QDateTime& now, const QLocale& locale) {
    if (!now.isValid()) return {};
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale icuLocale(locale.name().toLatin1().constData());
    std::unique_ptr<icu::DateTimePatternGenerator> generator(icu::DateTimePatternGenerator::createInstance(icuLocale, status));
    if (U_FAILURE(status) || !generator) return locale.toString(now, QLocale::ShortFormat);
    // Abbreviated date with the year; hours and minutes in the locale's own 12- or 24-hour cycle.
    const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString("yMMMdjmm"), status);
    icu::SimpleDateFormat formatter(pattern, icuLocale, status);
    if (U_FAILURE(status)) return locale.toString(now, QLocale::ShortFormat);
    // The wall-clock fields as they are: formatted as UTC so no zone shifts them.
    formatter.adoptTimeZone(icu::TimeZone::createTimeZone("UTC"));
    icu::UnicodeString out;
    formatter.format(static_cast<UDate>(QDateTime(now.date(), now.time(), QTimeZone::utc()).toMSecsSinceEpoch()), out);
    return QString(reinterpret_cast<const QChar*>(out.getBuffer()), out.length());
}

QImage DesktopCanvas::render(double scale, const FaceEnvironment& environment) const {
    return painting(scale, environment).paint();
}

DesktopCanvas::Painting DesktopCanvas::painting(double scale, const FaceEnvironment& environment) const {
    Painting out;
    const QSize pixels(saturatingRound<int>(DesktopCanvasLayout::width * scale),
                       saturatingRound<int>(DesktopCanvasLayout::height * scale));
    if (!(scale > 0) || pixels.isEmpty()) return out;
    out.pixels_ = pixels;
    // QPainter ignores pixel ratios below 1, and the view kit's offscreen layers (antialiased
    // clips, shadows) rely on them: smaller pictures are drawn at one pixel per point and reduced.
    out.drawn_ = std::max(scale, 1.0);
    const QDateTime now = Clock::shared().now();
    out.options_.now = now;
    out.options_.pixelScale = out.drawn_;  // the painter's device pixel grid
    out.body_ = canvasBody(*this, environment, now);
    return out;
}

QImage DesktopCanvas::Painting::paint() const {
    if (pixels_.isEmpty()) return {};
    QImage picture(QSize(saturatingRound<int>(DesktopCanvasLayout::width * drawn_),
                         saturatingRound<int>(DesktopCanvasLayout::height * drawn_)),
                   QImage::Format_RGB32);
    picture.fill(Qt::black);
    picture.setDevicePixelRatio(drawn_);
    {
        QPainter p(&picture);
        view::layout(body_, size(), options_).paint(p);
    }
    picture.setDevicePixelRatio(1);
    if (picture.size() != pixels_) picture = picture.scaled(pixels_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return picture;
}

}  // namespace kb
