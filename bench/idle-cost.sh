#!/usr/bin/env bash
# The idle cost of a desktop of widgets against Conky: twelve widgets of each given skin (default:
# glass, the first-launch desktop, and polar, the busiest animated one) at the default interval in
# a private X session with openbox and xcompmgr, Conky in a session of its own, two interleaved
# rounds each (the shared pair script, ../shared/bench/idle_pair.sh beside the repository, or
# KB_IDLE_PAIR). Prints one line per skin: ratio (Kestrelboard CPU / Conky CPU), both CPU shares of
# one core, and the peak resident memory of Kestrelboard.
# Usage: bench/idle-cost.sh [SECONDS [SKIN...]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${KB_BUILD_DIR:-$root/build}"
pair="${KB_IDLE_PAIR:-$root/../shared/bench/idle_pair.sh}"
[ -x "$pair" ] || { echo "idle-cost: no pair script at $pair (set KB_IDLE_PAIR)" >&2; exit 2; }
secs=${1:-30}
shift || true
skins=("$@")
[ ${#skins[@]} -gt 0 ] || skins=(glass polar)
for skin in "${skins[@]}"; do
  printf '%-10s %s\n' "$skin" "$("$pair" "$build/kestrelboard" "$skin" "$secs")"
done
