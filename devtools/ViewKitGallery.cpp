// Renders a gallery of the view kit's elements to a PNG at scale 2, to check the kit by eye.
// Usage: ViewKitGallery [output.png]   (default: viewkit-gallery.png)
#include "main/core/base/Fonts.h"
#include "platform/Clock.h"
#include "platform/view/Effects.h"
#include "platform/view/Layout.h"
#include "platform/view/PngWriter.h"
#include "platform/view/TextService.h"

#include <QGuiApplication>
#include <QTimeZone>
#include <cmath>
#include <cstdio>

using namespace kb::view;
using kb::withOpacity;

namespace {

kb::Font sf(double size, kb::FontWeight w = kb::FontWeight::regular) {
    return kb::Fonts::system(size, w, kb::FontDesign::standard);
}

View caption(const QString& s) { return text(s).font(sf(11, kb::FontWeight::semibold)).foreground(QColor(90, 90, 100)); }

View tile(const QString& title, View content, double w = 220, double h = 150) {
    return vstack(HAlign::leading, 6, {
        caption(title),
        content.frame(w, h).background(QColor(255, 255, 255), Shape::roundedRect(10)),
    });
}

View stacksTile() {
    auto cell = [](QColor c) { return color(c).frame(18, 18); };
    return vstack(HAlign::leading, 6, {
        hstack(4, {cell(QColor(230, 80, 70)), cell(QColor(240, 170, 60)), spacer(), cell(QColor(70, 160, 90))}),
        hstack(0, {color(QColor(70, 120, 220)).frame({.maxWidth = 100}), color(QColor(150, 90, 200)).frame({.minWidth = 100})}).frame(150, 14),
        hstack(0, [] {
            Views cols;
            for (int i = 0; i < 7; ++i)
                cols.push_back(text(QString::number(i + 1)).font(sf(10.5)).frame(19, 15)
                                   .background(i == 3 ? View(circle().fill(QColor(230, 80, 70)).frame(20, 20)) : View())
                                   .frame({.maxWidth = infinity}));
            return cols;
        }()),
        zstack(Alignment::bottomTrailing, {color(QColor(220, 225, 235)).frame(120, 30), text("bottomTrailing").font(sf(10.5)).padding(2)}),
    }).padding(10);
}

View textTile() {
    return vstack(HAlign::leading, 2, {
        hstack(VAlign::firstTextBaseline, 6, {
            text("21:05").font(sf(44, kb::FontWeight::light)).monospacedDigit(),
            text("07").font(sf(13, kb::FontWeight::semibold)).foreground(QColor(230, 80, 70)).monospacedDigit(),
        }),
        text("DECEMBER 11, 2026").font(sf(10.5)).tracking(1.2).foreground(QColor(120, 120, 130)),
        text("A long title that gets truncated at the tail").font(sf(12)).lineLimit(1),
        text("A long title that shrinks to fit instead").font(sf(12)).lineLimit(1).minimumScaleFactor(0.5),
        text("Struck through").font(sf(11)).strikethrough(QColor(230, 80, 70)),
        text("Centred text that wraps onto two lines").font(sf(10.5)).multilineTextAlignment(HAlign::center),
    }).padding(8);
}

View shapesTile() {
    const Paint linear = LinearGradient{evenStops({QColor(255, 140, 80), QColor(200, 60, 140)}), UnitPoint::topLeading, UnitPoint::bottomTrailing};
    const Paint radial = RadialGradient{evenStops({QColor(255, 255, 200), QColor(240, 160, 40)}), UnitPoint::center, 0, 22};
    const Paint angular = AngularGradient{evenStops({QColor(255, 0, 0), QColor(255, 255, 0), QColor(0, 200, 0), QColor(0, 120, 255), QColor(255, 0, 0)}), UnitPoint::center, 0, 360};
    StrokeStyle dashed;
    dashed.lineWidth = 3;
    dashed.dash = {6, 4};
    dashed.cap = Qt::RoundCap;
    StrokeStyle ring;
    ring.lineWidth = 6;
    ring.cap = Qt::RoundCap;
    return vstack(10, {
        hstack(10, {
            rectangle().fill(linear).frame(44, 44),
            roundedRectangle(12).fill(linear).frame(44, 44),
            roundedRectangle(12, false).fill(linear).frame(44, 44),
            capsule().fill(QColor(70, 160, 90)).frame(44, 22),
        }),
        hstack(10, {
            circle().fill(radial).frame(44, 44),
            circle().fill(angular).frame(44, 44),
            ellipse().strokeBorder(QColor(70, 120, 220), dashed).frame(44, 30),
            circle().trim(0, 0.7).stroke(QColor(230, 80, 70), ring).rotation(-90).frame(40, 40),
        }),
        path([](const QRectF& r) {
            QPainterPath p;
            p.moveTo(r.left(), r.bottom());
            p.cubicTo(r.left() + r.width() / 3, r.top(), r.left() + 2 * r.width() / 3, r.bottom(), r.right(), r.top());
            return p;
        }).stroke(QColor(40, 40, 50), 2).frame(180, 20),
    });
}

View squircleTile() {
    // Continuous (left) against circular (right) corners at the same radius, outlined to compare.
    auto pair = [](double r) {
        return zstack({
            roundedRectangle(r, false).stroke(QColor(230, 80, 70), 1),
            roundedRectangle(r, true).stroke(QColor(30, 30, 40), 1),
        }).frame(90, 90);
    };
    return hstack(12, {pair(24), pair(45)});
}

View effectsTile() {
    return hstack(18, {
        roundedRectangle(8).fill(QColor(255, 255, 255)).frame(50, 40).shadow(QColor(0, 0, 0, 110), 10, 0, 4),
        circle().fill(QColor(80, 220, 255)).frame(34, 34).shadow(QColor(80, 220, 255), 12).shadow(QColor(80, 220, 255, 150), 4),
        text("GLOW").font(sf(18, kb::FontWeight::bold)).foreground(QColor(255, 240, 200)).shadow(QColor(255, 160, 40), 6),
    }).padding(10).frame(220, 150).background(QColor(40, 44, 60));
}

View clipTile() {
    const Paint stripes = LinearGradient{{{0, QColor(230, 80, 70)}, {0.5, QColor(240, 200, 60)}, {1, QColor(70, 160, 90)}}, UnitPoint::leading, UnitPoint::trailing};
    return hstack(12, {
        color(stripes).frame(60, 60).clipShape(Shape::circle()),
        color(stripes).frame(60, 60).clipShape(Shape::circle(), false),
        color(stripes).frame(60, 60).mask(text("Mask").font(sf(20, kb::FontWeight::heavy)).fixedSize()),
    });
}

View canvasTile() {
    return canvas([](QPainter& p, QSizeF size) {
        const QPointF c(size.width() / 2, size.height() / 2);
        const double r = std::min(size.width(), size.height()) / 2 - 4;
        p.setPen(QPen(QColor(60, 60, 70), 1.5));
        p.drawEllipse(c, r, r);
        for (int i = 0; i < 12; ++i) {
            const double a = i * M_PI / 6;
            p.drawLine(c + QPointF(std::cos(a), std::sin(a)) * (r - 6), c + QPointF(std::cos(a), std::sin(a)) * r);
        }
        p.setPen(QPen(QColor(230, 80, 70), 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c, c + QPointF(std::cos(-1.1), std::sin(-1.1)) * (r - 10));
        TextService::shared().drawLine(p, "XII", sf(10.5), c + QPointF(-8, -r + 18), QColor(60, 60, 70));
    });
}

View imageTile() {
    QImage img(64, 40, QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) img.setPixel(x, y, qRgb(x * 4, y * 6, 160 + ((x / 8 + y / 8) % 2) * 60));
    return hstack(10, {
        image(img).scaledToFit().frame(60, 60).overlay(rectangle().stroke(QColor(200, 200, 210), 1)),
        image(img).scaledToFill().frame(60, 60).clip(),
        image(img).scaledToFill().grayscale(1).contrast(1.25).frame(60, 60).clip(),
    });
}

View minimalClock() {
    const QColor ink(30, 30, 36), soft(130, 130, 140), accent(230, 80, 70);
    return vstack(HAlign::leading, 4, {
        text("Friday").font(sf(11, kb::FontWeight::semibold)).tracking(1).uppercased().foreground(soft),
        hstack(VAlign::firstTextBaseline, 8, {
            text("21:05").font(sf(72, kb::FontWeight::thin)).monospacedDigit().lineLimit(1).minimumScaleFactor(0.6),
            text("07").font(sf(22)).foreground(accent).monospacedDigit(),
        }),
        spacer(),
        hstack({
            text("December 11, 2026").uppercased().font(sf(12)).tracking(0.5).foreground(soft),
            spacer(),
            circle().fill(withOpacity(accent, 0.675)).frame(5, 5),
            text("CET").font(sf(11)).foreground(soft),
        }),
        zstack(Alignment::leading, {capsule().fill(withOpacity(ink, 0.1)), capsule().fill(accent).frame(120, std::nullopt)}).frame(std::nullopt, 3),
    }).padding(Edge::horizontal, 22).padding(Edge::vertical, 18).foreground(ink)
      .frame(350, 170).background(QColor(246, 246, 248), Shape::roundedRect(22)).shadow(QColor(0, 0, 0, 60), 12, 0, 6);
}

}  // namespace


int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    kb::Fonts::registerBundled();
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("viewkit-gallery.png");

    const View gallery = vstack(HAlign::leading, 16, {
        text("View kit gallery").font(sf(20, kb::FontWeight::bold)),
        hstack(VAlign::top, 16, {tile("Stacks, spacers, flexible frames", stacksTile()), tile("Text", textTile()),
                                 tile("Shapes, gradients, strokes, trim", shapesTile())}),
        hstack(VAlign::top, 16, {tile("Continuous (black) vs circular (red)", squircleTile()), tile("Shadows and glows", effectsTile()),
                                 tile("Clip (AA, aliased), mask", clipTile())}),
        hstack(VAlign::top, 16, {tile("Canvas", canvasTile()), tile("Images: fit, fill, grayscale", imageTile()),
                                 vstack(HAlign::leading, 6, {caption("A face"), minimalClock().frame(380, 200)})}),
    }).padding(20).background(QColor(232, 233, 238));

    const QImage img = renderImage(gallery, QSizeF(900, 640), 2);
    QString error;
    if (!writePng(img, out, &error)) {
        std::fprintf(stderr, "ViewKitGallery: cannot write %s: %s\n", qPrintable(out), qPrintable(error));
        return 1;
    }
    std::printf("%s\n", qPrintable(out));
    return 0;
}
