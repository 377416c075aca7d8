// The miniature desktop (layout, pixels, determinism) and the desktop previews' queue and disk
// cache, with a flat stand-in wallpaper so no real painting is needed.
#include "main/themes/DesktopCanvas.h"
#include "main/themes/DesktopSnapshots.h"
#include "main/themes/Presets.h"
#include "main/themes/PreviewServices.h"
#include "main/wallpapers/DesktopPictures.h"
#include "main/wallpapers/ImageCache.h"
#include "main/wallpapers/WallpaperCache.h"
#include "platform/Clock.h"
#include "platform/view/Layout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <thread>

using namespace kb;

namespace {

const QDateTime kNow(QDate(2026, 12, 11), QTime(21, 5, 7));

QImage flat(QColor color, QSize size = QSize(1152, 720)) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// Waits for `done`, handling events; false when it did not happen within a generous bound.
bool waitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 3000 && !done(); ++i) QTest::qWait(10);
    return done();
}

struct FixedTime {
    FixedClock clock{kNow};
    FixedTime() { Clock::setShared(&clock); }
    ~FixedTime() { Clock::setShared(nullptr); }
};

// A thumbnail store whose every wallpaper is flat grey, without a disk cache; counts paintings.
struct FlatStore {
    std::atomic<int> paintings{0};
    WallpaperStore store{[this](Skin, QSizeF pixels) {
                             ++paintings;
                             return flat(QColor(128, 128, 128), pixels.toSize());
                         },
                         [](const QString&) { return QString(); }};
};

DesktopSnapshots::CacheFile cacheIn(const QString& dir, const QString& build) {
    return [dir, build](const QString& key) { return dir + '/' + ImageDiskCache::fileName(key, build, Wallpaper::revision); };
}

}  // namespace

TEST(DesktopCanvas, LaysOutWallpaperWidgetsMenuBarAndDock) {
    FixedTime time;
    PreviewServices services;
    const DesktopCanvas canvas = DesktopCanvas::preset(Skin::glass, flat(Qt::white));
    ASSERT_EQ(canvas.widgets.size(), preset(Skin::glass).spots.size());
    view::LayoutOptions exact;
    exact.pixelScale = 0;
    const view::Layout l = view::layout(canvas.body(services.environment()), DesktopCanvas::size(), exact);
    EXPECT_EQ(l.frame("wallpaper"), QRectF(0, 0, 1440, 900));
    EXPECT_EQ(l.frame("menuBar"), QRectF(0, 0, 1440, 25));
    // Eleven 52-point tiles 10 apart, padded by 9: 690 × 70, centred, from y = 824.
    EXPECT_EQ(l.frame("dock"), QRectF(375, 824, 690, 70));
    for (size_t i = 0; i < canvas.widgets.size(); ++i) {
        const QRectF expected = canvas.widgets[i].frame.translated(0, 25);
        EXPECT_EQ(l.frame("widget-" + QString::number(i)), expected) << i;
    }
    // The first glass widget, a clock, lies 56 points in from the left (the preset's margin).
    EXPECT_EQ(l.frame("widget-0")->topLeft(), QPointF(56, 44.5 + 25));
    // The clock reads the time of the render.
    const QString dump = l.dumpText();
    EXPECT_TRUE(dump.contains(DesktopCanvas::menuBarClock(kNow))) << dump.toStdString();
    for (const char* title : {"Files", "File", "Edit", "View", "Go", "Window", "square.grid.2x2", "wifi"})
        EXPECT_TRUE(dump.contains(QString::fromLatin1(title))) << title;
    // The bar's first menu is this desktop's file manager, named in general words.
    QStringList texts;
    for (const view::DumpEntry& e : l.dump())
        if (e.kind == QLatin1String("Text")) texts << e.text;
    EXPECT_FALSE(texts.contains("Finder"));
    const qsizetype first = texts.indexOf("Files");
    ASSERT_GE(first, 0);
    EXPECT_EQ(texts.mid(first, 6), (QStringList{"Files", "File", "Edit", "View", "Go", "Window"}));
}

