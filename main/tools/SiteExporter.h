#pragma once
// The site export's picture writer: transparent PNG files of views, rendered at twice their size
// in points with what the view leaves undrawn kept transparent.
#include "platform/view/View.h"

#include <QSizeF>
#include <QString>
#include <ostream>

namespace kb::SiteExporter {

inline constexpr double pictureScale = 2;

// Renders `view` at `size` points × `scale` and writes it to `path` as RGBA. Prints nothing on
// success; "failed to render <file name>" when no picture could be made. Every failure also gets
// one line on `err`. True when the file was written.
bool write(const view::View& view, QSizeF size, const QString& path, std::ostream& out, std::ostream& err,
           double scale = pictureScale);

}  // namespace kb::SiteExporter
