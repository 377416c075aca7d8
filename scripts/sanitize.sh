#!/usr/bin/env bash
# Builds the program and the test suite with AddressSanitizer and UndefinedBehaviorSanitizer (gcc)
# into build-sanitize/ and runs the suite inside the private test session. Any report fails the run.
# CI runs the suite this way only, so this is the one build of everything CI makes.
# Usage: scripts/sanitize.sh [--bench-and-tools] [ctest arguments, e.g. -R skins]
# --bench-and-tools also builds every benchmark and developer tool in the same tree, from their own
# sources against the objects already built, so they keep building without a warning (CI does).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/build-env.sh"
build="${KB_SANITIZE_BUILD_DIR:-$root/build-sanitize}"
jobs="${KB_SANITIZE_JOBS:-$(nproc)}"
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
extras=()
if [ "${1:-}" = "--bench-and-tools" ]; then
  extras=(benchmarks devtools)
  shift
fi

# -O1 with line tables only: reports still name file and line, and the build takes far less time.
# The tests' own code, which mostly calls into the program's, is compiled at -O0: half the time
# again. Sources are compiled in batches (a whole build is several times cheaper).
# Every warning fails the build, as in the plain one.
cmake -S "$root" -B "$build" "${kb_cmake_args[@]}" -DCMAKE_BUILD_TYPE=Sanitize \
  -DCMAKE_CXX_FLAGS_SANITIZE="-O1 -g1" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" -DKB_TEST_OPTIMIZE=-O0 -DKB_BATCHED=ON \
  -DKB_BUILD_TESTS=ON -DKB_BUILD_BENCH=OFF -DKB_BUILD_DEVTOOLS=OFF -DKB_BUILD_FUZZ=OFF >/dev/null
cmake --build "$build" --parallel "$jobs"
if ((${#extras[@]})); then
  echo "== benchmarks and developer tools"
  cmake --build "$build" --parallel "$jobs" --target "${extras[@]}"
fi

# Qt's own code is not instrumented; leaks in its caches at exit are not ours to chase here.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
cd "$build"
exec "$root/scripts/test-session.sh" ctest --output-on-failure --parallel "$jobs" "$@"
