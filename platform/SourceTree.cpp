#include "platform/SourceTree.h"

const char* kb::sourceTree() { return KB_SOURCE_TREE; }
