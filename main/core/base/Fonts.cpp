#include "main/core/base/Fonts.h"

#include "platform/Resources.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <span>

namespace kb {

namespace {

// One face shipped in the "Fonts" folder, as Qt registers it. `family` is the name a `Font`
// carries; `qtFamily` and `style` are what QFontDatabase lists for the file (a few files register
// only under their legacy family, "Quicksand Light"). `weight` is the face's place on the weight
// scale used for matching; `qtWeight` the weight Qt registered (Bebas Neue's Book and Regular are
// both 400 in the files, Book sits lighter). `narrow` marks faces drawn condensed.
struct Face {
    const char* family;
    const char* qtFamily;
    const char* style;
    int weight;
    bool italic = false;
    bool narrow = false;
    int qtWeight = 0;  // 0: same as weight
};

constexpr Face kFaces[] = {
    // The system font, default design.
    {"Inter", "Inter", "Thin", 100},
    {"Inter", "Inter", "Extra Light", 200},
    {"Inter", "Inter", "Light", 300},
    {"Inter", "Inter", "Regular", 400},
    {"Inter", "Inter", "Italic", 400, true},
    {"Inter", "Inter", "Medium", 500},
    {"Inter", "Inter", "Semi Bold", 600},
    {"Inter", "Inter", "Bold", 700},
    {"Inter", "Inter", "Bold Italic", 700, true},
    {"Inter", "Inter", "Extra Bold", 800},
    {"Inter", "Inter", "Extra Bold Italic", 800, true},
    {"Inter", "Inter", "Black", 900},
    // Serif design.
    {"Noto Serif", "Noto Serif", "Thin", 100},
    {"Noto Serif", "Noto Serif", "ExtraLight", 200},
    {"Noto Serif", "Noto Serif", "Light", 300},
    {"Noto Serif", "Noto Serif", "Regular", 400},
    {"Noto Serif", "Noto Serif", "Italic", 400, true},
    {"Noto Serif", "Noto Serif", "Medium", 500},
    {"Noto Serif", "Noto Serif", "SemiBold", 600},
    {"Noto Serif", "Noto Serif", "Bold", 700},
    {"Noto Serif", "Noto Serif", "ExtraBold", 800},
    {"Noto Serif", "Noto Serif", "Black", 900},
    // Rounded design.
    {"Quicksand", "Quicksand Light", "Regular", 300},
    {"Quicksand", "Quicksand", "Regular", 400},
    {"Quicksand", "Quicksand Medium", "Regular", 500},
    {"Quicksand", "Quicksand", "Bold", 700},
    // Monospaced design.
    {"JetBrains Mono", "JetBrains Mono", "Thin", 100},
    {"JetBrains Mono", "JetBrains Mono", "ExtraLight", 200},
    {"JetBrains Mono", "JetBrains Mono", "Light", 300},
    {"JetBrains Mono", "JetBrains Mono", "Regular", 400},
    {"JetBrains Mono", "JetBrains Mono", "Medium", 500},
    {"JetBrains Mono", "JetBrains Mono", "SemiBold", 600},
    {"JetBrains Mono", "JetBrains Mono", "Bold", 700},
    {"JetBrains Mono", "JetBrains Mono", "ExtraBold", 800},
    // Condensed width of the sans faces.
    {"Roboto Condensed", "Roboto Condensed", "Light", 300, false, true},
    {"Roboto Condensed", "Roboto Condensed", "Regular", 400, false, true},
    {"Roboto Condensed", "Roboto Condensed", "Italic", 400, true, true},
    {"Roboto Condensed", "Roboto Condensed", "Medium", 500, false, true},
    {"Roboto Condensed", "Roboto Condensed", "Bold", 700, false, true},
    {"Roboto Condensed", "Roboto Condensed", "Bold Italic", 700, true, true},
    // Faces named by PostScript name.
    {"Roboto", "Roboto", "Thin", 250},
    {"Roboto", "Roboto", "Regular", 400},
    {"Roboto", "Roboto", "Medium", 500},
    {"Roboto", "Roboto", "Bold", 700},
    {"Lato", "Lato", "Thin", 200},
    {"Lato", "Lato", "Regular", 400},
    {"Lato", "Lato", "Medium", 500},
    {"Lato", "Lato", "Semibold", 600},
    {"Lato", "Lato", "Bold", 700},
    {"Lato", "Lato", "Heavy", 800},
    {"Lato", "Lato", "Heavy Italic", 800, true},
    {"Bebas Neue", "Bebas Neue", "Book", 350, false, true, 400},
    {"Bebas Neue", "Bebas Neue", "Regular", 400, false, true},
    {"OSP-DIN", "OSP-DIN", "DIN", 500, false, true},
    {"Source Code Pro", "Source Code Pro", "Bold", 700},
    {"Rubik", "Rubik", "Medium", 500},
    {"Rubik", "Rubik", "Bold", 700},
    {"Roboto Slab", "Roboto Slab", "Bold", 700},
    {"Jost", "Jost", "Medium", 500},
    {"Jost", "Jost", "Bold", 700},
    {"Jost", "Jost", "ExtraBold", 800},
    {"Noto Sans", "Noto Sans", "Condensed Black", 900, false, true},
    {"DejaVu Sans", "Kestrelboard DejaVu Sans", "Book", 400},
    {"DejaVu Sans", "Kestrelboard DejaVu Sans", "Bold", 700},
    {"DejaVu Sans Mono", "DejaVu Sans Mono", "Book", 400},
    {"DejaVu Sans Mono", "DejaVu Sans Mono", "Bold", 700},
    {"Anonymous Pro", "Anonymous Pro", "Regular", 400},
    {"Nimbus Mono PS", "Nimbus Mono PS", "Bold", 700},
    {"Cinzel", "Cinzel", "Bold", 700},
    {"Baskervald ADF Std", "Baskervald ADF Std", "Bold", 700},
    {"GFS Didot", "GFS Didot", "Regular", 400},
    {"GFS Didot", "GFS Didot", "Bold", 700},
    {"EB Garamond", "EB Garamond", "12 Italic", 400, true},
    {"C059", "C059", "Bold", 700},
    {"Alfa Slab One", "Alfa Slab One", "Regular", 400},
    {"Kaushan Script", "Kaushan Script", "Regular", 400},
    {"Cabin Sketch", "Cabin Sketch", "Regular", 400},
    {"Permanent Marker", "Permanent Marker", "Regular", 400},
    {"Kalam", "Kalam", "Bold", 700},
    {"Courier Prime", "Courier Prime", "Regular", 400},
    {"Courier Prime", "Courier Prime", "Bold", 700},
    {"Noto Serif CJK JP", "Noto Serif CJK JP", "Regular", 400},
    {"Noto Serif CJK JP", "Noto Serif CJK JP", "Bold", 700},
    {"Noto Sans CJK JP", "Noto Sans CJK JP", "Bold", 700},
};

// Every font name the faces ask for, with the shipped face that looks closest.
struct Substitute {
    const char* name;
    const char* family;
    int weight;
    bool italic = false;
    int stretch = QFont::Unstretched;
};

constexpr Substitute kSubstitutes[] = {
    // The named makers.
    {"BebasNeueRegular", "Bebas Neue", 400},
    {"BebasNeueBook", "Bebas Neue", 350},
    {"DINCondensed-Bold", "OSP-DIN", 500},
    {"SourceCodePro-Bold", "Source Code Pro", 700},
    {"Rubik-Bold", "Rubik", 700},
    {"Rubik-Medium", "Rubik", 500},
    {"RobotoSlab-Bold", "Roboto Slab", 700},
    // Avenir: a geometric humanist sans; Lato has its proportions and every weight.
    {"AvenirNext-UltraLight", "Lato", 200},
    {"AvenirNext-Regular", "Lato", 400},
    {"AvenirNext-Medium", "Lato", 500},
    {"AvenirNext-DemiBold", "Lato", 600},
    {"AvenirNext-Bold", "Lato", 700},
    {"AvenirNext-Heavy", "Lato", 800},
    {"AvenirNext-HeavyItalic", "Lato", 800, true},
    {"Avenir-HeavyOblique", "Lato", 800, true},
    {"AvenirNextCondensed-Medium", "Roboto Condensed", 500},
    {"AvenirNextCondensed-DemiBold", "Roboto Condensed", 600},
    {"AvenirNextCondensed-Bold", "Roboto Condensed", 700},
    // Helvetica Neue and DIN Alternate: neo-grotesque and engineering sans.
    {"HelveticaNeue", "Roboto", 400},
    {"HelveticaNeue-Thin", "Roboto", 250},
    {"HelveticaNeue-Medium", "Roboto", 500},
    {"HelveticaNeue-CondensedBlack", "Noto Sans", 900},
    {"DINAlternate-Bold", "Roboto", 700},
    // Futura: Jost is drawn after it; the condensed cut is Jost narrowed.
    {"Futura-Medium", "Jost", 500},
    {"Futura-Bold", "Jost", 700},
    {"Futura-CondensedExtraBold", "Jost", 800, false, QFont::Condensed},
    // Fixed-width faces. Menlo is itself drawn from DejaVu Sans Mono's ancestor.
    {"Menlo-Regular", "DejaVu Sans Mono", 400},
    {"Menlo-Bold", "DejaVu Sans Mono", 700},
    {"Monaco", "Anonymous Pro", 400},
    {"Courier-Bold", "Nimbus Mono PS", 700},
    // Serif display faces.
    {"Didot", "GFS Didot", 400},
    {"Didot-Bold", "GFS Didot", 700},
    {"HoeflerText-Italic", "EB Garamond", 400, true},
    {"Baskerville-Bold", "Baskervald ADF Std", 700},
    {"Copperplate-Bold", "Cinzel", 700},
    {"Superclarendon-Bold", "C059", 700},
    {"Superclarendon-Black", "Alfa Slab One", 400},
    // Hand-drawn and script faces.
    {"SignPainter-HouseScriptSemibold", "Kaushan Script", 400},
    {"Chalkduster", "Cabin Sketch", 400},
    {"MarkerFelt-Wide", "Permanent Marker", 400},
    {"Noteworthy-Bold", "Kalam", 700},
    {"AmericanTypewriter", "Courier Prime", 400},
    {"AmericanTypewriter-Bold", "Courier Prime", 700},
    // The classic system faces.
    {"Geneva", "DejaVu Sans", 400},
    {"LucidaGrande", "DejaVu Sans", 400},
    {"LucidaGrande-Bold", "DejaVu Sans", 700},
    {"Silom", "Rubik", 700},
    // Japanese.
    {"HiraMinProN-W3", "Noto Serif CJK JP", 400},
    {"HiraMinProN-W6", "Noto Serif CJK JP", 700},
    {"HiraginoSans-W6", "Noto Sans CJK JP", 700},
};

// Families that have no condensed cut of their own but a sans whose condensed cut matches them.
struct CondensedPartner {
    const char* family;
    const char* condensed;
};
constexpr CondensedPartner kCondensedPartners[] = {
    {"Inter", "Roboto Condensed"},
    {"Roboto", "Roboto Condensed"},
    {"Lato", "Roboto Condensed"},
};

constexpr std::array<int, 9> kWeights = {100, 200, 300, 400, 500, 600, 700, 800, 900};

int cssWeight(FontWeight w) {
    const auto i = static_cast<std::size_t>(w);
    return i < kWeights.size() ? kWeights[i] : 400;
}

const char* systemFamily(FontDesign design) {
    switch (design) {
    case FontDesign::serif: return "Noto Serif";
    case FontDesign::rounded: return "Quicksand";
    case FontDesign::monospaced: return "JetBrains Mono";
    case FontDesign::standard: break;
    }
    return "Inter";
}

// CSS font matching on weight: between 400 and 500 look up to 500 first, then lighter, then
// heavier; below 400 lighter first; above 500 heavier first.
int weightDistance(int wanted, int available) {
    const int d = std::abs(available - wanted);
    if (available == wanted) return 0;
    if (wanted >= 400 && wanted <= 500) {
        if (available > wanted && available <= 500) return d;
        if (available < wanted) return 1000 + d;
        return 2000 + d;
    }
    if (wanted < 400) return available < wanted ? d : 1000 + d;
    return available > wanted ? d : 1000 + d;
}

const Face* bestFace(const QString& family, int weight, bool italic) {
    const Face* best = nullptr;
    int bestScore = 0;
    for (const Face& face : kFaces) {
        if (family != QLatin1String(face.family)) continue;
        // The nearer weight wins; at the same weight the face with the asked-for slant.
        const int score = weightDistance(weight, face.weight) * 2 + (face.italic == italic ? 0 : 1);
        if (!best || score < bestScore) {
            best = &face;
            bestScore = score;
        }
    }
    return best;
}

bool hasFaces(const QString& family) {
    return std::any_of(std::begin(kFaces), std::end(kFaces),
                       [&](const Face& f) { return family == QLatin1String(f.family); });
}

const Substitute* substitute(const QString& name) {
    for (const Substitute& s : kSubstitutes)
        if (name == QLatin1String(s.name)) return &s;
    return nullptr;
}

double atLeastMinimum(double size) { return std::max(size, Fonts::minimumSize); }

}  // namespace

Font Font::withSize(double points) const {
    Font f = *this;
    f.size = points;
    return f;
}

Font Font::withWeight(FontWeight w) const {
    Font f = *this;
    f.weight = cssWeight(w);
    return f;
}

namespace {
// The family of the variant files scripts/prepare-tabular-fonts.sh writes.
const QString kTabularSuffix = QStringLiteral(" Tabular");
// Characters a face lacks (arrows, rare symbols) come from this shipped face before any the machine
// happens to have, so they draw the same everywhere. Its files carry a family name of their own
// (scripts/rename-fallback-fonts.sh): under the common name, a machine's DejaVu Sans is drawn instead.
const QString kFallbackFamily = QStringLiteral("Kestrelboard DejaVu Sans");
}  // namespace

QFont Font::qfont(int pixelSize, bool tabularFigures) const {
    QString target = family;
    const bool condensedAsked = stretch < QFont::Unstretched;
    if (condensedAsked) {
        for (const CondensedPartner& p : kCondensedPartners)
            if (target == QLatin1String(p.family)) target = QLatin1String(p.condensed);
    }

    QFont q;
    q.setPixelSize(std::max(1, pixelSize));
    q.setItalic(italic);
    q.setStyleStrategy(QFont::PreferOutline);
    // Light (vertical-only) hinting lays text out with design advances, so widths never depend on
    // the hinting the machine's font configuration asks for.
    q.setHintingPreference(QFont::PreferVerticalHinting);
    const Face* face = hasFaces(target) ? bestFace(target, weight, italic) : nullptr;
    if (!face) {
        // A family this table does not ship: leave the matching to Qt.
        q.setFamilies({family});
        q.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 1, 1000)));
        q.setStretch(std::clamp(stretch, 1, 4000));
        return q;
    }
    QString qtFamily = QString::fromLatin1(face->qtFamily);
    if (tabularFigures && QFontDatabase::hasFamily(qtFamily + kTabularSuffix)) qtFamily += kTabularSuffix;
    q.setFamilies({qtFamily, kFallbackFamily});
    // The style name pins the exact file; an upright face asked for italic is slanted by Qt.
    q.setStyleName(QString::fromLatin1(face->style));
    q.setWeight(static_cast<QFont::Weight>(face->qtWeight ? face->qtWeight : face->weight));
    // With the style name pinned, Qt scales the outlines' width by stretch / 100 whatever width
    // class the file declares. A narrow face already is the condensed width, so it is drawn as
    // designed; other faces are narrowed (or widened) as asked.
    int widthPercent = std::clamp(stretch, 1, 4000);
    if ((face->narrow && condensedAsked) || target != family) widthPercent = QFont::Unstretched;
    q.setStretch(widthPercent);
    return q;
}

