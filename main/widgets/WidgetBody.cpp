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

Skin drawnSkin(const WidgetConfig& config) { return SkinFaces::drawnSkin(config.skin, config.kind); }

View widgetFace(const WidgetConfig& config, const FaceEnvironment& environment, SkinFaces::State* state,
                const std::optional<DesktopBackdrop>& under) {
    const Skin skin = drawnSkin(config);
    const QSizeF base = size(sizeClass(config.skin, config.kind));
    // The face is framed to the tile before the chrome goes behind it: the chrome is offered the
    // face's size, so a face smaller than its tile would otherwise get a panel of its own size.
    // A clock that follows another city wears its tag on the face at base size, inside the chrome.
    if (SkinFaces::hasFace(skin, config.kind))
        return TileChrome::skinTile(CityTag::over(SkinFaces::face(config.skin, config.kind, environment, state).frame(base.width(), base.height()),
                                                  style(config.skin), config.kind, config.city),
                                    skin, config.kind, environment.showsSampleContent, under)
            .id(QStringLiteral("face"));
    // No face at all for this kind (should not happen once the minimal look is complete): a plain
    // labelled tile, so a widget is never invisible.
    const SkinStyle st = style(config.skin);
    const QColor panel = isLight(config.skin) ? QColor(244, 242, 238) : QColor(30, 31, 35);
    return vstack(HAlign::center, 6, {
               symbol(symbol(config.kind)).font(st.title(30)).foreground(st.accent),
               text(title(config.kind)).font(st.title(17)).foreground(st.ink).lineLimit(1).minimumScaleFactor(0.6),
               text(title(config.skin)).font(st.body(11)).foreground(st.soft).lineLimit(1),
           })
        .padding(st.inset > 0 ? st.inset : 14)
        .frame(base.width(), base.height())
        .background(Paint(panel), widgetShape())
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
