#!/usr/bin/env bash
# Sets up, builds and starts Kestrelboard. Arguments go to the program, e.g.
#   scripts/run.sh --render-wallpapers ~/Pictures/kestrelboard
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/install-desktop-files.sh" "${KB_BUILD_DIR:-$root/build}/kestrelboard" || true
exec "${KB_BUILD_DIR:-$root/build}/kestrelboard" "$@"
