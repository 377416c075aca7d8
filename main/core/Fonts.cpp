// Provisional font makers: every request resolves to DejaVu Sans until the substitution table and
// the shipped font files land.
#include "main/core/Fonts.h"

#include <algorithm>

namespace kb {

Font Font::withSize(double points) const { Font f = *this; f.size = points; return f; }
Font Font::withWeight(FontWeight w) const {
    static constexpr int weights[] = {100, 200, 300, 400, 500, 600, 700, 800, 900};
    Font f = *this;
    f.weight = weights[static_cast<int>(w)];
    return f;
}
QFont Font::qfont(int pixelSize) const {
    QFont q(family);
    q.setPixelSize(std::max(1, pixelSize));
    q.setWeight(static_cast<QFont::Weight>(weight));
    q.setItalic(italic);
    q.setStretch(stretch);
    return q;
}

namespace Fonts {

namespace {
Font make(const QString& name, double size, int weight = QFont::Normal) {
    Font f;
    f.requestedName = name;
    f.family = QStringLiteral("DejaVu Sans");
    f.weight = weight;
    f.size = size;
    return f;
}
double atLeastMinimum(double size) { return std::max(size, minimumSize); }
}  // namespace

void registerBundled() {}
int registerFolder(const QString&) { return 0; }
Font bebas(double size, bool bold) { return make(bold ? "BebasNeueRegular" : "BebasNeueBook", atLeastMinimum(size)); }
Font din(double size) { return make("DINCondensed-Bold", atLeastMinimum(size), QFont::Bold); }
Font code(double size) { return make("SourceCodePro-Bold", atLeastMinimum(size), QFont::Bold); }
Font rubik(double size, bool bold) { return make(bold ? "Rubik-Bold" : "Rubik-Medium", atLeastMinimum(size)); }
Font slab(double size) { return make("RobotoSlab-Bold", atLeastMinimum(size), QFont::Bold); }
Font avenir(double size, const QString& weightName) { return make("AvenirNext-" + weightName, atLeastMinimum(size)); }
Font sf(double size, FontWeight weight, FontDesign design) { return system(atLeastMinimum(size), weight, design); }
Font named(const QString& postscriptName, double size) { return make(postscriptName, size); }
Font system(double size, FontWeight weight, FontDesign) { return make("system", size).withWeight(weight); }
QStringList knownNames() { return {}; }
bool isKnown(const QString&) { return false; }

}  // namespace Fonts
}  // namespace kb
