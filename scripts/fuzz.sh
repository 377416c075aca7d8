#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang into build-fuzz/ and runs each for a while.
# Usage: scripts/fuzz.sh [SECONDS per target, default 20 | --runs=N] [target names, default all]
# --runs=N tries N inputs per target from a fixed seed instead: the same inputs on every machine,
# however slow, and a failure found once is found again (CI fuzzes this way).
# Inputs that crash are left in build-fuzz/crashes/<target>/; the script then exits non-zero.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
limit=(-max_total_time="${1:-20}")
what="${1:-20}s"
if [[ "${1:-}" == --runs=* ]]; then
  limit=(-runs="${1#--runs=}" -seed=1)
  what="${1#--runs=} inputs"
fi
shift || true
. "$root/scripts/build-env.sh"
build="${KB_FUZZ_BUILD_DIR:-$root/build-fuzz}"
cxx=$(command -v clang++-14 || command -v clang++)

# clang warns differently from GCC, and only warns (see KB_WERROR).
cmake -S "$root" -B "$build" "${kb_cmake_args[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER="$cxx" \
  -DKB_BUILD_FUZZ=ON -DKB_BUILD_TESTS=OFF -DKB_BUILD_BENCH=OFF -DKB_BUILD_DEVTOOLS=OFF >/dev/null
if (($#)); then targets=("$@"); else
  mapfile -t targets < <(cd "$root/fuzz" && ls -- *Fuzzer.cpp | sed 's/Fuzzer\.cpp$//')
fi
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]/#/fuzz_}"

status=0
for t in "${targets[@]}"; do
  corpus="$build/corpus/$t"
  crashes="$build/crashes/$t"
  mkdir -p "$corpus" "$crashes"
  seeds=()
  [ -d "$root/fuzz/corpus/$t" ] && seeds=("$root/fuzz/corpus/$t")
  echo "== fuzz_$t for $what"
  # The working corpus grows in build-fuzz; the seeds in fuzz/corpus are only read.
  if ! "$build/fuzz/fuzz_$t" "$corpus" "${seeds[@]}" -dict="$root/fuzz/themes.dict" \
       "${limit[@]}" -max_len=65536 -rss_limit_mb=2048 -timeout=10 \
       -artifact_prefix="$crashes/" -print_final_stats=1 2>"$build/fuzz_$t.log"; then
    echo "fuzz_$t found a failing input (see $crashes and $build/fuzz_$t.log)"
    tail -n 40 "$build/fuzz_$t.log"
    status=1
  else
    grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|#[0-9]+ +DONE)' "$build/fuzz_$t.log" || true
  fi
done
exit $status
