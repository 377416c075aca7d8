// Renders the miniature desktops of skin presets as the theme cards show them, with sample data and
// a fixed clock (Friday 11 December 2026, 21:05:07 local time), to check their layout by eye.
// Usage: PresetPreviews [output folder] [scale] [skin …]
//   defaults: ., 0.5 (the cards' 720 × 450), glass and the six minimal skins; "all" for every skin;
//   "saved" for a sample saved desktop (mono's preset laid out on a 1920 × 1080 screen, saved, two
//   widgets turned to paper and one pushed past the right edge).
//   → preset-<skin>.png, saved-sample.png
#include "main/core/base/Fonts.h"
#include "main/core/Skin.h"
#include "main/themes/DesktopCanvas.h"
#include "main/themes/PreviewServices.h"
#include "main/themes/ThemeApply.h"
#include "platform/Clock.h"
#include "platform/view/PngWriter.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>
#include <vector>

using namespace kb;

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    Fonts::registerBundled();
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    const double scale = argc > 2 ? QString::fromLocal8Bit(argv[2]).toDouble() : 0.5;
    QDir().mkpath(folder);

    std::vector<Skin> skins;
    bool saved = false;
    for (int i = 3; i < argc; ++i) {
        const QString name = QString::fromLocal8Bit(argv[i]);
        if (name == QStringLiteral("saved")) {
            saved = true;
        } else if (name == QStringLiteral("all")) {
            skins.assign(std::begin(allSkins), std::end(allSkins));
        } else if (const auto skin = skinFromRaw(name)) {
            skins.push_back(*skin);
        } else {
            std::fprintf(stderr, "PresetPreviews: no skin named %s\n", qPrintable(name));
            return 1;
        }
    }
    if (skins.empty() && !saved) skins = {Skin::glass, Skin::polar, Skin::mono, Skin::slate, Skin::lumen, Skin::field, Skin::fieldDark};

    FixedClock clock(QDateTime(QDate(2026, 12, 11), QTime(21, 5, 7)));
    Clock::setShared(&clock);
    int failures = 0;
    {
        PreviewServices services;
        auto write = [&](const QImage& picture, const QString& name) {
            const QString path = folder + QStringLiteral("/") + name + QStringLiteral(".png");
            QString error;
            if (!view::writePng(picture, path, &error)) {
                std::fprintf(stderr, "PresetPreviews: could not write %s: %s\n", qPrintable(path), qPrintable(error));
                ++failures;
            } else {
                std::printf("%s\n", qPrintable(path));
            }
        };
        for (Skin skin : skins)
            write(DesktopCanvas::preset(skin).render(scale, services.environment()), QStringLiteral("preset-") + rawValue(skin));
        if (saved) {
            const WidgetPlacement::Screen screen{QStringLiteral("sample"), QRectF(0, 0, 1920, 1080), QRectF(0, 0, 1920, 1055)};
            const WidgetPlacement::Screens screens{{screen}, 0};
            std::vector<WidgetConfig> desk = ThemeApply::applyPreset(Skin::mono, screens, nullptr, {})->added;
            desk[1].skin = Skin::paper;
            desk[2].skin = Skin::paper;
            desk.back().origin.rx() += 400;
            const SavedTheme theme = ThemeApply::snapshot(QStringLiteral("Sample"), Skin::paper, screens, nullptr, desk);
            write(DesktopCanvas::saved(theme).render(scale, services.environment()), QStringLiteral("saved-sample"));
        }
    }
    Clock::setShared(nullptr);
    return failures ? 1 : 0;
}
