#include "main/core/Startup.h"

#include "main/core/AppDelegate.h"
#include "main/core/Fonts.h"
#include "main/core/WallpaperJob.h"
#include "main/tools/PreviewRenderer.h"
#include "main/update/Updater.h"
#include "main/wallpapers/Wallpaper.h"
#include "platform/SingleInstance.h"
#include "platform/TerminationSignals.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <string>

namespace kb::Startup {

namespace {
std::optional<QByteArray> paintedWallpaperPng(Skin skin, QSizeF pixels, QString* whyNot) {
    QByteArray data = Wallpaper::png(skin, pixels, whyNot);
    if (data.isEmpty()) return std::nullopt;
    return data;
}
}  // namespace

const std::vector<Job>& jobs() {
    // The fixed order in which the flags are tested. A job is wired by giving its line a runner.
    static const std::vector<Job> table = {
        {{"--render-previews", true}, [](const QString& folder) { return PreviewRenderer::run(folder); }},
        {{"--render-wallpapers", true}, [](const QString& folder) { return runWallpaperJob(folder, paintedWallpaperPng); }},
        {{"--render-window", true}, [](const QString& folder) { return PreviewRenderer::renderLive(folder); }},
        {{"--render-ui", true}, {}},
        {{"--check-update", false}, [](const QString&) { return runCheckUpdate(); }},
        {{"--export-site", true}, {}},
    };
    return table;
}

std::vector<FlagSpec> activeFlags() {
    std::vector<FlagSpec> flags;
    for (const Job& job : jobs())
        if (job.run) flags.push_back(job.spec);
    return flags;
}

int run(int argc, char** argv) {
    // Decided on the raw arguments: Qt never sees them, so a folder named like a Qt option stays ours.
    const std::vector<std::string> args(argv, argv + argc);
    const std::vector<FlagSpec> flags = activeFlags();
    const std::optional<FlagMatch> match = matchFlag(args, flags);

    TerminationSignals::install();
    if (match && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static char programName[] = "kestrelboard";
    int qtArgc = 1;
    char* qtArgv[] = {argc > 0 && argv[0] ? argv[0] : programName, nullptr};
    QApplication app(qtArgc, qtArgv);
    TerminationSignals::connectToApplication();
    Fonts::registerBundled();

    if (match) {
        for (const Job& job : jobs()) {
            if (job.spec.flag != match->flag || !job.run) continue;
            const int status = job.run(match->folder);
            std::fflush(stdout);
            return status;
        }
    }

    // The desktop application: one per user. A later launch hands its theme files (or a request to
    // show the main window) to the running one and ends.
    const QStringList files = AppDelegate::themeFiles(args);
    SingleInstance instance;
    if (instance.handOff(files)) return 0;
    instance.listen();

    // It lives in the status area, so closing its last window must not quit.
    QApplication::setQuitOnLastWindowClosed(false);
    AppDelegate delegate;
    QObject::connect(&instance, &SingleInstance::filesOpened, &delegate, &AppDelegate::openFiles);
    QObject::connect(&instance, &SingleInstance::reopened, &delegate, [&delegate] { delegate.applicationShouldHandleReopen(); });
    QTimer::singleShot(0, &delegate, [&delegate, files] {
        delegate.applicationDidFinishLaunching();
        if (!files.isEmpty()) delegate.openFiles(files);
    });
    app.exec();
    return 0;
}

}  // namespace kb::Startup
