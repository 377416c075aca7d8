/*
 * Checks the site export from its smallest pieces up to a finished folder: named colours, sprite
 * boxes and pictures, the parts of the JSON document, then whole runs on disk. Expected values
 * stand in tables here, so a new skin, widget kind or sprite also needs its row or count changed.
 * The tests share small helpers that write sprites, list a tree, read the document back and
 * compare pixels. Accents are shared state: a test that overrides one first puts scoped defaults
 * in place and reloads, so that it starts from those settings.
 */
#include "main/core/ThemeAccent.h"
#include "main/core/WidgetConfig.h"
#include "main/core/base/Color.h"
#include "main/skins/SkinRegistry.h"
#include "main/skins/overdrive/OverdrivePalette.h"
#include "main/skins/quest/QuestPalette.h"
#include "main/themes/DesktopCanvasLayout.h"
#include "main/tools/PreviewRenderer.h"
#include "main/tools/SiteExporter.h"
#include "main/tools/SiteOrnament.h"
#include "platform/view/Layout.h"
#include "platform/view/PngWriter.h"
#include "tests/support/TestSupport.h"
#include "tests/tools/RenderTestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>

using namespace kb;
using kb::test::digest;
using kb::test::envOf;
using kb::test::fixedTime;
using Components = std::array<double, 4>;

namespace {

// Takes the size from the picture's header without decoding the pixels. A file that cannot be read
// gives an invalid size, so a comparison with an expected size fails.
QSize pixelsOf(const QString& path) { return QImageReader(path).size(); }

// Sprites written into `folder`, made when the first one comes; a failure told on `err`.
SiteOrnament::SpriteWriter writerInto(const QString& folder, std::ostream& err) {
    // The folder is copied into the writer but the stream is held by reference, so `err` must
    // outlive the writer.
    return [folder, &err](const QString& name, const QImage& picture) {
        QString why;
        // The folder is made here and not when the writer is built, so a skin without sprites
        // leaves none behind; a later test checks that. Making a folder that already exists
        // succeeds, so repeating this for the next sprite does no harm.
        if (QDir().mkpath(folder) && view::writePng(picture, QDir(folder).filePath(name), &why)) return true;
        err << name.toStdString() << ": " << why.toStdString() << '\n';
        return false;
    };
}

// Every file under `root`, relative, sorted.
QStringList tree(const QString& root) {
    // Folders are not listed, so an empty one goes unnoticed, and neither are hidden files.
    QStringList files;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) files << QDir(root).relativeFilePath(it.next());
    // The iterator promises no order; the caller sorts its expected list the same way before
    // comparing.
    files.sort();
    return files;
}

// A file that cannot be opened gives an empty object without a failure here, so the caller's own
// checks must notice it. Bytes that do not parse fail the test at once and also give an empty
// object.
QJsonObject readDocument(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    return doc.object();
}

// Reads the palette itself and not its JSON form, so that a test can check the two against each
// other. The map sorts by key, which makes the order of the swatches irrelevant.
std::map<QString, Components> swatchesOf(Skin skin) {
    std::map<QString, Components> out;
    for (const ornament::Swatch& s : SiteOrnament::palette(skin).swatches) out[s.key] = SiteOrnament::components(s.color);
    return out;
}

// The sprites the site's pages expect, skin by skin in list order: a label's anchor is a unit
// point inside its margin, a canvas has a fixed box.
struct ExpectedSprite {
    // The name without ".png", as it is also the key of the sprite's box in the document.
    QString name;
    // A fraction of the area left inside the margin, 0 to 1 each way; not looked at when `fixed`
    // is set.
    QPointF unit;
    // The clear margin on each side of a label, in points, not pixels. The neon sign's row gives
    // 24 instead.
    double pad = 4;
    // Width, height and then the anchor's x and y, in points. When present it replaces the
    // calculation from `unit` and `pad`.
    std::optional<SiteOrnament::Box> fixed = std::nullopt;
};
const QPointF top(0.5, 0), topLeading(0, 0), topTrailing(1, 0), trailing(1, 0.5), centre(0.5, 0.5), bottom(0.5, 1),
    bottomLeading(0, 1);
// The empty point and the zero margin merely fill the fields before the box.
ExpectedSprite canvasBox(const QString& name, SiteOrnament::Box box) { return {name, {}, 0, box}; }

// Builds plate0 to plate13, which share one box: 160 by 30 points, anchored at the middle of the
// width and one point above the bottom edge.
std::vector<ExpectedSprite> apolloPlates() {
    std::vector<ExpectedSprite> plates;
    for (int i = 0; i < 14; ++i) plates.push_back(canvasBox(QString("plate%1").arg(i), {160, 30, 80, 29}));
    return plates;
}

// Each list must be in the order in which SiteOrnament::sprites gives them, since the names are
// compared as lists. A skin without a row is expected to have no sprites and no folder. The rows
// hold 4 + 1 + 4 + 1 + 1 + 4 + 2 + 1 + 14 + 2 + 1 = 35 sprites, the total checked further down.
const std::map<Skin, std::vector<ExpectedSprite>> expectedSprites = {
    {Skin::paper, {{"masthead", top}, {"issue", topLeading}, {"date", top}, {"edition", topTrailing}}},
    {Skin::neon, {{"sign", top, 24}}},
    {Skin::classic,
     {canvasBox("menus", {300, 22, 0, 11}), {"time", trailing}, canvasBox("disk", {160, 70, 80, 22}),
      canvasBox("trash", {160, 70, 80, 22})}},
    {Skin::overdrive, {{"status", bottomLeading}}},
    {Skin::hifi, {{"plate", top}}},
    {Skin::chalk, {{"heading", bottomLeading}, {"doodle0", centre}, {"doodle1", centre}, {"doodle2", centre}}},
    {Skin::quest, {{"banner", bottom}, {"hand", trailing}}},
    {Skin::cockpit, {{"placard", bottom}}},
    {Skin::apollo, apolloPlates()},
    {Skin::kyoto, {canvasBox("seal", {40, 40, 0, 0}), canvasBox("column", {40, 110, 0, 0})}},
    {Skin::mono, {{"date", topLeading}}},
};

