/*
 * Renders the chosen skins one after another and writes each as a PNG, timing both steps together.
 * The short overload reads the options from the environment and passes them to the full one, which
 * takes its renderer and streams as arguments. A failed render costs only that skin, while a write
 * error that would recur ends the loop.
 */
#include "main/app/WallpaperJob.h"

#include "main/core/base/Numeric.h"
#include "main/tools/PreviewRenderer.h"
#include "platform/AtomicFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <iostream>

namespace kb {

WallpaperJobOptions wallpaperJobOptions(const Environment& env, std::string* warnings) {
    WallpaperJobOptions o;
    o.pixels = QSizeF(pixelDimension(env, "WIDTH", 2880, warnings), pixelDimension(env, "HEIGHT", 1800, warnings));
    o.only = skinVariable(env, "rendering every skin", warnings);
    return o;
}

int runWallpaperJob(const QString& folder, const WallpaperJobOptions& options, const WallpaperRenderer& render,
                    std::ostream& out, std::ostream& err) {
    int status = 0;
    for (Skin skin : allSkins) {
        if (options.only && *options.only != skin) continue;
        QElapsedTimer timer;
        timer.start();
        const QString raw = rawValue(skin);
        const QString path = QDir(folder).filePath(raw + ".png");
        QString why;
        const std::optional<QByteArray> png = render(skin, options.pixels, &why);
        if (!png) {
            // The loop goes on after this, so the other skins are still rendered and the failure
            // survives in the status.
            err << "kestrelboard: could not render the " << raw.toStdString() << " wallpaper: "
                << (why.isEmpty() ? std::string("unknown error") : why.toStdString()) << '\n';
            status = 1;
        } else {
            WriteError error;
            if (!writeFileAtomically(path, *png, error, std::nullopt, Links::follow)) {
                // Every later write would fail as this one did: the job ends here.
                PreviewRenderer::reportUnwritable(path, error.text, err, failsEveryWrite(error.code));
                // Returning here also skips the timing line below for this skin.
                if (failsEveryWrite(error.code)) return 1;
                status = 1;
            }
        }
        // Nanoseconds become seconds with two decimals, so 1,500,000,000 gives 1.50. The flush
        // shows progress at once even when output goes to a pipe.
        out << raw.toStdString() << ' ' << formatFixed(timer.nsecsElapsed() / 1e9, 2).toStdString() << "s\n";
        out.flush();
    }
    return status;
}

int runWallpaperJob(const QString& folder, const WallpaperRenderer& render) {
    std::string warnings;
    const WallpaperJobOptions options = wallpaperJobOptions(processEnvironment(), &warnings);
    std::cerr << warnings;
    return runWallpaperJob(folder, options, render, std::cout, std::cerr);
}

}  // namespace kb
