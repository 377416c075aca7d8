#pragma once
// Cutting the test X screen into two monitors, for tests that need two displays.
#include "platform/x11/X11.h"

#include <QGuiApplication>
#include <QList>
#include <QPair>
#include <QRect>
#include <QScreen>
#include <QProcess>
#include <QStringList>
#include <QTest>
#include <algorithm>

namespace kb::test {

// The X screen cut into two monitors for the scope of a test (RandR 1.5 monitors on one root).
struct TwoMonitors {
    static bool xrandr(const QStringList& args) {
        QProcess p;
        p.start("xrandr", args);
        return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    bool ok = false;
    TwoMonitors() {
        // Qt may list two screens before both have their names and places: wait for those.
        ok = xrandr({"--setmonitor", "*LEFT", "1200/318x1080/286+0+0", "screen"}) &&
             xrandr({"--setmonitor", "RIGHT", "720/190x1080/286+1200+0", "none"}) &&
             QTest::qWaitFor([] { return shows({{"LEFT", QRect(0, 0, 1200, 1080)}, {"RIGHT", QRect(1200, 0, 720, 1080)}}); }, 10000);
    }
    // Whether Qt's screens are exactly `expected`, by name and place.
    static bool shows(const QList<QPair<QString, QRect>>& expected) {
        const QList<QScreen*> screens = QGuiApplication::screens();
        if (screens.size() != expected.size()) return false;
        for (const auto& [name, place] : expected)
            if (std::none_of(screens.begin(), screens.end(), [&](QScreen* s) { return s->name() == name && s->geometry() == place; }))
                return false;
        return true;
    }
    ~TwoMonitors() {
        xrandr({"--delmonitor", "RIGHT"});
        xrandr({"--delmonitor", "LEFT"});
        // Back to the output's own monitor over the whole root, before the next test looks.
        const QRect root = x11::windowRect(x11::rootWindow());
        (void)QTest::qWaitFor([&] { return shows({{"screen", root}}); }, 10000);
    }
};

}  // namespace kb::test
