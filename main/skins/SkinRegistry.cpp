#include "main/skins/SkinRegistry.h"

#include "main/skins/glass/GlassSkins.h"
#include "main/skins/minimal/MinimalSkins.h"
#include "main/skins/night/NightSkins.h"

#include <QtGlobal>
#include <iterator>

namespace kb {

namespace {

// Written out, not registered by the skins themselves: a static library drops a file nothing
// refers to, and its skin with it.
const SkinDefinition* table() {
    static const SkinDefinition definitions[] = {
        SkinDefinition{Skin::paper},
        SkinDefinition{Skin::neon},
        SkinDefinition{Skin::bauhaus},
        SkinDefinition{Skin::grove},
        SkinDefinition{Skin::aero},
        SkinDefinition{Skin::classic},
        SkinDefinition{Skin::overdrive},
        SkinDefinition{Skin::hifi},
        SkinDefinition{Skin::groove},
        SkinDefinition{Skin::chalk},
        SkinDefinition{Skin::quest},
        GlassSkin::definition(),
        SkinDefinition{Skin::cockpit},
        SkinDefinition{Skin::apollo},
        SkinDefinition{Skin::abyss},
        SkinDefinition{Skin::atlas},
        SkinDefinition{Skin::kyoto},
        SkinDefinition{Skin::cork},
        MinimalSkin::definition(Skin::polar),
        MinimalSkin::definition(Skin::mono),
        MinimalSkin::definition(Skin::slate),
        MinimalSkin::definition(Skin::lumen),
        MinimalSkin::definition(Skin::field),
        MinimalSkin::definition(Skin::fieldDark),
        NightSkin::definition(Skin::obsidian),
        NightSkin::definition(Skin::midnight),
        NightSkin::definition(Skin::pulse),
        NightSkin::definition(Skin::prism),
        NightSkin::definition(Skin::carbon),
        NightSkin::definition(Skin::velvet),
    };
    static_assert(std::size(definitions) == allSkins.size());
    return definitions;
}

}  // namespace

const SkinDefinition& definition(Skin skin) {
    const SkinDefinition& d = table()[static_cast<std::size_t>(skin)];
    Q_ASSERT(d.skin == skin);
    return d;
}

}  // namespace kb