// Keeps the table's order, so a caller that compares with JSON keys has to sort first. A skin
// without a row gives an empty list, over which the callers' loops simply do nothing.
QStringList expectedNames(Skin skin) {
    QStringList names;
    if (const auto it = expectedSprites.find(skin); it != expectedSprites.end())
        for (const ExpectedSprite& s : it->second) names << s.name;
    return names;
}

// The skin's desktop ornament around one widget of `frame`, drawn as the sprites are, on a clear
// canvas of `size` at scale 2.
QImage ornamentPicture(Skin skin, QRectF frame, QSizeF size) {
    // One item is enough: the ornament is placed around this frame, and the expected positions are
    // worked out from its edges.
    const std::vector<ornament::Item> items{{WidgetKind::clock, frame}};
    return view::renderImage(view::canvas([skin, items](QPainter& p, QSizeF) {
                                 // Different hints would change the soft edges of lines and text,
                                 // and the pixel comparison with the sprites would then fail.
                                 p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                                                  QPainter::SmoothPixmapTransform);
                                 definition(skin).ornament(p, skin, items);
                             }).frame(size.width(), size.height()),
                             size, 2, PreviewRenderer::renderOptions(2));
}

// The pixels of `picture` whose opacity is at least `share` of its most opaque one.
std::vector<QColor> inked(const QImage& picture, double share = 0.95) {
    // The highest opacity is found first because the limit is relative to it. In a label drawn at
    // 0.7 opacity the top alpha is about 179; a share of 0.95 then keeps pixels from 171 up,
    // whereas 0.95 of full opacity would keep none.
    int most = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) most = std::max(most, picture.pixelColor(x, y).alpha());
    std::vector<QColor> out;
    // A fully clear picture has a highest alpha of 0, and without the test for that each pixel
    // would count as inked, 0 being at least 0. As it is, the result is empty, as it is for a
    // picture that did not load.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (most > 0 && picture.pixelColor(x, y).alpha() >= share * most) out.push_back(picture.pixelColor(x, y));
    return out;
}
// Lets each channel differ by up to 3 of 255, which absorbs rounding in blending and in storing
// the picture. The channels are judged one by one: 3 off in all four still passes, 4 off in a
// single one does not.
bool near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3 && std::abs(a.blue() - b.blue()) <= 3 &&
           std::abs(a.alpha() - b.alpha()) <= 3;
}
// No pixels gives 0 and not a division by zero, so a picture that is absent or clear fails the
// callers' "greater than" checks.
double shareOf(const std::vector<QColor>& pixels, const QColor& colour) {
    if (pixels.empty()) return 0;
    const auto alike = std::count_if(pixels.begin(), pixels.end(), [&](const QColor& c) { return near(c, colour); });
    return double(alike) / double(pixels.size());
}

}  // namespace

