// Renders every font name the faces use next to a sample in its shipped substitute, and the system
// font in every weight and design, into one PNG for checking the choices by eye.
//   fontsheet OUT.png
#include "main/core/base/Fonts.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>

using namespace kb;

namespace {

struct Row {
    QString label;
    Font font;
};

constexpr int kRowHeight = 40;
constexpr int kSampleSize = 24;

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: fontsheet OUT.png\n");
        return 1;
    }
    Fonts::registerBundled();

    QList<Row> rows;
    for (const QString& name : Fonts::knownNames()) rows.push_back({name, Fonts::named(name, kSampleSize)});
    const char* designs[] = {"default", "serif", "rounded", "monospaced"};
    const char* weights[] = {"ultraLight", "thin", "light", "regular", "medium", "semibold", "bold", "heavy", "black"};
    for (int d = 0; d < 4; ++d)
        for (int w = 0; w < 9; ++w)
            rows.push_back({QStringLiteral("system %1 %2").arg(QLatin1String(weights[w]), QLatin1String(designs[d])),
                            Fonts::system(kSampleSize, static_cast<FontWeight>(w), static_cast<FontDesign>(d))});
    for (FontWeight w : {FontWeight::regular, FontWeight::bold, FontWeight::heavy}) {
        Font condensed = Fonts::system(kSampleSize, w, FontDesign::standard);
        condensed.stretch = QFont::Condensed;
        rows.push_back({QStringLiteral("system %1 condensed").arg(condensed.weight), condensed});
        Font italic = Fonts::system(kSampleSize, w, FontDesign::standard);
        italic.italic = true;
        rows.push_back({QStringLiteral("system %1 italic").arg(italic.weight), italic});
    }
    Font roundedCondensed = Fonts::system(kSampleSize, FontWeight::bold, FontDesign::rounded);
    roundedCondensed.stretch = QFont::Condensed;
    rows.push_back({QStringLiteral("system bold rounded condensed"), roundedCondensed});
    Font serifItalic = Fonts::system(kSampleSize, FontWeight::regular, FontDesign::serif);
    serifItalic.italic = true;
    rows.push_back({QStringLiteral("system regular serif italic"), serifItalic});

    const int columns = 2;
    const int perColumn = (static_cast<int>(rows.size()) + columns - 1) / columns;
    const int columnWidth = 1000;
    QImage image(columnWidth * columns, 20 + perColumn * kRowHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont labelFont(QStringLiteral("DejaVu Sans"));
    labelFont.setPixelSize(12);
    for (int i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        const int x = (i / perColumn) * columnWidth + 10;
        const int y = 20 + (i % perColumn) * kRowHeight;
        const QFont sample = row.font.qfont(kSampleSize);
        const QFontInfo info(sample);
        painter.setPen(QColor(90, 90, 90));
        painter.setFont(labelFont);
        painter.drawText(x, y + 12, row.label);
        painter.drawText(x, y + 27, QStringLiteral("%1 / %2").arg(info.family(), info.styleName()));
        painter.setPen(Qt::black);
        painter.setFont(sample);
        const bool japanese = row.font.family.contains(QLatin1String("CJK"));
        painter.drawText(x + 300, y + 26,
                         japanese ? QStringLiteral("京都 今日の机 12月11日 金曜日 晴 雨 Kyoto 12:30")
                                  : QStringLiteral("Hamburgefonstiv 0123456789 12:30 CPU 72%"));
        painter.setPen(QColor(235, 235, 235));
        painter.drawLine(x, y + kRowHeight - 4, x + columnWidth - 20, y + kRowHeight - 4);
    }
    painter.end();
    if (!image.save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "fontsheet: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
