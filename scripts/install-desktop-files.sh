#!/usr/bin/env bash
# Registers Kestrelboard with the desktop for the current user: the application entry (so theme
# files open with it) and the ".kestrelboard" file type. Usage: scripts/install-desktop-files.sh BINARY
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
binary=$(realpath -s "${1:-$root/build/kestrelboard}")  # links kept: current/ must stay current
data="${XDG_DATA_HOME:-$HOME/.local/share}"
mkdir -p "$data/applications" "$data/mime/packages"
# The entry names the binary by absolute path so it works without installing to PATH.
sed "s|^Exec=kestrelboard |Exec=\"$binary\" |" "$root/resources/linux/com.halvorine.kestrelboard.desktop" \
  > "$data/applications/com.halvorine.kestrelboard.desktop"
cp "$root/resources/linux/com.halvorine.kestrelboard.mime.xml" "$data/mime/packages/com.halvorine.kestrelboard.xml"
command -v update-mime-database >/dev/null && update-mime-database "$data/mime" >/dev/null 2>&1 || true
command -v update-desktop-database >/dev/null && update-desktop-database "$data/applications" >/dev/null 2>&1 || true
