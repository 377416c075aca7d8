#pragma once
// The folder of the source tree this program was built from, for programs run from their build
// tree (resources, test fixtures). Kept in a file of its own: the only compiled object whose
// content names the clone, so every other object is the same in any clone of the project and the
// compiler cache serves them all.

namespace kb {

// The absolute path, without a trailing slash.
const char* sourceTree();

}  // namespace kb
