// The neon wordmark: the sign over its tagline at the sizes the main window uses, the tagline's
// spacing and floor, and the accent on the sign alone.
#include "main/core/ThemeAccent.h"
#include "main/skins/neon/NeonPalette.h"
#include "main/skins/neon/NeonSkins.h"
#include "platform/view/Layout.h"
#include "tests/support/KeptPictures.h"
#include "tests/support/LayoutSupport.h"
#include "tests/support/TestSupport.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace kb;
using namespace kb::view;

namespace kb::NeonSkin {

namespace {

struct TextRun {
    QString text;
    double points;
    QRectF rect;
};

void collect(const LayoutBox& box, std::vector<TextRun>& out) {
    if (QLatin1String(box.node->kind()) == QLatin1String("Text")) out.push_back({QString(), box.env->font.size, box.rect});
    for (const auto& c : box.children) collect(c, out);
}

std::vector<TextRun> runs(double size) {
    const Layout l = layout(NeonSkin::wordmark(size).fixedSize(), QSizeF(600, 200), test::exact());
    std::vector<TextRun> out;
    collect(l.root(), out);
    size_t i = 0;
    for (const DumpEntry& e : l.dump())
        if (e.kind == QLatin1String("Text") && i < out.size()) out[i++].text = e.text;
    return out;
}

}  // namespace

TEST(NeonWordmark, SignOverTaglineAtTheWindowsSizes) {
    EXPECT_EQ(NeonSkin::tagline.size(), 21);
    EXPECT_EQ(NeonSkin::tagline, QStringLiteral("N I G H T") + QStringLiteral("   ") + QStringLiteral("D R I V E"));
    struct Case { double size, sign, tagline; } cases[] = {
        {20, 30, 10.5}, {13.44, 20.16, 10.5}, {10.92, 16.38, 10.5}, {40, 60, 12},
    };
    for (const Case& c : cases) {
        const std::vector<TextRun> r = runs(c.size);
        ASSERT_EQ(r.size(), 2u) << c.size;
        EXPECT_EQ(r[0].text, "Neon");
        EXPECT_NEAR(r[0].points, c.sign, 1e-9) << c.size;
        EXPECT_EQ(r[1].text, NeonSkin::tagline);
        EXPECT_NEAR(r[1].points, c.tagline, 1e-9) << c.size;
        // The tagline starts 0.2 s in from the sign's edge.
        EXPECT_NEAR(r[1].rect.left() - r[0].rect.left(), 0.2 * c.size, 1e-6) << c.size;
    }
}

TEST(NeonWordmark, TheAccentRecoloursTheSignOnly) {
    test::ScopedDefaults defaults;
    const QSize size(300, 80);
    auto picture = [&] {
        QImage img(size, QImage::Format_ARGB32_Premultiplied);
        img.fill(QColor(30, 28, 26));
        QPainter p(&img);
        // The sign's still frame: a live sign flickers now and then, dimmed below what is looked for.
        LayoutOptions o;
        o.environment.motionActive = false;
        render(NeonSkin::wordmark(20).frame(size.width(), size.height(), Alignment::leading), p, QSizeF(size), o);
        return img;
    };
    const QImage before = picture();
    QImage during;
    ThemeAccent::withPreview(QColor(0, 255, 0), Skin::neon, [&] { during = picture(); });
    test::keep(before, QStringLiteral("neon-wordmark.png"));
    test::keep(during, QStringLiteral("neon-wordmark-green.png"));
    const Layout l = layout(NeonSkin::wordmark(20).frame(size.width(), size.height(), Alignment::leading), QSizeF(size));
    std::vector<TextRun> r;
    collect(l.root(), r);
    ASSERT_EQ(r.size(), 2u);
    // Somewhere in the sign the pink turned green; the tagline's rows below the sign stay as they were.
    int greened = 0;
    const QRect sign = r[0].rect.toRect().intersected(QRect(QPoint(), size));
    for (int y = sign.top(); y <= sign.bottom(); ++y)
        for (int x = sign.left(); x <= sign.right(); ++x)
            greened += qGreen(during.pixel(x, y)) > 200 && qRed(during.pixel(x, y)) < 80 && qRed(before.pixel(x, y)) > 200;
    EXPECT_GT(greened, 20);
    // The tagline's letters stay cyan (the sign's glow may reach round them).
    const QRect tagline = r[1].rect.toRect().intersected(QRect(QPoint(), size));
    int letters = 0;
    for (int y = tagline.top(); y <= tagline.bottom(); ++y)
        for (int x = tagline.left(); x <= tagline.right(); ++x) {
            const QColor b = before.pixelColor(x, y);
            if (b.red() > 70 || b.green() < 225 || b.blue() < 250) continue;  // inked fully cyan
            ++letters;
            const QColor d = during.pixelColor(x, y);
            EXPECT_LE(std::abs(d.red() - b.red()) + std::abs(d.green() - b.green()) + std::abs(d.blue() - b.blue()), 6)
                << x << "," << y;
        }
    EXPECT_GT(letters, 20);
}

}  // namespace kb::NeonSkin