// The named colours of each skin's decoration at their defaults; the accent entries follow an
// override, the rest never; skins without a palette have none.
TEST(SitePalette, NamedColoursOfEverySkin) {
    // The defaults must be scoped before the reload, so that accents are read from the test's
    // settings and the values below are the skins' own.
    test::ScopedDefaults defaults;
    ThemeAccent::reload();
    // Compared as whole maps, so a swatch too many fails just as one too few does.
    const std::map<Skin, std::map<QString, Components>> expected = {
        {Skin::paper, {{"ink", {0.1, 0.09, 0.08, 1}}}},
        {Skin::neon, {{"cyan", {0.2, 0.9, 1, 1}}}},
        {Skin::bauhaus,
         {{"blue", {0.11, 0.3, 0.62, 1}}, {"ink", {0.09, 0.09, 0.09, 1}}, {"red", {0.88, 0.22, 0.16, 1}},
          {"yellow", {0.96, 0.73, 0.13, 1}}}},
        {Skin::grove, {{"gold", {0.87, 0.73, 0.4, 1}}, {"sage", {0.64, 0.76, 0.6, 1}}, {"terracotta", {0.89, 0.5, 0.33, 1}}}},
        {Skin::overdrive, {{"black", {0.035, 0.035, 0.045, 1}}, {"yellow", {0.99, 0.92, 0.05, 1}}}},
        {Skin::groove,
         {{"cream", {0.97, 0.9, 0.76, 1}}, {"mustard", {0.92, 0.72, 0.24, 1}}, {"orange", {0.93, 0.48, 0.17, 1}},
          {"rust", {0.74, 0.27, 0.15, 1}}}},
        {Skin::chalk,
         {{"blue", {0.62, 0.83, 0.95, 1}}, {"ink", {0.96, 0.96, 0.93, 0.94}}, {"pink", {0.97, 0.66, 0.73, 1}},
          {"yellow", {0.98, 0.91, 0.56, 1}}}},
        {Skin::abyss, {{"brass", {0.8, 0.62, 0.32, 1}}, {"brassDark", {0.4, 0.27, 0.1, 1}}}},
        {Skin::atlas, {{"ink", {0.16, 0.14, 0.11, 1}}, {"route", {0.82, 0.2, 0.14, 1}}}},
        {Skin::cork, {{"red", {0.8, 0.14, 0.14, 1}}}},
    };
    // For these the test checks the shape and not the values: three accents and a gradient of at
    // least two stops, each stop with four components.
    const std::set<Skin> night = {Skin::obsidian, Skin::midnight, Skin::pulse, Skin::prism, Skin::carbon, Skin::velvet};
    for (Skin skin : allSkins) {
        SCOPED_TRACE(rawValue(skin).toStdString());
        const QJsonObject colors = SiteOrnament::colors(skin);
        if (night.count(skin)) {
            EXPECT_EQ(colors.keys(), QStringList({"accent", "accent2", "accent3", "gradient"}));
            EXPECT_GE(colors.value("gradient").toArray().size(), 2);
            for (const QJsonValue stop : colors.value("gradient").toArray()) EXPECT_EQ(stop.toArray().size(), 4);
            continue;
        }
        const auto it = expected.find(skin);
        // A skin in neither table must give an empty object, so giving one a palette means adding
        // a row here.
        if (it == expected.end()) {
            EXPECT_TRUE(colors.isEmpty());
            continue;
        }
        // The comparison is exact, so components must give back a short decimal such as 0.035 and
        // not the nearest fraction a colour channel can hold. The loop below holds the JSON to the
        // same numbers.
        EXPECT_EQ(swatchesOf(skin), it->second);
        for (const auto& [key, value] : it->second) {
            const QJsonArray written = colors.value(key).toArray();
            ASSERT_EQ(written.size(), 4) << key.toStdString();
            for (int i = 0; i < 4; ++i) EXPECT_EQ(written[i].toDouble(), value[std::size_t(i)]) << key.toStdString();
        }
    }

    // One skin from each table gets an override. Groove's mustard follows it while rust stays.
    // Mustard's default is also the accent expected below: 0.92 × 255 = 234.6 rounds to 235, which
    // is EB, and the other two channels give B8 and 3D in the same way.
    ThemeAccent::shared().set(QColor(Qt::red), Skin::groove);
    ThemeAccent::shared().set(QColor(Qt::green), Skin::obsidian);
    EXPECT_EQ(swatchesOf(Skin::groove)["mustard"], Components({1, 0, 0, 1}));
    EXPECT_EQ(swatchesOf(Skin::groove)["rust"], Components({0.74, 0.27, 0.15, 1}));
    EXPECT_EQ(swatchesOf(Skin::obsidian)["accent"], Components({0, 1, 0, 1}));
    // The theme's own accent is the default whatever the override.
    EXPECT_EQ(SiteExporter::themeObject(Skin::groove, {}).value("accent").toString(), "#EBB83D");
    // An invalid colour has no components of its own; it counts as opaque white.
    EXPECT_EQ(SiteOrnament::components(QColor()), Components({1, 1, 1, 1}));
    ThemeAccent::reload();
}

// Box of a sprite from its picture's size: the unit point inside the margin, or the point as given.
TEST(SiteSprites, BoxesFromPictureAndAnchor) {
    using Anchor = ornament::SpriteAnchor;
    using SiteOrnament::Box;
    struct Case {
        QSize pixels;
        Anchor anchor;
        double scale;
        Box box;
    };
    // The box's size is the pixels divided by the scale, and a unit anchor is the margin plus its
    // share of what lies inside. For 200 by 60 at scale 2 that is 100 by 30; the trailing anchor
    // is then x = 4 + 92 × 1 = 96 and y = 4 + 22 × 0.5 = 15. Odd pixel counts keep their halves,
    // as 201 / 2 = 100.5. In the last two rows the anchor is a point and is not scaled, while the
    // size still comes from the picture: 17 / 0.25 = 68.
    const std::vector<Case> cases = {
        {{200, 60}, Anchor::unit({0.5, 0}, 4), 2, {100, 30, 50, 4}},      // top
        {{200, 60}, Anchor::unit({0, 0}, 4), 2, {100, 30, 4, 4}},         // top-leading
        {{200, 60}, Anchor::unit({1, 0}, 4), 2, {100, 30, 96, 4}},        // top-trailing
        {{200, 60}, Anchor::unit({1, 0.5}, 4), 2, {100, 30, 96, 15}},     // trailing
        {{201, 61}, Anchor::unit({0.5, 0.5}, 4), 2, {100.5, 30.5, 50.25, 15.25}},
        {{200, 60}, Anchor::unit({0.5, 1}, 4), 2, {100, 30, 50, 26}},     // bottom
        {{200, 60}, Anchor::unit({0, 1}, 4), 2, {100, 30, 4, 26}},        // bottom-leading
        {{400, 200}, Anchor::unit({0.5, 0}, 24), 2, {200, 100, 100, 24}}, // the neon sign's margin
        {{320, 140}, Anchor::point({80, 22}), 2, {160, 70, 80, 22}},
        {{40, 17}, Anchor::point({80, 22}), 0.25, {160, 68, 80, 22}},
    };
    for (const Case& c : cases) EXPECT_EQ(SiteOrnament::box(c.pixels, c.anchor, c.scale), c.box) << c.pixels.width();
}

