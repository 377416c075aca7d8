#!/usr/bin/env bash
# Builds the named benchmark programs in the ordinary build (build/) and runs each; arguments
# after -- go to every one of them (e.g. --benchmark_filter=neon).
# Usage: bench/run.sh NeonFacesBench [AbyssFacesBench ...] [-- BENCHMARK ARGS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
names=()
while (($#)) && [ "$1" != "--" ]; do names+=("$1"); shift; done
[ "${1:-}" = "--" ] && shift
((${#names[@]})) || { echo "usage: bench/run.sh NAME... [-- ARGS]" >&2; exit 2; }
"$root/scripts/setup.sh" --no-build
. "$root/scripts/build-env.sh"
build="${KB_BUILD_DIR:-$root/build}"
[ -f "$build/CMakeCache.txt" ] || "$root/scripts/setup.sh"
cmake --build "$build" --parallel "$(nproc)" --target "${names[@]}"
for name in "${names[@]}"; do
  QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" "$build/bench/$name" "$@"
done
