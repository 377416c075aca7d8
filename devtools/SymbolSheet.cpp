// Renders every shipped symbol on one contact sheet, for looking them over by eye:
//   SymbolSheet [--size=N] [output.png] [name …]
// Each cell shows the symbol large in black, small at regular and bold weight in a tint, its layered
// drawing in three rendering modes where it has layers, and its name. With names given, only those are drawn (larger, or N pixels), for a closer look.
#include "platform/view/Symbols.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdio>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int closeUpSize = 144;
    if (!args.isEmpty() && args.first().startsWith(QStringLiteral("--size="))) {
        closeUpSize = std::clamp(args.takeFirst().mid(7).toInt(), 16, 1024);
    }
    const QString output = args.value(0, QStringLiteral("symbol-sheet.png"));
    QStringList names = args.mid(1);
    const bool closeUp = !names.isEmpty();
    if (names.isEmpty()) names = kb::Symbols::allNames();
    if (names.isEmpty()) {
        std::fprintf(stderr, "SymbolSheet: no symbols found in the resource folder\n");
        return 1;
    }

    const int big = closeUp ? closeUpSize : 48;
    const int cellW = closeUp ? big + 156 : 170, cellH = closeUp ? big + 76 : 92, columns = closeUp ? 4 : 8;
    const int rows = (names.size() + columns - 1) / columns;
    QImage sheet(columns * cellW, rows * cellH, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font;
    font.setPixelSize(11);
    p.setFont(font);
    const QColor tint(0xd0, 0x5a, 0x10);
    for (int i = 0; i < names.size(); ++i) {
        const QRectF cell((i % columns) * cellW, (i / columns) * cellH, cellW, cellH);
        p.setPen(QColor(225, 225, 225));
        p.drawRect(cell.adjusted(0, 0, -1, -1));
        const QRectF bigBox(cell.left() + 8, cell.top() + 8, big, big);
        p.fillRect(bigBox, QColor(244, 244, 248));
        kb::Symbols::draw(p, names[i], bigBox, Qt::black, kb::FontWeight::regular);
        const double x = bigBox.right() + 12;
        kb::Symbols::draw(p, names[i], QRectF(x, cell.top() + 10, 20, 20), tint, kb::FontWeight::regular);
        kb::Symbols::draw(p, names[i], QRectF(x + 28, cell.top() + 10, 20, 20), tint, kb::FontWeight::bold);
        kb::Symbols::draw(p, names[i], QRectF(x, cell.top() + 36, 13, 13), Qt::black, kb::FontWeight::regular);
        kb::Symbols::draw(p, names[i], QRectF(x + 28, cell.top() + 36, 13, 13), Qt::black, kb::FontWeight::light);
        if (!kb::Symbols::layers(names[i]).empty()) {
            // The layered symbols on a dark chip: multicolour, hierarchical and a palette.
            using kb::Symbols::RenderingMode;
            const QRectF chip(x + 56, cell.top() + 8, 28, 3 * 22 + 4);
            p.fillRect(chip, QColor(40, 44, 60));
            kb::Symbols::Style styles[3];
            styles[0].mode = RenderingMode::multicolor;
            styles[1].mode = RenderingMode::hierarchical;
            styles[1].primary = QColor(140, 220, 160);
            styles[2].mode = RenderingMode::palette;
            styles[2].primary = QColor(80, 230, 255);
            styles[2].secondary = QColor(255, 60, 200);
            for (int k = 0; k < 3; ++k)
                kb::Symbols::draw(p, names[i], QRectF(chip.left() + 4, chip.top() + 4 + k * 22, 20, 20), styles[k]);
        }
        p.setPen(Qt::black);
        p.drawText(QRectF(cell.left() + 4, cell.bottom() - 20, cellW - 8, 16), Qt::AlignLeft | Qt::AlignVCenter,
                   names[i]);
    }
    p.end();
    if (!sheet.save(output)) {
        std::fprintf(stderr, "SymbolSheet: could not write %s\n", qPrintable(output));
        return 1;
    }
    std::printf("%s\n", qPrintable(output));
    return 0;
}
