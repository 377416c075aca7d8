#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite inside a private X session and D-Bus session.
# Extra arguments go to ctest (e.g. -R Units).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
build="${KB_BUILD_DIR:-$root/build}"
cd "$build"
exec "$root/scripts/test-session.sh" ctest --output-on-failure --parallel "$(nproc)" "$@"
