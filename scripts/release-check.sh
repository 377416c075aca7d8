#!/usr/bin/env bash
# A Release build, as a user or a packager makes one, of the program, the benchmarks and the
# developer tools, into build-release/: it must build without a warning, those the optimiser finds
# only at -O3 included. Run it before a release; CI's one build (scripts/sanitize.sh) already fails
# on every other warning, and the ordinary build (-O2) on those the optimiser finds there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/build-env.sh"
build="${KB_RELEASE_BUILD_DIR:-$root/build-release}"
cmake -S "$root" -B "$build" "${kb_cmake_args[@]}" -DCMAKE_BUILD_TYPE=Release -DKB_BATCHED=ON \
  -DKB_BUILD_TESTS=OFF -DKB_BUILD_BENCH=ON -DKB_BUILD_DEVTOOLS=ON -DKB_BUILD_FUZZ=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)"
echo "release build: no warnings"