namespace Fonts {

int registerFolder(const QString& folder) {
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists()) return 0;
    const QFileInfoList entries =
        dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    int registered = 0;
    for (const QFileInfo& entry : entries) {
        const QString extension = entry.suffix().toLower();
        if (extension != QLatin1String("ttf") && extension != QLatin1String("otf")) continue;
        if (QFontDatabase::addApplicationFont(entry.absoluteFilePath()) >= 0) ++registered;
    }
    return registered;
}

void registerBundled() {
    const QString resources = Resources::directory();
    if (resources.isEmpty()) return;
    registerFolder(resources + QStringLiteral("/fonts"));
    // Menus, alerts and tool tips are the application's own texts too: Qt's default font comes from
    // the shipped system face, not from whatever sans-serif the machine happens to have, and so do
    // the characters that face lacks.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QFont ui = QGuiApplication::font();
        ui.setFamilies({QString::fromLatin1(systemFamily(FontDesign::standard)), kFallbackFamily});
        ui.setStyleName({});
        QGuiApplication::setFont(ui);
    }
}

Font named(const QString& postscriptName, double size) {
    Font f;
    f.requestedName = postscriptName;
    f.size = size;
    if (const Substitute* s = substitute(postscriptName)) {
        f.family = QString::fromLatin1(s->family);
        f.weight = s->weight;
        f.italic = s->italic;
        f.stretch = s->stretch;
        return f;
    }
    f.family = QString::fromLatin1(systemFamily(FontDesign::standard));
    f.weight = QFont::Normal;
    return f;
}

