// Which link targets stay inside a bundle: the rule both unpacking and verifying apply.
#include "platform/update/BundleManifest.h"

#include <gtest/gtest.h>

namespace kb {
namespace {

TEST(BundleLinks, StayInsideTable) {
    struct Case {
        const char* link;
        const char* target;
        bool inside;
    };
    const Case cases[] = {
        {"lib/libkb.so", "libkb.so.1", true},
        {"a/b/c", "../../x", true},
        {"a/b", "./.././b", true},
        {"a/b", "../../c", false},
        {"x", "..", false},
        {"a/b", "c/../../..", false},
        {"a/b", "/etc/passwd", false},
        {"a", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BundleManifest::linkStaysInside(c.link, c.target), c.inside) << c.link << " -> " << c.target;
}

}  // namespace
}  // namespace kb
