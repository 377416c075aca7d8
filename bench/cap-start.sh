#!/usr/bin/env bash
# A start with the most widgets a desktop holds (200 small bodies, stored on a grid laid out for a
# 2560 × 1440 screen) on a 1280 × 720 screen, against the same start on 2560 × 1440. On the small
# screen three quarters of them lie beyond it, so the whole screen is laid out again at start.
#
# Each run is a fresh process with fresh settings in a private X session of its own (Xvfb, openbox,
# xcompmgr, a private D-Bus session bus). A run measures the wall time from the start until every
# widget window is mapped and the program has settled (its processor time rose by at most QUIET
# ticks over a second; the time is where that quiet second began), and the processor time (user +
# system, all threads) at that moment. Prints per screen min/median/max of both and the ratio
# small / big of the medians; budget: at most 1.5 for both (exits 1 when over).
#
# Usage: bench/cap-start.sh [RUNS]        (default 3 runs per screen, interleaved)
# KB_APP=PROGRAM measures that program instead of building the ordinary build's (build/);
# KB_CAP_QUIET_TICKS (default 3) and KB_CAP_WAIT_SECONDS (default 240, for each of mapping and
# settling) tune the waits.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${KB_BUILD_DIR:-$root/build}"
runs=${1:-3}
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || { echo "usage: bench/cap-start.sh [RUNS]" >&2; exit 2; }
quiet=${KB_CAP_QUIET_TICKS:-3}
wait_cap=${KB_CAP_WAIT_SECONDS:-240}
count=200               # kMaxDesktopWidgets
title=Calendar          # the window title of every widget: a calendar redraws once a day
small=1280x720 big=2560x1440

for tool in Xvfb openbox xcompmgr dbus-daemon xprop python3; do
  command -v "$tool" >/dev/null || { echo "cap-start: $tool is missing (scripts/setup.sh installs it)" >&2; exit 2; }
done
if [ -n "${KB_APP:-}" ]; then
  app=$KB_APP
else
  . "$root/scripts/build-env.sh"
  [ -f "$build/CMakeCache.txt" ] || "$root/scripts/setup.sh"
  cmake --build "$build" --parallel "$(nproc)" --target kestrelboard >/dev/null
  app=$build/kestrelboard
fi
[ -x "$app" ] || { echo "cap-start: no program at $app" >&2; exit 2; }

scratch=$(mktemp -d)
pids=()
# Whether a process still runs (an ended child of ours stays a zombie until waited for).
alive() { [ -r "/proc/$1/stat" ] && ! awk '{ sub(/^.*\) /, ""); exit $1 == "Z" ? 0 : 1 }' "/proc/$1/stat" 2>/dev/null; }
stop_all() {
  local f
  for f in "$scratch"/run.*/program.pid; do [ -s "$f" ] && { kill "$(cat "$f")" 2>/dev/null || true; }; rm -f "$f"; done
  # Newest first: the program before the compositor, the window manager and the server it uses.
  local i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    for _ in $(seq 50); do alive "${pids[i]}" || break; sleep 0.1; done
    kill -KILL "${pids[i]}" 2>/dev/null || true
    wait "${pids[i]}" 2>/dev/null || true
  done
  pids=()
}
trap 'stop_all; rm -rf "$scratch"' EXIT
trap 'exit 130' INT TERM

# The stored list, the same for every run: 20 columns × 10 rows over 2560 × 1440 (origins y up from
# the bottom), each body 48 × 48 points (small scale, shrunk to fit), so that all 200 fit on
# 1280 × 720 with 10-point gaps, but only the 50 in the lower-left corner lie on it.
python3 - "$scratch/defaults.json" "$count" <<'PY'
import json, sys, uuid
out, count = sys.argv[1], int(sys.argv[2])
widgets = []
for i in range(count):
    col, row = i % 20, i // 20
    widgets.append({
        "id": str(uuid.UUID(int=0x4B000000000040008000000000000000 + i)).upper(),
        "kind": "calendar", "skin": "glass", "scale": "small",
        "origin": [40 + col * 126, 40 + row * 138],
        "pinned": False, "backdrop": "none", "border": False, "opacity": 1,
        "fit": 48 / 127.5, "photoInterval": 10, "photoFill": True, "quoteWords": False,
    })
json.dump({"hasLaunchedBefore": True, "widgets.v2": json.dumps(widgets, separators=(",", ":"))}, open(out, "w"))
PY

# Starts the program and measures one run; prints "WALL CPU MAPPED" (seconds), or says what did
# not come up and exits 1. Its windows are read on a connection of its own (libxcb through ctypes,
# every request of a look sent before its replies are read), as cheap to the server as a look can be:
# a tool that walks the window tree with a round trip per window takes seconds per look here.
cat >"$scratch/measure.py" <<'PY'
import ctypes, ctypes.util, os, signal, subprocess, sys, time