Font system(double size, FontWeight weight, FontDesign design) {
    Font f;
    f.requestedName = QStringLiteral("system");
    f.family = QString::fromLatin1(systemFamily(design));
    f.weight = cssWeight(weight);
    f.size = size;
    return f;
}

Font bebas(double size, bool bold) {
    return named(bold ? QStringLiteral("BebasNeueRegular") : QStringLiteral("BebasNeueBook"), atLeastMinimum(size));
}
Font din(double size) { return named(QStringLiteral("DINCondensed-Bold"), atLeastMinimum(size)); }
Font code(double size) { return named(QStringLiteral("SourceCodePro-Bold"), atLeastMinimum(size)); }
Font rubik(double size, bool bold) {
    return named(bold ? QStringLiteral("Rubik-Bold") : QStringLiteral("Rubik-Medium"), atLeastMinimum(size));
}
Font slab(double size) { return named(QStringLiteral("RobotoSlab-Bold"), atLeastMinimum(size)); }
Font avenir(double size, const QString& weightName) {
    return named(QStringLiteral("AvenirNext-") + weightName, atLeastMinimum(size));
}
Font sf(double size, FontWeight weight, FontDesign design) { return system(atLeastMinimum(size), weight, design); }

bool isTabular(const QFont& font) {
    return !font.families().isEmpty() && font.families().constFirst().endsWith(kTabularSuffix);
}

QStringList knownNames() {
    QStringList names;
    names.reserve(static_cast<qsizetype>(std::size(kSubstitutes)));
    for (const Substitute& s : kSubstitutes) names << QString::fromLatin1(s.name);
    return names;
}

bool isKnown(const QString& postscriptName) { return substitute(postscriptName) != nullptr; }

}  // namespace Fonts
}  // namespace kb