TEST(DesktopCanvas, MenuBarClockFollowsTheLocale) {
    const QDateTime t(QDate(2026, 12, 11), QTime(21, 5));
    EXPECT_EQ(DesktopCanvas::menuBarClock(t, QLocale(QLocale::English, QLocale::UnitedStates)), "Dec 11, 2026, 9:05\u202fPM");
    EXPECT_EQ(DesktopCanvas::menuBarClock(t, QLocale(QLocale::German, QLocale::Germany)), "11. Dez. 2026, 21:05");
}

TEST(DesktopCanvas, SameCanvasTwiceGivesTheSamePixels) {
    FixedTime time;
    PreviewServices first;
    PreviewServices second;
    const QImage wallpaper = flat(QColor(40, 90, 160));
    for (Skin skin : {Skin::glass, Skin::mono, Skin::fieldDark}) {
        const QImage a = DesktopCanvas::preset(skin, wallpaper).render(0.5, first.environment());
        const QImage b = DesktopCanvas::preset(skin, wallpaper).render(0.5, second.environment());
        ASSERT_EQ(a.size(), QSize(720, 450));
        EXPECT_EQ(a.devicePixelRatio(), 1);
        EXPECT_TRUE(a == b) << rawValue(skin).toStdString();
    }
}

TEST(DesktopCanvas, PixelsShowWallpaperMenuBarDockAndWidgets) {
    FixedTime time;
    PreviewServices services;
    const DesktopCanvas canvas = DesktopCanvas::preset(Skin::polar, flat(Qt::white));
    const QImage p = canvas.render(1, services.environment());
    ASSERT_EQ(p.size(), QSize(1440, 900));
    // The wallpaper stretched over the corners the widgets leave free.
    EXPECT_EQ(p.pixelColor(3, 40), QColor(Qt::white));
    EXPECT_EQ(p.pixelColor(1436, 820), QColor(Qt::white));
    // The menu bar: black at 0.25 over white, between two menu titles' worth of gaps.
    const QColor bar = p.pixelColor(4, 12);
    EXPECT_NEAR(bar.red(), 191, 2);
    // Tile 0 of the dock is red-hued: its top is lighter than its bottom, both reddish.
    const QColor top = p.pixelColor(375 + 9 + 26, 824 + 9 + 4), bottom = p.pixelColor(375 + 9 + 26, 824 + 9 + 48);
    EXPECT_GT(top.red(), top.blue());
    EXPECT_GT(top.lightness(), bottom.lightness());
    // At the cards' half scale the same picture is drawn at half the size.
    const QImage half = canvas.render(0.5, services.environment());
    ASSERT_EQ(half.size(), QSize(720, 450));
    EXPECT_NEAR(half.pixelColor(2, 6).red(), 191, 2);
    EXPECT_EQ(half.pixelColor(718, 410), QColor(Qt::white));
    const QColor halfTop = half.pixelColor((375 + 9 + 26) / 2, (824 + 9 + 4) / 2);
    EXPECT_NEAR(halfTop.red(), top.red(), 6);
    EXPECT_NEAR(halfTop.blue(), top.blue(), 6);
    // Every widget's panel covers the wallpaper just inside its left edge, where no text goes.
    for (const PlacedWidget& w : canvas.widgets) {
        const QPointF c = DesktopCanvas::visible().topLeft() + QPointF(w.frame.x() + 6, w.frame.center().y());
        EXPECT_NE(p.pixelColor(c.toPoint()), QColor(Qt::white)) << rawValue(w.config.kind).toStdString();
    }
}

