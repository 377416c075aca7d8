#pragma once
// Pictures a test draws, kept for a look when KB_RENDER_DIR names a folder.
#include <QDir>
#include <QImage>
#include <QString>

namespace kb::test {

// Saves `image` as `name` in $KB_RENDER_DIR; does nothing when it is unset.
inline void keep(const QImage& image, const QString& name) {
    const QString dir = qEnvironmentVariable("KB_RENDER_DIR");
    if (!dir.isEmpty()) image.save(QDir(dir).filePath(name));
}

}  // namespace kb::test
