#!/usr/bin/env bash
# Installs the Debian packages Kestrelboard needs that are missing, then configures and builds.
# Usage: scripts/setup.sh [--no-build | --configure-only] [--target NAME]...
#   --no-build        install only
#   --configure-only  install, and configure the build folder if it has not been
#   --target NAME  build only NAME (and what it needs); repeatable. Without it, everything the test
#                  suite needs is built.
# Messages go to standard output; a package that cannot be installed ends the step with status 1.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

build_it=1
configure_only=0
targets=()
while (($#)); do
  case "$1" in
    --no-build) build_it=0 ;;
    --configure-only) configure_only=1 ;;
    --target) targets+=("${2:?setup: --target needs a name}"); shift ;;
    *) echo "setup: unknown argument: $1 (usage: scripts/setup.sh [--no-build | --configure-only] [--target NAME]...)" >&2; exit 2 ;;
  esac
  shift
done

fail() {
  echo "setup: $*" >&2
  exit 1
}

mapfile -t wanted < <(grep -v -e '^#' -e '^[[:space:]]*$' "$root/scripts/packages.txt")
command -v dpkg-query >/dev/null ||
  fail "dpkg-query not found: this step installs Debian packages; elsewhere install the ones listed in scripts/packages.txt"

# Sets `absent` to the wanted packages that are not installed, from one query for all of them (one
# per package took seconds on every run of the scripts). dpkg-query exits 1 when it knows some of
# them not at all, as on a fresh machine, and still lists the others; 2 and above is a real failure.
find_absent() {
  local listed status=0
  listed=$(dpkg-query -W -f='${Package} ${db:Status-Abbrev}\n' "${wanted[@]}" 2>/dev/null) || status=$?
  ((status <= 1)) || fail "dpkg-query could not read the package database (status $status)"
  local installed
  installed=" $(awk '$2 == "ii" {print $1}' <<<"$listed" | tr '\n' ' ') "
  local pkg
  absent=()
  for pkg in "${wanted[@]}"; do
    [[ "$installed" == *" $pkg "* ]] || absent+=("$pkg")
  done
}

find_absent
missing=("${absent[@]}")
if ((${#missing[@]})); then
  as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null ||
      fail "installing the missing packages needs root or sudo (run as root, or install them): ${missing[*]}"
    as_root=(sudo)
  fi
  echo "Installing ${#missing[@]} missing packages: ${missing[*]}"
  # sudo resets the environment, so the variable goes inside the command it runs.
  "${as_root[@]}" apt-get update -qq ||
    fail "apt-get update failed, so these packages could not be installed: ${missing[*]}"
  apt_status=0
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends "${missing[@]}" || apt_status=$?
  find_absent
  still=("${absent[@]}")
  if ((apt_status != 0 || ${#still[@]})); then
    unknown=()
    for pkg in "${still[@]}"; do
      apt-cache show --no-all-versions "$pkg" >/dev/null 2>&1 || unknown+=("$pkg")
    done
    message="could not install: ${still[*]:-(apt-get reported a failure)}"
    ((apt_status == 0)) || message+=" (apt-get install exited with status $apt_status)"
    ((${#unknown[@]} == 0)) || message+="; not in this machine's package lists: ${unknown[*]}"
    fail "$message"
  fi
  echo "Installed: ${missing[*]}"
fi

((build_it)) || exit 0
. "$root/scripts/build-env.sh"
build="${KB_BUILD_DIR:-$root/build}"
if [ ! -f "$build/CMakeCache.txt" ]; then
  echo "Configuring $build (the first build takes a while: see the README)"
  # Benchmarks and developer tools are built only by name (bench/run.sh, scripts/devtool.sh).
  cmake -S "$root" -B "$build" "${kb_cmake_args[@]}" -DCMAKE_BUILD_TYPE="${KB_BUILD_TYPE:-RelWithDebInfo}" \
    -DKB_BUILD_BENCH=OFF -DKB_BUILD_DEVTOOLS=OFF >/dev/null
fi
if ((configure_only)); then
  # Brings the build files (and so the list of tests) up to date without building anything.
  cmake --build "$build" --target build.ninja >/dev/null
  exit 0
fi
target_args=()
((${#targets[@]} == 0)) || target_args=(--target "${targets[@]}")
cmake --build "$build" --parallel "$(nproc)" "${target_args[@]}"
