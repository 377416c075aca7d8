#include "main/widgets/WidgetBody.h"

#include "main/core/base/Color.h"
#include "main/faces/CityTag.h"
#include "main/skins/SkinRegistry.h"
#include "main/core/SkinStyle.h"
#include "main/skins/SkinChrome.h"
#include "main/skins/SkinFaces.h"

namespace kb {

using namespace kb::view;

namespace {
Shape widgetShape() { return Shape::roundedRect(widgetCornerRadius); }

// A window cannot blur what lies behind it on X11 in general: a dark translucent pane stands in.
const QColor kGlassTint = QColor::fromRgbF(0.11f, 0.11f, 0.12f, 0.72f);

View backdrop(const WidgetConfig& config) {
    switch (config.backdrop) {
    case Backdrop::none: return shape(widgetShape()).fill(isLight(config.skin) ? white(0.012) : black(0.012));
    case Backdrop::dim: return shape(widgetShape()).fill(black(0.38));
    case Backdrop::glass: return shape(widgetShape()).fill(kGlassTint);
    }
    return {};
}
}  // namespace

View widgetFace(const WidgetConfig& config, const FaceEnvironment& environment, SkinFaces::State* state,
                const std::optional<DesktopBackdrop>& under) {
    const QSizeF base = size(sizeClass(config.skin, config.kind));
    // The face is framed to the tile before the chrome goes behind it: the chrome is offered the
    // face's size, so a face smaller than its tile would otherwise get a panel of its own size.
    // A clock that follows another city wears its tag on the face at base size, inside the chrome.
    const View face = SkinFaces::face(config.skin, config.kind, environment, state).frame(base.width(), base.height());
    return TileChrome::skinTile(CityTag::over(face, style(config.skin), config.kind, config.city), config.skin, config.kind,
                                environment.showsSampleContent, under)
        .id(QStringLiteral("face"));
}

View widgetBody(const WidgetConfig& config, bool editing, const FaceEnvironment& environment, bool motionActive,
                SkinFaces::State* state, const std::optional<DesktopBackdrop>& under) {
    FaceEnvironment inner = environment;
    inner.widgetConfig = config;
    const QSizeF base = size(sizeClass(config.skin, config.kind));
    const QSizeF full = config.size();
    const double k = config.effectiveScale();

    Views layers;
    layers.push_back(backdrop(config));
    layers.push_back(widgetFace(config, inner, state, under).opacity(config.opacity));
    if (config.border) layers.push_back(shape(widgetShape()).strokeBorder(white(0.22), 1));
    if (editing) layers.push_back(arrangeOverlay());
    return zstack(Alignment::center, std::move(layers))
        .frame(base.width(), base.height())
        .motionActive(motionActive)
        .scaleEffect(k, UnitPoint::topLeading)
        .frame(full.width(), full.height(), Alignment::topLeading)
        .id(QStringLiteral("body"));
}

View arrangeOverlay() {
    StrokeStyle dashed;
    dashed.lineWidth = 1.5;
    dashed.cap = Qt::FlatCap;
    dashed.join = Qt::MiterJoin;
    dashed.miterLimit = 10;
    dashed.dash = {6, 4};
    return roundedRectangle(16)
        .strokeBorder(white(0.75), dashed)
        .background(Paint(white(0.05)), Shape::roundedRect(16))
        .id(QStringLiteral("arrange"));
}

}  // namespace kb
