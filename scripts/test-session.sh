#!/usr/bin/env bash
# Runs a command inside a private test desktop: Xvfb with openbox and a compositor, and a private
# D-Bus session bus. Everything started here is stopped when the command ends, so nothing outlives
# a test run. Usage: scripts/test-session.sh COMMAND [ARGS...]
set -euo pipefail

if [ -z "${KB_IN_TEST_SESSION:-}" ]; then
  export KB_IN_TEST_SESSION=1
  exec dbus-run-session -- "$0" "$@"
fi

display_num=$(( 90 + RANDOM % 400 ))
while [ -e "/tmp/.X11-unix/X$display_num" ] || [ -e "/tmp/.X$display_num-lock" ]; do
  display_num=$((display_num + 1))
done
export DISPLAY=":$display_num"
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null || true; }
trap cleanup EXIT

# -noreset keeps monitors set with xrandr --setmonitor alive between clients.
Xvfb "$DISPLAY" -screen 0 1920x1080x24 -nolisten tcp -noreset >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
openbox >/dev/null 2>&1 &
pids+=($!)
xcompmgr >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.05; done
# openbox announces itself before it manages windows, and xcompmgr has no readiness signal that
# the X utilities can read: a window mapped in the first moments is never exposed. Let both settle.
sleep 0.5

export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
"$@"