TEST(DesktopCanvas, SavedDesktopUsesItsWallpaperSkinElseItsDominantSkin) {
    FlatStore flatStore;
    SavedTheme theme = SavedTheme::make("Desk", std::nullopt, {});
    for (WidgetKind kind : {WidgetKind::cpu, WidgetKind::memory})
        theme.widgets.push_back({WidgetConfig(kind, Skin::mono, WidgetScale::medium, QPointF()), 1.0, 0.0});
    theme.widgets.push_back({WidgetConfig(WidgetKind::clock, Skin::paper, WidgetScale::medium, QPointF()), 0.0, 1.0});
    const DesktopCanvas c = DesktopCanvas::saved(theme, flat(Qt::white));
    EXPECT_EQ(c.sceneSkin, Skin::mono);
    ASSERT_EQ(c.widgets.size(), 3u);
    const QSizeF cpu = c.widgets[0].config.size();
    EXPECT_EQ(c.widgets[0].frame.topLeft(), QPointF(1440 - cpu.width(), 0));  // top right
    const QSizeF clock = c.widgets[2].config.size();
    EXPECT_EQ(c.widgets[2].frame.topLeft(), QPointF(0, 799 - clock.height()));  // bottom left

    // The previews wait for the right thumbnail.
    DesktopSnapshots snapshots(&flatStore.store, [](const QString&) { return QString(); });
    snapshots.image(theme);
    ASSERT_TRUE(waitFor([&] { return !snapshots.picture(DesktopSnapshots::savedKey(theme.id)).isNull(); }));
    EXPECT_TRUE(flatStore.store.contains(Skin::mono));
    theme.id = QUuid::createUuid();
    theme.wallpaper = Skin::aero;
    snapshots.image(theme);
    ASSERT_TRUE(waitFor([&] { return !snapshots.picture(DesktopSnapshots::savedKey(theme.id)).isNull(); }));
    EXPECT_TRUE(flatStore.store.contains(Skin::aero));
}

TEST(DesktopSnapshots, KeysAndDiskFileNames) {
    EXPECT_EQ(DesktopSnapshots::presetKey(Skin::fieldDark), "preset-fieldDark");
    const QUuid id("{7f1c7b36-0d7d-4c8e-9a55-2e1f6a2c9b11}");
    EXPECT_EQ(DesktopSnapshots::savedKey(id), "saved-7F1C7B36-0D7D-4C8E-9A55-2E1F6A2C9B11");
    EXPECT_EQ(ImageDiskCache::fileName("preset-glass", "42", Wallpaper::revision), "preset-glass-b42-r16.jpg");
    // The standard file: the caches folder, Info.json's build, the current revision.
    EXPECT_TRUE(ImageDiskCache::url("preset-glass").endsWith("/Previews/preset-glass-b1-r16.jpg"));
}

TEST(DesktopSnapshots, QueueRendersEachKeyOnceAndKeepsPresetsOnDisk) {
    FixedTime time;
    FlatStore flatStore;
    QTemporaryDir dir;
    const QString glassFile = dir.filePath("preset-glass-b7-r16.jpg");
    {
        DesktopSnapshots s(&flatStore.store, cacheIn(dir.path(), "7"));
        std::vector<QString> arrived;
        QObject::connect(&s, &DesktopSnapshots::imageChanged, [&](const QString& key) { arrived.push_back(key); });
        EXPECT_TRUE(s.image(Skin::glass).isNull());
        EXPECT_TRUE(s.image(Skin::mono).isNull());
        EXPECT_TRUE(s.image(Skin::glass).isNull());  // asked twice, queued once
        EXPECT_TRUE(s.isWorking());
        EXPECT_EQ(s.queued(), std::deque<QString>{"preset-mono"});
        ASSERT_TRUE(waitFor([&] { return arrived.size() == 2 && !s.isWorking(); }));
        EXPECT_EQ(arrived, (std::vector<QString>{"preset-glass", "preset-mono"}));  // in the order asked
        EXPECT_EQ(s.renders(), 2);
        EXPECT_EQ(s.image(Skin::glass).size(), QSize(720, 450));
        EXPECT_EQ(s.renders(), 2);
    }  // the disk writes are finished when the previews go
    ASSERT_TRUE(QFileInfo(glassFile).isFile());
    EXPECT_TRUE(QFileInfo(dir.filePath("preset-mono-b7-r16.jpg")).isFile());

    {
        // The next launch of the same build reads the pictures instead of rendering them.
        DesktopSnapshots s(&flatStore.store, cacheIn(dir.path(), "7"));
        s.image(Skin::glass);
        ASSERT_TRUE(waitFor([&] { return !s.picture("preset-glass").isNull(); }));
        EXPECT_EQ(s.renders(), 0);
        EXPECT_EQ(s.picture("preset-glass").size(), QSize(720, 450));
    }
    {
        // A new build misses, renders and writes under its own name; the old file stays.
        DesktopSnapshots s(&flatStore.store, cacheIn(dir.path(), "8"));
        s.image(Skin::glass);
        ASSERT_TRUE(waitFor([&] { return !s.picture("preset-glass").isNull(); }));
        EXPECT_EQ(s.renders(), 1);
    }
    EXPECT_TRUE(QFileInfo(dir.filePath("preset-glass-b8-r16.jpg")).isFile());
    EXPECT_TRUE(QFileInfo(glassFile).isFile());

    {
        // A file that does not decode is an ordinary miss: rendered and written again.
        QFile broken(glassFile);
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
        broken.write("not a jpeg");
        broken.close();
        DesktopSnapshots s(&flatStore.store, cacheIn(dir.path(), "7"));
        s.image(Skin::glass);
        ASSERT_TRUE(waitFor([&] { return !s.picture("preset-glass").isNull(); }));
        EXPECT_EQ(s.renders(), 1);
    }
    EXPECT_FALSE(ImageDiskCache::read(glassFile).isNull());
}

