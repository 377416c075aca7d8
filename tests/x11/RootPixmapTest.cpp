// The root-window desktop picture under a bare X server (Xvfb with openbox, no desktop): applying
// a skin leaves a pixmap of the screen's size on the root window, named by _XROOTPMAP_ID and
// ESETROOT_PMAP_ID, whose pixels are the painted wallpaper; the next picture frees it.
#include "main/wallpapers/DesktopPictures.h"
#include "platform/desktop/RootPixmapDesktopPicture.h"
#include "platform/x11/X11.h"
#include "tests/support/TestSupport.h"
#include "tests/x11/TwoMonitors.h"
#include "tests/x11/X11TestSupport.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QProcess>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>

namespace kb {
namespace {

using test::atom;
using x11::Reply;

// Makes the backend the shared one for as long as a test's scope lasts. The destructor body runs
// before the backend member is destroyed, so the shared pointer never dangles, even when a failed
// ASSERT leaves the test early.
struct Installed {
    RootPixmapDesktopPicture backend;
    Installed() { DesktopPicture::setShared(&backend); }
    ~Installed() { DesktopPicture::setShared(nullptr); }
};

// A missing property and one holding 0 both come back as XCB_NONE, so callers cannot tell the two
// apart.
xcb_pixmap_t rootPixmap(const char* property) {
    const QVector<uint32_t> value = x11::property32(x11::rootWindow(), atom(property));
    return value.isEmpty() ? XCB_NONE : value.front();
}

// Doubles as the test for whether a pixmap still exists: for a freed id the server answers with an
// error, the reply is null and the result is nullopt. The tests poll it to see a pixmap go.
std::optional<QSize> pixmapSize(xcb_pixmap_t pixmap) {
    xcb_connection_t* c = x11::connection();
    Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, xcb_get_geometry(c, pixmap), nullptr));
    if (!g) return std::nullopt;
    return QSize(g->width, g->height);
}

// One pixel of a pixmap as 0xRRGGBB.
uint32_t pixel(xcb_pixmap_t pixmap, int x, int y) {
    xcb_connection_t* c = x11::connection();
    Reply<xcb_get_image_reply_t> r(
        xcb_get_image_reply(c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, int16_t(x), int16_t(y), 1, 1, ~0u), nullptr));
    // The failure value has its top byte set, while a real result is masked to 24 bits, so a
    // failed read can never equal an expected colour. The length check keeps the four-byte copy
    // below inside the reply.
    if (!r || xcb_get_image_data_length(r.get()) < 4) return 0xdeadbeef;
    uint32_t v;
    std::memcpy(&v, xcb_get_image_data(r.get()), 4);
    return v & 0xffffff;
}

// A plain green picture file in `dir`.
QString greenPicture(const QTemporaryDir& dir) {
    // One flat colour reads the same however the picture is scaled or cropped, and PNG keeps it
    // exact, so tests can compare against 0x00ff00 at any point.
    QImage green(100, 100, QImage::Format_RGB32);
    green.fill(Qt::green);
    const QString path = dir.filePath("g.png");
    EXPECT_TRUE(green.save(path));
    return path;
}

// False means either that apply refused at once, in which case nothing is waited for, or that the
// callback did not come within two minutes. The wait runs the event loop, so the callback can
// arrive on this thread.
bool applyAndWait(Skin skin) {
    bool done = false;
    if (!Wallpaper::apply(skin, std::nullopt, nullptr, [&] { done = true; })) return false;
    return QTest::qWaitFor([&] { return done; }, 120000);
}

