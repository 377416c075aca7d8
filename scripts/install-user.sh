#!/usr/bin/env bash
# Installs the built Kestrelboard for the current user in the layout it can update itself in:
#   ~/.local/share/kestrelboard/versions/<version>/   and   current -> versions/<version>
# Usage: scripts/install-user.sh [BUILD_DIR]   (then start ~/.local/share/kestrelboard/current/bin/kestrelboard)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build}")
# Installs what is missing and builds the program, as scripts/run.sh does.
KB_BUILD_DIR="$build" "$root/scripts/setup.sh" --target kestrelboard >&2
home="${XDG_DATA_HOME:-$HOME/.local/share}/kestrelboard"
version=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["CFBundleShortVersionString"])' \
  "$root/resources/Info.json")
stage="$home/versions/.incoming-$$"
rm -rf "$stage"
mkdir -p "$home/versions"
cmake --install "$build" --prefix "$stage" >/dev/null
rm -rf "$home/versions/$version.old"
[ -e "$home/versions/$version" ] && mv "$home/versions/$version" "$home/versions/$version.old"
mv "$stage" "$home/versions/$version"
# Switch with one rename, so a launcher never sees a missing link.
ln -sfn "versions/$version" "$home/.current-$$"
mv -T "$home/.current-$$" "$home/current"
rm -rf "$home/versions/$version.old"
"$root/scripts/install-desktop-files.sh" "$home/current/bin/kestrelboard" "$home/current/share/icons"
echo "$home/current/bin/kestrelboard"
