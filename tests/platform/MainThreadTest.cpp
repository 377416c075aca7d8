// Workers handing results to a receiver that the main thread destroys meanwhile. Run under
// AddressSanitizer, a post that reaches a dead receiver shows as a use after free; without it,
// the deliveries are checked against the set of receivers alive at the time.
#include "platform/MainThread.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <set>
#include <vector>

namespace kb {
namespace {

struct Receiver : QObject {
    static inline std::set<const Receiver*> alive;
    Receiver() { alive.insert(this); }
    ~Receiver() override { alive.erase(this); }
    std::vector<int> received;
};

TEST(MainThread, ValuesArriveInOrderOnTheMainThread) {
    Receiver receiver;
    QPointer<Receiver> weak(&receiver);
    QThreadPool pool;
    pool.start([weak] {
        auto done = handBack<int>(weak, [](Receiver& r, int value) {
            EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
            r.received.push_back(value);
        });
        for (int i = 0; i < 100; ++i) done(i);
    });
    pool.waitForDone();
    QCoreApplication::processEvents();
    ASSERT_EQ(receiver.received.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(receiver.received[static_cast<size_t>(i)], i);
}

TEST(MainThread, ReceiverDestroyedWhileWorkersHandBack) {
    std::atomic<int> delivered{0};
    std::atomic<int> strays{0};
    QThreadPool pool;
    pool.setMaxThreadCount(4);
    for (int round = 0; round < 100; ++round) {
        auto* receiver = new Receiver;
        QPointer<Receiver> weak(receiver);
        std::atomic<int> handed{0};
        for (int worker = 0; worker < 4; ++worker)
            pool.start([weak, &handed, &delivered, &strays] {
                for (int i = 0; i < 40; ++i) {
                    deliverOnMainThread(weak, [&delivered, &strays](Receiver& r) {
                        if (!Receiver::alive.contains(&r)) ++strays;
                        ++delivered;
                        r.received.push_back(0);
                    });
                    ++handed;
                }
            });
        // Let some deliveries reach the live receiver, then destroy it with workers still posting.
        while (handed.load() < round % 80) QThread::yieldCurrentThread();
        QCoreApplication::processEvents();
        delete receiver;
        pool.waitForDone();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(strays.load(), 0);
    EXPECT_GT(delivered.load(), 0);  // the live receivers did get their values
}

}  // namespace
}  // namespace kb
