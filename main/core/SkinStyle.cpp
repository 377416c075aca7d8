#include "main/core/SkinStyle.h"

#include "main/skins/abyss/AbyssPalette.h"
#include "main/skins/aero/AeroPalette.h"
#include "main/skins/apollo/ApolloPalette.h"
#include "main/skins/atlas/AtlasPalette.h"
#include "main/skins/bauhaus/BauhausPalette.h"
#include "main/skins/chalk/ChalkPalette.h"
#include "main/skins/classic/ClassicPalette.h"
#include "main/skins/cockpit/CockpitPalette.h"
#include "main/skins/cork/CorkPalette.h"
#include "main/skins/glass/GlassPalette.h"
#include "main/skins/groove/GroovePalette.h"
#include "main/skins/grove/GrovePalette.h"
#include "main/skins/hifi/HiFiPalette.h"
#include "main/skins/kyoto/KyotoPalette.h"
#include "main/skins/minimal/MinimalLook.h"
#include "main/skins/neon/NeonPalette.h"
#include "main/skins/night/NightLook.h"
#include "main/skins/overdrive/OverdrivePalette.h"
#include "main/skins/paper/PaperPalette.h"
#include "main/skins/quest/QuestPalette.h"

namespace kb {

namespace {

// A maker that calls `maker` with the requested size plus `extra` points.
FontMaker plus(Font (*maker)(double), double extra = 0) {
    return [maker, extra](double size) { return maker(size + extra); };
}

const QColor kPrintGreen = srgb(0.15, 0.5, 0.25);

}  // namespace

SkinStyle style(Skin skin) {
    switch (skin) {
    case Skin::paper:
        return {
            .title = [](double s) { return Fonts::sf(s, FontWeight::bold, FontDesign::serif); },
            .body = [](double s) { return Fonts::sf(s, FontWeight::regular, FontDesign::serif); },
            .number = [](double s) { return Fonts::sf(s + 2, FontWeight::semibold, FontDesign::serif); },
            .ink = PaperSkin::ink, .soft = PaperSkin::soft, .faint = PaperSkin::faint,
            .accent = PaperSkin::red(), .up = kPrintGreen, .down = PaperSkin::red(),
            .uppercase = false, .inset = PaperSkin::inset, .corner = 2,
        };
    case Skin::neon:
        return {
            .title = plus(NeonSkin::caps), .body = plus(NeonSkin::caps), .number = plus(NeonSkin::chrome, 1),
            .ink = NeonSkin::ink, .soft = NeonSkin::soft, .faint = NeonSkin::faint,
            .accent = NeonSkin::pink(), .up = NeonSkin::cyan, .down = NeonSkin::pink(),
            .uppercase = true, .inset = NeonSkin::inset, .corner = 14,
        };
    case Skin::bauhaus:
        return {
            .title = plus(ApolloSkin::plate), .body = plus(NeonSkin::caps), .number = plus(BauhausSkin::display, 3),
            .ink = BauhausSkin::ink, .soft = BauhausSkin::soft, .faint = BauhausSkin::faint,
            .accent = BauhausSkin::red(), .up = BauhausSkin::blue, .down = BauhausSkin::red(),
            .uppercase = true, .inset = BauhausSkin::inset, .corner = 0,
        };
    case Skin::grove:
        return {
            .title = plus(GroveSkin::hoefler, 2), .body = plus(GrooveSkin::sans),
            .number = [](double s) { return GroveSkin::didot(s + 2, false); },
            .ink = GroveSkin::ink, .soft = GroveSkin::soft, .faint = GroveSkin::faint,
            .accent = GroveSkin::gold(), .up = GroveSkin::sage, .down = GroveSkin::terracotta,
            .uppercase = false, .inset = GroveSkin::inset + 4, .corner = 6,
        };
    case Skin::aero:
        return {
            .title = [](double s) { return AeroSkin::lucida(s, true); },
            .body = [](double s) { return AeroSkin::lucida(s, false); },
            .number = plus(AeroSkin::number),
            .ink = AeroSkin::ink, .soft = AeroSkin::soft, .faint = AeroSkin::faint,
            .accent = grey(1), .up = AeroSkin::grass, .down = AeroSkin::sun,
            .uppercase = false, .inset = AeroSkin::inset + 2, .corner = 16,
        };
    case Skin::classic:
        return {
            .title = plus(QuestSkin::pixel), .body = plus(ClassicSkin::geneva), .number = plus(QuestSkin::pixel),
            .ink = ClassicSkin::ink, .soft = ClassicSkin::soft, .faint = ClassicSkin::faint,
            .accent = grey(0), .up = grey(0), .down = grey(0.45),
            .uppercase = false, .inset = ClassicSkin::inset, .corner = 0,
        };
    case Skin::overdrive:
        return {
            .title = plus(AtlasSkin::figure, 1), .body = plus(AtlasSkin::figure), .number = plus(HiFiSkin::figure, 1),
            .ink = OverdriveSkin::ink, .soft = OverdriveSkin::soft, .faint = OverdriveSkin::faint,
            .accent = OverdriveSkin::yellow(), .up = OverdriveSkin::yellow(), .down = OverdriveSkin::red,
            .uppercase = true, .inset = OverdriveSkin::inset, .corner = 0,
        };
    case Skin::hifi:
        return {
            .title = plus(NeonSkin::caps), .body = plus(NeonSkin::caps), .number = plus(HiFiSkin::figure, 1),
            .ink = HiFiSkin::ink, .soft = HiFiSkin::soft, .faint = HiFiSkin::faint,
            .accent = HiFiSkin::nixie(), .up = HiFiSkin::vfd, .down = HiFiSkin::nixie(),
            .uppercase = true, .inset = HiFiSkin::inset, .corner = 4,
        };
    case Skin::groove:
        return {
            .title = plus(GrooveSkin::slabBold), .body = plus(GrooveSkin::sans), .number = plus(GrooveSkin::slabBold),
            .ink = GrooveSkin::ink, .soft = GrooveSkin::soft, .faint = GrooveSkin::faint,
            .accent = GrooveSkin::mustard(), .up = GrooveSkin::mustard(), .down = GrooveSkin::orange,
            .uppercase = false, .inset = GrooveSkin::inset + 2, .corner = 22,
        };
    case Skin::chalk:
        return {
            .title = plus(ChalkSkin::hand), .body = plus(ChalkSkin::hand), .number = plus(ChalkSkin::hand),
            .ink = ChalkSkin::ink, .soft = ChalkSkin::soft, .faint = ChalkSkin::faint,
            .accent = ChalkSkin::yellow(), .up = ChalkSkin::blue, .down = ChalkSkin::pink,
            .uppercase = false, .inset = ChalkSkin::inset, .corner = 2,
        };
    case Skin::quest:
        return {
            .title = plus(QuestSkin::pixel), .body = plus(QuestSkin::pixel), .number = plus(QuestSkin::pixel),
            .ink = QuestSkin::ink, .soft = QuestSkin::soft, .faint = QuestSkin::faint,
            .accent = QuestSkin::gold(), .up = QuestSkin::hp, .down = QuestSkin::red,
            .uppercase = true, .inset = QuestSkin::inset, .corner = 2,
        };
    case Skin::glass:
        return {
            .title = [](double s) { return GlassSkin::sf(s + 1, FontWeight::semibold); },
            .body = [](double s) { return GlassSkin::sf(s, FontWeight::regular); },
            .number = [](double s) { return GlassSkin::sf(s + 1, FontWeight::semibold); },
            .ink = GlassSkin::ink, .soft = GlassSkin::soft, .faint = GlassSkin::faint,
            .accent = GlassSkin::blue(), .up = GlassSkin::green, .down = GlassSkin::red,
            .uppercase = false, .inset = GlassSkin::inset, .corner = GlassSkin::corner - 3,
        };
    case Skin::cockpit:
        return {
            .title = plus(CockpitSkin::placard, 1), .body = plus(CockpitSkin::placard), .number = plus(HiFiSkin::figure),
            .ink = CockpitSkin::ink, .soft = CockpitSkin::soft, .faint = CockpitSkin::faint,
            .accent = CockpitSkin::amber(), .up = CockpitSkin::green, .down = CockpitSkin::red,
            .uppercase = true, .inset = CockpitSkin::inset + 4, .corner = 4,
        };
    case Skin::apollo:
        return {
            .title = plus(ApolloSkin::plate), .body = plus(ApolloSkin::crt), .number = plus(ApolloSkin::crt),
            .ink = ApolloSkin::ink, .soft = ApolloSkin::soft, .faint = ApolloSkin::faint,
            .accent = ApolloSkin::el(), .up = ApolloSkin::el(), .down = ApolloSkin::amber,
            .uppercase = true, .inset = ApolloSkin::inset + 4, .corner = 3,
        };
    case Skin::abyss:
        return {
            .title = plus(AbyssSkin::engraved), .body = plus(AbyssSkin::serif), .number = plus(AbyssSkin::serif, 1),
            .ink = AbyssSkin::ink, .soft = AbyssSkin::soft, .faint = AbyssSkin::faint,
            .accent = AbyssSkin::sonar(), .up = AbyssSkin::sonar(), .down = AbyssSkin::red,
            .uppercase = false, .inset = AbyssSkin::inset + 2, .corner = 16,
        };
    case Skin::atlas:
        return {
            .title = plus(AtlasSkin::caps, 1), .body = plus(AtlasSkin::note), .number = plus(AtlasSkin::figure, 1),
            .ink = AtlasSkin::ink, .soft = AtlasSkin::soft, .faint = AtlasSkin::faint,
            .accent = AtlasSkin::route(), .up = AtlasSkin::forest, .down = AtlasSkin::route(),
            .uppercase = true, .inset = AtlasSkin::inset + 2, .corner = 0,
        };
    case Skin::kyoto:
        return {
            .title = [](double s) { return KyotoSkin::mincho(s + 1, true); },
            .body = [](double s) { return KyotoSkin::mincho(s, false); },
            .number = [](double s) { return KyotoSkin::mincho(s + 1, true); },
            .ink = KyotoSkin::ink, .soft = KyotoSkin::soft, .faint = KyotoSkin::faint,
            .accent = KyotoSkin::vermilion(), .up = KyotoSkin::indigo, .down = KyotoSkin::vermilion(),
            .uppercase = false, .inset = 24, .corner = 0,
        };
    case Skin::cork:
        return {
            .title = plus(CorkSkin::typedBold), .body = plus(CorkSkin::typed), .number = plus(CorkSkin::marker, 1),
            .ink = CorkSkin::ink, .soft = CorkSkin::soft, .faint = CorkSkin::faint,
            .accent = CorkSkin::red(), .up = kPrintGreen, .down = CorkSkin::red(),
            .uppercase = false, .inset = 22, .corner = 0,
        };
    case Skin::polar:
    case Skin::mono:
    case Skin::slate:
    case Skin::lumen:
    case Skin::field:
    case Skin::fieldDark: return MinimalLook::of(skin).style();
    case Skin::obsidian:
    case Skin::midnight:
    case Skin::pulse:
    case Skin::prism:
    case Skin::carbon:
    case Skin::velvet: return NightLook::of(skin).style();
    }
    return MinimalLook::of(skin).style();
}

}  // namespace kb
