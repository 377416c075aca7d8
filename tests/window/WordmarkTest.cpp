// Skin wordmarks: the fonts' floor, the literals, the fixed-width strokes, fixed colours under an
// accent override, and a contact sheet to look at.
#include "main/core/ThemeAccent.h"
#include "main/faces/kit/WordmarkKit.h"
#include "main/window/DesktopPreview.h"
#include "main/window/SkinWordmark.h"
#include "platform/view/Layout.h"
#include "tests/support/KeptPictures.h"
#include "tests/support/TestSupport.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace kb {
namespace {

using namespace view;

const std::vector<Skin> kMinimalAndModern = {Skin::glass,    Skin::polar,    Skin::mono,  Skin::slate, Skin::lumen,
                                             Skin::field,    Skin::fieldDark, Skin::obsidian, Skin::midnight,
                                             Skin::pulse,    Skin::prism,    Skin::carbon, Skin::velvet};

struct TextRun {
    QString text;
    double size;
};

void collect(const LayoutBox& box, std::vector<TextRun>& out) {
    if (QLatin1String(box.node->kind()) == QLatin1String("Text")) {
        // The dump holds the text; the environment the font it was laid out with.
        out.push_back({QString(), box.env->font.size});
    }
    for (const auto& c : box.children) collect(c, out);
}

// The texts of a wordmark and their font sizes, in drawing order.
std::vector<TextRun> texts(Skin skin, double size) {
    const Layout l = layout(skinWordmark(skin, size), QSizeF(600, 200));
    std::vector<TextRun> runs;
    collect(l.root(), runs);
    std::vector<QString> shown;
    for (const auto& e : l.dump())
        if (e.kind == QLatin1String("Text")) shown.push_back(e.text);
    for (size_t i = 0; i < runs.size() && i < shown.size(); ++i) runs[i].text = shown[i];
    return runs;
}

QImage picture(const View& v, QSize size = QSize(320, 90)) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(30, 28, 26));
    QPainter p(&image);
    render(v, p, QSizeF(size));
    return image;
}

// Every skin draws its own wordmark: lettering at a size that follows the scale.
TEST(Wordmark, EverySkinDrawsItsOwn) {
    for (Skin s : allSkins) {
        std::vector<double> widths;
        for (double size : {10.92, 20.0, 30.0}) {
            const QRectF box = layout(skinWordmark(s, size), QSizeF(600, 200)).root().rect;
            EXPECT_GT(box.width(), size) << rawValue(s).toStdString() << " " << size;
            EXPECT_GT(box.height(), size / 2) << rawValue(s).toStdString() << " " << size;
            EXPECT_LT(box.width(), 600) << rawValue(s).toStdString() << " " << size;
            widths.push_back(box.width());
        }
        // Fonts with a floor keep their size at the small scales; the largest is wider still.
        EXPECT_TRUE(std::is_sorted(widths.begin(), widths.end()) && widths.back() > widths.front()) << rawValue(s).toStdString();
        EXPECT_FALSE(texts(s, 20).empty()) << rawValue(s).toStdString();
    }
}

TEST(Wordmark, LiteralsKeepTheirCase) {
    const std::vector<std::pair<Skin, QStringList>> table = {
        {Skin::glass, {"Glass"}},         {Skin::polar, {"polar"}},         {Skin::mono, {"MONO"}},
        {Skin::slate, {"slate"}},         {Skin::lumen, {"lumen"}},         {Skin::field, {"FIELD", "01"}},
        {Skin::fieldDark, {"FIELD", "DARK"}}, {Skin::obsidian, {"OBSIDIAN"}}, {Skin::midnight, {"Midnight"}},
        {Skin::pulse, {"PULSE"}},         {Skin::prism, {"prism"}},         {Skin::carbon, {"CARBON"}},
        {Skin::velvet, {"Velvet"}},
    };
    for (const auto& [skin, expected] : table) {
        QStringList shown;
        for (const auto& r : texts(skin, 30)) shown << r.text;
        EXPECT_EQ(shown, expected) << rawValue(skin).toStdString();
    }
}