TEST(RootPixmapTest, ASkinsWallpaperBecomesTheRootPixmapAndTheNextOneFreesIt) {
    ASSERT_NE(x11::connection(), nullptr);
    Installed installed;
    QScreen* screen = QGuiApplication::primaryScreen();
    // Qt gives the geometry in device-independent pixels, the root pixmap is in the server's. A
    // 960 x 540 screen at a ratio of 2 gives 1920 x 1080 here.
    const QSize size = screen->geometry().size() * screen->devicePixelRatio();

    ASSERT_TRUE(applyAndWait(Skin::glass));
    const xcb_pixmap_t first = rootPixmap("_XROOTPMAP_ID");
    ASSERT_NE(first, XCB_NONE);
    EXPECT_EQ(rootPixmap("ESETROOT_PMAP_ID"), first);
    EXPECT_EQ(pixmapSize(first), size);
    // The expected pixels come from the painted file itself, found by skin and pixel size, so the
    // test holds no colours of its own that a repainted skin would break.
    const QString file = Wallpaper::folder() + '/' + Wallpaper::fileName(Skin::glass, size);
    const QImage painted = QImage(file).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(painted.size(), size);
    // On 1920 x 1080 these are (0,0), (1919,1079), (960,360), (384,864) and (1680,10). The far
    // corner is size minus one: a read outside the pixmap is an error and would yield the failure
    // value.
    const QPoint probes[] = {{0, 0}, {size.width() - 1, size.height() - 1}, {size.width() / 2, size.height() / 3},
                             {size.width() / 5, size.height() * 4 / 5}, {size.width() * 7 / 8, 10}};
    for (const QPoint p : probes)
        EXPECT_EQ(pixel(first, p.x(), p.y()), painted.pixel(p) & 0xffffff) << p.x() << "," << p.y();
    EXPECT_EQ(Wallpaper::currentPath(), file);
    EXPECT_EQ(Wallpaper::currentSkin(), Skin::glass);
    EXPECT_EQ(test::askDesktopPicture(), file);  // the root tells the same

    ASSERT_TRUE(applyAndWait(Skin::classic));
    const xcb_pixmap_t second = rootPixmap("_XROOTPMAP_ID");
    ASSERT_NE(second, XCB_NONE);
    // The wait below relies on this: were the id the same, asking for the first pixmap's size
    // would find the second and never report it gone.
    EXPECT_NE(second, first);
    EXPECT_EQ(Wallpaper::currentSkin(), Skin::classic);
    // The pixmap left behind by the first setting is gone with its retained connection.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !pixmapSize(first); }, 5000));
    EXPECT_EQ(pixmapSize(first), std::nullopt);
    EXPECT_EQ(pixmapSize(second), size);
}

TEST(RootPixmapTest, AUsersPictureFillsTheScreenAndIsRecognisedByItsPath) {
    ASSERT_NE(x11::connection(), nullptr);
    Installed installed;
    QTemporaryDir dir;
    // Quotes of both kinds, spaces and non-ASCII letters: the path has to come back unchanged from
    // currentPath below.
    const QString mine = dir.filePath(QString::fromUtf8("l'été \"chaud\" ü.png"));
    // Left half red, right half blue, half the screen's height: filling crops left and right.
    QScreen* screen = QGuiApplication::primaryScreen();
    const QSize size = screen->geometry().size() * screen->devicePixelRatio();
    // On a 1920 x 1080 screen the picture is 1920 x 540. Filling doubles it to 3840 x 1080 and
    // cuts 960 columns from each side, so the seam between red and blue stays at x = 960.
    QImage picture(size.width(), size.height() / 2, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // The painter is a temporary, so painting has ended before the picture is saved. The rectangle
    // reaches past the right edge and is clipped there.
    QPainter(&picture).fillRect(QRect(picture.width() / 2, 0, picture.width(), picture.height()), Qt::blue);
    ASSERT_TRUE(picture.save(mine));
    QString error;
    ASSERT_TRUE(test::waitForPicture([&](QString* e, auto done) { return Wallpaper::applyPicture(mine, e, done); }, &error))
        << error.toStdString();
    const xcb_pixmap_t pixmap = rootPixmap("_XROOTPMAP_ID");
    // Four pixels to either side of the seam, clear of any blending that scaling causes there. The
    // corner probe below tells filling from fitting: a fitted picture would cover only rows 270 to
    // 809 and leave (0,0) bare.
    EXPECT_EQ(pixel(pixmap, size.width() / 2 - 4, size.height() / 2), 0xff0000u);
    EXPECT_EQ(pixel(pixmap, size.width() / 2 + 4, size.height() / 2), 0x0000ffu);
    EXPECT_EQ(pixel(pixmap, 0, 0), 0xff0000u);
    EXPECT_EQ(Wallpaper::currentPath(), mine);
    EXPECT_EQ(Wallpaper::currentSkin(), std::nullopt);

    // Another setter taking the root makes our record stale.
    xcb_connection_t* c = x11::connection();
    // Zero is XCB_NONE. Only this one property changes; ESETROOT_PMAP_ID and the picture file stay
    // as they were, and that must be enough for both queries below to give nothing.
    const uint32_t none = 0;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, x11::rootWindow(), atom("_XROOTPMAP_ID"), XCB_ATOM_PIXMAP, 32, 1, &none);
    xcb_flush(c);
    EXPECT_EQ(test::askDesktopPicture(), std::nullopt);
    EXPECT_EQ(Wallpaper::currentPath(), std::nullopt);

    EXPECT_FALSE(Wallpaper::applyPicture(dir.filePath("missing.png"), &error));
}

