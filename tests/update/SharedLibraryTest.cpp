// Libraries opened when an update needs them: a missing library or name is a failure the caller
// sees (nothing is verified or unpacked), never a call through a null address.
#include "platform/update/SharedLibrary.h"

#include <gtest/gtest.h>

namespace kb {
namespace {

using Function = void (*)();

TEST(SharedLibrary, MissingLibrariesAndNamesFailVisibly) {
    struct Case {
        const char* soname;
        const char* name;
        bool found;
    };
    const Case cases[] = {
        {"libcrypto.so.3", "EVP_DigestVerify", true},
        {"libarchive.so.13", "archive_read_new", true},
        {"libcrypto.so.3", "no_such_function_here", false},
        {"libkb-no-such-library.so.1", "EVP_DigestVerify", false},
    };
    for (const Case& c : cases) {
        SharedLibrary library(c.soname);
        const Function f = library.resolve<Function>(c.name);
        EXPECT_EQ(f != nullptr, c.found) << c.soname << " " << c.name;
        EXPECT_EQ(library.complete(), c.found) << c.soname << " " << c.name;
        EXPECT_EQ(library.error().isEmpty(), c.found) << c.soname << " " << c.name;
    }
}

}  // namespace
}  // namespace kb
