// Renders wallpapers into a folder for looking at them:
//   render_wallpapers <dir> [width height]   (SKIN=<raw value> for one skin)
#include "main/core/Fonts.h"
#include "main/wallpapers/RenderWallpapersJob.h"

#include <QGuiApplication>

#include <cstdlib>

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    kb::Fonts::registerBundled();
    if (argc < 2) return 2;
    const double width = argc >= 4 ? std::atof(argv[2]) : 1440;
    const double height = argc >= 4 ? std::atof(argv[3]) : 900;
    return kb::runRenderWallpapers(QString::fromLocal8Bit(argv[1]), width, height);
}
