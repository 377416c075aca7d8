#pragma once
// Where the application's resources (fonts, symbols, photos, Info.json) live:
//   1. $KESTRELBOARD_RESOURCES, when set;
//   2. <prefix>/share/kestrelboard/resources beside an installed binary (<prefix>/bin/kestrelboard);
//   3. the source tree's resources/ folder, for builds run from the build tree.
#include <QString>

namespace kb::Resources {

// The resource folder, or an empty string when none exists.
QString directory();
// A path inside the resource folder (the file need not exist).
QString path(const QString& relative);

}  // namespace kb::Resources
