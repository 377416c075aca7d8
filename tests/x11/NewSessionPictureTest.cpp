// The desktop picture of a session without a desktop of its own (openbox alone), as the program
// itself leaves it: the X server forgets its root picture with the session, and the program gives
// the last one chosen back when it starts on a new server, however often that happens; a picture
// another setter put there since stays at the next start; a quit right after a click on a wallpaper
// leaves the record of the picture and the desktop naming the same one. Set KB_RENDER_DIR to keep
// the screens.
#include "main/core/WidgetConfig.h"
#include "main/wallpapers/DesktopPictures.h"
#include "main/widgets/WidgetManager.h"
#include "main/window/MainTabs.h"
#include "main/window/MainView.h"
#include "main/window/MainWindowController.h"
#include "main/window/MainWindowModel.h"
#include "main/window/WallpapersTab.h"
#include "tests/support/FakeDesktopPicture.h"
#include "tests/support/KeptPictures.h"
#include "tests/support/TestSupport.h"
#include "tests/x11/ProgramSession.h"

#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>

using namespace kb;

namespace {

// Chosen in an earlier session: left half red, right half blue, half the screen's height, so
// filling the screen crops it left and right.
QString chooseRedAndBlue(const QTemporaryDir& dir) {
    const QString chosen = dir.filePath("chosen.png");
    QImage picture(1920, 540, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QPainter(&picture).fillRect(QRect(960, 0, 960, 540), Qt::blue);
    EXPECT_TRUE(picture.save(chosen));
    // Kept only once a screen took it: the screens of this process's display are there.
    EXPECT_TRUE(QTest::qWaitFor([] { return !DesktopScreen::all().isEmpty(); }, 10000));
    test::FakeDesktopPicture desktop;
    EXPECT_TRUE(test::waitForPicture([&](QString* e, auto done) { return Wallpaper::applyPicture(chosen, e, done); }));
    const QString record = qEnvironmentVariable("XDG_DATA_HOME") + "/kestrelboard/desktop-pictures.json";
    EXPECT_TRUE(test::fileBytes(record).value_or(QByteArray()).contains(QFile::encodeName(chosen))) << "the choice is kept";
    return chosen;
}

bool showsRedAndBlue(const QImage& shot) {
    return !shot.isNull() && (shot.pixel(956, 540) & 0xffffff) == 0xff0000 && (shot.pixel(964, 540) & 0xffffff) == 0x0000ff &&
           (shot.pixel(0, 0) & 0xffffff) == 0xff0000 && (shot.pixel(1919, 1079) & 0xffffff) == 0x0000ff;
}

// Starts the program with one widget, `more` in its environment; whether it came up: the widget
// shows, and every step of the start is long past once it has for a second.
bool startsUp(test::ProgramSession& session, const QProcessEnvironment& more) {
    const std::vector<WidgetConfig> widgets = {WidgetConfig(WidgetKind::clock, Skin::glass, WidgetScale::medium, QPointF(1500, 700))};
    return session.start(widgets, more) && test::holds([&] { return !session.windows().shownOf(session.pid()).empty(); });
}

// The test's own data folder, shared with the program.
QProcessEnvironment dataOfThisProcess() {
    QProcessEnvironment data;
    data.insert("XDG_DATA_HOME", qEnvironmentVariable("XDG_DATA_HOME"));
    return data;
}

}  // namespace

TEST(NewSessionPicture, TheLastPictureChosenComesBackOnEachNewXServer) {
    if (!QFile::exists(test::appBinary())) GTEST_SKIP() << "the application is not built";
    QTemporaryDir dir;
    chooseRedAndBlue(dir);
    for (const int login : {1, 2}) {
        test::ProgramSession session(QStringLiteral("1920x1080"));
        ASSERT_TRUE(session.ready()) << login;
        ASSERT_TRUE(session.windows().rootProperty("_XROOTPMAP_ID").empty()) << "a new server shows no picture";
        ASSERT_TRUE(session.start({}, dataOfThisProcess())) << login;
        QImage shot;
        EXPECT_TRUE(QTest::qWaitFor([&] {
            if (session.windows().rootProperty("_XROOTPMAP_ID").empty()) return false;
            shot = session.windows().screen();
            return showsRedAndBlue(shot);
        }, 60000)) << "login " << login;
        test::keep(shot, QStringLiteral("new-session-picture-%1.png").arg(login));
    }
}

// Red chosen in the program, green set later by a setter of the root convention (as feh does): the
// program's next start in the same login leaves green, the user's newer choice.
TEST(NewSessionPicture, AnotherSettersLaterPictureStaysAtTheNextStart) {
    if (!QFile::exists(test::appBinary())) GTEST_SKIP() << "the application is not built";
    QTemporaryDir dir;
    chooseRedAndBlue(dir);
    test::ProgramSession session(QStringLiteral("1920x1080"));
    ASSERT_TRUE(session.ready());
    ASSERT_TRUE(startsUp(session, dataOfThisProcess()));
    QImage before;
    const bool back = QTest::qWaitFor([&] { return showsRedAndBlue(before = session.windows().screen()); }, 60000);
    test::keep(before, QStringLiteral("another-setters-before.png"));
    ASSERT_TRUE(back) << "an empty root gets it back; the root names " << session.windows().rootProperty("_XROOTPMAP_ID").size()
                      << " pixmap(s): " << session.windows().rootText("_KESTRELBOARD_DESKTOP_PICTURES").toStdString();

    const xcb_pixmap_t green = test::othersRootPicture(0x00ff00, true, session.server().display());
    ASSERT_NE(green, XCB_NONE);
    ASSERT_TRUE(session.restart(dataOfThisProcess()));
    ASSERT_TRUE(test::holds([&] { return !session.windows().shownOf(session.pid()).empty(); })) << "up again";
    EXPECT_EQ(session.windows().rootProperty("_XROOTPMAP_ID"), std::vector<std::uint32_t>{green});
    EXPECT_EQ(session.windows().rootProperty("ESETROOT_PMAP_ID"), std::vector<std::uint32_t>{green});
    const QImage shot = session.windows().screen();
    test::keep(shot, QStringLiteral("another-setters-picture.png"));
    EXPECT_EQ(shot.pixel(100, 100) & 0xffffff, 0x00ff00u);
}

namespace {

// Where the parts of the main window lie in it, from a window of this process laid out at the same
// size: the program lays out the same code with the same fonts.
struct MainWindowPlaces {
    QPoint wallpapersRow;       // the sidebar's Wallpapers row, its centre
    std::vector<QPoint> tiles;  // the Wallpapers tab's tiles, their centres
    QRect title;                // the tab header's title, clear of its button (which the pointer may light up)
    QImage titlePicture;        // as drawn
};

std::optional<MainWindowPlaces> placesAt(QSize size) {
    test::ScopedDefaults defaults;
    MainTabs::setMaker(MainTab::wallpapers, [](QWidget* parent) -> QWidget* { return new WallpapersTab(parent); });
    MainWindowController& controller = MainWindowController::shared();
    controller.show(MainTab::wallpapers);
    QWidget* window = controller.window();
    std::optional<MainWindowPlaces> places;
    if (window && QTest::qWaitForWindowExposed(window)) {
        window->resize(size);
        auto* sidebar = window->findChild<Sidebar*>();
        auto* tab = window->findChild<WallpapersTab*>();
        if (QTest::qWaitFor([&] { return window->size() == size; }, 5000) && sidebar && tab && tab->tiles().size() >= 2) {
            QCoreApplication::processEvents();
            places.emplace();
            for (SidebarRow* row : sidebar->rows())
                if (row->tab() == MainTab::wallpapers) places->wallpapersRow = row->mapTo(window, row->rect().center());
            for (WallpaperTile* tile : tab->tiles()) places->tiles.push_back(tile->mapTo(window, tile->rect().center()));
            places->title = QRect(tab->mapTo(window, QPoint(0, 0)), QSize(tab->width() / 2, 60));
            places->titlePicture = window->grab(places->title).toImage().convertToFormat(QImage::Format_RGB32);
        }
    }
    if (window) window->close();
    (void)QTest::qWaitFor([&] { return controller.window() == nullptr; }, 2000);
    MainWindowModel::shared().setTab(MainTab::themes);
    return places;
}

// How far two pictures of one size differ: the largest difference of any channel.
int largestDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return 255;
    int most = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return most;
}

// The skin whose wallpaper the record names for every screen, and the one the root shows on its
// (one) screen; empty for none.
struct Agreement {
    QString recorded;
    QString shown;
};

Agreement agreementOf(test::ProgramSession& session, const QString& data) {
    Agreement out;
    const QJsonObject record =
        QJsonDocument::fromJson(test::fileBytes(data + "/kestrelboard/desktop-pictures.json").value_or(QByteArray())).object();
    out.recorded = record.value("every").toObject().value("skin").toString();
    const QJsonObject root = QJsonDocument::fromJson(session.windows().rootText("_KESTRELBOARD_DESKTOP_PICTURES")).object();
    const std::vector<std::uint32_t> shown = session.windows().rootProperty("_XROOTPMAP_ID");
    if (shown.empty() || root.value("pixmap").toDouble() != shown.front()) return out;
    for (const QJsonValue path : root.value("screens").toObject()) {
        const QFileInfo file(path.toString());
        if (file.absolutePath() == data + "/kestrelboard/Wallpapers") out.shown = file.fileName().section('-', 0, 0);
    }
    return out;
}

}  // namespace

