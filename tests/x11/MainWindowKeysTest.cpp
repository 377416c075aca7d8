// The quick menu's keys in the program's own main window, on a test's own X server with openbox and
// typed through the server as a user types them. Ctrl+Q ends the program as the menu's Quit does
// (Ctrl+, is tried offscreen, in tests/window/MainWindowTest).
#include "tests/x11/ProgramSession.h"

#include <QJsonObject>
#include <gtest/gtest.h>

using namespace kb;

TEST(MainWindowKeys, CtrlQInTheMainWindowQuitsTheProgram) {
    if (!QFile::exists(test::appBinary())) GTEST_SKIP() << "the application is not built";
    test::ProgramSession session(QStringLiteral("1366x768"));
    ASSERT_TRUE(session.ready());
    // A first launch opens the main window.
    ASSERT_TRUE(session.start({}, {}, QJsonObject{{"hasLaunchedBefore", false}}));
    std::optional<xcb_window_t> window;
    ASSERT_TRUE(test::holds([&] {
        window.reset();
        for (const auto& w : session.windows().shownOf(session.pid()))
            if (w.title == QStringLiteral("Kestrelboard")) window = w.id;
        return window.has_value();
    })) << "the main window shows";
    // The keyboard in it, as after a click on it.
    session.xdotool({"windowactivate", "--sync", QString::number(*window)});
    session.xdotool({"key", "ctrl+q"});
    EXPECT_TRUE(session.endsCleanly(20000)) << "the program ended";
}
