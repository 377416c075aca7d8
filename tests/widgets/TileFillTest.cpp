// Every widget's panel fills its tile, less the inset its skin's panel keeps, and the face stays on
// the panel: for every skin, kind and size, with sample data and with none, on a widget and on a
// preview sheet.
#include "main/core/WidgetConfig.h"
#include "main/services/EventsService.h"
#include "main/services/NowPlayingService.h"
#include "main/services/SystemMonitor.h"
#include "main/services/WeatherService.h"
#include "main/skins/cork/CorkChrome.h"
#include "main/tools/PreviewRenderer.h"
#include "main/widgets/WidgetBody.h"
#include "platform/view/Layout.h"
#include "tests/support/FaceStates.h"
#include "tests/support/KeptPictures.h"
#include "tests/support/LayoutSupport.h"
#include "tests/skins/SampleServices.h"

#include <gtest/gtest.h>

using namespace kb;
using namespace kb::view;

namespace {

// The layout identifier of a skin's panel and how far it stands inside the tile. A tile without a
// panel (no id) holds its face inside the tile itself.
struct Recipe {
    QString id;
    double inset;
    std::optional<double> farInset = std::nullopt;  // bottom and trailing, when they differ
    std::optional<double> sideInset = std::nullopt;  // leading and trailing, when they differ from top and bottom
};
Recipe recipe(Skin skin, WidgetKind kind) {
    switch (skin) {
    case Skin::neon: return kind == WidgetKind::clock ? Recipe{} : Recipe{"neon.card", 5};
    case Skin::glass: return {"glass.pane", 3};
    case Skin::abyss: return {"abyss.hull", 3};
    case Skin::apollo: return {"apollo.panel", 3};
    case Skin::cockpit: return {"cockpit.bezel", 3};
    case Skin::overdrive: return {"overdrive.panel", 4};
    case Skin::classic: return {"classic.window", 3, 5};  // room for the shadow below and right
    case Skin::kyoto: return {"kyoto.scroll", 3};  // the rods' span; the mounting stands 9 in at the sides
    case Skin::cork: {  // the kind's scrap of paper, a receipt narrower than it is short
        const view::EdgeInsets in = CorkSkin::Paper::padding(CorkSkin::scrap(kind).kind);
        return {"cork.scrap", in.top, std::nullopt, in.leading};
    }
    case Skin::bauhaus: return {"bauhaus.card", 4};
    case Skin::grove: return {"grove.pane", 4};
    case Skin::groove: return {"groove.tile", 4};
    case Skin::quest: return {"quest.window", 5};
    case Skin::hifi: return {"hifi.faceplate", 3};
    case Skin::aero: return {"aero.glass", 5};
    case Skin::atlas: return {"atlas.legend", 5};
    case Skin::mono: return {"minimal.panel", 0};
    case Skin::polar: return {"minimal.panel", 4};
    case Skin::field: case Skin::fieldDark: return {"minimal.panel", 5};
    case Skin::slate: case Skin::lumen: return {"minimal.panel", 6};
    case Skin::midnight: return {"night.panel", 6};
    case Skin::velvet: return {"night.panel", 5};
    case Skin::obsidian: case Skin::pulse: case Skin::prism: case Skin::carbon: return {"night.panel", 4};
    case Skin::paper: return {QString(), 0};  // no panel: the face is printed on the tile itself
    case Skin::chalk: return {QString(), 0};  // no panel: the face is chalked on the tile itself
    default: ADD_FAILURE() << "no panel for " << rawValue(skin).toStdString(); return {};
    }
}

struct Tile {
    QRectF tile, panel;
    std::vector<DumpEntry> drawn;  // what the face draws: its leaves that take room
};

// The tile that starts at dump entry `at` (the one identified "face"): the face is the tile's
// content, the panel the chrome behind it.
Tile tileAt(const std::vector<DumpEntry>& d, size_t at, const QString& panelId) {
    Tile t;
    t.tile = d[at].rect;
    const int depth = d[at].depth;
    size_t end = at + 1;
    while (end < d.size() && d[end].depth > depth) ++end;
    // Under the tile: the chrome's layers (background first), then the framed face.
    size_t face = end, panel = end;
    for (size_t i = at + 1; i < end; ++i) {
        if (!panelId.isEmpty() && d[i].identifier == panelId && t.panel.isNull()) t.panel = d[i].rect, panel = i;
        if (d[i].depth == depth + 2) face = i;
    }
    // A chrome that does something to the whole tile (cork's tilt) wraps the panel and the face
    // once more: the face is the last layer beside the panel, not the layer holding both.
    auto subtreeEnd = [&](size_t i) {
        size_t e = i + 1;
        while (e < end && d[e].depth > d[i].depth) ++e;
        return e;
    };
    while (face < end && panel < end && face < panel && panel < subtreeEnd(face)) {
        size_t inner = end;
        for (size_t i = face + 1; i < subtreeEnd(face); ++i)
            if (d[i].depth == d[face].depth + 1) inner = i;
        face = inner;
    }
    for (size_t i = face + 1; i < end; ++i) {
        const bool leaf = i + 1 == end || d[i + 1].depth <= d[i].depth;
        if (leaf && d[i].kind != "Spacer" && !d[i].rect.isEmpty()) t.drawn.push_back(d[i]);
    }
    return t;
}

// Rectangles as text, so a failure shows them.
std::string str(const QRectF& r) {
    const auto n = [](double v) { return QString::number(v, 'g', 12); };
    return QStringLiteral("[%1,%2 %3x%4]").arg(n(r.x()), n(r.y()), n(r.width()), n(r.height())).toStdString();
}

bool inside(const QRectF& outer, const QRectF& inner) { return outer.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(inner); }

std::string describe(const DumpEntry& e) {
    return QStringLiteral("%1 #%2 '%3' ").arg(e.kind, e.identifier, e.text.left(24)).toStdString() + str(e.rect);
}

// The photo face keeps its own outer inset, drawn 3 points in where the skin gives it none: over
// the edge of the minimal panels (which stand 4 to 6 points in) the picture covers the panel.
QRectF faceBound(const Tile& t, WidgetKind kind) {
    if (kind == WidgetKind::photo) return t.tile.adjusted(3, 3, -3, -3);
    return t.panel.isNull() ? t.tile : t.panel;
}

void expectFilled(const Tile& t, QRectF tile, const Recipe& r, WidgetKind kind, const std::string& name) {
    EXPECT_EQ(str(t.tile), str(tile)) << name;
    const double i = r.inset;
    if (r.id.isEmpty())
        EXPECT_TRUE(t.panel.isNull()) << name;
    else
        EXPECT_EQ(str(t.panel), str(tile.adjusted(r.sideInset.value_or(i), i, -r.farInset.value_or(r.sideInset.value_or(i)),
                                                  -r.farInset.value_or(i))))
            << name;
    for (const DumpEntry& e : t.drawn)
        EXPECT_TRUE(inside(faceBound(t, kind), e.rect)) << name << ": " << describe(e);
}

}  // namespace

