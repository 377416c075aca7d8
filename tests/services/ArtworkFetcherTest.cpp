// Cover downloads that never end: one that floods is dropped as soon as it passes the cap, even
// while the main thread is busy; one that trickles a byte at a time ends at its deadline.
#include "platform/mpris/ArtworkFetcher.h"
#include "tests/services/LoopbackHttpServer.h"

#include <QElapsedTimer>
#include <QImage>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <optional>

using namespace kb;

TEST(ArtworkFetcher, EndlessDownloadsEndAtTheCapOrTheDeadline) {
    const qint64 cap = 1 << 20;
    NetworkArtworkFetcher fetcher(nullptr, 1500, cap);
    {
        test::FloodServer flood;
        std::optional<QImage> got;
        fetcher.fetch(flood.url().toString(), [&](QImage image) { got = image; });
        QThread::msleep(1000);  // a busy main thread
        ASSERT_TRUE(QTest::qWaitFor([&] { return got.has_value(); }, 10000));
        EXPECT_TRUE(got->isNull());
        // The cap, and what the sockets between hold.
        EXPECT_LT(flood.sent(), cap + (32 << 20));
    }

    // One byte every 0.2 s: never silent long enough for the transfer timeout.
    test::LoopbackHttpServer server;
    server.route("/cover.png", {200, {}, false, 200});
    std::optional<QImage> got;
    QElapsedTimer clock;
    clock.start();
    fetcher.fetch(server.base().resolved(QUrl("/cover.png")).toString(), [&](QImage image) { got = image; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return got.has_value(); }, 20000));
    EXPECT_TRUE(got->isNull());
    EXPECT_GE(clock.elapsed(), 1400);  // the deadline, not an early failure
}