TEST(RootPixmapTest, EachMonitorShowsItsOwnFileAtItsPlace) {
    ASSERT_NE(x11::connection(), nullptr);
    test::TwoMonitors monitors;
    if (!monitors.ok) GTEST_SKIP() << "this X server cannot be cut into monitors";
    Installed installed;
    ASSERT_TRUE(applyAndWait(Skin::neon));
    const xcb_pixmap_t pixmap = rootPixmap("_XROOTPMAP_ID");
    // The 1920 x 1080 screen is cut at x = 1200 into parts 1200 and 720 wide, and each part has a
    // file painted for its own size.
    const QImage left = QImage(Wallpaper::folder() + "/neon-r16-1200x1080.png").convertToFormat(QImage::Format_RGB32);
    const QImage right = QImage(Wallpaper::folder() + "/neon-r16-720x1080.png").convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(left.isNull());
    ASSERT_FALSE(right.isNull());
    for (const QPoint p : {QPoint(0, 0), QPoint(600, 540), QPoint(1199, 1079), QPoint(77, 900)})
        EXPECT_EQ(pixel(pixmap, p.x(), p.y()), left.pixel(p) & 0xffffff) << p.x() << "," << p.y();
    // Points are relative to the right monitor: its (719,1079) is the root's (1919,1079), and its
    // (0,0) is the first column after the left monitor's last, 1199.
    for (const QPoint p : {QPoint(0, 0), QPoint(360, 540), QPoint(719, 1079), QPoint(500, 100)})
        EXPECT_EQ(pixel(pixmap, 1200 + p.x(), p.y()), right.pixel(p) & 0xffffff) << p.x() << "," << p.y();

    // Setting one screen keeps the other's picture.
    QTemporaryDir dir;
    const QString g = greenPicture(dir);
    const QList<DesktopScreen> screens = DesktopScreen::all();
    ASSERT_EQ(screens.size(), 2);
    EXPECT_EQ(installed.backend.set({{screens[1], g}}), QStringList{""});
    const xcb_pixmap_t after = rootPixmap("_XROOTPMAP_ID");
    EXPECT_EQ(pixel(after, 1200 + 360, 540), 0x00ff00u);
    EXPECT_EQ(pixel(after, 600, 540), left.pixel(600, 540) & 0xffffff);
    EXPECT_EQ(Wallpaper::currentSkin(), Skin::neon);  // the primary still shows neon
    EXPECT_EQ(installed.backend.current(screens[1]), g);
}

TEST(RootPixmapTest, SettingOneMonitorKeepsWhatTheRootShowsOnTheOther) {
    ASSERT_NE(x11::connection(), nullptr);
    test::TwoMonitors monitors;
    if (!monitors.ok) GTEST_SKIP() << "this X server cannot be cut into monitors";
    // Used directly and not made the shared one. The backend serves all the cases, so from the
    // second on it has set a picture itself, and must still take the left side from what the root
    // shows now.
    RootPixmapDesktopPicture backend;
    QTemporaryDir dir;
    const QString g = greenPicture(dir);
    const QList<DesktopScreen> screens = DesktopScreen::all();
    ASSERT_EQ(screens.size(), 2);

    struct Case {
        const char* what;
        bool picture;   // a root picture before
        bool esetroot;  // named by ESETROOT_PMAP_ID too: its setter's pixmap is freed after the copy
        uint32_t left;  // then the left monitor's pixels
    } cases[] = {
        {"another setter's picture", true, true, 0x336699},
        {"a live program's picture", true, false, 0x336699},
        {"no root picture: the server's black", false, false, 0x000000},
    };
    xcb_connection_t* c = x11::connection();
    for (const Case& k : cases) {
        xcb_pixmap_t before = XCB_NONE;
        if (k.picture) {
            before = test::othersRootPicture(0x336699, k.esetroot);
            ASSERT_NE(before, XCB_NONE) << k.what;
        } else {
            // Both names go, or the pixmap left by the case before would still count as a root
            // picture.
            for (const char* name : {"_XROOTPMAP_ID", "ESETROOT_PMAP_ID"}) xcb_delete_property(c, x11::rootWindow(), atom(name));
            xcb_flush(c);
        }
        EXPECT_EQ(backend.set({{screens[1], g}}), QStringList{""}) << k.what;
        const xcb_pixmap_t after = rootPixmap("_XROOTPMAP_ID");
        EXPECT_EQ(pixel(after, 1200 + 360, 540), 0x00ff00u) << k.what;
        // The last point is the left monitor's far corner, right beside the green, so a copy
        // placed one column off would show.
        for (const QPoint p : {QPoint(0, 0), QPoint(600, 540), QPoint(1199, 1079)})
            EXPECT_EQ(pixel(after, p.x(), p.y()), k.left) << k.what << " at " << p.x() << "," << p.y();
        if (!k.picture) continue;
        // The wait's result is compared with the flag, so it checks both ways: with
        // ESETROOT_PMAP_ID the old pixmap must go within 5 s (true expected); without it, it must
        // still be there after 200 ms (false expected).
        EXPECT_EQ(QTest::qWaitFor([&] { return !pixmapSize(before); }, k.esetroot ? 5000 : 200), k.esetroot) << k.what;
        if (!k.esetroot) xcb_kill_client(c, before);  // the live program's, gone with it
        xcb_flush(c);
    }
}

