// Renders the glass skin's twenty widget kinds with sample data and a fixed clock (Friday
// 11 December 2026, 21:05:07 local time) over the glass wallpaper, to check the faces by eye.
// Two sheets: glass.png as previews draw them (flat pane tint), glass-live.png as the desktop
// draws them (panes frosted from the wallpaper under them).
// Usage: GlassSheet [output folder] [scale]   (defaults: ., 2)
#include "main/core/Fonts.h"
#include "main/core/Skin.h"
#include "main/core/SkinStyle.h"
#include "main/core/WidgetKinds.h"
#include "main/faces/PhotoFace.h"
#include "main/services/EventsService.h"
#include "main/services/NowPlayingService.h"
#include "main/services/SystemMonitor.h"
#include "main/services/WeatherService.h"
#include "main/skins/GlassSkin.h"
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

View cell(WidgetKind kind, const FaceEnvironment& env, const GlassSkin::Pane& pane, PhotoFace& photo) {
    const QSizeF size = kb::size(sizeClass(Skin::glass, kind));
    const View face = SkinFaces::hasFace(Skin::glass, kind) ? SkinFaces::face(Skin::glass, kind, env)
                                                            : photo.view(style(Skin::glass), env, 0);
    return vstack(HAlign::leading, 4, {
        text(title(kind)).font(Fonts::sf(11, FontWeight::semibold)).foreground(QColor(Qt::white)),
        face.frame(size.width(), size.height()).background(pane.body()),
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
    PhotoFace photo;

    int failures = 0;
    for (bool live : {false, true}) {
        FaceEnvironment env;
        env.showsSampleContent = !live;
        env.monitor = &monitor;
        env.weather = &weather;
        env.events = &events;
        env.nowPlaying = &player;

        // The sheet's size first, then the wallpaper at that size, which the live panes frost.
        auto build = [&](const GlassSkin::Pane& pane) {
            Views rows, row;
            double width = 0;
            for (WidgetKind kind : allWidgetKinds) {
                const double w = kb::size(sizeClass(Skin::glass, kind)).width();
                if (!row.empty() && width + kGap + w > kRowWidth) {
                    rows.push_back(hstack(VAlign::top, kGap, std::move(row)));
                    row = {};
                    width = 0;
                }
                width += (row.empty() ? 0 : kGap) + w;
                row.push_back(cell(kind, env, pane, photo));
            }
            if (!row.empty()) rows.push_back(hstack(VAlign::top, kGap, std::move(row)));
            return vstack(HAlign::leading, kGap, std::move(rows)).padding(kMargin).motionActive(false);
        };
        LayoutOptions exact;
        exact.pixelScale = 0;
        const QSizeF size = layout(build(GlassSkin::Pane{true}).fixedSize(), QSizeF(4000, 4000), exact).root().rect.size();
        const QSize pixels(qRound(size.width() * scale), qRound(size.height() * scale));

        QImage wallpaper(pixels, QImage::Format_ARGB32_Premultiplied);
        wallpaper.setDevicePixelRatio(scale);
        {
            QPainter p(&wallpaper);
            Wallpaper::draw(p, Skin::glass, QRectF(QPointF(0, 0), size));
        }
        GlassSkin::Pane pane{.isPicture = !live};
        if (live) pane.backdrop = GlassSkin::Backdrop{wallpaper, QPointF(0, 0)};
        QImage picture = wallpaper.copy();
        picture.setDevicePixelRatio(scale);
        {
            QPainter p(&picture);
            render(build(pane), p, size);
        }
        const QString path = folder + (live ? QStringLiteral("/glass-live.png") : QStringLiteral("/glass.png"));
        QString error;
        if (!writePng(picture, path, &error)) {
            std::fprintf(stderr, "GlassSheet: could not write %s: %s\n", qPrintable(path), qPrintable(error));
            ++failures;
        } else {
            std::printf("%s\n", qPrintable(path));
        }
    }
    Clock::setShared(nullptr);
    return failures ? 1 : 0;
}
