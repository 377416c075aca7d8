#!/usr/bin/env bash
# Registers Kestrelboard with the desktop for the current user: the application entry (so theme
# files open with it) and the ".kestrelboard" file type. Usage: scripts/install-desktop-files.sh BINARY
# The desktop's databases are rebuilt only when a file changed (that takes seconds).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
binary=$(realpath -s "${1:-$root/build/kestrelboard}")  # links kept: current/ must stay current
data="${XDG_DATA_HOME:-$HOME/.local/share}"
mkdir -p "$data/applications" "$data/mime/packages"
entry="$data/applications/com.halvorine.kestrelboard.desktop"
mime="$data/mime/packages/com.halvorine.kestrelboard.xml"
made=$(mktemp)
trap 'rm -f "$made"' EXIT
# The entry names the binary by absolute path so it works without installing to PATH.
sed "s|^Exec=kestrelboard |Exec=\"$binary\" |" "$root/resources/linux/com.halvorine.kestrelboard.desktop" > "$made"
changed=0
cmp -s "$made" "$entry" || { cp "$made" "$entry"; changed=1; }
cmp -s "$root/resources/linux/com.halvorine.kestrelboard.mime.xml" "$mime" ||
  { cp "$root/resources/linux/com.halvorine.kestrelboard.mime.xml" "$mime"; changed=1; }
[ -e "$data/mime/mime.cache" ] || changed=1
if ((changed)); then
  command -v update-mime-database >/dev/null && update-mime-database "$data/mime" >/dev/null 2>&1 || true
  command -v update-desktop-database >/dev/null && update-desktop-database "$data/applications" >/dev/null 2>&1 || true
fi
