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
if [ -n "${CI:-}" ]; then
  # A new Q_OBJECT class builds on a plain `cmake --build` (in a scratch copy): a check of the build
  # files, which a developer's loop need not pay for on every run.
  "$root/scripts/check-new-qobject.sh"
  # The decoders of outside and stored data, each fuzzed with the same 30000 inputs on every run
  # (seconds each), rather than for a fixed time that a slow machine pays in full.
  "$root/scripts/fuzz.sh" --runs=30000
  exec "$root/scripts/sanitize.sh" --bench-and-tools "$@"
fi
# Only the programs of the tests that will run are built (`scripts/test.sh -R skins` relinks one
# test program, not eighteen), and the application, which some of them start.
build="${KB_BUILD_DIR:-$root/build}"
"$root/scripts/setup.sh" --configure-only
# A test's label is its program's folder of tests/ (test_<folder>); the scripts' own tests (layers,
# setup) name no folder.
listed=$(cd "$build" && ctest --show-only=json-v1 "$@" | python3 -c '
import json, os, sys
areas = {label for t in json.load(sys.stdin)["tests"] for p in t.get("properties", []) if p["name"] == "LABELS"
         for label in p["value"]}
print("\n".join(sorted("test_" + a for a in areas if os.path.isdir(os.path.join(sys.argv[1], "tests", a)))))' "$root")
mapfile -t programs <<<"$listed"
if [ -n "$listed" ]; then
  "$root/scripts/setup.sh" $(printf -- '--target %s ' kestrelboard "${programs[@]}")
fi
cd "$build"
exec "$root/scripts/test-session.sh" ctest --output-on-failure --parallel "$(nproc)" "$@"
