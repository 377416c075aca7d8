/*
 * Draws the skin's checkerboard, level bar, content pane and history plot from rectangles, a
 * repeated tile and a line chart. Bar takes Dither as its alternative fill, and Plot lays its line
 * over the dots of its own grid. Dither and Plot pass the size they are given through one limiter
 * before filling or looping over it.
 */
#include "main/skins/classic/ClassicPieces.h"

#include "main/core/base/Numeric.h"
#include "main/faces/kit/Charts.h"
#include "main/skins/classic/ClassicPalette.h"

#include <cmath>

namespace kb::ClassicSkin {

using namespace view;

namespace {

// Rows and columns of a drawn grid stay bounded whatever size a layout hands out.
constexpr double kMaxSide = 8192;

// Infinity and NaN become 0; a negative side passes through, which leaves the grid's loops empty.
double usable(double side) { return std::isfinite(side) ? std::min(side, kMaxSide) : 0; }

}  // namespace

const QImage& Dither::tile() {
    static const QImage image = [] {
        QImage img(2, 2, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised pixels, so the two that stay clear must be filled as
        // well.
        img.fill(Qt::transparent);
        img.setPixelColor(0, 0, ink);
        img.setPixelColor(1, 1, ink);
        return img;
    }();
    return image;
}

View Dither::body() const {
    return canvas([](QPainter& p, QSizeF size) {
        // Written as a negated test so that NaN sides return here too.
        if (!(size.width() > 0 && size.height() > 0)) return;
        // The painter's transform carries the tile to the device: each point stays one crisp square.
        p.save();
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.fillRect(QRectF(QPointF(0, 0), QSizeF(usable(size.width()), usable(size.height()))), QBrush(tile()));
        p.restore();
    });
}

double Bar::fillWidth(double width, double value) {
    // A bar 200 wide at 0.37 fills 74 points; a negative width gives 0.
    return std::max(0.0, width) * clampFinite(value, 0.0, 1.0, 0.0);
}

View Bar::body() const {
    const double v = value;
    const bool dither = dithered;
    return geometryReader([v, dither](QSizeF size) {
               const View fill = (dither ? Dither{}.body() : rectangle().fill(ink))
                                     .frame(fillWidth(size.width(), v), height)
                                     .clip(false)
                                     .id(QStringLiteral("classic.bar.fill"));
               // The border comes last so that the fill can't cover it.
               return zstack(Alignment::leading, {rectangle().fill(paper), fill, rectangle().strokeBorder(ink, 1)});
           })
        .frame(std::nullopt, height);
}

View pane(const View& content) {
    return content.padding(EdgeInsets{.top = titleBar + 12, .leading = inset, .bottom = 14, .trailing = inset})
        .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading});
}

std::vector<QPointF> Plot::grid(QSizeF size) {
    std::vector<QPointF> out;
    const double w = usable(size.width()), h = usable(size.height());
    // A 16 × 8 area gives x = 0, 8, 16 on y = 0, 4, 8, nine dots in all. At the side limit it is
    // 1025 across by 2049 down.
    for (int y = 0; y <= h; y += 4)
        for (int x = 0; x <= w; x += 8) out.emplace_back(x, y);
    return out;
}

View Plot::body() const {
    return zstack({
        canvas([](QPainter& p, QSizeF size) {
            const QColor dot = withOpacity(ink, 0.5);
            for (const QPointF& c : grid(size)) p.fillRect(QRectF(c, QSizeF(1, 1)), dot);
        }),
        LineChart{.values = lastValues(values, length), .maxValue = maxValue, .minValue = 0, .color = ink,
                  .lineWidth = 1.5, .smooth = false}
            .view()
            .id(QStringLiteral("classic.plot.line")),
        rectangle().strokeBorder(ink, 1),
    });
}

}  // namespace kb::ClassicSkin