TEST(DesktopSnapshots, SavedDesktopsStayInMemoryAndKeepTheirPictureWhenRenamed) {
    FixedTime time;
    FlatStore flatStore;
    QTemporaryDir dir;
    DesktopSnapshots s(&flatStore.store, cacheIn(dir.path(), "7"));
    SavedTheme theme = SavedTheme::make("Work", Skin::polar, {});
    theme.widgets.push_back({WidgetConfig(WidgetKind::cpu, Skin::polar, WidgetScale::medium, QPointF()), 0.5, 0.5});
    s.image(theme);
    ASSERT_TRUE(waitFor([&] { return !s.image(theme).isNull(); }));
    const QImage first = s.image(theme);
    theme.name = "Renamed";
    theme.widgets.clear();
    EXPECT_EQ(s.image(theme).cacheKey(), first.cacheKey());
    EXPECT_EQ(s.renders(), 1);
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST(DesktopSnapshots, RenderPresetsNowReplacesEveryPresetPicture) {
    FixedTime time;
    FlatStore flatStore;
    QTemporaryDir dir;
    DesktopSnapshots s(&flatStore.store, cacheIn(dir.path(), "7"));
    s.image(Skin::glass);
    ASSERT_TRUE(waitFor([&] { return !s.picture("preset-glass").isNull() && !s.isWorking(); }));
    const qint64 before = s.picture("preset-glass").cacheKey();
    s.renderPresetsNow();
    EXPECT_EQ(s.renders(), 1 + int(allSkins.size()));
    for (Skin skin : allSkins) EXPECT_EQ(s.picture(DesktopSnapshots::presetKey(skin)).size(), QSize(720, 450));
    EXPECT_NE(s.picture("preset-glass").cacheKey(), before);
    EXPECT_TRUE(s.queued().empty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"preset-glass-b7-r16.jpg"});  // nothing more written
}

TEST(DesktopCanvas, PaintingOnAWorkerThreadGivesTheMainThreadsPicture) {
    FixedTime time;
    PreviewServices services;
    // Text, symbols, shadows and ornaments: everything that keeps per-thread state.
    for (Skin skin : {Skin::glass, Skin::paper, Skin::midnight, Skin::pulse, Skin::neon}) {
        const DesktopCanvas canvas = DesktopCanvas::preset(skin, flat(QColor(40, 60, 90)));
        const QImage here = canvas.render(DesktopSnapshots::renderScale, services.environment());
        const DesktopCanvas::Painting painting = canvas.painting(DesktopSnapshots::renderScale, services.environment());
        QImage there;
        std::thread worker([&] { there = painting.paint(); });
        worker.join();
        ASSERT_EQ(there.size(), QSize(720, 450)) << rawValue(skin).toStdString();
        EXPECT_TRUE(there == here) << rawValue(skin).toStdString();
    }
}