// Every sprite of the site's pages, with its box: eleven skins, thirty-five pictures; a canvas at
// its fixed size and anchor point, a label with its anchor inside its margin and ink within it. No
// folder for a skin without any.
TEST(SiteSprites, ExportedWithTheirBoxes) {
    test::ScopedDefaults defaults;
    QTemporaryDir dir;
    std::ostringstream err;
    // One flag serves the whole loop: it is checked once at the end, with the collected reasons in
    // `err`.
    bool ok = true;
    int total = 0, skins = 0;
    for (Skin skin : allSkins) {
        SCOPED_TRACE(rawValue(skin).toStdString());
        const QString folder = QDir(dir.path()).filePath(rawValue(skin));
        const QJsonObject boxes = SiteOrnament::exportSprites(skin, 2, writerInto(folder, err), &ok);
        // Kept in the order given, as the order itself is compared; the boxes below can be checked
        // only by sorted name.
        QStringList listed;
        for (const ornament::Sprite& s : SiteOrnament::sprites(skin)) listed << s.name;
        EXPECT_EQ(listed, expectedNames(skin));
        const auto expected = expectedSprites.find(skin);
        // Besides having no boxes, a skin without a row must have left no folder.
        if (expected == expectedSprites.end()) {
            EXPECT_TRUE(boxes.isEmpty());
            EXPECT_FALSE(QFileInfo::exists(folder));
            continue;
        }
        ++skins;
        // A JSON object lists its keys sorted, so the expected names must be sorted as well.
        QStringList sorted = expectedNames(skin);
        sorted.sort();
        EXPECT_EQ(boxes.keys(), sorted);
        for (const ExpectedSprite& e : expected->second) {
            SCOPED_TRACE(e.name.toStdString());
            if (!boxes.contains(e.name)) continue;  // reported above
            // Counts the boxes found and not the rows, so the total of 35 also fails if one is
            // absent.
            ++total;
            const QJsonObject b = boxes.value(e.name).toObject();
            // A file that does not load gives a null image of size 0, which then fails the size
            // checks.
            const QImage picture(QDir(folder).filePath(e.name + ".png"));
            // The sprites were exported at scale 2, so halving the pixels gives points.
            const double w = picture.width() / 2.0, h = picture.height() / 2.0;
            EXPECT_EQ(b.value("w").toDouble(), w);
            EXPECT_EQ(b.value("h").toDouble(), h);
            // The whole object is compared, so a canvas may carry no other key than these four.
            if (e.fixed) {
                EXPECT_EQ(b, QJsonObject({{"w", e.fixed->w}, {"h", e.fixed->h}, {"x", e.fixed->x}, {"y", e.fixed->y}}));
            } else {
                // A label's size depends on its text and font, so it is not in the table: the
                // anchor is worked out from the picture's real size. A picture no larger than its
                // two margins would leave no room for text. A label 100 wide with a margin of 4
                // and a unit x of 0.5 is anchored at 4 + 92 × 0.5 = 50.
                EXPECT_GT(w, 2 * e.pad);
                EXPECT_GT(h, 2 * e.pad);
                EXPECT_DOUBLE_EQ(b.value("x").toDouble(), e.pad + (w - 2 * e.pad) * e.unit.x());
                EXPECT_DOUBLE_EQ(b.value("y").toDouble(), e.pad + (h - 2 * e.pad) * e.unit.y());
            }
            // Half the highest opacity is enough here, as the question is merely whether something
            // was drawn, even a thin stroke.
            EXPECT_GT(inked(picture, 0.5).size(), 20u);
        }
    }
    EXPECT_TRUE(ok) << err.str();
    EXPECT_EQ(skins, 11);
    EXPECT_EQ(total, 35);

    // The pieces in their colours: the status line in the accent, the plate's engraving, the
    // placard's grey, the white hand, and the gold banner over its black shadow.
    auto inkOf = [&](Skin skin, const char* name) {
        // Reads the pictures the loop above wrote. The strict default share leaves out the soft
        // edges of letters, whose lower opacity would not match the full colour.
        return inked(QImage(QDir(dir.path()).filePath(rawValue(skin) + "/" + name + ".png")));
    };
    EXPECT_GT(shareOf(inkOf(Skin::overdrive, "status"), OverdriveSkin::yellow()), 0.9);
    EXPECT_GT(shareOf(inkOf(Skin::hifi, "plate"), grey(0.85, 0.7)), 0.9);
    EXPECT_GT(shareOf(inkOf(Skin::cockpit, "placard"), grey(0.75)), 0.9);
    EXPECT_GT(shareOf(inkOf(Skin::quest, "hand"), QColor(Qt::white)), 0.9);
    const std::vector<QColor> banner = inkOf(Skin::quest, "banner");
    // The banner's ink is divided between two colours, so neither can reach the 0.9 asked of the
    // single-coloured pieces.
    EXPECT_GT(shareOf(banner, QuestSkin::gold()), 0.3);
    EXPECT_GT(shareOf(banner, QColor(Qt::black)), 0.1);
}