program, log, pidfile, title, count, quiet, cap = sys.argv[1:]
title, count, quiet, cap = title.encode(), int(count), int(quiet), float(cap)
signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))

xcb = ctypes.CDLL(ctypes.util.find_library("xcb") or "libxcb.so.1")
libc = ctypes.CDLL(None)
class Cookie(ctypes.Structure): _fields_ = [("sequence", ctypes.c_uint)]
class Iterator(ctypes.Structure): _fields_ = [("data", ctypes.c_void_p), ("rem", ctypes.c_int), ("index", ctypes.c_int)]
P, U8, U16, U32 = ctypes.c_void_p, ctypes.c_uint8, ctypes.c_uint16, ctypes.c_uint32
for name, res, args in [
        ("xcb_connect", P, [ctypes.c_char_p, P]), ("xcb_connection_has_error", ctypes.c_int, [P]),
        ("xcb_get_setup", P, [P]), ("xcb_setup_roots_iterator", Iterator, [P]),
        ("xcb_intern_atom", Cookie, [P, U8, U16, ctypes.c_char_p]), ("xcb_intern_atom_reply", P, [P, Cookie, P]),
        ("xcb_get_property", Cookie, [P, U8, U32, U32, U32, U32, U32]), ("xcb_get_property_reply", P, [P, Cookie, P]),
        ("xcb_get_property_value", P, [P]), ("xcb_get_property_value_length", ctypes.c_int, [P]),
        ("xcb_get_window_attributes", Cookie, [P, U32]), ("xcb_get_window_attributes_reply", P, [P, Cookie, P])]:
    f = getattr(xcb, name); f.restype, f.argtypes = res, args
libc.free.argtypes = [P]

c = xcb.xcb_connect(None, None)
if not c or xcb.xcb_connection_has_error(c): sys.exit(f"cap-start: cannot connect to the X server {os.environ.get('DISPLAY')}")
root = U32.from_address(xcb.xcb_setup_roots_iterator(xcb.xcb_get_setup(c)).data).value
cookies = [xcb.xcb_intern_atom(c, 0, len(n), n) for n in (b"_NET_CLIENT_LIST", b"_NET_WM_PID", b"_NET_WM_NAME", b"UTF8_STRING")]
atoms = []
for k in cookies:
    r = xcb.xcb_intern_atom_reply(c, k, None)
    atoms.append(U32.from_address(r + 8).value)  # xcb_intern_atom_reply_t::atom
    libc.free(r)
CLIENTS, PID, NAME, UTF8 = atoms

