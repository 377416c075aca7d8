#include "platform/net/HttpClient.h"
#include "tests/services/LoopbackHttpServer.h"

#include <QTest>
#include <QThread>
#include <gtest/gtest.h>
#include <optional>

using kb::HttpResult;
using kb::NetworkHttpClient;

TEST(HttpClient, AnswersCapsAndDroppedCallers) {
    kb::test::LoopbackHttpServer server;
    server.route("/small", {503, R"({"reason":"busy"})"});
    server.route("/big", {200, QByteArray(4096, 'x')});
    server.route("/slow", {200, {}, true});
    NetworkHttpClient http(2000, 1024);

    // Any HTTP status is an answer; the body comes with it.
    std::optional<HttpResult> small;
    QObject context;
    http.get(server.base().resolved(QUrl("/small")), &context, [&](const HttpResult& r) { small = r; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return small.has_value(); }, 10000));
    EXPECT_TRUE(small->answered);
    EXPECT_FALSE(small->tooLarge);
    EXPECT_EQ(small->status, 503);
    EXPECT_EQ(small->body, R"({"reason":"busy"})");

    // A body over the cap ends the request as a failure.
    std::optional<HttpResult> big;
    http.get(server.base().resolved(QUrl("/big")), &context, [&](const HttpResult& r) { big = r; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return big.has_value(); }, 10000));
    EXPECT_FALSE(big->answered);
    EXPECT_TRUE(big->tooLarge);
    EXPECT_EQ(big->error, NetworkHttpClient::tooLargeText());

    // A caller that is gone hears nothing, even when the request ends later.
    bool called = false;
    auto* gone = new QObject;
    http.get(server.base().resolved(QUrl("/slow")), gone, [&](const HttpResult&) { called = true; });
    delete gone;
    std::optional<HttpResult> slow;
    http.get(server.base().resolved(QUrl("/slow")), &context, [&](const HttpResult& r) { slow = r; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return slow.has_value(); }, 10000));
    EXPECT_EQ(slow->error, NetworkHttpClient::timedOutText());
    EXPECT_FALSE(slow->tooLarge);
    QTest::qWait(50);
    EXPECT_FALSE(called);
}

// A body without end is refused as soon as it passes the cap, even while the main thread is busy
// and cannot look at it, and one that never finishes ends at the deadline however steadily it
// trickles.
TEST(HttpClient, EndlessBodiesEndAtTheCapOrTheDeadline) {
    const qint64 cap = 1 << 20;
    NetworkHttpClient http(1500, cap);
    QObject context;
    {
        // A deadline far off, so that only the cap can end the flood on a loaded machine too.
        NetworkHttpClient patient(20000, cap);
        kb::test::FloodServer flood;
        std::optional<HttpResult> result;
        patient.get(flood.url(), &context, [&](const HttpResult& r) { result = r; });
        QThread::msleep(1000);  // a busy main thread
        ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 10000));
        EXPECT_EQ(result->error, NetworkHttpClient::tooLargeText());
        EXPECT_TRUE(result->tooLarge);
        // The cap, and what the sockets between hold.
        EXPECT_LT(flood.sent(), cap + (32 << 20));
    }

    kb::test::LoopbackHttpServer server;
    server.route("/trickle", {200, {}, false, 100});
    std::optional<HttpResult> trickle;
    http.get(server.base().resolved(QUrl("/trickle")), &context, [&](const HttpResult& r) { trickle = r; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return trickle.has_value(); }, 10000));
    EXPECT_EQ(trickle->error, NetworkHttpClient::timedOutText());
}
