#!/usr/bin/env bash
# A Release build, as a user or a packager makes one, of the program, the benchmarks and the
# developer tools, into build-release/: it must build without a warning (warnings the optimiser
# finds only at -O3 included), and the benchmarks and tools must keep building. CI runs it once.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/build-env.sh"
build="${KB_RELEASE_BUILD_DIR:-$root/build-release}"
cmake -S "$root" -B "$build" "${kb_cmake_args[@]}" -DCMAKE_BUILD_TYPE=Release -DKB_BATCHED=ON \
  -DKB_BUILD_TESTS=OFF -DKB_BUILD_BENCH=ON -DKB_BUILD_DEVTOOLS=ON -DKB_BUILD_FUZZ=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)"
echo "release build: no warnings"