def reply_value(cookie, words):
    r = xcb.xcb_get_property_reply(c, cookie, None)
    if not r: return None
    n, v = xcb.xcb_get_property_value_length(r), xcb.xcb_get_property_value(r)
    out = list((U32 * (n // 4)).from_address(v)) if words else ctypes.string_at(v, n)
    libc.free(r)
    return out

ours = {}  # client window -> whether the program made it with the widgets' title
def shown(pid):
    """The program's client windows with the widgets' title that are viewable."""
    clients = reply_value(xcb.xcb_get_property(c, 0, root, CLIENTS, 0, 0, 1 << 16), True) or []
    asks = [(w, xcb.xcb_get_property(c, 0, w, PID, 0, 0, 1), xcb.xcb_get_property(c, 0, w, NAME, UTF8, 0, 256))
            for w in clients if w not in ours]
    for w, a, b in asks:
        owner, name = reply_value(a, True), reply_value(b, False)
        if owner and name: ours[w] = owner[0] == pid and name == title
    asks = [xcb.xcb_get_window_attributes(c, w) for w in clients if ours.get(w)]
    viewable = 0
    for k in asks:
        r = xcb.xcb_get_window_attributes_reply(c, k, None)
        if r:
            viewable += U8.from_address(r + 26).value == 2  # map_state == XCB_MAP_STATE_VIEWABLE
            libc.free(r)
    return viewable

hz = os.sysconf("SC_CLK_TCK")
def ticks(pid):
    """User + system ticks of all the process's threads."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])

start = time.monotonic()
app = subprocess.Popen([program], stdout=open(log, "w"), stderr=subprocess.STDOUT)
open(pidfile, "w").write(str(app.pid))
try:
    n = 0
    while n < count:
        if app.poll() is not None: sys.exit(f"cap-start: the program ended (status {app.returncode}) during the start")
        if time.monotonic() - start > cap:
            sys.exit(f"cap-start: only {n} of {count} widget windows were mapped after {cap:.0f} s")
        n = shown(app.pid)
        if n < count: time.sleep(0.05)
    mapped = time.monotonic()
    # Settled: from a mark, the processor time rises by at most `quiet` ticks for a whole second; a
    # larger rise moves the mark to that moment.
    mark_t, mark_c = mapped, ticks(app.pid)
    while True:
        time.sleep(0.05)
        if app.poll() is not None: sys.exit(f"cap-start: the program ended (status {app.returncode}) while settling")
        t, used = time.monotonic(), ticks(app.pid)
        if used - mark_c > quiet: mark_t, mark_c = t, used
        elif t - mark_t >= 1.0: break
        if t - mapped > cap: sys.exit(f"cap-start: the program had not settled {cap:.0f} s after its windows were mapped")
    if shown(app.pid) < count: sys.exit("cap-start: widget windows were unmapped while the program settled")
    print(f"{mark_t - start:.3f} {mark_c / hz:.3f} {mapped - start:.3f}")
finally:
    if app.poll() is None:
        app.terminate()
        try: app.wait(10)
        except subprocess.TimeoutExpired: app.kill(); app.wait()
    if os.path.exists(pidfile): os.remove(pidfile)
PY

fail() {
  echo "cap-start: $*" >&2
  exit 1
}

# One run on a screen of SIZE; appends "WALL CPU MAPPED" (seconds) to $scratch/SIZE.
run_once() {
  local size=$1 home display result
  home=$(mktemp -d "$scratch/run.XXXXXX")
  mkdir -p "$home/config/kestrelboard" "$home/runtime"
  chmod 700 "$home/runtime"
  cp "$scratch/defaults.json" "$home/config/kestrelboard/defaults.json"

  # The server takes the first free display itself and writes its number once it listens.
  Xvfb -displayfd 1 -screen 0 "${size}x24" -nolisten tcp -noreset >"$home/display" 2>"$home/xvfb.log" &
  pids+=($!)
  for _ in $(seq 300); do [ -s "$home/display" ] && break; alive "${pids[-1]}" || break; sleep 0.1; done
  display=$(head -1 "$home/display" 2>/dev/null || true)
  [ -n "$display" ] || fail "Xvfb at $size did not come up within 30 s: $(tail -3 "$home/xvfb.log")"
  export DISPLAY=":$display"

  dbus-daemon --session --nofork --nopidfile --print-address=1 >"$home/bus" 2>/dev/null &
  pids+=($!)
  for _ in $(seq 300); do [ -s "$home/bus" ] && break; sleep 0.1; done
  [ -s "$home/bus" ] || fail "the private D-Bus session did not come up within 30 s"

  openbox >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 300); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.1; done
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window || fail "openbox did not come up within 30 s on $size"
  xcompmgr >/dev/null 2>&1 &
  pids+=($!)

  HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache \
    XDG_RUNTIME_DIR=$home/runtime DBUS_SESSION_BUS_ADDRESS=$(head -1 "$home/bus") QT_QPA_PLATFORM=xcb \
    python3 "$scratch/measure.py" "$app" "$home/program.log" "$home/program.pid" "$title" "$count" "$quiet" "$wait_cap" \
    >"$home/result" &
  pids+=($!)
  if ! wait "${pids[-1]}"; then
    [ -s "$home/program.log" ] && { echo "--- the program's last output on $size:" >&2; tail -20 "$home/program.log" >&2; }
    fail "the run on $size failed"
  fi
  read -r result <"$home/result"
  echo "$result" >>"$scratch/$size"
  awk -v size="$size" '{ printf "  %-9s run: settled %6.2f s wall  %6.2f s cpu  (all mapped at %.2f s)\n", size, $1, $2, $3 }' \
    <<<"$result"
  stop_all
  unset DISPLAY
}

echo "cap-start: $count widgets, $runs runs per screen, program $app"
for ((r = 1; r <= runs; r++)); do
  run_once "$big"
  run_once "$small"
done

# min / median / max of a column of a run file.
stats() { sort -g | awk '{ v[NR] = $1 } END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
  print v[1], m, v[NR] }'; }
declare -A med_wall med_cpu
for size in "$big" "$small"; do
  read -r wmin wmed wmax < <(awk '{ print $1 }' "$scratch/$size" | stats)
  read -r cmin cmed cmax < <(awk '{ print $2 }' "$scratch/$size" | stats)
  med_wall[$size]=$wmed med_cpu[$size]=$cmed
  awk -v size="$size" -v w="$wmin $wmed $wmax" -v c="$cmin $cmed $cmax" 'BEGIN { split(w, a); split(c, b)
    printf "%-9s wall min/median/max %6.2f %6.2f %6.2f s   cpu min/median/max %6.2f %6.2f %6.2f s\n",
      size, a[1], a[2], a[3], b[1], b[2], b[3] }'
done
awk -v sw="${med_wall[$small]}" -v bw="${med_wall[$big]}" -v sc="${med_cpu[$small]}" -v bc="${med_cpu[$big]}" 'BEGIN {
  rw = sw / (bw > 0.01 ? bw : 0.01); rc = sc / (bc > 0.01 ? bc : 0.01)
  printf "ratio small/big of the medians: wall %.2f  cpu %.2f\n", rw, rc
  ok = rw <= 1.5 && rc <= 1.5
  printf "ratio within 1.5: %s\n", ok ? "yes" : "no"
  exit ok ? 0 : 1 }'
