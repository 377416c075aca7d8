// Renders the application's icon into the sizes desktops look up in the hicolor icon theme:
//   DesktopIcons ICON.svg OUTPUT NAME SIZE…
// writes OUTPUT/hicolor/<size>x<size>/apps/NAME.png for every size. The build runs it, so the
// pictures always follow the shipped SVG; it needs no display and draws no text.
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: DesktopIcons ICON.svg OUTPUT NAME SIZE...\n");
        return 2;
    }
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    if (!svg.isValid()) {
        std::fprintf(stderr, "DesktopIcons: cannot read %s\n", argv[1]);
        return 1;
    }
    const QString output = QString::fromLocal8Bit(argv[2]);
    const QString name = QString::fromLocal8Bit(argv[3]);
    for (int i = 4; i < argc; ++i) {
        const int size = QByteArray(argv[i]).toInt();
        if (size < 1 || size > 1024) {
            std::fprintf(stderr, "DesktopIcons: not a size: %s\n", argv[i]);
            return 2;
        }
        QImage picture(size, size, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        {
            QPainter p(&picture);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            svg.render(&p, QRectF(0, 0, size, size));
        }
        const QString folder = QStringLiteral("%1/hicolor/%2x%2/apps").arg(output).arg(size);
        QImageWriter writer(folder + QLatin1Char('/') + name + QStringLiteral(".png"), "png");
        writer.setQuality(0);  // zlib at its strongest (Qt maps quality 0 to level 9): fixed, small files
        if (!QDir().mkpath(folder) || !writer.write(picture.convertToFormat(QImage::Format_ARGB32))) {
            std::fprintf(stderr, "DesktopIcons: cannot write %s: %s\n", qPrintable(writer.fileName()),
                         qPrintable(writer.errorString()));
            return 1;
        }
    }
    return 0;
}
