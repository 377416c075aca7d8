#include "main/themes/Presets.h"

namespace kb {

namespace {

using K = WidgetKind;
constexpr WidgetScale L = WidgetScale::large;
constexpr WidgetScale H = WidgetScale::huge;

Composition spots(std::initializer_list<Spot> list) { return Composition{std::vector<Spot>(list)}; }

Composition slateGrid() {
    return Composition::tiled({
        {K::clock, 0, 0}, {K::weather, 2, 0}, {K::battery, 4, 0},
        {K::cpu, 0, 1}, {K::memory, 1, 1}, {K::nowPlaying, 2, 1}, {K::events, 4, 1},
        {K::network, 0, 2}, {K::disk, 2, 2}, {K::downloads, 3, 2}, {K::processes, 4, 2},
    });
}

Composition fieldSpots() {
    return spots({
        {K::clock, -580, -340}, {K::cpu, -210, -340}, {K::memory, -20, -340}, {K::weather, 170, -340},
        {K::calendar, -580, -130}, {K::network, -390, -130}, {K::disk, -20, -130}, {K::battery, 170, -130},
        {K::events, 360, -130}, {K::processes, -580, 80}, {K::downloads, -390, 80}, {K::nowPlaying, -200, 80},
        {K::quote, 170, 80},
    });
}

}  // namespace

Composition preset(Skin skin) {
    switch (skin) {
    case Skin::paper:
        return spots({
            {K::clock, -640, -280}, {K::weather, -270, -280}, {K::calendar, 100, -280}, {K::events, 290, -280},
            {K::processes, 480, -280}, {K::cpu, -640, -90}, {K::memory, -450, -90}, {K::disk, -260, -90},
            {K::battery, -70, -90}, {K::network, 120, -90}, {K::photo, 490, -90}, {K::nowPlaying, -640, 100},
            {K::downloads, -270, 100}, {K::quote, 100, 100},
        });
    case Skin::neon:
        return spots({
            {K::clock, -219, -380, L}, {K::calendar, -660, -380}, {K::events, -470, -380}, {K::processes, 300, -380},
            {K::battery, 490, -380}, {K::cpu, -660, -110}, {K::network, -470, -110}, {K::weather, 120, -110},
            {K::memory, 490, -110}, {K::disk, -660, 100}, {K::nowPlaying, -470, 100}, {K::quote, 120, 100},
            {K::photo, 490, 100},
        });
    case Skin::bauhaus:
        return spots({
            {K::clock, -650, -370, L}, {K::calendar, -170, -370}, {K::weather, 40, -370}, {K::battery, 430, -370},
            {K::cpu, -650, -110}, {K::memory, -460, -110}, {K::network, -170, -110}, {K::disk, 220, -110},
            {K::events, 430, -110}, {K::nowPlaying, -650, 100}, {K::processes, -260, 100}, {K::downloads, -70, 100},
            {K::quote, 130, 100},
        });
    case Skin::grove:
        return spots({
            {K::clock, -219, -150, L}, {K::weather, -175, -405}, {K::calendar, -660, -5}, {K::cpu, -583, -205},
            {K::memory, -372, -351}, {K::disk, 203, -351}, {K::battery, 413, -205}, {K::events, 490, -5},
            {K::network, -380, 100}, {K::nowPlaying, 30, 100}, {K::processes, -660, 190}, {K::downloads, 490, 190},
        });
    case Skin::aero:
        return spots({
            {K::clock, -664, -380, L}, {K::weather, -200, -335}, {K::calendar, 180, -385}, {K::battery, 370, -345},
            {K::events, 494, -160}, {K::cpu, -664, -120}, {K::memory, -470, -90}, {K::network, -250, -110},
            {K::disk, 130, -130}, {K::processes, 310, -120}, {K::nowPlaying, -560, 110}, {K::downloads, -170, 130},
            {K::quote, 30, 120}, {K::photo, 420, 90},
        });
    case Skin::classic:
        return spots({
            {K::clock, -575, -330}, {K::memory, -200, -330}, {K::calendar, 180, -330}, {K::processes, 370, -330},
            {K::weather, -575, -140}, {K::cpu, -200, -140}, {K::disk, -10, -140}, {K::battery, 180, -140},
            {K::events, 370, -140}, {K::nowPlaying, -575, 50}, {K::network, -200, 50}, {K::downloads, 180, 50},
            {K::photo, 370, 50},
        });
    case Skin::overdrive:
        return spots({
            {K::clock, -640, -360, H}, {K::cpu, -80, -360}, {K::memory, 110, -360}, {K::disk, 300, -360},
            {K::battery, 490, -360}, {K::network, -640, -80}, {K::weather, -260, -80}, {K::processes, 110, -60},
            {K::events, 300, -80}, {K::calendar, 490, -60}, {K::nowPlaying, -640, 130}, {K::quote, -260, 130},
            {K::downloads, 110, 150}, {K::photo, 300, 130},
        });
    case Skin::hifi:
        return spots({
            {K::clock, -175, -370}, {K::weather, -175, -190}, {K::network, -175, -10}, {K::nowPlaying, -175, 170},
            {K::cpu, -395, -370}, {K::memory, -395, -190}, {K::battery, -395, -10}, {K::calendar, -585, -280},
            {K::events, -585, -100}, {K::disk, 225, -370}, {K::processes, 225, -190}, {K::downloads, 225, -10},
            {K::photo, 415, -280},
        });
    case Skin::groove:
        return spots({
            {K::clock, -219, -110, L}, {K::calendar, -660, 85}, {K::cpu, -583, -150}, {K::memory, -372, -322},
            {K::events, -85, -385}, {K::battery, 203, -322}, {K::processes, 413, -150}, {K::downloads, 490, 85},
            {K::weather, -465, 120}, {K::disk, -85, 120}, {K::nowPlaying, 115, 120},
        });
    case Skin::chalk:
        return spots({
            {K::clock, -650, -350, L}, {K::calendar, -150, -375}, {K::weather, 70, -330}, {K::battery, 470, -370},
            {K::events, -660, -95}, {K::cpu, -450, -60}, {K::memory, -240, -120}, {K::network, -20, -120},
            {K::disk, 400, -140}, {K::processes, -620, 120}, {K::nowPlaying, -380, 130}, {K::downloads, 30, 110},
            {K::quote, 240, 90},
        });
    case Skin::quest:
        return spots({
            {K::clock, -219, -380, L}, {K::battery, -640, -370}, {K::calendar, -440, -330}, {K::events, 260, -330},
            {K::processes, 460, -370}, {K::cpu, -610, -120}, {K::memory, -390, -90}, {K::network, -175, -100},
            {K::disk, 230, -90}, {K::downloads, 440, -130}, {K::weather, -560, 120}, {K::nowPlaying, -150, 140},
            {K::quote, 250, 110},
        });
    case Skin::glass:
        return spots({
            {K::clock, -664, -385}, {K::weather, -664, -205}, {K::calendar, -664, -25}, {K::events, -484, -25},
            {K::battery, -664, 155}, {K::photo, -484, 155}, {K::nowPlaying, 314, -385}, {K::cpu, 314, -205},
            {K::memory, 494, -205}, {K::network, 314, -25}, {K::disk, 314, 155}, {K::processes, 494, 155},
        });
    case Skin::cockpit:
        return spots({
            {K::calendar, -555, -340}, {K::cpu, -365, -340}, {K::clock, -175, -340}, {K::memory, 195, -340},
            {K::battery, 385, -340}, {K::network, -555, -150}, {K::disk, -175, -150}, {K::processes, 15, -150},
            {K::weather, 205, -150}, {K::events, -555, 40}, {K::downloads, -365, 40}, {K::nowPlaying, -175, 40},
            {K::quote, 205, 40},
        });
    case Skin::apollo:
        return spots({
            {K::clock, -664, -390}, {K::cpu, -664, -190}, {K::memory, -484, -190}, {K::network, -664, 10},
            {K::calendar, -664, 210}, {K::events, -484, 210}, {K::weather, 314, -390}, {K::disk, 314, -190},
            {K::battery, 494, -190}, {K::nowPlaying, 314, 10}, {K::processes, 314, 210}, {K::downloads, 494, 210},
        });
    case Skin::abyss:
        return spots({
            {K::clock, -600, -350}, {K::cpu, -180, -350}, {K::weather, 60, -350}, {K::memory, 460, -350},
            {K::disk, -600, -120}, {K::battery, -380, -120}, {K::network, -160, -120}, {K::processes, 250, -120},
            {K::calendar, 460, -120}, {K::downloads, -600, 110}, {K::nowPlaying, -380, 110}, {K::events, 40, 110},
            {K::quote, 280, 110},
        });
    case Skin::atlas:
        return spots({
            {K::clock, -640, -360}, {K::weather, -80, -340}, {K::calendar, 300, -370}, {K::disk, 490, -340},
            {K::cpu, -640, -140}, {K::memory, -440, -120}, {K::network, -220, -110}, {K::battery, 180, -140},
            {K::processes, 400, -120}, {K::events, -640, 90}, {K::nowPlaying, -430, 100}, {K::downloads, -30, 110},
            {K::quote, 200, 90},
        });
    case Skin::kyoto:
        return spots({
            {K::clock, -560, -340}, {K::weather, -170, -340}, {K::calendar, 220, -340}, {K::events, 410, -340},
            {K::cpu, -560, -130}, {K::memory, -370, -130}, {K::disk, -180, -130}, {K::battery, 10, -130},
            {K::network, 200, -130}, {K::processes, -560, 80}, {K::downloads, -370, 80}, {K::nowPlaying, -180, 80},
            {K::photo, 200, 80},
        });
    case Skin::cork:
        return spots({
            {K::clock, -620, -370}, {K::cpu, -200, -350}, {K::memory, 0, -380}, {K::weather, 210, -360},
            {K::calendar, -650, -150}, {K::network, -440, -140}, {K::disk, -60, -160}, {K::events, 150, -130},
            {K::processes, 360, -150}, {K::battery, -620, 70}, {K::photo, -420, 90}, {K::nowPlaying, -210, 80},
            {K::downloads, 180, 70},
        });
    case Skin::polar:
        return spots({
            {K::clock, -460, -290}, {K::weather, -90, -290}, {K::calendar, 280, -290}, {K::cpu, -460, -100},
            {K::memory, -270, -100}, {K::nowPlaying, -80, -100}, {K::battery, 290, -100}, {K::network, -460, 90},
            {K::disk, -90, 90}, {K::events, 100, 90}, {K::downloads, 290, 90},
        });
    case Skin::mono:
        return spots({
            {K::clock, -560, -340, L}, {K::weather, -20, -340}, {K::calendar, 340, -340}, {K::cpu, -560, -80},
            {K::memory, -380, -80}, {K::disk, -200, -80}, {K::battery, -20, -80}, {K::network, 160, -80},
            {K::nowPlaying, -560, 120}, {K::processes, -200, 120}, {K::events, -20, 120}, {K::downloads, 160, 120},
        });
    case Skin::slate:
    case Skin::lumen:
        return slateGrid();
    case Skin::field:
    case Skin::fieldDark:
        return fieldSpots();
    case Skin::obsidian:
        return spots({
            {K::clock, -600, -380, L}, {K::weather, -140, -330}, {K::battery, 230, -300}, {K::cpu, -600, -140},
            {K::memory, -410, -110}, {K::disk, -220, -80}, {K::network, -30, -110}, {K::calendar, 340, -90},
            {K::nowPlaying, -600, 80}, {K::events, -230, 120},
        });
    case Skin::midnight:
        return spots({
            {K::cpu, -700, -330}, {K::memory, -700, -120}, {K::disk, -700, 90}, {K::network, -450, -280},
            {K::processes, -450, -70}, {K::battery, -450, 140}, {K::clock, -20, -330}, {K::weather, -20, -120},
            {K::nowPlaying, -20, 90}, {K::calendar, 410, -280}, {K::events, 410, -70}, {K::downloads, 410, 140},
        });
    case Skin::pulse:
        return spots({
            {K::clock, -175, -430}, {K::cpu, -565, -143}, {K::memory, -375, -201}, {K::disk, -180, -231},
            {K::downloads, 10, -231}, {K::battery, 205, -201}, {K::focus, 395, -143}, {K::weather, -570, 80},
            {K::nowPlaying, -175, 110}, {K::network, 220, 80},
        });
    case Skin::prism:
        return spots({
            {K::clock, -620, -380}, {K::cpu, -250, -330}, {K::memory, -60, -290}, {K::nowPlaying, 130, -250},
            {K::weather, -620, -150}, {K::disk, -240, -110}, {K::battery, -50, -70}, {K::events, 140, -40},
            {K::quote, 330, 0}, {K::network, -620, 60}, {K::photo, -250, 100},
        });
    case Skin::carbon:
        return spots({
            {K::clock, -218, -200, L}, {K::cpu, -410, -330}, {K::memory, -600, -200}, {K::disk, -600, -10},
            {K::battery, 240, -330}, {K::downloads, 430, -200}, {K::processes, 430, -10}, {K::nowPlaying, -540, 190},
            {K::weather, -175, 190}, {K::network, 190, 190},
        });
    case Skin::velvet:
        return spots({
            {K::photo, -480, -360, L}, {K::clock, -240, -330, L}, {K::quote, 230, -360}, {K::sky, 230, -170},
            {K::events, 420, -170}, {K::calendar, -460, -110}, {K::weather, -260, -80}, {K::battery, 110, 20},
            {K::cpu, 300, 30}, {K::nowPlaying, -460, 110},
        });
    }
    return {};
}

}  // namespace kb
