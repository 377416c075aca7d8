#!/usr/bin/env bash
# Checks that a new Q_OBJECT class links on a plain `cmake --build`: copies the sources to a scratch
# folder, builds a small program there, adds a throwaway class with a signal (header and source
# listed in its area's CMakeLists.txt, as a developer would), builds again and runs the program.
# Usage: scripts/check-new-qobject.sh [SCRATCH FOLDER, default build/scratch-qobject]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
scratch="${1:-${KB_BUILD_DIR:-$root/build}/scratch-qobject}"
src="$scratch/src"
build="$scratch/build"

rm -rf "$scratch"
mkdir -p "$src"
cp -r "$root/CMakeLists.txt" "$root/cmake" "$root/main" "$root/platform" "$root/bench" "$root/devtools" "$src/"
ln -s "$root/resources" "$src/resources"

area="$src/main/core/base"
cat > "$area/QObjectProbe.cpp" <<'CPP'
int main() { return 0; }
CPP
cat >> "$area/CMakeLists.txt" <<'CMAKE'
add_executable(qobject_probe QObjectProbe.cpp)
target_link_libraries(qobject_probe PRIVATE kb_base)
CMAKE

. "$root/scripts/build-env.sh"
jobs="${KB_CHECK_JOBS:-$(nproc)}"
# What is checked is moc's part: the copy compiles unoptimised, without debug information and in
# one batch per library, so its thirty-odd files cost a few compiles on a cold cache.
cmake -S "$src" -B "$build" "${kb_cmake_args[@]}" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0 \
  -DKB_BATCHED=ON -DKB_BATCH_SIZE=100 \
  -DKB_BUILD_TESTS=OFF -DKB_BUILD_BENCH=OFF -DKB_BUILD_DEVTOOLS=OFF -DKB_BUILD_FUZZ=OFF >/dev/null
cmake --build "$build" --parallel "$jobs" --target qobject_probe >/dev/null

# The new class, listed in the area's sources and used by the program.
cat > "$area/Throwaway.h" <<'CPP'
#pragma once

#include <QObject>

class Throwaway : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    int poke(int n);
signals:
    void poked(int n);
};
CPP
cat > "$area/Throwaway.cpp" <<'CPP'
#include "main/core/base/Throwaway.h"

int Throwaway::poke(int n) {
    emit poked(n);
    return n;
}
CPP
cat > "$area/QObjectProbe.cpp" <<'CPP'
#include "main/core/base/Throwaway.h"

int main() {
    Throwaway t;
    int heard = 0;
    QObject::connect(&t, &Throwaway::poked, [&heard](int n) { heard = n; });
    t.poke(7);
    return heard == 7 && t.metaObject()->className() == QByteArray("Throwaway") ? 0 : 1;
}
CPP
sed -i 's/^add_library(kb_base STATIC$/&\n  Throwaway.cpp Throwaway.h/' "$area/CMakeLists.txt"
grep -q '^  Throwaway.cpp Throwaway.h$' "$area/CMakeLists.txt" || { echo "could not list the new class"; exit 1; }

if ! cmake --build "$build" --parallel "$jobs" --target qobject_probe >"$scratch/build.log" 2>&1; then
  echo "a new Q_OBJECT class does not build on a plain cmake --build:"
  tail -n 30 "$scratch/build.log"
  exit 1
fi
"$build/main/core/base/qobject_probe" || { echo "the new class's signal did not arrive"; exit 1; }
echo "a new Q_OBJECT class builds and links on a plain cmake --build"
rm -rf "$scratch"
