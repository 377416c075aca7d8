#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite inside a private X session and D-Bus session.
# Extra arguments go to ctest: -R skins runs one test program (its processes are named after
# its folder of tests/); GTEST_FILTER='Neon*' in the environment narrows it to some of its cases.
#
# In CI (CI set) the suite runs once, built with the address and undefined-behaviour sanitizers
# (scripts/sanitize.sh), which is CI's one build of the sources: the benchmarks and developer tools
# are built in the same tree from their own sources, and every warning fails it. Besides it, the
# decoders are fuzzed briefly. Elsewhere the suite runs in the ordinary build (build/).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" --no-build
# Areas include each other only downwards.
python3 "$root/scripts/check-layers.py" "$root"
# A new Q_OBJECT class builds on a plain `cmake --build` (in a scratch copy; seconds with ccache).
"$root/scripts/check-new-qobject.sh"
if [ -n "${CI:-}" ]; then
  # The decoders of outside and stored data, each fuzzed with the same 30000 inputs on every run
  # (seconds each), rather than for a fixed time that a slow machine pays in full.
  "$root/scripts/fuzz.sh" --runs=30000
  exec "$root/scripts/sanitize.sh" --bench-and-tools "$@"
fi
"$root/scripts/setup.sh"
cd "${KB_BUILD_DIR:-$root/build}"
exec "$root/scripts/test-session.sh" ctest --output-on-failure --parallel "$(nproc)" "$@"
