#!/usr/bin/env bash
# Writes a tabular-figures variant ("<file>-Tabular") of every shipped font whose figures differ in
# width and that has tabular figures of its own (the OpenType feature `tnum`): the same font with
# the characters `tnum` changes mapped straight to their tabular glyphs and the family renamed
# "<family> Tabular". Qt 6.4 cannot switch font features on, so the view kit draws monospaced
# figures with these files. Fonts without `tnum` keep equal digit cells drawn by the view kit.
#
# The variants are under their font's licence (resources/fonts/LICENSES); fonts whose licence
# reserves their name for the unmodified font get no variant.
# Needs: python3 with fontTools (python3-fonttools). Run after prepare-fonts.sh; writes into
# resources/fonts/, and the generated files are committed (a build needs no Python).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
/usr/bin/python3 -c 'import fontTools' 2>/dev/null || apt-get install -y --no-install-recommends python3-fonttools

/usr/bin/python3 - "$root/resources/fonts" <<'PY'
import glob, os, sys
from fontTools.ttLib import TTFont

folder = sys.argv[1]
reserved = {"GFS Didot", "Alfa Slab One", "Cabin Sketch", "Kaushan Script"}
for old in glob.glob(os.path.join(folder, "*-Tabular.*")):
    os.remove(old)

def tnum_mapping(font):
    if "GSUB" not in font or not font["GSUB"].table.FeatureList:
        return {}
    gsub = font["GSUB"].table
    mapping = {}
    for record in gsub.FeatureList.FeatureRecord:
        if record.FeatureTag != "tnum":
            continue
        for index in record.Feature.LookupListIndex:
            lookup = gsub.LookupList.Lookup[index]
            for sub in lookup.SubTable:
                if lookup.LookupType == 7:
                    sub = sub.ExtSubTable
                if getattr(sub, "mapping", None):
                    mapping.update(sub.mapping)
    return mapping

for path in sorted(glob.glob(os.path.join(folder, "*.[ot]tf"))):
    font = TTFont(path, recalcTimestamp=False)
    names = font["name"]
    family = names.getDebugName(16) or names.getDebugName(1)
    if family in reserved:
        continue
    cmap = font.getBestCmap()
    digits = [cmap.get(c) for c in range(0x30, 0x3A)]
    if None in digits or len({font["hmtx"][g][0] for g in digits}) == 1:
        continue  # already tabular
    mapping = tnum_mapping(font)
    if not all(g in mapping for g in digits):
        continue
    changed = set()
    for table in font["cmap"].tables:
        for code, glyph in list(table.cmap.items()):
            if glyph in mapping:
                table.cmap[code] = mapping[glyph]
                changed.add(code)
    # Tabular figures share one width (Inter's tabular four is 5 units short of the others).
    figures = [mapping[g] for g in digits]
    width = max(font["hmtx"][g][0] for g in figures)
    for g in figures:
        font["hmtx"][g] = (width, font["hmtx"][g][1])
    tabular = family + " Tabular"
    postscript = family.replace(" ", "")
    for record in names.names:
        if record.nameID in (1, 3, 4, 16, 18, 21):
            record.string = record.toUnicode().replace(family, tabular)
        elif record.nameID == 6:
            record.string = record.toUnicode().replace(postscript, postscript + "Tabular")
    stem, ext = os.path.splitext(os.path.basename(path))
    font.save(os.path.join(folder, f"{stem}-Tabular{ext}"))
    print(f"{stem}-Tabular{ext}: {tabular}, {len(changed)} characters")
PY
