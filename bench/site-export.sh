#!/usr/bin/env bash
# The site export ("--export-site") against the two jobs whose drawing it shares, run one after the
# other: "--render-previews" and "--render-wallpapers". Each is a fresh process of the ordinary build
# (build/) at a fixed time, writing into a scratch folder. Prints each run's wall time and peak
# resident memory, and the export's time over the pair's (budget: at most 1.5, and at most 300 MB
# resident); exits 1 when over budget.
# Usage: bench/site-export.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${KB_BUILD_DIR:-$root/build}"
[ -x "$build/kestrelboard" ] || "$root/scripts/setup.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
python3 - "$build/kestrelboard" "$scratch" <<'PY'
import os, subprocess, sys, time

program, scratch = sys.argv[1:]
env = {k: v for k, v in os.environ.items() if k not in ("SKIN", "KINDS", "WIDTH", "HEIGHT")}
env.update(KB_RENDER_TIME="2026-03-14T09:41:00", QT_QPA_PLATFORM="offscreen")

def run(flag):
    folder = os.path.join(scratch, flag.lstrip("-"))
    os.makedirs(folder, exist_ok=True)
    start = time.monotonic()
    p = subprocess.Popen([program, flag, folder], env=env, stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(p.pid, 0)
    seconds = time.monotonic() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{flag} failed")
    mb = usage.ru_maxrss / 1024
    print(f"{flag:<20} {seconds:7.2f} s  {mb:6.0f} MB peak")
    return seconds, mb

previews, _ = run("--render-previews")
wallpapers, _ = run("--render-wallpapers")
export, peak = run("--export-site")
ratio = export / (previews + wallpapers)
print(f"export / (previews + wallpapers) = {ratio:.2f} (budget 1.5); export peak {peak:.0f} MB (budget 300)")
sys.exit(0 if ratio <= 1.5 and peak <= 300 else 1)
PY
