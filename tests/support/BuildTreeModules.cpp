// Linked into the test and benchmark programs, which hold the library's code themselves (from
// its static archive) rather than load libsdktarvo.so: the modules the library opens on first
// use are looked for beside the object holding its code, the program here, so this points the
// library at the build tree's, unless the environment already names a directory.
#include <stdlib.h>

namespace {

const bool pointed = ::setenv("SDKTARVO_MODULE_DIR", TARVO_BUILD_TREE_MODULE_DIR, 0) == 0;

}  // namespace