// A click on a skin's wallpaper and a quit 0.15 s later, while that wallpaper still paints (at
// 3840 × 2160): the quit sets nothing more, and the record still names what the desktop shows,
// the wallpaper of the click before, which was left to finish.
TEST(NewSessionPicture, AQuitWhileAClickedWallpaperPaintsLeavesRecordAndDesktopAgreeing) {
    if (!QFile::exists(test::appBinary())) GTEST_SKIP() << "the application is not built";
    QTemporaryDir data;
    QProcessEnvironment env;
    env.insert("XDG_DATA_HOME", data.path());
    test::ProgramSession session(QStringLiteral("3840x2160"));
    ASSERT_TRUE(session.ready());
    ASSERT_TRUE(startsUp(session, env));
    ASSERT_TRUE(session.launchAgain()) << "the running program shows its main window";
    std::optional<test::ServerWindows::Shown> window;
    ASSERT_TRUE(test::holds([&] {
        window.reset();
        for (const auto& w : session.windows().shownOf(session.pid()))
            if (w.title == QStringLiteral("Kestrelboard")) window = w;
        return window.has_value();
    })) << "the main window shows";
    const std::optional<MainWindowPlaces> places = placesAt(window->rect.size());
    ASSERT_TRUE(places) << "the main window lays out here";
    const QPoint origin = window->rect.topLeft();
    const auto click = [&](QPoint at) {
        session.xdotool({"mousemove", "--sync", QString::number(origin.x() + at.x()), QString::number(origin.y() + at.y())});
        session.xdotool({"click", "1"});
    };

    click(places->wallpapersRow);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return largestDifference(session.windows().screen(places->title.translated(origin)), places->titlePicture) <= 8;
    }, 20000)) << "the Wallpapers tab shows";
    test::keep(session.windows().screen(QRect(origin, window->rect.size())), QStringLiteral("quit-while-painting-tab.png"));

    // The first tile's wallpaper, left to finish: the desktop shows it, and the record names it.
    click(places->tiles[0]);
    const QString first = rawValue(allSkins[0]), second = rawValue(allSkins[1]);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        const Agreement a = agreementOf(session, data.path());
        return a.shown == first && a.recorded == first;
    }, 60000)) << "the desktop shows " << agreementOf(session, data.path()).shown.toStdString();

    click(places->tiles[1]);
    QTest::qWait(150);  // the user's pace, not a wait for the program
    ::kill(pid_t(session.pid()), SIGTERM);
    ASSERT_TRUE(session.endsCleanly(30000));
    const Agreement after = agreementOf(session, data.path());
    EXPECT_EQ(after.recorded.toStdString(), after.shown.toStdString());
    EXPECT_TRUE(after.shown == first || after.shown == second) << after.shown.toStdString();
    test::keep(session.windows().screen(), QStringLiteral("quit-while-painting.png"));
}
