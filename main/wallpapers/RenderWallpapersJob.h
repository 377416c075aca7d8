#pragma once
// The "--render-wallpapers <dir>" job: every skin's wallpaper (or only the skin named by $SKIN)
// written as <raw value>.png into an existing folder, one timing line per skin on stdout.
#include <QString>

#include <cstdio>

namespace kb {

// Renders at width x height pixels (the caller parses $WIDTH and $HEIGHT). Prints
// "<raw> <seconds>s" per skin on `out`, and one line on `err` for each file not written. Returns
// 0 when every file was written, else 1.
int runRenderWallpapers(const QString& dir, double width, double height, FILE* out = stdout, FILE* err = stderr);

}  // namespace kb
