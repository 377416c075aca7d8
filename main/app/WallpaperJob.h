#pragma once
// The "--render-wallpapers" job: every skin's wallpaper (or the one named by SKIN) written as
// "<raw value>.png" into an existing folder, at WIDTH × HEIGHT pixels (default 2880 × 1800).
// Standard output gets one line per skin, "<raw value> <seconds>s", whether or not the file was
// written; a failed render or write also gets one line on standard error and makes the job end
// with status 1.
#include "main/core/CommandLine.h"
#include "main/core/Skin.h"

#include <QByteArray>
#include <QSizeF>
#include <QString>
#include <functional>
#include <optional>
#include <ostream>

namespace kb {

// PNG data of a skin's wallpaper at a pixel size, or nullopt with the reason in `whyNot`.
using WallpaperRenderer = std::function<std::optional<QByteArray>(Skin skin, QSizeF pixels, QString* whyNot)>;

struct WallpaperJobOptions {
    QSizeF pixels{2880, 1800};
    std::optional<Skin> only;  // SKIN named a skin exactly
};

// Reads WIDTH, HEIGHT and SKIN; warnings about unusable values (each falls back to its default)
// are appended to `warnings`.
WallpaperJobOptions wallpaperJobOptions(const Environment& env, std::string* warnings);

// Runs the job; returns the exit status (0 when every file was written).
int runWallpaperJob(const QString& folder, const WallpaperJobOptions& options, const WallpaperRenderer& render,
                    std::ostream& out, std::ostream& err);
// The job as the command line runs it: options from the process environment, lines on standard
// output, warnings and failures on standard error.
int runWallpaperJob(const QString& folder, const WallpaperRenderer& render);

}  // namespace kb