TEST(TileFill, PanelFillsTheTileAndHoldsTheFace) {
    test::SampleServices sample;
    test::EmptyServices empty;
    const std::pair<const char*, const FaceEnvironment*> states[] = {{"sample", &sample.env}, {"empty", &empty.env}};
    for (const auto& [state, env] : states)
        for (Skin skin : allSkins)
            for (WidgetKind kind : allWidgetKinds)
                for (WidgetScale scale : allWidgetScales) {
                    const WidgetConfig config(kind, skin, scale, QPointF());
                    const std::string name = std::string(state) + " " + rawValue(skin).toStdString() + "/" +
                                             rawValue(kind).toStdString() + " ×" + std::to_string(config.effectiveScale());
                    const Recipe r = recipe(skin, kind);
                    const Layout l = layout(widgetBody(config, false, *env), config.size(), test::exact());
                    EXPECT_EQ(l.frame("body"), QRectF(QPointF(), config.size())) << name;
                    // Inside the body's scale the tile is drawn at its base size from the top-left corner.
                    const QSizeF base = size(sizeClass(skin, kind));
                    const std::vector<DumpEntry> d = l.dump();
                    size_t at = 0;
                    while (at < d.size() && d[at].identifier != "face") ++at;
                    ASSERT_LT(at, d.size()) << name;
                    expectFilled(tileAt(d, at, r.id), QRectF(QPointF(), base), r, kind, name);
                }
}

TEST(TileFill, PreviewSheetsGoTheSameWay) {
    test::SampleServices sample;
    for (Skin skin : allSkins) {
        const PreviewRenderer::SheetLayout sheet = PreviewRenderer::sheetLayout(skin);
        const Layout l = layout(PreviewRenderer::sheet(skin, sample.env), sheet.size, test::exact());
        const std::vector<DumpEntry> d = l.dump();
        for (const PreviewRenderer::SheetCell& cell : sheet.cells) {
            const std::string name = rawValue(skin).toStdString() + "/" + rawValue(cell.kind).toStdString();
            size_t at = 0;
            while (at < d.size() && d[at].identifier != rawValue(cell.kind)) ++at;
            while (at < d.size() && d[at].identifier != "face") ++at;
            ASSERT_LT(at, d.size()) << name;
            const Recipe r = recipe(skin, cell.kind);
            const Tile t = tileAt(d, at, r.id);
            expectFilled(t, cell.frame, r, cell.kind, name);
        }
    }
}

TEST(TileFill, AClockWithACityWearsItsTagInsideTheTile) {
    test::SampleServices sample;
    for (Skin skin : {Skin::glass, Skin::slate, Skin::obsidian, Skin::mono, Skin::paper}) {
        for (WidgetKind kind : {WidgetKind::clock, WidgetKind::calendar}) {
            for (WidgetScale scale : {WidgetScale::small, WidgetScale::large}) {
                WidgetConfig config(kind, skin, scale, QPointF());
                config.city = QStringLiteral("Tokyo");
                const Layout l = layout(widgetBody(config, false, sample.env), config.size(), test::exact());
                const std::string name = rawValue(skin).toStdString() + "/" + rawValue(kind).toStdString();
                const std::optional<QRectF> tag = l.frame("cityTag");
                if (kind != WidgetKind::clock) {
                    EXPECT_FALSE(tag) << name << ": only clocks wear the tag";
                    continue;
                }
                ASSERT_TRUE(tag) << name;
                // In the lower trailing corner of the tile at base size (the widget's scale grows both).
                const QRectF tile = *l.frame("face");
                EXPECT_TRUE(tile.contains(*tag)) << name;
                EXPECT_GT(tag->center().x(), tile.center().x()) << name;
                EXPECT_GT(tag->center().y(), tile.center().y()) << name;
                if (scale == WidgetScale::large)  // for looking at, with KB_RENDER_DIR set
                    test::keep(renderImage(widgetBody(config, false, sample.env), config.size(), 2),
                               QStringLiteral("city-tag-%1.png").arg(rawValue(skin)));
            }
        }
    }
}