TEST(Wordmark, ClampedFontsStopAtTheFloorAndExactOnesDoNot) {
    struct Case {
        Skin skin;
        double size;
        QString text;
        double points;
    };
    const std::vector<Case> table = {
        {Skin::field, 13.44, "01", 10.5},          // 0.4 s = 5.376, clamped
        {Skin::field, 13.44, "FIELD", 0.85 * 13.44},
        {Skin::fieldDark, 13.44, "DARK", 10.5},
        {Skin::field, 30, "01", 12},                // above the floor: the factor
        {Skin::mono, 8, "MONO", 8.8},               // exact: 1.1 s with no floor
        {Skin::polar, 8, "polar", 8.8},
        {Skin::glass, 10.92, "Glass", 10.5},        // 0.8 s = 8.736, clamped
        {Skin::obsidian, 10.92, "OBSIDIAN", 10.5},
        {Skin::velvet, 20, "Velvet", 21},
    };
    for (const auto& c : table) {
        bool found = false;
        for (const auto& r : texts(c.skin, c.size))
            if (r.text == c.text) {
                found = true;
                EXPECT_NEAR(r.size, c.points, 1e-9) << rawValue(c.skin).toStdString() << " " << c.text.toStdString();
            }
        EXPECT_TRUE(found) << c.text.toStdString();
    }
}

TEST(Wordmark, FixedLengthsStayInPoints) {
    // The fieldDark outline is max(s / 14, 1.5) points: the lit band across the square's middle
    // row is two such widths, at 1.5 up to s = 21 and growing beyond.
    for (double s : {14.0, 21.0, 28.0, 42.0}) {
        const double line = std::max(s / 14, 1.5);
        const QImage img = picture(skinWordmark(Skin::fieldDark, s).frame(400, 200, Alignment::topLeading), QSize(400, 200));
        const Layout l = layout(skinWordmark(Skin::fieldDark, s).frame(400, 200, Alignment::topLeading), QSizeF(400, 200));
        const QRectF square = [&] {
            for (const auto& e : l.dump())
                if (e.kind == QLatin1String("Shape")) return e.rect;
            return QRectF();
        }();
        ASSERT_FALSE(square.isEmpty());
        EXPECT_NEAR(square.width(), 0.5 * s, 0.51);
        const int row = int(square.center().y());
        int lit = 0;
        for (int x = int(std::floor(square.left())); x < int(std::ceil(square.right())); ++x)
            if (qRed(img.pixel(x, row)) > 150) ++lit;
        // Two edges of the outline, each `line` wide (antialiasing adds at most a pixel each).
        EXPECT_GE(lit, int(std::floor(2 * line)) - 1) << s;
        EXPECT_LE(lit, int(std::ceil(2 * line)) + 2) << s;
    }
}

TEST(Wordmark, AnAccentOverrideLeavesTheThirteenUnchanged) {
    test::ScopedDefaults defaults;
    for (Skin s : kMinimalAndModern) {
        const QImage before = picture(skinWordmark(s, 24));
        QImage during;
        ThemeAccent::withPreview(QColor(255, 0, 255), s, [&] { during = picture(skinWordmark(s, 24)); });
        EXPECT_EQ(before, during) << rawValue(s).toStdString();
    }
}

TEST(Wordmark, ContactSheet) {
    // Every skin at the chip, settings and card sizes and the default 30, for a look by eye.
    const std::vector<double> sizes = {10.92, 13.44, 20, 30};
    QImage sheet(4 * 260, int(allSkins.size()) * 56, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(30, 28, 26));
    QPainter p(&sheet);
    for (size_t row = 0; row < allSkins.size(); ++row)
        for (size_t col = 0; col < sizes.size(); ++col) {
            p.save();
            p.translate(double(col) * 260 + 10, double(row) * 56);
            render(skinWordmark(allSkins[row], sizes[col]).frame(240, 56, Alignment::leading), p, QSizeF(240, 56));
            p.restore();
        }
    p.end();
    test::keep(sheet, QStringLiteral("wordmarks.png"));
    SUCCEED();
}

TEST(LaptopFrame, MeasuresFollowTheWidth) {
    const LaptopFrame f{300, color(QColor(Qt::red))};
    EXPECT_DOUBLE_EQ(f.displayWidth(), 258);
    EXPECT_EQ(f.screenSize(), QSizeF(250, 156.25));
    EXPECT_EQ(f.bezelSize(), QSizeF(258, 164.25));
    EXPECT_EQ(f.baseSize(), QSizeF(300, 9));
    EXPECT_NEAR(f.notchSize().width(), 42, 1e-9);
    EXPECT_NEAR(f.notchSize().height(), 3.3, 1e-9);
    // Laid out, the laptop is the base's width and the bezel plus the base high.
    const Layout l = layout(f.view().fixedSize(), QSizeF(400, 300), [] {
        LayoutOptions o;
        o.pixelScale = 0;
        return o;
    }());
    const auto dump = l.dump();
    const auto it = std::find_if(dump.begin(), dump.end(), [](const DumpEntry& e) { return e.kind == QLatin1String("VStack"); });
    ASSERT_NE(it, dump.end());
    EXPECT_NEAR(it->rect.width(), 300, 1e-9);
    EXPECT_NEAR(it->rect.height(), 164.25 + 9, 1e-9);
}

}  // namespace
}  // namespace kb
