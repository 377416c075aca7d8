#!/usr/bin/env bash
# Builds the unit-test programs with AddressSanitizer and UndefinedBehaviorSanitizer (gcc) into
# build-sanitize/ and runs them inside the private test session. Any report fails the run.
# Usage: scripts/sanitize.sh [ctest arguments, e.g. -R Units]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${KB_SANITIZE_BUILD_DIR:-$root/build-sanitize}"
jobs="${KB_SANITIZE_JOBS:-$(nproc)}"
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"

# -O1 with line tables only: reports still name file and line, and the build takes far less time.
# Warnings stay warnings here: GCC's manual advises against -Werror with sanitizers, which raise the
# rate of false warnings (-Wmaybe-uninitialized above all); the plain build fails on a real one.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Sanitize \
  -DCMAKE_CXX_FLAGS_SANITIZE="-O1 -g1" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DKB_BUILD_TESTS=ON -DKB_BUILD_BENCH=OFF -DKB_BUILD_DEVTOOLS=OFF -DKB_BUILD_FUZZ=OFF -DKB_WERROR=OFF >/dev/null
mapfile -t targets < <(cd "$root/tests" && for d in */; do
  d=${d%/}; [ "$d" = support ] || [ "$d" = fixtures ] || echo "test_$d"; done)
# The program too: some tests start it.
cmake --build "$build" --parallel "$jobs" --target kestrelboard "${targets[@]}"

# Qt's own code is not instrumented; leaks in its caches at exit are not ours to chase here.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
cd "$build"
exec "$root/scripts/test-session.sh" ctest --output-on-failure --parallel "$jobs" "$@"
