#include "main/core/base/Fonts.h"

#include "platform/Resources.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QRawFont>
#include <QSet>
#include <QGlyphRun>
#include <QPainterPath>
#include <QTextLayout>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kb;

namespace {

// Qt names the foundry ("C059 [UKWN]") when the system holds the same family too.
QString withoutFoundry(const QString& family) {
    const qsizetype bracket = family.indexOf(QLatin1String(" ["));
    return bracket < 0 ? family : family.left(bracket);
}

QString fontsFolder() { return Resources::path(QStringLiteral("fonts")); }

QStringList fontFiles() {
    return QDir(fontsFolder()).entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files, QDir::Name);
}

// Registers every shipped file one by one and returns the families those files provide, so a
// face found on the system under the same name does not count.
const QSet<QString>& shippedFamilies() {
    static const QSet<QString> families = [] {
        QSet<QString> set;
        for (const QString& file : fontFiles()) {
            const int id = QFontDatabase::addApplicationFont(QDir(fontsFolder()).filePath(file));
            for (const QString& family : QFontDatabase::applicationFontFamilies(id)) set.insert(family);
        }
        return set;
    }();
    return families;
}

// The face Qt picks for `font` is the one the table names: same family (one of ours), same style.
void expectResolves(const Font& font, const std::string& what) {
    const QFont q = font.qfont(24);
    ASSERT_FALSE(q.families().isEmpty()) << what;
    const QString family = q.families().first();
    EXPECT_TRUE(shippedFamilies().contains(family)) << what << ": " << family.toStdString() << " is not shipped";
    const QFontInfo info(q);
    EXPECT_EQ(withoutFoundry(info.family()), family) << what;
    EXPECT_EQ(info.styleName(), q.styleName()) << what;
    EXPECT_EQ(info.italic(), font.italic) << what;
}

// Unhinted, so the advance is the design width whatever the machine's hinting settings.
double advance(QFont font) {
    font.setHintingPreference(QFont::PreferNoHinting);
    return QFontMetricsF(font).horizontalAdvance(QStringLiteral("Hamburgefonstiv"));
}

}  // namespace

TEST(Fonts, EveryShippedFileRegisters) {
    const QStringList files = fontFiles();
    ASSERT_GT(files.size(), 40);
    EXPECT_EQ(Fonts::registerFolder(fontsFolder()), files.size());
    for (const QString& file : files) {
        const int id = QFontDatabase::addApplicationFont(QDir(fontsFolder()).filePath(file));
        EXPECT_GE(id, 0) << file.toStdString();
    }
}

TEST(Fonts, QtsDefaultFontIsTheShippedSystemFace) {
    // Menus and alerts draw with Qt's default font; it must not be a font of the machine's.
    Fonts::registerBundled();
    const QFont ui = QGuiApplication::font();
    EXPECT_EQ(ui.family(), Fonts::system(13, FontWeight::regular, FontDesign::standard).family);
    // Qt names the foundry ("Inter [RSMS]") when a machine font shares the family name.
    EXPECT_EQ(QFontInfo(ui).family().section(QStringLiteral(" ["), 0, 0),
              Fonts::system(13, FontWeight::regular, FontDesign::standard).family);
    EXPECT_GT(std::max(ui.pointSizeF(), double(ui.pixelSize())), 0);
}

TEST(Fonts, EveryNamedFontResolvesToAShippedFace) {
    const QStringList names = Fonts::knownNames();
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        ASSERT_TRUE(Fonts::isKnown(name));
        const Font font = Fonts::named(name, 20);
        EXPECT_EQ(font.requestedName, name);
        expectResolves(font, name.toStdString());
    }
    // The names the faces use, spot-checked against the table.
    for (const char* name : {"AvenirNext-Medium", "Menlo-Bold", "Didot", "HoeflerText-Italic", "BebasNeueBook",
                             "Futura-Medium", "HiraMinProN-W6", "HiraginoSans-W6", "Silom", "Geneva", "Monaco",
                             "Chalkduster", "SignPainter-HouseScriptSemibold", "Superclarendon-Black"})
        EXPECT_TRUE(Fonts::isKnown(QString::fromLatin1(name))) << name;
}

