// A network file system whose server does not answer never holds up a volume read, and is not
// asked again while its earlier call is still stuck.
#include "platform/proc/VolumeStat.h"

#include <QTest>
#include <atomic>
#include <future>
#include <gtest/gtest.h>

using namespace kb;
using namespace std::chrono_literals;

TEST(VolumeStat, AHungCallIsAbandonedAtTheDeadlineAndNotRepeated) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> calls{0};
    auto hanging = [&calls, released] {
        ++calls;
        released.wait();
        return std::optional<VolumeCapacity>(VolumeCapacity{100, 50});
    };
    EXPECT_FALSE(statWithDeadline("/mnt/nas", hanging, 20ms));
    EXPECT_FALSE(statWithDeadline("/mnt/nas", hanging, 20ms));  // still stuck: not asked again
    // On a busy machine the first call's thread may start late; it still starts only once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls.load() > 0; }, 5000));
    EXPECT_EQ(calls.load(), 1);
    // Another mount is not held up by the stuck one.
    const auto other = statWithDeadline("/mnt/share", [] { return std::optional<VolumeCapacity>(VolumeCapacity{7, 3}); }, 5000ms);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->total, 7);

    release.set_value();  // the server answers at last
    std::optional<VolumeCapacity> later;
    EXPECT_TRUE(QTest::qWaitFor([&] { return bool(later = statWithDeadline("/mnt/nas", hanging, 1000ms)); }, 5000));
    EXPECT_EQ(later->free, 50);
}

TEST(VolumeStat, RealRootHasACapacity) {
    const auto root = statVolume("/");
    ASSERT_TRUE(root);
    EXPECT_GT(root->total, 0);
    EXPECT_GE(root->free, 0);
    EXPECT_FALSE(statVolume("/no/such/mount"));
}