// A drawn sprite is the piece its skin's desktop ornament draws, pixel for pixel: the console
// plate over the first widget, the classic disk ("Hard Disk", as the desktop reads) and trash, and
// kyoto's seal and column, cut from the ornament around one widget at their anchor points.
TEST(SiteSprites, CanvasesAreTheOrnamentsPieces) {
    test::ScopedDefaults defaults;
    QTemporaryDir dir;
    std::ostringstream err;
    bool ok = true;
    // It reaches from 200 to 500 across and from 100 to 500 down; the points in the table are
    // measured from these edges.
    const QRectF frame(200, 100, 300, 400);
    struct Case {
        Skin skin;
        const char* name;
        QPointF at;  // where the ornament puts the sprite's anchor point
    };
    const std::vector<Case> cases = {
        {Skin::apollo, "plate0", {350, 100}},   // FLIGHT over the widget's top centre
        {Skin::classic, "disk", {546, 116}},    // 46 right of the widget, 16 below its top
        {Skin::classic, "trash", {546, 460}},   // 40 above its bottom
        {Skin::kyoto, "seal", {514, 456}},      // 14 right, its foot 4 above the widget's
        {Skin::kyoto, "column", {514, 100}},    // its first glyph centred 14 below the top
    };
    // Kept per skin, so that two pieces of one skin are cut from the same drawing and the skin's
    // sprites are exported once.
    std::map<Skin, QImage> ornaments;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!ornaments.count(c.skin)) {
            SiteOrnament::exportSprites(c.skin, 2, writerInto(QDir(dir.path()).filePath(rawValue(c.skin)), err), &ok);
            ornaments[c.skin] = ornamentPicture(c.skin, frame, {700, 600}).convertToFormat(QImage::Format_ARGB32);
        }
        const QImage sprite =
            QImage(QDir(dir.path()).filePath(rawValue(c.skin) + "/" + c.name + ".png")).convertToFormat(QImage::Format_ARGB32);
        // The failure is noted and the next piece still gets its turn.
        if (sprite.isNull()) {
            ADD_FAILURE() << "no picture";
            continue;
        }
        const auto& list = expectedSprites.at(c.skin);
        const auto e = std::find_if(list.begin(), list.end(), [&](const ExpectedSprite& s) { return s.name == c.name; });
        // The cut needs a known anchor point, so a label with a calculated one cannot be a case
        // here.
        ASSERT_TRUE(e != list.end() && e->fixed);
        // The piece's top left corner is the ornament's point less the anchor within the box,
        // doubled from points to pixels. For the disk that is (546 - 80, 116 - 22) = (466, 94), or
        // pixel (932, 188), and the cut is as large as the sprite. Another piece of the ornament
        // reaching into that area would count as a difference.
        const QImage cut = ornaments[c.skin].copy(
            QRect(QPoint(int(2 * (c.at.x() - e->fixed->x)), int(2 * (c.at.y() - e->fixed->y))), sprite.size()));
        int inkedPixels = 0, differing = 0;
        for (int y = 0; y < sprite.height(); ++y)
            for (int x = 0; x < sprite.width(); ++x) {
                inkedPixels += sprite.pixelColor(x, y).alpha() > 0;
                differing += !near(sprite.pixelColor(x, y), cut.pixelColor(x, y));
            }
        // Two clear pictures would agree as well, so the sprite must have some ink for the match
        // to mean anything.
        EXPECT_GT(inkedPixels, 100);
        EXPECT_EQ(differing, 0);
    }
    EXPECT_TRUE(ok) << err.str();
}

