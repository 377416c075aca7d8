#!/usr/bin/env bash
# Sets up, builds and starts Kestrelboard. Arguments go to the program, e.g.
#   scripts/run.sh --render-wallpapers ~/Pictures/kestrelboard
# The folder of a render job is made here first: the program itself never makes it. Standard
# output carries the program's lines only (the build's go to standard error).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${KB_BUILD_DIR:-$root/build}"
# The program alone: the test programs are built by scripts/test.sh.
KB_BUILD_DIR="$build" "$root/scripts/setup.sh" --target kestrelboard >&2
"$root/scripts/install-desktop-files.sh" "$build/kestrelboard" >&2 || true

# The job the program will run: the first of its flags, in the program's order, that has an
# argument after it (only a flag's first occurrence counts; --check-update takes none).
job_folder() {
  local flag i
  local -a args=("$@")
  for flag in --render-previews --render-wallpapers --render-window --render-ui --check-update --export-site; do
    for ((i = 0; i < ${#args[@]}; i++)); do
      [ "${args[i]}" = "$flag" ] || continue
      [ "$flag" = --check-update ] && return 1
      if ((i + 1 < ${#args[@]})); then
        printf '%s' "${args[i + 1]}"
        return 0
      fi
      break
    done
  done
  return 1
}
if folder=$(job_folder "$@"); then
  mkdir -p -- "$folder" || true
fi
exec "$build/kestrelboard" "$@"