TEST(Fonts, SubstitutesPickTheIntendedFace) {
    Fonts::registerBundled();
    struct Case { const char* name; const char* family; const char* style; } cases[] = {
        {"AvenirNext-UltraLight", "Lato", "Thin"},
        {"AvenirNext-DemiBold", "Lato", "Semibold"},
        {"AvenirNext-HeavyItalic", "Lato", "Heavy Italic"},
        {"AvenirNextCondensed-DemiBold", "Roboto Condensed", "Bold"},
        {"BebasNeueBook", "Bebas Neue", "Book"},
        {"BebasNeueRegular", "Bebas Neue", "Regular"},
        {"Menlo-Regular", "DejaVu Sans Mono", "Book"},
        {"HelveticaNeue-CondensedBlack", "Noto Sans", "Condensed Black"},
        {"HoeflerText-Italic", "EB Garamond", "12 Italic"},
        {"HiraMinProN-W3", "Noto Serif CJK JP", "Regular"},
        {"Futura-CondensedExtraBold", "Jost", "ExtraBold"},
    };
    for (const auto& c : cases) {
        const QFontInfo info(Fonts::named(QString::fromLatin1(c.name), 20).qfont(20));
        EXPECT_EQ(withoutFoundry(info.family()), QString::fromLatin1(c.family)) << c.name;
        EXPECT_EQ(info.styleName(), QString::fromLatin1(c.style)) << c.name;
    }
}

TEST(Fonts, SystemFontResolvesForEveryWeightAndDesign) {
    shippedFamilies();
    const FontDesign designs[] = {FontDesign::standard, FontDesign::serif, FontDesign::rounded, FontDesign::monospaced};
    const char* families[] = {"Inter", "Noto Serif", "Quicksand", "JetBrains Mono"};
    for (int d = 0; d < 4; ++d) {
        for (int w = 0; w <= static_cast<int>(FontWeight::black); ++w) {
            const Font font = Fonts::system(17, static_cast<FontWeight>(w), designs[d]);
            EXPECT_EQ(font.family, QString::fromLatin1(families[d]));
            EXPECT_EQ(font.weight, 100 * (w + 1));
            const std::string what = std::string(families[d]) + " " + std::to_string(font.weight);
            expectResolves(font, what);
            Font italic = font;
            italic.italic = true;
            expectResolves(italic, what + " italic");
            Font condensed = font;
            condensed.stretch = QFont::Condensed;
            expectResolves(condensed, what + " condensed");
        }
    }
    // Weights land on the nearest face, heavier first above medium.
    EXPECT_EQ(QFontInfo(Fonts::system(17, FontWeight::semibold, FontDesign::rounded).qfont(17)).weight(), 700);
    EXPECT_EQ(QFontInfo(Fonts::system(17, FontWeight::ultraLight, FontDesign::rounded).qfont(17)).weight(), 300);
    EXPECT_EQ(QFontInfo(Fonts::system(17, FontWeight::black, FontDesign::monospaced).qfont(17)).weight(), 800);
}

