# Sourced by the build scripts after they set $root: the compiler cache and the CMake arguments
# every build of ours shares.
#
# The cache is the user's own (ccache's default folder). Paths under the clone are hashed relative
# to it and the build folder's own path is left out, so a fresh clone in another folder (CI's) finds
# what this one compiled.
kb_cmake_args=(-G Ninja -DKB_WERROR=ON)
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR="$root"
  export CCACHE_NOHASHDIR=true
  kb_cmake_args+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
