#include "main/tools/SiteExporter.h"

#include "main/tools/PreviewRenderer.h"
#include "platform/view/Layout.h"
#include "platform/view/PngWriter.h"

#include <QFileInfo>

namespace kb::SiteExporter {

bool write(const view::View& view, QSizeF size, const QString& path, std::ostream& out, std::ostream& err,
           double scale) {
    const QString name = QFileInfo(path).fileName();
    const QImage image = view::renderImage(view, size, scale, PreviewRenderer::renderOptions(scale));
    if (image.isNull()) {
        out << "failed to render " << name.toStdString() << '\n';
        out.flush();
        err << "kestrelboard: could not render " << name.toStdString() << '\n';
        return false;
    }
    QString why;
    if (!view::writePng(image, path, &why)) {
        err << "kestrelboard: could not write " << path.toStdString() << ": " << why.toStdString() << '\n';
        return false;
    }
    return true;
}

}  // namespace kb::SiteExporter
