// Renders, for each of the six minimal skins, a sheet of all twenty widget kinds with sample data
// and a fixed clock (Friday 11 December 2026, 21:05:07 local time), each face on its panel over
// the skin's wallpaper, to check the faces by eye. Kinds without a face yet show an empty frame.
// The shared kinds read the process-wide services, which get their sample data here too; the
// photo face's sample picture is a piece of the polar wallpaper.
// Usage: MinimalSheet [output folder] [scale]   (defaults: ., 2) → minimal-<skin>.png
#include "main/core/Fonts.h"
#include "main/core/Skin.h"
#include "main/core/WidgetKinds.h"
#include "main/faces/PhotoFace.h"
#include "main/services/ActivityTracker.h"
#include "main/services/DevicesService.h"
#include "main/services/EventsService.h"
#include "main/services/FocusTimer.h"
#include "main/services/RemindersService.h"
#include "main/services/NowPlayingService.h"
#include "main/services/SystemMonitor.h"
#include "main/services/WeatherService.h"
#include "main/skins/MinimalLook.h"
#include "main/skins/MinimalSkinPanel.h"
#include "main/skins/SkinFaces.h"
#include "main/wallpapers/Wallpaper.h"
#include "platform/Clock.h"
#include "platform/view/Layout.h"
#include "platform/view/PngWriter.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>

using namespace kb;
using namespace kb::view;

namespace {

constexpr double kGap = 18;
constexpr double kMargin = 28;
constexpr double kRowWidth = 1100;

View cell(Skin skin, WidgetKind kind, const FaceEnvironment& env) {
    const QSizeF size = kb::size(sizeClass(skin, kind));
    const MinimalLook look = MinimalLook::of(skin);
    const QColor captionColour = isLight(skin) ? QColor(40, 40, 50) : QColor(235, 235, 240);
    View tile;
    if (SkinFaces::hasFace(skin, kind)) {
        tile = SkinFaces::face(skin, kind, env)
                   .frame(size.width(), size.height())
                   .background(MinimalSkin::Panel{look, env.showsSampleContent}.body());
    } else {
        tile = rectangle()
                   .strokeBorder(QColor(255, 80, 80, 200), StrokeStyle{.lineWidth = 1, .dash = {4, 4}})
                   .frame(size.width(), size.height());
    }
    return vstack(HAlign::leading, 4, {
        text(title(kind)).font(Fonts::sf(11, FontWeight::semibold)).foreground(captionColour),
        tile,
    });
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    Fonts::registerBundled();
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    const double scale = argc > 2 ? QString::fromLocal8Bit(argv[2]).toDouble() : 2.0;
    QDir().mkpath(folder);

    FixedClock clock(QDateTime(QDate(2026, 12, 11), QTime(21, 5, 7)));
    Clock::setShared(&clock);

    SystemMonitor monitor(SystemMonitor::procSources());
    monitor.loadPreviewData();
    WeatherService weather(nullptr, nullptr, nullptr);
    weather.loadPreviewData();
    EventsService events(nullptr);
    events.loadPreviewData();
    NowPlayingService player;
    player.loadPreviewData();

    // The shared faces read the process-wide services.
    ActivityTracker::shared().loadPreviewData();
    RemindersService::shared().loadPreviewData();
    DevicesService::shared().loadPreviewData();
    SystemMonitor::shared().loadPreviewData();
    WeatherService::shared().loadPreviewData();
    FocusTimer::shared().loadPreviewData();
    PhotoFace::setSample(Wallpaper::render(Skin::polar, QSizeF(480, 320)));

    FaceEnvironment env;
    env.showsSampleContent = true;
    env.monitor = &monitor;
    env.weather = &weather;
    env.events = &events;
    env.nowPlaying = &player;

    int failures = 0;
    for (Skin skin : {Skin::polar, Skin::mono, Skin::slate, Skin::lumen, Skin::field, Skin::fieldDark}) {
        // Pack the tiles into rows.
        Views rows;
        Views row;
        double width = 0;
        for (WidgetKind kind : allWidgetKinds) {
            const double w = kb::size(sizeClass(skin, kind)).width();
            if (!row.empty() && width + kGap + w > kRowWidth) {
                rows.push_back(hstack(VAlign::top, kGap, std::move(row)));
                row = {};
                width = 0;
            }
            width += (row.empty() ? 0 : kGap) + w;
            row.push_back(cell(skin, kind, env));
        }
        if (!row.empty()) rows.push_back(hstack(VAlign::top, kGap, std::move(row)));
        // Still pictures: ambient motion at rest (t = 0).
        const View sheet = vstack(HAlign::leading, kGap, std::move(rows)).padding(kMargin).motionActive(false);
        LayoutOptions exact;
        exact.pixelScale = 0;
        const Layout measured = layout(sheet.fixedSize(), QSizeF(4000, 4000), exact);
        const QSizeF size = measured.root().rect.size();

        QImage picture(QSize(qRound(size.width() * scale), qRound(size.height() * scale)), QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(scale);
        {
            QPainter p(&picture);
            Wallpaper::draw(p, skin, QRectF(QPointF(0, 0), size));
            render(sheet, p, size);
        }
        const QString path = folder + QStringLiteral("/minimal-") + rawValue(skin) + QStringLiteral(".png");
        QString error;
        if (!writePng(picture, path, &error)) {
            std::fprintf(stderr, "MinimalSheet: could not write %s: %s\n", qPrintable(path), qPrintable(error));
            ++failures;
        } else {
            std::printf("%s\n", qPrintable(path));
        }
    }
    Clock::setShared(nullptr);
    return failures ? 1 : 0;
}