// The document's parts against the catalogue and the presets.
TEST(SiteDocument, ThemesWidgetsAndAccentDemo) {
    test::ScopedDefaults defaults;
    ThemeAccent::reload();
    // The key must be present for these six and absent for the others; a new pair of light and
    // dark skins belongs in this set.
    const std::set<Skin> partners = {Skin::paper, Skin::mono, Skin::slate, Skin::lumen, Skin::field, Skin::fieldDark};
    for (Skin skin : allSkins) {
        SCOPED_TRACE(rawValue(skin).toStdString());
        const QJsonObject theme = SiteExporter::themeObject(skin, {});
        EXPECT_EQ(theme.value("id").toString(), rawValue(skin));
        EXPECT_EQ(theme.value("title").toString(), title(skin));
        EXPECT_EQ(theme.value("tagline").toString(), tagline(skin));
        EXPECT_EQ(theme.value("group").toString(), rawValue(group(skin)));
        EXPECT_EQ(theme.value("light").toBool(), isLight(skin));
        EXPECT_EQ(theme.contains("partner"), partners.count(skin) == 1);
        if (const auto partner = appearancePartner(skin)) {
            EXPECT_EQ(theme.value("partner").toString(), rawValue(*partner));
        }
        EXPECT_TRUE(QRegularExpression("^#[0-9A-F]{6}$").match(theme.value("accent").toString()).hasMatch());
        const QJsonArray kinds = theme.value("kinds").toArray();
        // This stops the test when it fails, because the loop below reads the array by position.
        ASSERT_EQ(kinds.size(), qsizetype(allWidgetKinds.size()));
        for (std::size_t i = 0; i < allWidgetKinds.size(); ++i) {
            const QJsonObject k = kinds[qsizetype(i)].toObject();
            EXPECT_EQ(k.value("kind").toString(), rawValue(allWidgetKinds[i]));
            EXPECT_EQ(k.value("h").toDouble(), 170);
            EXPECT_EQ(k.value("w").toDouble(), sizeClass(skin, allWidgetKinds[i]) == SizeClass::medium ? 350 : 170);
        }
        const QJsonArray layout = theme.value("layout").toArray();
        const std::vector<PlacedWidget> placed = DesktopCanvasLayout::preset(skin).widgets;
        ASSERT_EQ(layout.size(), qsizetype(placed.size()));
        // With no widgets placed, the loop below would pass without checking anything.
        ASSERT_FALSE(placed.empty());
        for (std::size_t i = 0; i < placed.size(); ++i) {
            const QJsonObject spot = layout[qsizetype(i)].toObject();
            const QRectF f = placed[i].frame;
            EXPECT_EQ(spot.value("kind").toString(), rawValue(placed[i].config.kind));
            EXPECT_EQ(spot.value("x").toDouble(), std::round(f.x()));
            // The document's y is the preset's plus 25, rounded after the sum. The lower bound of
            // 54 below therefore asks for a preset y of at least 28.5.
            EXPECT_EQ(spot.value("y").toDouble(), std::round(25 + f.y()));
            EXPECT_EQ(spot.value("w").toDouble(), std::round(f.width()));
            EXPECT_EQ(spot.value("h").toDouble(), std::round(f.height()));
            EXPECT_GE(spot.value("x").toDouble(), 55);
            EXPECT_GE(spot.value("y").toDouble(), 54);
        }
    }
    // Widened kinds of two skins, and the accents of the skins without a picker.
    auto widthOf = [](Skin skin, WidgetKind kind) {
        // The enum's value is used as the position, so the enum and the list of kinds must be in
        // the same order.
        return SiteExporter::themeObject(skin, {}).value("kinds").toArray()[int(kind)].toObject().value("w").toDouble();
    };
    // Written as numbers on purpose: the loop above takes its widths from sizeClass and would
    // follow a change there without failing.
    EXPECT_EQ(widthOf(Skin::classic, WidgetKind::memory), 350);
    EXPECT_EQ(widthOf(Skin::paper, WidgetKind::downloads), 350);
    EXPECT_EQ(widthOf(Skin::neon, WidgetKind::downloads), 350);
    EXPECT_FALSE(SiteExporter::themeObject(Skin::aero, {}).value("accent").toString().isEmpty());
    EXPECT_FALSE(SiteExporter::themeObject(Skin::classic, {}).value("accent").toString().isEmpty());

    const QJsonArray widgets = SiteExporter::widgetObjects();
    ASSERT_EQ(widgets.size(), 20);
    EXPECT_EQ(widgets[0].toObject(), QJsonObject({{"blurb", "Time and date, or another city's time"}, {"id", "clock"}, {"title", title(WidgetKind::clock)}}));
    EXPECT_EQ(widgets[19].toObject().value("blurb").toString(), "Bluetooth batteries at a glance");
    // Every kind has a line, and none sends a reader to a Mac or to one player.
    for (const QJsonValue w : widgets) {
        const QString blurb = w.toObject().value("blurb").toString();
        EXPECT_FALSE(blurb.isEmpty());
        for (const char* word : {"Mac", "Spotify", "Music"}) EXPECT_FALSE(blurb.contains(word)) << blurb.toStdString();
    }
    EXPECT_EQ(widgets[int(WidgetKind::nowPlaying)].toObject().value("blurb").toString(), "Any media player, with controls");

    // The user's own accent for hifi shows in no variant: "Original" is the skin's default.
    ThemeAccent::shared().set(QColor(Qt::magenta), Skin::hifi);
    // Made while the magenta override is in force, so a variant that picked it up would differ
    // from the expected colours below.
    QJsonArray variants;
    for (std::size_t i = 0; i < 5; ++i) variants.append(SiteExporter::accentDemoVariant(i));
    const QJsonObject demo = SiteExporter::accentDemo(variants);
    EXPECT_EQ(demo.value("title").toString(), title(Skin::hifi) + " clock");
    const QStringList names = {"Original", "Ice", "Red LED", "Green", "Violet"};
    // The path in a variant is not the one the export writes to: a run makes
    // accent/hifi-clock-0.png, while the variant names assets/img/accent/hifi-clock-0.webp.
    for (int i = 0; i < 5; ++i) {
        const QJsonObject v = demo.value("variants").toArray()[i].toObject();
        EXPECT_EQ(v.value("name").toString(), names[i]);
        EXPECT_EQ(v.value("file").toString(), QString("assets/img/accent/hifi-clock-%1.webp").arg(i));
    }
    EXPECT_EQ(demo.value("variants").toArray()[0].toObject().value("color").toString(),
              *ThemeAccent::hex(originalAccent(Skin::hifi)));
    EXPECT_EQ(demo.value("variants").toArray()[2].toObject().value("color").toString(), "#FF3D2E");  // Red LED

    // The build time is passed in as seconds since the epoch, so the result does not depend on the
    // clock. The keys come back sorted, whatever order they were added in.
    const QJsonObject doc = SiteExporter::document({}, demo, 1773481260);
    EXPECT_EQ(doc.keys(), QStringList({"accentDemo", "build", "canvas", "heroThemes", "pad", "themes", "version", "widgets"}));
    EXPECT_EQ(doc.value("canvas").toObject(), QJsonObject({{"height", 900}, {"width", 1440}}));
    EXPECT_EQ(doc.value("pad").toDouble(), 24);
    EXPECT_EQ(doc.value("version").toString(), "1.0");
    // Arrays compare in order, so moving a theme within this list fails too.
    EXPECT_EQ(doc.value("heroThemes").toArray(),
              QJsonArray({"hifi", "overdrive", "obsidian", "kyoto", "pulse", "glass", "carbon", "abyss", "neon", "prism",
                          "polar", "velvet", "cork", "apollo", "midnight", "quest", "grove", "field"}));
    ThemeAccent::reload();
}

