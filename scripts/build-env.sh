# Sourced by the build scripts after they set $root: the compiler cache and the CMake arguments
# every build of ours shares.
#
# The cache is the user's own (ccache's default folder). Paths under the clone are hashed relative
# to it and the build folder's own path is left out, so a fresh clone in another folder (CI's) finds
# what this one compiled. The ordinary build and CI's sanitizer build take a few hundred megabytes
# of it a commit; at ccache's default 5 GB, the branches and rebuilds between a developer's build and
# CI's run evicted objects CI was about to use, so the size is raised. The settings travel with the
# compiler command of the build tree, so a plain `cmake --build` in it uses them too.
kb_cmake_args=(-G Ninja -DKB_WERROR=ON)
kb_ccache_size="${KB_CCACHE_SIZE:-12G}"
if command -v ccache >/dev/null; then
  kb_cmake_args+=("-DCMAKE_CXX_COMPILER_LAUNCHER=env;CCACHE_BASEDIR=$root;CCACHE_NOHASHDIR=true;CCACHE_MAXSIZE=$kb_ccache_size;ccache")
fi
