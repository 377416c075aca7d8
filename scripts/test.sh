#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite inside a private X session and D-Bus session.
# Extra arguments go to ctest (e.g. -R Units).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
# Areas include each other only downwards.
python3 "$root/scripts/check-layers.py" "$root"
# A new Q_OBJECT class builds on a plain `cmake --build` (in a scratch copy; seconds with ccache).
"$root/scripts/check-new-qobject.sh"
build="${KB_BUILD_DIR:-$root/build}"
cd "$build"
# In CI the decoders of outside and stored data are fuzzed briefly (about a minute in all).
if [ -n "${CI:-}" ]; then "$root/scripts/fuzz.sh" 20; fi
# In CI the unit tests also run once built with the address and undefined-behaviour sanitizers.
if [ -n "${CI:-}" ]; then "$root/scripts/sanitize.sh"; fi
exec "$root/scripts/test-session.sh" ctest --output-on-failure --parallel "$(nproc)" "$@"
