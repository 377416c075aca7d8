#!/usr/bin/env bash
# Rebuilds resources/fonts/ from Debian font packages and a few npm font packages (fontsource,
# whose .woff2 files are unpacked with Debian's woff2 tool). Nothing is installed system-wide:
# the packages are downloaded and unpacked into a temporary folder.
#
# Latin fonts are copied as published. The Japanese faces are cut down to the characters the faces
# draw plus kana, punctuation and Latin (pyftsubset), which keeps them near 1 MB instead of 20.
#
# Needs: apt-get, dpkg-deb, npm, woff2_decompress (woff2), python3 with fontTools
# (python3-fonttools). Run from anywhere; writes into the source tree's resources/fonts/.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/resources/fonts"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

missing=()
command -v woff2_decompress >/dev/null || missing+=(woff2)
/usr/bin/python3 -c 'import fontTools' 2>/dev/null || missing+=(python3-fonttools)
if ((${#missing[@]})); then apt-get install -y --no-install-recommends "${missing[@]}"; fi

debs=(fonts-inter fonts-noto-core fonts-noto-extra fonts-quicksand fonts-jetbrains-mono fonts-roboto-unhinted
      fonts-lato fonts-bebas-neue fonts-opendin fonts-roboto-slab fonts-dejavu-core
      fonts-anonymous-pro fonts-urw-base35 fonts-gfs-didot fonts-ebgaramond fonts-adf-baskervald
      fonts-cabinsketch fonts-kaushanscript fonts-noto-cjk)
npms=(rubik source-code-pro jost cinzel alfa-slab-one permanent-marker kalam courier-prime)

mkdir -p "$work/deb" "$work/x" "$work/npm"
(cd "$work/deb" && apt-get download "${debs[@]}" >/dev/null)
for d in "$work"/deb/*.deb; do dpkg-deb -x "$d" "$work/x"; done
(cd "$work/npm" && for p in "${npms[@]}"; do npm pack --silent "@fontsource/$p" >/dev/null; done)
for t in "$work"/npm/*.tgz; do
    name="$(basename "$t" .tgz)"; mkdir -p "$work/npm/$name"; tar xzf "$t" -C "$work/npm/$name"
done

rm -rf "$out"
mkdir -p "$out/LICENSES"
F="$work/x/usr/share/fonts"
NPM="$work/npm"

# copy FILE-NAME TARGET-NAME: the file of that name among the unpacked packages
copy() {
    local src; src="$(find "$work/x/usr/share/fonts" -name "$1" -print -quit)"
    [[ -n "$src" ]] || { echo "missing font file: $1" >&2; exit 1; }
    install -m 0644 "$src" "$out/$2"
}
# licence PACKAGE-OR-FILE NAME: a Debian package's copyright file or a given file
licence() {
    if [[ -f "$1" ]]; then install -m 0644 "$1" "$out/LICENSES/$2.txt"
    else install -m 0644 "$work/x/usr/share/doc/$1/copyright" "$out/LICENSES/$2.txt"; fi
}

for w in Thin ExtraLight Light Regular Medium SemiBold Bold ExtraBold Black; do
    copy "Inter-$w.otf" "Inter-$w.otf"
done
for w in Italic BoldItalic ExtraBoldItalic; do copy "Inter-$w.otf" "Inter-$w.otf"; done
licence fonts-inter Inter

for w in Thin ExtraLight Light Regular Medium SemiBold Bold ExtraBold Black Italic; do
    copy "NotoSerif-$w.ttf" "NotoSerif-$w.ttf"
done
copy "NotoSans-CondensedBlack.ttf" NotoSans-CondensedBlack.ttf
licence fonts-noto-extra Noto

for w in Light Regular Medium Bold; do copy "Quicksand-$w.ttf" "Quicksand-$w.ttf"; done
licence fonts-quicksand Quicksand

for w in Thin ExtraLight Light Regular Medium SemiBold Bold ExtraBold; do
    copy "JetBrainsMono-$w.ttf" "JetBrainsMono-$w.ttf"
done
licence fonts-jetbrains-mono JetBrainsMono

R="$F/truetype/roboto/unhinted"
for w in Light Regular Medium Bold Italic BoldItalic; do copy "RobotoCondensed-$w.ttf" "RobotoCondensed-$w.ttf"; done
for w in Thin Regular Medium Bold; do copy "Roboto-$w.ttf" "Roboto-$w.ttf"; done
licence fonts-roboto-unhinted Roboto

for w in Thin Regular Medium Semibold Bold Heavy HeavyItalic; do
    copy "Lato-$w.ttf" "Lato-$w.ttf"
done
licence fonts-lato Lato

copy "BebasNeue-Book.otf" BebasNeue-Book.otf
copy "BebasNeue-Regular.otf" BebasNeue-Regular.otf
licence fonts-bebas-neue BebasNeue
copy "OSP-DIN.ttf" OSP-DIN.ttf
licence fonts-opendin OSP-DIN
copy "RobotoSlab-Bold.otf" RobotoSlab-Bold.otf
licence fonts-roboto-slab RobotoSlab
for f in DejaVuSans DejaVuSans-Bold DejaVuSansMono DejaVuSansMono-Bold; do copy "$f.ttf" "$f.ttf"; done
licence fonts-dejavu-core DejaVu
copy "Anonymous Pro.ttf" AnonymousPro-Regular.ttf
licence fonts-anonymous-pro AnonymousPro
copy "NimbusMonoPS-Bold.otf" NimbusMonoPS-Bold.otf
copy "C059-Bold.otf" C059-Bold.otf
licence fonts-urw-base35 URW-base35
copy "GFSDidot.otf" GFSDidot-Regular.otf
copy "GFSDidotBold.otf" GFSDidot-Bold.otf
licence fonts-gfs-didot GFSDidot
copy "EBGaramond12-Italic.otf" EBGaramond12-Italic.otf
licence fonts-ebgaramond EBGaramond
copy "BaskervaldADFStd-Bold.otf" BaskervaldADFStd-Bold.otf
licence fonts-adf-baskervald BaskervaldADF
copy CabinSketch-Regular.ttf CabinSketch-Regular.ttf
licence fonts-cabinsketch CabinSketch
copy 'KaushanScript-Regular.otf' KaushanScript-Regular.otf
licence fonts-kaushanscript KaushanScript

# fontsource ships per-script cuts of variable-font instances whose name tables keep the
# variable font's default names ("Rubik Light"); the Latin cut is unpacked and renamed here.
fontsource() {  # PACKAGE WEIGHT FAMILY STYLE TARGET
    local w; w="$(find "$NPM" -path "*fontsource-$1-*/package/files/$1-latin-$2-normal.woff2" | head -1)"
    cp "$w" "$work/tmp.woff2"; woff2_decompress "$work/tmp.woff2" >/dev/null
    /usr/bin/python3 - "$work/tmp.ttf" "$out/$5" "$3" "$4" <<'EOF'
import sys
from fontTools.ttLib import TTFont
src, dst, family, style = sys.argv[1:5]
font = TTFont(src, recalcTimestamp=False)
legacy_style = style if style in ("Regular", "Bold", "Italic", "Bold Italic") else "Regular"
legacy_family = family if style in ("Regular", "Bold", "Italic", "Bold Italic") else f"{family} {style}"
names = {1: legacy_family, 2: legacy_style, 4: f"{family} {style}", 6: f"{family}-{style}".replace(" ", ""),
         16: family, 17: style}
table = font["name"]
for rec in list(table.names):
    if rec.nameID in (1, 2, 3, 4, 6, 16, 17, 21, 22, 25):
        table.removeNames(nameID=rec.nameID)
for nid, text in names.items():
    table.setName(text, nid, 3, 1, 0x409)
    table.setName(text, nid, 1, 0, 0)
table.setName(f"{family}-{style}".replace(" ", ""), 3, 3, 1, 0x409)
font.save(dst)
EOF
}
fontsource rubik 500 Rubik Medium Rubik-Medium.ttf
fontsource rubik 700 Rubik Bold Rubik-Bold.ttf
licence "$(find "$NPM" -path '*fontsource-rubik-*/package/LICENSE' | head -1)" Rubik
fontsource source-code-pro 700 "Source Code Pro" Bold SourceCodePro-Bold.ttf
licence "$(find "$NPM" -path '*fontsource-source-code-pro-*/package/LICENSE' | head -1)" SourceCodePro
fontsource jost 500 Jost Medium Jost-Medium.ttf
fontsource jost 700 Jost Bold Jost-Bold.ttf
fontsource jost 800 Jost ExtraBold Jost-ExtraBold.ttf
licence "$(find "$NPM" -path '*fontsource-jost-*/package/LICENSE' | head -1)" Jost
fontsource cinzel 700 Cinzel Bold Cinzel-Bold.ttf
licence "$(find "$NPM" -path '*fontsource-cinzel-*/package/LICENSE' | head -1)" Cinzel
fontsource alfa-slab-one 400 "Alfa Slab One" Regular AlfaSlabOne-Regular.ttf
licence "$(find "$NPM" -path '*fontsource-alfa-slab-one-*/package/LICENSE' | head -1)" AlfaSlabOne
fontsource permanent-marker 400 "Permanent Marker" Regular PermanentMarker-Regular.ttf
licence "$(find "$NPM" -path '*fontsource-permanent-marker-*/package/LICENSE' | head -1)" PermanentMarker
fontsource kalam 700 Kalam Bold Kalam-Bold.ttf
licence "$(find "$NPM" -path '*fontsource-kalam-*/package/LICENSE' | head -1)" Kalam
# Debian's Courier Prime files name both weights "Light"; fontsource's cut names them apart.
fontsource courier-prime 400 "Courier Prime" Regular CourierPrime-Regular.ttf
fontsource courier-prime 700 "Courier Prime" Bold CourierPrime-Bold.ttf
licence "$(find "$NPM" -path '*fontsource-courier-prime-*/package/LICENSE' | head -1)" CourierPrime

# Japanese: the Japanese face of each collection, cut to what the faces draw.
kanji='の一三中予二五京今付信充収受四土奏定寂憶放日晴曇曜月木机水池済演火番穫算終網蔵記送都金雨雪雷電霧静音'
cjk() {  # COLLECTION TARGET
    /usr/bin/python3 - "$1" "$work/face.otf" <<'EOF'
import sys
from fontTools.ttLib import TTCollection
for font in TTCollection(sys.argv[1], recalcTimestamp=False).fonts:
    if font["name"].getDebugName(1).endswith(" JP"):
        font.save(sys.argv[2]); break
else:
    sys.exit("no Japanese face in " + sys.argv[1])
EOF
    /usr/bin/python3 -m fontTools.subset "$work/face.otf" --output-file="$out/$2" \
        --text="$kanji" --unicodes='U+0020-007E,U+00A0-00FF,U+2010-2027,U+3000-30FF,U+FF01-FF5E' \
        --layout-features='*' --name-IDs='*' --name-languages='*' --notdef-outline
}
cjk "$F/opentype/noto/NotoSerifCJK-Regular.ttc" NotoSerifCJKjp-Regular.otf
cjk "$F/opentype/noto/NotoSerifCJK-Bold.ttc" NotoSerifCJKjp-Bold.otf
cjk "$F/opentype/noto/NotoSansCJK-Bold.ttc" NotoSansCJKjp-Bold.otf
licence fonts-noto-cjk NotoCJK

# Debian's copyright files point to the common licence texts instead of repeating them.
for l in Apache-2.0 GPL-2 GPL-3; do install -m 0644 "/usr/share/common-licenses/$l" "$out/LICENSES/common-$l.txt"; done

# DejaVu Sans under a family name no machine font has (what other faces' missing characters draw with).
"$root/scripts/rename-fallback-fonts.sh"
# Variants with the fonts' own tabular figures switched on (what monospaced digits draw with).
"$root/scripts/prepare-tabular-fonts.sh"

du -sh "$out"
