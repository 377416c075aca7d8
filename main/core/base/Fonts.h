#pragma once
// The application's fonts: registration of the files shipped in the resource folder "Fonts", the
// named font makers, and the table that maps every font name the faces use (PostScript names such
// as "AvenirNext-Medium", and the system font by weight and design) to a shipped, freely licensed
// family that looks closest.
//
// Sizes are in points, and one point is one logical pixel. A `Font` keeps its fractional size
// (10.5 stays 10.5); the text layer of the view kit turns it into a QFont for a paint device.
#include <QFont>
#include <QString>
#include <QStringList>
#include <functional>

namespace kb {

enum class FontWeight { ultraLight, thin, light, regular, medium, semibold, bold, heavy, black };
enum class FontDesign { standard, serif, rounded, monospaced };

struct Font {
    QString requestedName;  // the name a face asked for ("Menlo-Bold"; "system" for the system font)
    QString family;         // the registered family it resolves to
    int weight = QFont::Normal;  // CSS-style weight, 100 to 900 (QFont::Weight values; a face
                                 // between steps, such as Bebas Neue Book at 350, sits in between)
    bool italic = false;
    int stretch = QFont::Unstretched;  // QFont::Stretch percentage
    double size = 10.5;                // points = logical pixels, fractional kept

    Font withSize(double points) const;
    Font withWeight(FontWeight w) const;
    // A QFont of this face at `pixelSize` pixels (callers that scale handle the fraction). It
    // names the exact shipped face (family and style name) nearest to `weight` and `italic`; an
    // upright face asked for italic is slanted by Qt. A stretch below 100 on a family without a
    // condensed cut (Inter, Roboto, Lato) switches to Roboto Condensed; faces drawn condensed
    // stay at their own width; any other family is narrowed or widened by Qt.
    // With `tabularFigures`, a face that has its own tabular figures gets the shipped variant
    // file that draws them (family "<family> Tabular", see Fonts::isTabular).
    QFont qfont(int pixelSize, bool tabularFigures = false) const;
    bool operator==(const Font&) const = default;
};

// A font maker: point size in, font out.
using FontMaker = std::function<Font(double size)>;

namespace Fonts {

inline constexpr double minimumSize = 10.5;

// Registers every .ttf/.otf file (extension in any case) directly inside the resource folder's
// "Fonts" subfolder, for this process only. Failures are silent.
void registerBundled();
// As registerBundled, for a given folder; returns how many files registered (for tests).
int registerFolder(const QString& folder);

// The named makers; each uses the larger of the size asked for and minimumSize.
Font bebas(double size, bool bold);
Font din(double size);
Font code(double size);
Font rubik(double size, bool bold);
Font slab(double size);
Font avenir(double size, const QString& weightName = QStringLiteral("Medium"));
Font sf(double size, FontWeight weight = FontWeight::regular, FontDesign design = FontDesign::standard);

// A font by PostScript name (what skins use when they name a font themselves), at exactly `size`
// (skins apply minimumSize themselves). An unknown name resolves to the system font's substitute.
Font named(const QString& postscriptName, double size);
// The font a system-font request resolves to at a weight and design.
Font system(double size, FontWeight weight, FontDesign design);

// Whether `font` is a tabular-figures variant: its figures are already equally wide.
bool isTabular(const QFont& font);

// Every PostScript name the substitution table knows (for tests and tools).
QStringList knownNames();
// Whether `name` is in the table.
bool isKnown(const QString& postscriptName);

}  // namespace Fonts
}  // namespace kb