namespace {

// A painter that records its threads and holds every painting until let go.
struct HeldPainter {
    QSemaphore gate;
    std::atomic<int> entered{0};
    std::mutex mutex;
    std::vector<QThread*> threads;
    DesktopSnapshots::Painter painter() {
        return [this](const DesktopCanvas::Painting& p) {
            {
                std::lock_guard lock(mutex);
                threads.push_back(QThread::currentThread());
            }
            ++entered;
            gate.acquire();
            return p.paint();
        };
    }
    ~HeldPainter() { gate.release(1000); }  // a failed test never leaves a worker waiting
};

}  // namespace

TEST(DesktopSnapshots, PaintsOnAWorkerWhileTheMainThreadRuns) {
    FixedTime time;
    FlatStore flatStore;
    HeldPainter held;
    DesktopSnapshots s(&flatStore.store, [](const QString&) { return QString(); });
    s.setPainter(held.painter());
    std::vector<QString> arrived;
    QObject::connect(&s, &DesktopSnapshots::imageChanged, [&](const QString& key) { arrived.push_back(key); });
    s.image(Skin::glass);
    ASSERT_TRUE(waitFor([&] { return held.entered == 1; }));
    // The painting is held on its worker, and the main thread goes on handling events.
    int turns = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++turns; });
    tick.start(0);
    ASSERT_TRUE(waitFor([&] { return turns >= 20; }));
    EXPECT_TRUE(s.isWorking());
    EXPECT_TRUE(s.picture("preset-glass").isNull());
    held.gate.release();
    ASSERT_TRUE(waitFor([&] { return !s.isWorking(); }));
    EXPECT_EQ(arrived, std::vector<QString>{"preset-glass"});
    EXPECT_EQ(s.picture("preset-glass").size(), QSize(720, 450));
    ASSERT_EQ(held.threads.size(), 1u);
    EXPECT_NE(held.threads[0], QThread::currentThread());
}

TEST(DesktopSnapshots, CancellingDropsWaitingKeysAndPaintingsNotBegun) {
    FixedTime time;
    FlatStore flatStore;
    HeldPainter held;
    DesktopSnapshots s(&flatStore.store, [](const QString&) { return QString(); });
    s.setPainter(held.painter());

    // Glass is being painted, mono and polar wait: the waiting ones go, glass is finished.
    s.image(Skin::glass);
    s.image(Skin::mono);
    s.image(Skin::polar);
    ASSERT_TRUE(waitFor([&] { return held.entered == 1; }));
    s.cancelPending();
    EXPECT_TRUE(s.queued().empty());
    held.gate.release(10);
    ASSERT_TRUE(waitFor([&] { return !s.isWorking(); }));
    QTest::qWait(50);
    EXPECT_EQ(held.entered, 1) << "nothing painted after the cancel";
    EXPECT_FALSE(s.picture("preset-glass").isNull()) << "a painting begun is kept";
    EXPECT_TRUE(s.picture("preset-mono").isNull());
    EXPECT_TRUE(s.picture("preset-polar").isNull());

    // Cancelled before its painting began (waiting for its wallpaper or its turn): never painted.
    s.image(Skin::field);
    EXPECT_TRUE(s.isWorking());
    s.cancelPending();
    ASSERT_TRUE(waitFor([&] { return !s.isWorking(); }));
    QTest::qWait(50);
    EXPECT_EQ(held.entered, 1);
    EXPECT_TRUE(s.picture("preset-field").isNull());

    // A dropped key may be asked for again, and is then made.
    s.image(Skin::mono);
    s.image(Skin::field);
    ASSERT_TRUE(waitFor([&] { return !s.picture("preset-mono").isNull() && !s.picture("preset-field").isNull(); }));
    EXPECT_EQ(held.entered, 3);
}
