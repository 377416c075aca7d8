// Fills made under a SerialFills guard run on the painting thread: in one piece, so a picture
// drawn again in parts has the pixels of one drawn whole, or in Qt's own pieces one after another,
// so it has the pixels of a fill that Qt split over its pool.
#include "platform/view/SerialFills.h"

#include <QImage>
#include <atomic>
#include <QLinearGradient>
#include <QPainter>
#include <QThread>
#include <QThreadPool>
#include <gtest/gtest.h>

using kb::view::SerialFills;

namespace {
// `clip`: only these rows are drawn (all when empty).
QImage paintLargeGradient(QImage image = QImage(), QRect clip = QRect()) {
    if (image.isNull()) {
        image = QImage(400, 600, QImage::Format_ARGB32_Premultiplied);  // hundreds of spans per fill
        image.fill(Qt::transparent);
    }
    QPainter p(&image);
    if (!clip.isEmpty()) p.setClipRect(clip);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 400, 600);
    g.setColorAt(0, QColor(255, 255, 255, 140));
    g.setColorAt(1, QColor(40, 200, 160, 60));
    p.setBrush(g);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(3.5, 2.25, 390, 590), 20, 20);
    return image;
}
}  // namespace

TEST(SerialFills, TheGuardedThreadFillsAloneAndAPictureDrawnInPartsMatchesTheWhole) {
    QThreadPool* pool = QThreadPool::globalInstance();
    EXPECT_FALSE(SerialFills::active());
    EXPECT_FALSE(pool->contains(QThread::currentThread()));
    {
        SerialFills outer;
        {
            SerialFills inner;  // guards nest
        }
        EXPECT_TRUE(SerialFills::active());
        EXPECT_TRUE(pool->contains(QThread::currentThread()));
        const QImage whole = paintLargeGradient();
        QImage parts = paintLargeGradient(QImage(), QRect(0, 0, 400, 217));
        parts = paintLargeGradient(parts, QRect(0, 217, 400, 383));
        EXPECT_EQ(parts, whole);
        // Other threads are untouched.
        bool otherActive = true;
        QThread* other = QThread::create([&] { otherActive = SerialFills::active() || pool->contains(QThread::currentThread()); });
        other->start();
        other->wait();
        delete other;
        EXPECT_FALSE(otherActive);
    }
    EXPECT_FALSE(SerialFills::active());
    EXPECT_FALSE(pool->contains(QThread::currentThread()));
}

TEST(SerialFills, PiecesRunInTurnGiveThePixelsOfTheSplitFill) {
    QThreadPool* pool = QThreadPool::globalInstance();
    const QImage split = paintLargeGradient();
    QImage whole;
    {
        SerialFills inOnePiece;
        whole = paintLargeGradient();
    }
    // Only a fill whose pieces show tells the two ways apart (Qt splits by the pool's size).
    if (whole == split) GTEST_SKIP() << "the split fill shows no piece edges with this pool";
    {
        const SerialFills inTurn(SerialFills::Pieces::split);
        EXPECT_TRUE(SerialFills::splitActive());
        EXPECT_FALSE(SerialFills::active());
        EXPECT_FALSE(pool->contains(QThread::currentThread()));
        QThread* ranOn = nullptr;
        pool->start([&] { ranOn = QThread::currentThread(); });
        EXPECT_EQ(ranOn, QThread::currentThread());  // before start returned
        EXPECT_EQ(paintLargeGradient(), split);
        bool otherSplit = true;
        QThread* other = QThread::create([&] { otherSplit = SerialFills::splitActive(); });
        other->start();
        other->wait();
        delete other;
        EXPECT_FALSE(otherSplit);
    }
    EXPECT_FALSE(SerialFills::splitActive());
    // Without a guard a task goes to the pool as before.
    std::atomic<QThread*> pooled{nullptr};
    pool->start([&] { pooled = QThread::currentThread(); });
    pool->waitForDone();
    EXPECT_NE(pooled.load(), QThread::currentThread());
}
