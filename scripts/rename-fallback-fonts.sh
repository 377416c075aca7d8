#!/usr/bin/env bash
# Renames the shipped DejaVu Sans files to the family "Kestrelboard DejaVu Sans". They draw what
# the other shipped faces lack (arrows, geometric shapes), and a family name of their own keeps a
# machine's DejaVu Sans, which Qt and fontconfig may prefer under the common name, from standing in.
# The glyphs are unchanged; DejaVu's licence asks modified copies for no more than a new name.
# Needs: python3 with fontTools (python3-fonttools). Run after prepare-fonts.sh copied the files;
# rewrites them in resources/fonts/, and the results are committed (a build needs no Python).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
/usr/bin/python3 -c 'import fontTools' 2>/dev/null || apt-get install -y --no-install-recommends python3-fonttools

/usr/bin/python3 - "$root/resources/fonts" <<'PY'
import os, sys
from fontTools.ttLib import TTFont

folder = sys.argv[1]
old, new = "DejaVu Sans", "Kestrelboard DejaVu Sans"
for file in ("DejaVuSans.ttf", "DejaVuSans-Bold.ttf"):
    path = os.path.join(folder, file)
    font = TTFont(path, recalcTimestamp=False)
    for record in font["name"].names:
        text = record.toUnicode()
        if record.nameID in (1, 3, 4, 16, 18, 21) and text.startswith(old) and not text.startswith(new):
            record.string = new + text[len(old):]
        elif record.nameID == 6 and text.startswith(old.replace(" ", "")):
            record.string = new.replace(" ", "") + text[len(old.replace(" ", "")):]
    font.save(path)
    print(f"{file}: {new}")
PY