TEST(Fonts, WidthAndSlantFollowTheRequest) {
    shippedFamilies();
    // The default design has no condensed cut: condensed width uses the condensed sans.
    Font heavy = Fonts::sf(20, FontWeight::heavy);
    heavy.stretch = QFont::Condensed;
    const QFontInfo condensed(heavy.qfont(20));
    EXPECT_EQ(withoutFoundry(condensed.family()), QStringLiteral("Roboto Condensed"));
    EXPECT_EQ(condensed.styleName(), QStringLiteral("Bold"));

    Font boldItalic = Fonts::sf(20, FontWeight::bold);
    boldItalic.italic = true;
    EXPECT_EQ(QFontInfo(boldItalic.qfont(20)).styleName(), QStringLiteral("Bold Italic"));

    // A narrow face is drawn at its own width, asked condensed or not, never squeezed twice.
    const Font din = Fonts::din(40);
    Font dinCondensed = din;
    dinCondensed.stretch = QFont::Condensed;
    EXPECT_NEAR(advance(din.qfont(40)), advance(dinCondensed.qfont(40)), 0.01);
    const Font black = Fonts::named(QStringLiteral("HelveticaNeue-CondensedBlack"), 40);
    const QFont blackAsIs = black.qfont(40);
    Font blackCondensed = black;
    blackCondensed.stretch = QFont::Condensed;
    EXPECT_NEAR(advance(blackAsIs), advance(blackCondensed.qfont(40)), 0.01);
    // The design widths from the font files ("Hamburgefonstiv" at 40 px).
    EXPECT_NEAR(advance(din.qfont(40)), 208.87, 0.6);
    EXPECT_NEAR(advance(blackAsIs), 310.48, 0.6);

    // A face without a narrow cut is narrowed by Qt.
    const double wide = advance(Fonts::named(QStringLiteral("Futura-Bold"), 40).qfont(40));
    Font jostBold = Fonts::named(QStringLiteral("Futura-Bold"), 40);
    jostBold.stretch = QFont::Condensed;
    EXPECT_NEAR(advance(jostBold.qfont(40)) / wide, 0.75, 0.02);
}

TEST(Fonts, MakersNeverGoBelowTheMinimumSize) {
    const std::function<Font(double)> makers[] = {
        [](double s) { return Fonts::bebas(s, true); },
        [](double s) { return Fonts::bebas(s, false); },
        [](double s) { return Fonts::din(s); },
        [](double s) { return Fonts::code(s); },
        [](double s) { return Fonts::rubik(s, true); },
        [](double s) { return Fonts::rubik(s, false); },
        [](double s) { return Fonts::slab(s); },
        [](double s) { return Fonts::avenir(s); },
        [](double s) { return Fonts::avenir(s, QStringLiteral("DemiBold")); },
        [](double s) { return Fonts::sf(s); },
        [](double s) { return Fonts::sf(s, FontWeight::bold, FontDesign::rounded); },
    };
    struct Case { double asked, made; } cases[] = {{8, 10.5}, {0, 10.5}, {-3, 10.5}, {10.5, 10.5}, {10.75, 10.75}, {64, 64}};
    for (const auto& maker : makers)
        for (const auto& c : cases) EXPECT_DOUBLE_EQ(maker(c.asked).size, c.made) << c.asked;
    EXPECT_DOUBLE_EQ(Fonts::minimumSize, 10.5);
    // Named fonts and the plain system font keep the size asked; skins clamp those themselves.
    EXPECT_DOUBLE_EQ(Fonts::named(QStringLiteral("Menlo-Bold"), 8).size, 8);
    EXPECT_DOUBLE_EQ(Fonts::system(8, FontWeight::regular, FontDesign::standard).size, 8);
}

TEST(Fonts, MakersNameTheirFaces) {
    EXPECT_EQ(Fonts::bebas(12, true).requestedName, QStringLiteral("BebasNeueRegular"));
    EXPECT_EQ(Fonts::bebas(12, false).requestedName, QStringLiteral("BebasNeueBook"));
    EXPECT_EQ(Fonts::din(12).requestedName, QStringLiteral("DINCondensed-Bold"));
    EXPECT_EQ(Fonts::code(12).requestedName, QStringLiteral("SourceCodePro-Bold"));
    EXPECT_EQ(Fonts::rubik(12, true).requestedName, QStringLiteral("Rubik-Bold"));
    EXPECT_EQ(Fonts::rubik(12, false).requestedName, QStringLiteral("Rubik-Medium"));
    EXPECT_EQ(Fonts::slab(12).requestedName, QStringLiteral("RobotoSlab-Bold"));
    EXPECT_EQ(Fonts::avenir(12).requestedName, QStringLiteral("AvenirNext-Medium"));
    EXPECT_EQ(Fonts::avenir(12, QStringLiteral("Bold")).requestedName, QStringLiteral("AvenirNext-Bold"));
    EXPECT_EQ(Fonts::sf(12, FontWeight::light, FontDesign::monospaced).family, QStringLiteral("JetBrains Mono"));
    EXPECT_EQ(Fonts::sf(12).weight, 400);
}

