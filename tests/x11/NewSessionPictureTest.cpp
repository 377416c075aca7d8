// The desktop picture of a session without a desktop of its own (openbox alone): the X server
// forgets its root picture with the session, and the program gives the last one chosen back when
// it starts on a new server, however often that happens. Set KB_RENDER_DIR to keep the screens.
#include "main/wallpapers/DesktopPictures.h"
#include "tests/support/FakeDesktopPicture.h"
#include "tests/support/KeptPictures.h"
#include "tests/support/TestSupport.h"
#include "tests/x11/ProgramSession.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace kb;

TEST(NewSessionPicture, TheLastPictureChosenComesBackOnEachNewXServer) {
    if (!QFile::exists(test::appBinary())) GTEST_SKIP() << "the application is not built";
    // Chosen in an earlier session: left half red, right half blue, half the screen's height, so
    // filling the screen crops it left and right.
    QTemporaryDir dir;
    const QString chosen = dir.filePath("chosen.png");
    QImage picture(1920, 540, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QPainter(&picture).fillRect(QRect(960, 0, 960, 540), Qt::blue);
    ASSERT_TRUE(picture.save(chosen));
    {
        test::FakeDesktopPicture desktop;
        ASSERT_TRUE(test::waitForPicture([&](QString* e, auto done) { return Wallpaper::applyPicture(chosen, e, done); }));
    }
    // Every session below shares the program's data with that one.
    QProcessEnvironment data;
    data.insert("XDG_DATA_HOME", qEnvironmentVariable("XDG_DATA_HOME"));
    for (const int login : {1, 2}) {
        test::ProgramSession session(QStringLiteral("1920x1080"));
        ASSERT_TRUE(session.ready()) << login;
        ASSERT_TRUE(session.windows().rootProperty("_XROOTPMAP_ID").empty()) << "a new server shows no picture";
        ASSERT_TRUE(session.start({}, data)) << login;
        QImage shot;
        EXPECT_TRUE(QTest::qWaitFor([&] {
            if (session.windows().rootProperty("_XROOTPMAP_ID").empty()) return false;
            shot = session.windows().screen();
            return !shot.isNull() && (shot.pixel(956, 540) & 0xffffff) == 0xff0000 && (shot.pixel(964, 540) & 0xffffff) == 0x0000ff &&
                   (shot.pixel(0, 0) & 0xffffff) == 0xff0000 && (shot.pixel(1919, 1079) & 0xffffff) == 0x0000ff;
        }, 60000)) << "login " << login;
        test::keep(shot, QStringLiteral("new-session-picture-%1.png").arg(login));
    }
}