// At a start, the picture last given comes back only where the root shows none at all: no
// property, as on a new X server, or one naming a pixmap that is gone. Ours still there, or another
// setter's (the user's newer choice, by a setter of the same convention or a live program), stays.
TEST(RootPixmapTest, TheLastPictureComesBackOnlyWhereTheRootShowsNone) {
    ASSERT_NE(x11::connection(), nullptr);
    Installed installed;
    QTemporaryDir dir;
    const QString g = greenPicture(dir);
    // Puts the picture on record that the later cases expect back, and is itself the state the
    // first case checks.
    ASSERT_TRUE(test::waitForPicture([&](QString* e, auto done) { return Wallpaper::applyPicture(g, e, done); }));
    xcb_connection_t* c = x11::connection();
    const auto clear = [c] {
        for (const char* name : {"_XROOTPMAP_ID", "ESETROOT_PMAP_ID"}) xcb_delete_property(c, x11::rootWindow(), atom(name));
        xcb_flush(c);
    };
    struct Case {
        const char* what;
        std::function<void()> make;
        bool back;
    };
    // The order matters: each case starts from the root the one before left. The kills look the
    // pixmap up when the case runs, and so end the client that made whatever is on the root by
    // then.
    const Case cases[] = {
        {"our own picture", [] {}, false},
        {"another setter's picture", [] { test::othersRootPicture(0x336699, true); }, false},
        {"a live program's picture",
         [&] {
             xcb_kill_client(c, rootPixmap("_XROOTPMAP_ID"));  // the setter's before
             test::othersRootPicture(0x663399, false);
         },
         false},
        {"no root picture",
         [&] {
             xcb_kill_client(c, rootPixmap("_XROOTPMAP_ID"));
             clear();
         },
         true},
        {"properties naming a pixmap that is gone",
         [&] {
             const xcb_pixmap_t gone = test::othersRootPicture(0x336699, true);
             xcb_kill_client(c, gone);
             // The kill is carried out by the server in its own time, and the case is only real
             // once the pixmap is gone while the properties still name it. A failed ASSERT here
             // leaves just the lambda, not the test.
             EXPECT_TRUE(QTest::qWaitFor([&] { return !pixmapSize(gone); }, 5000));
             ASSERT_EQ(rootPixmap("ESETROOT_PMAP_ID"), gone);
         },
         true},
    };
    for (const Case& k : cases) {
        k.make();
        // Read after the case has set up the root, so it is the very pixmap that must be left
        // alone when nothing is to come back.
        const xcb_pixmap_t before = rootPixmap("_XROOTPMAP_ID");
        // Empty until the callback runs, which keeps "not answered yet" apart from an answer of
        // false.
        std::optional<bool> asked;
        Wallpaper::restoreForgotten([&](bool a) { asked = a; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return asked.has_value(); }, 10000)) << k.what;
        EXPECT_EQ(*asked, k.back) << k.what;
        if (!k.back) {
            EXPECT_EQ(rootPixmap("_XROOTPMAP_ID"), before) << k.what;
            continue;
        }
        // A gone pixmap's id may be the new one's: its pixels tell.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            // Polled, since the answer alone is not taken to mean that the picture already stands
            // on the root. The check for XCB_NONE avoids asking for pixels while no property is
            // set.
            const xcb_pixmap_t now = rootPixmap("_XROOTPMAP_ID");
            return now != XCB_NONE && pixel(now, 10, 10) == 0x00ff00u;
        }, 10000)) << k.what;
        EXPECT_EQ(test::askDesktopPicture(), g) << k.what;
    }
}

}  // namespace
}  // namespace kb