TEST(Fonts, UnknownNameFallsBackToTheSystemFace) {
    EXPECT_FALSE(Fonts::isKnown(QStringLiteral("Papyrus")));
    const Font font = Fonts::named(QStringLiteral("Papyrus"), 14);
    EXPECT_EQ(font.requestedName, QStringLiteral("Papyrus"));
    EXPECT_EQ(font.family, Fonts::system(14, FontWeight::regular, FontDesign::standard).family);
    EXPECT_DOUBLE_EQ(font.size, 14);
}

TEST(Fonts, WithSizeAndWeightKeepTheFace) {
    const Font base = Fonts::named(QStringLiteral("AvenirNext-Medium"), 12);
    const Font bigger = base.withSize(10.25);
    EXPECT_DOUBLE_EQ(bigger.size, 10.25);
    EXPECT_EQ(bigger.family, base.family);
    EXPECT_EQ(base.withWeight(FontWeight::heavy).weight, 800);
    EXPECT_EQ(base.withWeight(FontWeight::ultraLight).weight, 100);
}

TEST(Fonts, RegisterFolderTakesTtfAndOtfInAnyCaseOnly) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString source = QDir(fontsFolder()).filePath(QStringLiteral("KaushanScript-Regular.otf"));
    ASSERT_TRUE(QFile::exists(source));
    ASSERT_TRUE(QFile::copy(source, dir.filePath(QStringLiteral("Capital.TTF"))));
    ASSERT_TRUE(QFile::copy(source, dir.filePath(QStringLiteral(".hidden.Otf"))));
    ASSERT_TRUE(QFile::copy(source, dir.filePath(QStringLiteral("Web.woff"))));
    ASSERT_TRUE(QFile::copy(source, dir.filePath(QStringLiteral("NoExtension"))));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("nested")));
    ASSERT_TRUE(QFile::copy(source, dir.filePath(QStringLiteral("nested/Deep.ttf"))));
    QFile broken(dir.filePath(QStringLiteral("Broken.ttf")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a font");
    broken.close();

    EXPECT_EQ(Fonts::registerFolder(dir.path()), 2);
    EXPECT_EQ(Fonts::registerFolder(dir.filePath(QStringLiteral("missing"))), 0);
    EXPECT_EQ(Fonts::registerFolder(QString()), 0);
}

TEST(Fonts, RegisterBundledMakesTheFacesAvailable) {
    Fonts::registerBundled();
    QSet<QString> families;
    for (const QString& family : QFontDatabase::families()) families.insert(withoutFoundry(family));
    for (const char* family : {"Inter", "Lato", "Jost", "Noto Serif CJK JP", "Bebas Neue", "OSP-DIN"})
        EXPECT_TRUE(families.contains(QString::fromLatin1(family))) << family;
}

TEST(Fonts, JapaneseFacesHoldEveryCharacterTheFacesDraw) {
    Fonts::registerBundled();
    // The kanji the Kyoto faces draw, kana, and the Latin the same faces show beside them.
    const QString text = QStringLiteral(
        "の一三中予二五京今付信充収受四土奏定寂憶放日晴曇曜月木机水池済演火番穫算終網蔵記送都金雨雪雷電霧静音"
        "あいうえおかきくけこアイウエオカキクケコー・。、「」0123456789:% CPU Kyoto");
    for (const char* name : {"HiraMinProN-W3", "HiraMinProN-W6", "HiraginoSans-W6"}) {
        // QRawFont is the one face, without Qt's per-character fallback.
        const QRawFont face = QRawFont::fromFont(Fonts::named(QString::fromLatin1(name), 20).qfont(20));
        ASSERT_TRUE(face.familyName().contains(QLatin1String("CJK JP"))) << name;
        for (const char32_t c : text.toUcs4())
            EXPECT_TRUE(face.supportsCharacter(c)) << name << " lacks U+" << std::hex << static_cast<unsigned>(c);
    }
}

// What Qt draws for a face is the shipped file itself, even where the system holds fonts of the same
// family and style (the font configuration tests/fixtures/impostor-fonts stands for such a system).
TEST(Fonts, ShippedFilesWinOverSystemFacesOfTheSameName) {
    Fonts::registerBundled();
    struct Case { Font font; const char* file; } cases[] = {
        {Fonts::sf(40, FontWeight::bold), "Inter-Bold.otf"},
        {Fonts::sf(40, FontWeight::bold, FontDesign::serif), "NotoSerif-Bold.ttf"},
        {Fonts::avenir(40, QStringLiteral("Regular")), "Lato-Regular.ttf"},
        {Fonts::named(QStringLiteral("Geneva"), 40), "DejaVuSans.ttf"},
    };
    const QString text = QStringLiteral("FULL MOON 0123456789 wide");
    for (const auto& c : cases) {
        const QFont q = c.font.qfont(40);
        const QRawFont file(QDir(fontsFolder()).filePath(QString::fromLatin1(c.file)), 40, q.hintingPreference());
        ASSERT_TRUE(file.isValid()) << c.file;
        const QFontMetricsF drawn(q);
        for (const QChar ch : text) {
            const QList<quint32> glyph = file.glyphIndexesForString(QString(ch));
            ASSERT_EQ(glyph.size(), 1);
            EXPECT_NEAR(drawn.horizontalAdvance(ch), file.advancesForGlyphIndexes(glyph).first().x(), 1e-3)
                << c.file << " '" << QString(ch).toStdString() << "'";
        }
    }
}

// A character a shipped face lacks is drawn from the shipped fallback file, never from a machine font
// that shares the fallback's family name (the impostor configuration holds a "DejaVu Sans" whose
// "▸" is another glyph). Qt's default font, which menus and alerts draw with, falls back the same way.
TEST(Fonts, MissingCharactersComeFromTheShippedFallback) {
    Fonts::registerBundled();
    const QString text = QString::fromUtf8("Location access is off. Set a city in Kestrelboard Settings ▸ Weather.");
    const qsizetype at = text.indexOf(QChar(0x25B8));
    QFont ui = QGuiApplication::font();
    ui.setPixelSize(26);
    struct Case { QFont font; const char* fallback; } cases[] = {
        {Fonts::sf(13, FontWeight::regular).qfont(26), "DejaVuSans.ttf"},
        {Fonts::sf(13, FontWeight::bold).qfont(26), "DejaVuSans-Bold.ttf"},
        {Fonts::sf(13, FontWeight::regular, FontDesign::serif).qfont(26), "DejaVuSans.ttf"},
        {Fonts::sf(13, FontWeight::medium, FontDesign::rounded).qfont(26), "DejaVuSans.ttf"},
        {Fonts::avenir(13, QStringLiteral("Medium")).qfont(26), "DejaVuSans.ttf"},
        {Fonts::bebas(13, true).qfont(26), "DejaVuSans.ttf"},
        {Fonts::named(QStringLiteral("Futura-Bold"), 13).qfont(26), "DejaVuSans-Bold.ttf"},
        {ui, "DejaVuSans.ttf"},
    };
    for (const auto& c : cases) {
        const std::string what = c.font.family().toStdString() + " " + std::to_string(c.font.weight());
        ASSERT_FALSE(QRawFont::fromFont(c.font).supportsCharacter(text.at(at))) << what << " has the character itself";
        QTextLayout layout(text, c.font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns(int(at), 1);
        ASSERT_EQ(runs.size(), 1) << what;
        ASSERT_EQ(runs.first().glyphIndexes().size(), 1) << what;
        const QRawFont drawn = runs.first().rawFont();
        const QRawFont file(QDir(fontsFolder()).filePath(QString::fromLatin1(c.fallback)), 26,
                            c.font.hintingPreference());
        ASSERT_TRUE(file.isValid()) << c.fallback;
        const QList<quint32> glyph = file.glyphIndexesForString(text.mid(at, 1));
        ASSERT_EQ(glyph.size(), 1);
        EXPECT_EQ(drawn.styleName(), file.styleName()) << what;
        EXPECT_EQ(drawn.pathForGlyph(runs.first().glyphIndexes().first()), file.pathForGlyph(glyph.first()))
            << what << " draws the character from " << drawn.familyName().toStdString();
    }
}
