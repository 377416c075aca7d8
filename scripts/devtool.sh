#!/usr/bin/env bash
# Builds one developer tool (devtools/) in the ordinary build (build/) and runs it with the given
# arguments, e.g. scripts/devtool.sh MakeRelease --public-key ~/kestrelboard-release.pem
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
name="${1:?usage: scripts/devtool.sh NAME [ARGS...]}"
shift
"$root/scripts/setup.sh" --no-build
. "$root/scripts/build-env.sh"
build="${KB_BUILD_DIR:-$root/build}"
[ -f "$build/CMakeCache.txt" ] || "$root/scripts/setup.sh"
cmake --build "$build" --parallel "$(nproc)" --target "$name" >/dev/null
exec "$build/devtools/$name" "$@"
