#pragma once
// The thirty skin definitions, one explicit table in catalogue order: everything the rest of the
// system asks per skin.
#include "main/faces/FaceEnvironment.h"
#include "main/core/Skin.h"
#include "main/core/SkinStyle.h"
#include "main/core/ThemeAccent.h"
#include "main/core/WidgetKinds.h"
#include "main/faces/DesktopBackdrop.h"
#include "main/faces/SharedControls.h"
#include "main/faces/kit/OrnamentGeometry.h"
#include "main/faces/kit/OrnamentSprites.h"
#include "main/skins/OrnamentReach.h"
#include "platform/view/View.h"

#include <QColor>
#include <QMarginsF>
#include <optional>
#include <vector>

namespace kb {

// The named swatches the accent picker offers after "Original".
enum class SwatchSet { light, dark, instrument, neon, overdrive, hifi };

// A skin's wordmark at scale `size`.
using WordmarkMaker = view::View (*)(double size);

struct SkinDefinition {
    Skin skin;
    // The skin's own face of a kind (clock to now playing), or an empty view for the kinds left
    // to the shared faces. Required, as are `dress`, `photoInset`, `style`, `originalAccent`,
    // `chrome` and `wordmark`: the table refuses a definition without them.
    view::View (*face)(Skin skin, WidgetKind kind, const FaceEnvironment& env) = nullptr;
    // What every face of the skin goes into: its default foreground and any paddings.
    view::View (*dress)(Skin skin, WidgetKind kind, const view::View& face) = nullptr;
    // The inset the photo face is given.
    double (*photoInset)(Skin skin) = nullptr;
    // The look the skin-neutral faces (shared kinds, photo, city tag) take, built afresh on every
    // call so that its accent follows the override of the moment.
    SkinStyle (*style)(Skin skin) = nullptr;
    // Whether the accent picker is offered: not for skins whose styles use fixed accents.
    bool acceptsAccent = true;
    // The skin's own accent, shown when no override is set.
    QColor (*originalAccent)(Skin skin) = nullptr;
    SwatchSet swatches = SwatchSet::dark;
    // How the shared faces' progress dials show progress.
    DialFlavor dial = DialFlavor::ring;
    // The face (framed to its tile) in the skin's tile: its panel behind it, offered exactly the
    // face's size, and whatever the skin draws over it or does to the whole (a frame, a tilt).
    // `isPicture` is the host's showsSampleContent: panels that blur what lies behind them draw a
    // form suited to still pictures instead. `backdrop` is what lies under a live window, for a
    // chrome that frosts it (`frostsDesktop`).
    view::View (*chrome)(const view::View& face, Skin skin, std::optional<WidgetKind> kind, bool isPicture,
                         const std::optional<DesktopBackdrop>& backdrop) = nullptr;
    // Whether the chrome shows the desktop picture under a live window: the widget host then reads
    // that picture and hands it over as the backdrop.
    bool frostsDesktop = false;
    // The skin's desktop ornament around its widgets (never called without items); null: none.
    void (*ornament)(QPainter& p, Skin skin, const std::vector<kb::ornament::Item>& items) = nullptr;
    // The inverse clip the decoration sets before calling `ornament`; none for skins that draw
    // across their widgets or clip for themselves.
    std::optional<kb::ornament::Clip> ornamentClip = std::nullopt;
    // How far `ornament` draws beyond each widget's frame, per side in points (top: above it on
    // screen), for the widget that takes the most room (main/skins/OrnamentReach.h): what it hangs
    // on one widget (a plate, marks, a sign, the lead widget's sun). Lines between widgets and
    // figures around the whole group are not counted. Null: nothing beyond any one widget.
    QMarginsF (*ornamentReach)(Skin skin) = nullptr;
    // Where that grows with the widget: how far for a widget of `frame`. Null: as far for every one.
    QMarginsF (*ornamentReachOf)(Skin skin, QSizeF frame) = nullptr;
    // The widget that reach hangs on: every one, or the screen's lead (or first clock) alone.
    OrnamentReach::Holder reachHolder = OrnamentReach::Holder::each;
    // The skin's name drawn as its own logotype at scale `size` (main/faces/kit/WordmarkKit.h).
    WordmarkMaker wordmark = nullptr;
    // The decoration's named colours for the site export (main/tools/SiteOrnament.h); null: none.
    ornament::Palette (*sitePalette)(Skin skin) = nullptr;
    // The decoration's loose pieces drawn one by one, built from what `ornament` draws with (texts
    // of the date or time as of the shared clock); null: none.
    std::vector<ornament::Sprite> (*sprites)(Skin skin) = nullptr;
};

const SkinDefinition& definition(Skin skin);

// The definition's answers, for callers that need one fact.
SkinStyle style(Skin skin);
DialFlavor dial(Skin skin);
bool supportsAccent(Skin skin);
QColor originalAccent(Skin skin);
// How far the skin's desktop ornament draws beyond each of its widgets' frames, per side, in whole
// points (rounded up; top = above the frame on screen): the room a layout leaves around every
// widget so that what the ornament hangs on it stays clear of its neighbours and on the screen.
// Zero where it draws nothing per widget.
QMarginsF ornamentReach(Skin skin);
// The same for a widget of `frame`: never more than for the one that takes the most room.
QMarginsF ornamentReach(Skin skin, QSizeF frame);
// The widget of a screen that reach hangs on.
OrnamentReach::Holder reachHolder(Skin skin);
// The skin's ornament around `items` (frames y down, points) as the desktop decoration paints it:
// frames that are not finite numbers dropped, antialiased, under the skin's inverse clip; nothing
// without items or an ornament. The painter comes back as it was.
void paintOrnament(QPainter& p, Skin skin, const std::vector<ornament::Item>& items);
// The least alpha (of 255) at which a pixel the ornament paints counts as seen: about 6 %, half the
// opacity of the faintest thing a skin draws to be seen (midnight's dot grid, 13 %). A glow's far
// fringe fades below it into a tint no wallpaper lets anyone make out: counted, it would keep a
// group of widgets several points further from the screen's edges for nothing.
inline constexpr int ornamentSeenAlpha = 16;
// The rectangle of what the skin's ornament around `items` (their frames y down, as the decoration
// gets them) leaves seen, in whole points: the box of the pixels it paints at least
// ornamentSeenAlpha opaque when painted as the decoration paints it, at one pixel a point, with
// its clip; nothing beyond `items`' bounds grown by 1024 points counts. What a drawing command
// reaches without leaving a pixel seen (clipped away, transparent, a curve's control points, the
// empty part of a text's box or of a glow's layer) does not count. Null when nothing is seen. A
// few milliseconds for a preset's group: it is painted at a quarter of the size, then again at
// full size in bands along each edge.
QRectF ornamentBounds(Skin skin, const std::vector<ornament::Item>& items);
// The picker's swatches: "Original" first, then the skin's named swatches.
std::vector<AccentChoice> accentChoices(Skin skin);

}  // namespace kb
