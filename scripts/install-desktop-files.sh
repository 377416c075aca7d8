#!/usr/bin/env bash
# Registers Kestrelboard with the desktop for the current user: the application entry (so theme
# files open with it), the ".kestrelboard" file type and the icon both entries name, in the hicolor
# theme (its SVG and PNG sizes). Usage: scripts/install-desktop-files.sh BINARY [ICONS]
# ICONS is the folder holding hicolor/ (the build's icons/, an install's share/icons), by default
# icons/ beside BINARY. The desktop's databases are rebuilt only when a file changed (that takes seconds).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
binary=$(realpath -s "${1:-$root/build/kestrelboard}")  # links kept: current/ must stay current
icons=${2:-$(dirname "$binary")/icons}
data="${XDG_DATA_HOME:-$HOME/.local/share}"
mkdir -p "$data/applications" "$data/mime/packages"
entry="$data/applications/com.halvorine.kestrelboard.desktop"
mime="$data/mime/packages/com.halvorine.kestrelboard.xml"
made=$(mktemp)
trap 'rm -f "$made"' EXIT

# One argument of an Exec value as the program writes it (DesktopEntries::execArgument), then with
# the escapes of every string value: % doubled, and quoted only when it holds a character the
# format reserves. xdg-open on a desktop it does not know runs the first word as it stands, quotes
# and all, so a plain path stays plain.
exec_value() {
  local arg=$1
  if [ -z "$arg" ] || [[ $arg == *[$' \t\n"\'\\><~|&;$*?#()`']* ]]; then
    arg=${arg//\\/\\\\}
    arg=${arg//\"/\\\"}
    arg=${arg//\`/\\\`}
    arg=${arg//\$/\\\$}
    arg="\"$arg\""
  fi
  arg=${arg//%/%%}
  arg=${arg//\\/\\\\}
  arg=${arg//$'\n'/\\n}
  arg=${arg//$'\t'/\\t}
  arg=${arg//$'\r'/\\r}
  printf '%s' "$arg"
}

# The entry names the binary by absolute path so it works without installing to PATH.
while IFS= read -r line || [ -n "$line" ]; do
  if [[ $line == "Exec=kestrelboard "* ]]; then
    printf 'Exec=%s %s\n' "$(exec_value "$binary")" "${line#Exec=kestrelboard }"
  else
    printf '%s\n' "$line"
  fi
done <"$root/resources/linux/com.halvorine.kestrelboard.desktop" >"$made"
changed=0
cmp -s "$made" "$entry" || { cp "$made" "$entry"; changed=1; }
cmp -s "$root/resources/linux/com.halvorine.kestrelboard.mime.xml" "$mime" ||
  { cp "$root/resources/linux/com.halvorine.kestrelboard.mime.xml" "$mime"; changed=1; }
[ -e "$data/mime/mime.cache" ] || changed=1
if ((changed)); then
  command -v update-mime-database >/dev/null && update-mime-database "$data/mime" >/dev/null 2>&1 || true
  command -v update-desktop-database >/dev/null && update-desktop-database "$data/applications" >/dev/null 2>&1 || true
fi

# The icon in every size the build drew. Desktops look the user's hicolor folder up without a
# cache of it; a changed folder's new time tells them to look again.
if [ -d "$icons/hicolor" ]; then
  icon_changed=0
  while IFS= read -r -d '' file; do
    relative=${file#"$icons/hicolor/"}
    target="$data/icons/hicolor/$relative"
    cmp -s "$file" "$target" && continue
    mkdir -p "$(dirname "$target")"
    cp "$file" "$target"
    icon_changed=1
  done < <(find "$icons/hicolor" -name 'com.halvorine.kestrelboard.*' -type f -print0)
  ((icon_changed == 0)) || touch "$data/icons/hicolor"
else
  echo "install-desktop-files: no icons in $icons (build the program first)" >&2
fi