// The whole export, small: the printed lines in order, the complete tree with every picture's
// size (the full sizes times the scale), and the document read back against the catalogue and
// the pictures; a second run at the same time gives the same bytes and leaves foreign files alone.
TEST(SiteExport, WholeTreeAtAQuarterScale) {
    test::ScopedDefaults defaults;
    ThemeAccent::reload();
    QTemporaryDir dir;
    const QString root = QDir(dir.path()).filePath("site");
    const Environment env = envOf({{"KB_RENDER_TIME", fixedTime}});
    SiteExporter::Options options;
    options.scale = 0.25;  // an eighth of the full pictures' sides
    // The full sizes below are pixels at scale 2, hence the division: 0.25 / 2 = 0.125.
    const double k = options.scale / 2;
    std::ostringstream out, err;
    ASSERT_EQ(SiteExporter::run(root, env, options, out, err), 0) << err.str();
    EXPECT_EQ(err.str(), "");

    // The skins are reported in catalogue order and the document comes last, after the pictures it
    // describes.
    std::string lines;
    for (Skin skin : allSkins) lines += "exported " + rawValue(skin).toStdString() + "\n";
    lines += "wrote " + QDir::cleanPath(QDir(root).filePath("themes.json")).toStdString() + "\n";
    EXPECT_EQ(out.str(), lines);

    QStringList expected{"themes.json"};
    std::map<QString, QSize> sizes;
    // A part of a pixel takes a whole one: 796 × 0.125 = 99.5 becomes 100 and 436 × 0.125 = 54.5
    // becomes 55. The tiny subtraction keeps a product that should be whole, but lands a hair
    // above it, from being rounded up.
    auto scaled = [k](double w, double h) { return QSize(int(std::ceil(w * k - 1e-9)), int(std::ceil(h * k - 1e-9))); };
    for (int i = 0; i < 5; ++i) {
        const QString name = QString("accent/hifi-clock-%1.png").arg(i);
        expected << name;
        sizes[name] = scaled(796, 436);
    }
    for (Skin skin : allSkins) {
        const QString base = "themes/" + rawValue(skin) + "/";
        for (const char* whole : {"preset.png", "wallpaper.png", "ornament.png"}) {
            expected << base + whole;
            // The canvas of 1440 by 900 points times 0.25.
            sizes[base + whole] = QSize(360, 225);
        }
        for (WidgetKind kind : allWidgetKinds) {
            const QString name = base + "widgets/" + rawValue(kind) + ".png";
            expected << name;
            const QSizeF w = WidgetConfig(kind, skin, WidgetScale::medium, QPointF()).size();
            // 48 is the margin of 24 points on both sides, and doubling gives the full pixels. A
            // clock of 350 by 170 is thus 796 by 436, and 100 by 55 at this scale.
            sizes[name] = scaled((w.width() + 48) * 2, (w.height() + 48) * 2);
        }
        // Just the names: a label's size depends on its text, so sprite widths are checked against
        // the document further down.
        for (const QString& n : expectedNames(skin)) expected << base + "sprites/" + n + ".png";
    }
    expected.sort();
    EXPECT_EQ(tree(root), expected);
    EXPECT_EQ(expected.size(), 1 + 5 + 30 * 23 + 35);  // the document and 730 pictures
    for (const auto& [name, size] : sizes) EXPECT_EQ(pixelsOf(QDir(root).filePath(name)), size) << name.toStdString();

    const QJsonObject doc = readDocument(QDir(root).filePath("themes.json"));
    // The fixed time names no zone and is read as local time, so the expected value is worked out
    // here; a number written out would hold in one zone only.
    EXPECT_EQ(doc.value("build").toDouble(), double(QDateTime::fromString(fixedTime, Qt::ISODate).toSecsSinceEpoch()));
    EXPECT_EQ(doc.value("widgets").toArray(), SiteExporter::widgetObjects());
    const QJsonArray themes = doc.value("themes").toArray();
    ASSERT_EQ(themes.size(), 30);
    for (std::size_t i = 0; i < allSkins.size(); ++i) {
        const Skin skin = allSkins[i];
        SCOPED_TRACE(rawValue(skin).toStdString());
        QJsonObject theme = themes[qsizetype(i)].toObject();
        const QJsonObject sprites = theme.value("ornament").toObject().value("sprites").toObject();
        // The sprites are taken from the document itself, so this equality proves the rest of the
        // theme and nothing about the boxes. The loop below checks their widths against the
        // pictures.
        EXPECT_EQ(theme, SiteExporter::themeObject(skin, sprites));
        for (const QString& name : sprites.keys()) {
            const QSize pixels = pixelsOf(QDir(root).filePath("themes/" + rawValue(skin) + "/sprites/" + name + ".png"));
            EXPECT_EQ(sprites.value(name).toObject().value("w").toDouble(), pixels.width() / options.scale);
        }
    }
    const QJsonArray variants = doc.value("accentDemo").toObject().value("variants").toArray();
    ASSERT_EQ(variants.size(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(variants[i].toObject(), SiteExporter::accentDemoVariant(std::size_t(i)));
    // Accent choices show: the Original and Ice clocks differ.
    EXPECT_NE(digest(QDir(root).filePath("accent/hifi-clock-0.png")), digest(QDir(root).filePath("accent/hifi-clock-1.png")));

    // Three skins again, over the first run: the same bytes (the dated pieces included), and a
    // file of someone else's stays.
    std::map<QString, QByteArray> first;
    // The digests must be taken before the second run, which writes over these files.
    for (const QString& name : expected) first[name] = digest(QDir(root).filePath(name));
    test::writeBytes(QDir(root).filePath("themes/paper/notes.txt"), "mine");
    // Each of these has a sprite named for the date or the time, which would change if it were
    // drawn from the real clock.
    options.skins = {Skin::paper, Skin::classic, Skin::mono};
    std::ostringstream again, againErr;
    ASSERT_EQ(SiteExporter::run(root, env, options, again, againErr), 0) << againErr.str();
    // The last line is cut from the first run's text, as the document's path is the same.
    EXPECT_EQ(again.str(), "exported paper\nexported classic\nexported mono\n" + lines.substr(lines.rfind("wrote")));
    int compared = 0;
    for (const QString& name : expected) {
        // The document is not compared: this run covers three skins where the first covered the
        // whole catalogue. The accent pictures are, since they are drawn whichever skins are
        // chosen.
        if (name.startsWith("themes/paper/") || name.startsWith("themes/classic/") || name.startsWith("themes/mono/") ||
            name.startsWith("accent/")) {
            EXPECT_EQ(digest(QDir(root).filePath(name)), first[name]) << name.toStdString();
            ++compared;
        }
    }
    // Shows that the filter above really matched: 3 × 23 pictures, the 4 + 4 + 1 sprites of the
    // three skins, and 5 accent clocks, 83 in all.
    EXPECT_EQ(compared, 3 * 23 + 9 + 5);
    EXPECT_EQ(test::fileBytes(QDir(root).filePath("themes/paper/notes.txt")), QByteArray("mine"));
}

// One skin at full size: the pictures have the sizes the site expects.
TEST(SiteExport, FullSizePictures) {
    test::ScopedDefaults defaults;
    QTemporaryDir dir;
    SiteExporter::Options options;
    // The scale is left at its default, which the sizes below show to be 2: 1440 points become
    // 2880 pixels. A small widget is (170 + 48) × 2 = 436 pixels wide.
    options.skins = {Skin::kyoto};
    std::ostringstream out, err;
    ASSERT_EQ(SiteExporter::run(dir.path(), envOf({{"KB_RENDER_TIME", fixedTime}}), options, out, err), 0) << err.str();
    const QDir kyoto(QDir(dir.path()).filePath("themes/kyoto"));
    for (const char* whole : {"preset.png", "wallpaper.png", "ornament.png"})
        EXPECT_EQ(pixelsOf(kyoto.filePath(whole)), QSize(2880, 1800)) << whole;
    EXPECT_EQ(pixelsOf(kyoto.filePath("widgets/cpu.png")), QSize(436, 436));
    EXPECT_EQ(pixelsOf(kyoto.filePath("widgets/clock.png")), QSize(796, 436));
    EXPECT_EQ(pixelsOf(kyoto.filePath("sprites/seal.png")), QSize(80, 80));
    EXPECT_EQ(pixelsOf(QDir(dir.path()).filePath("accent/hifi-clock-4.png")), QSize(796, 436));
    // The widget's margin is clear, and the preset is the whole desktop.
    const QImage cpu(kyoto.filePath("widgets/cpu.png"));
    // The margin is 24 points, or 48 pixels, so (10, 10) lies well inside it, while (218, 218) is
    // the middle of the 436-pixel picture.
    EXPECT_EQ(cpu.pixelColor(10, 10).alpha(), 0);
    EXPECT_EQ(cpu.pixelColor(218, 218).alpha(), 255);
    EXPECT_FALSE(QImage(kyoto.filePath("preset.png")).hasAlphaChannel());
}

// Files that cannot be written: each gets a line and the run fails, the run goes on, and a
// temporary accent never replaces the user's own, in memory or in the stored settings.
TEST(SiteExport, UnwritableFilesAndTheUsersAccent) {
    test::ScopedDefaults defaults;
    ThemeAccent::reload();
    ThemeAccent::shared().set(QColor(Qt::magenta), Skin::hifi);
    // Read after the override is set, so these bytes already hold the user's magenta and the later
    // comparison shows whether the run rewrote them.
    const std::optional<QByteArray> stored = test::fileBytes(defaults.dir() + "/defaults.json");
    ASSERT_TRUE(stored);
    QTemporaryDir dir;
    // Three obstacles of different kinds: a file where the accent folder goes, a folder where the
    // document goes, and a file where one skin's widgets folder goes.
    test::writeBytes(QDir(dir.path()).filePath("accent"), "a file where the folder should be");
    QDir().mkpath(QDir(dir.path()).filePath("themes.json"));
    QDir().mkpath(QDir(dir.path()).filePath("themes/paper"));
    test::writeBytes(QDir(dir.path()).filePath("themes/paper/widgets"), "not a folder");
    SiteExporter::Options options;
    options.scale = 0.25;
    // Paper comes first so that its failure precedes hifi; hifi's finished pictures then prove
    // that the run went on.
    options.skins = {Skin::paper, Skin::hifi};
    std::ostringstream out, err;
    EXPECT_EQ(SiteExporter::run(dir.path(), envOf({}), options, out, err), 1);
    // Paper stops at its folder and the accent pictures at theirs, each with one line.
    EXPECT_EQ(out.str(), "exported hifi\n");
    const QString lines = QString::fromStdString(err.str());
    const QString root = QDir::cleanPath(QFileInfo(dir.path()).absoluteFilePath());
    // The whole text is compared, which fixes the order (skin, accents, document) and rules out
    // further lines, such as one for each widget that paper could not write.
    EXPECT_EQ(lines, "kestrelboard: " + root + "/themes/paper/widgets is not a folder\n" +
                         "kestrelboard: " + root + "/accent is not a folder\n" +
                         "kestrelboard: could not write " + root + "/themes.json: themes.json is not a regular file\n");
    EXPECT_TRUE(QFileInfo::exists(QDir(dir.path()).filePath("themes/hifi/widgets/clock.png")));

    // Memory is checked before the reload, which would hide a temporary accent left there. The
    // stored bytes come next, and the reload then shows that they still give the user's colour.
    EXPECT_EQ(ThemeAccent::color(Skin::hifi), QColor(Qt::magenta));
    EXPECT_EQ(test::fileBytes(defaults.dir() + "/defaults.json"), stored);
    ThemeAccent::reload();
    EXPECT_EQ(ThemeAccent::color(Skin::hifi), QColor(Qt::magenta));
    ThemeAccent::reload();
}
