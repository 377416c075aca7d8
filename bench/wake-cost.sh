#!/usr/bin/env bash
# The processor time of one wake-up of twelve widgets of each given skin (default: glass, polar and
# paper) in real windows on a private X server (openbox + compositor): the sampling tick and a frame
# of motion, each whole, from the frame clock's tick to the last put and flush (WakeCostBench.cpp).
# Usage: bench/wake-cost.sh [SIMULATED_SECONDS [SKIN...]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${KB_BUILD_DIR:-$root/build}"
. "$root/scripts/build-env.sh"
cmake --build "$build" --parallel "$(nproc)" --target WakeCostBench >/dev/null
secs=${1:-30}
shift || true
skins=("$@")
[ ${#skins[@]} -gt 0 ] || skins=(glass polar paper)
for skin in "${skins[@]}"; do
  scratch=$(mktemp -d)
  XDG_CONFIG_HOME="$scratch/config" XDG_CACHE_HOME="$scratch/cache" XDG_DATA_HOME="$scratch/data" QT_QPA_PLATFORM=xcb \
    "$root/scripts/test-session.sh" "$build/bench/WakeCostBench" "$skin" "$secs"
  rm -rf "$scratch"
done
