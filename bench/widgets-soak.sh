#!/usr/bin/env bash
# Fifteen widgets on a private X server (openbox + compositor) for SECONDS (default 60); prints the
# process's resident memory and processor share. Usage: bench/widgets-soak.sh [SECONDS [REDRAW_MS]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${KB_BUILD_DIR:-$root/build}"
. "$root/scripts/build-env.sh"
cmake --build "$build" --parallel "$(nproc)" --target WidgetsSoak >/dev/null
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export XDG_CONFIG_HOME="$scratch/config" XDG_CACHE_HOME="$scratch/cache" XDG_DATA_HOME="$scratch/data"
export QT_QPA_PLATFORM=xcb
"$root/scripts/test-session.sh" "$build/bench/WidgetsSoak" "${1:-60}" "${2:-1000}"
