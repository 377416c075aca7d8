#pragma once
// Cutting the test X screen into two monitors, for tests that need two displays.
#include <QGuiApplication>
#include <QProcess>
#include <QStringList>
#include <QTest>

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
        ok = xrandr({"--setmonitor", "*LEFT", "1200/318x1080/286+0+0", "screen"}) &&
             xrandr({"--setmonitor", "RIGHT", "720/190x1080/286+1200+0", "none"}) &&
             QTest::qWaitFor([] { return QGuiApplication::screens().size() == 2; }, 10000);
    }
    ~TwoMonitors() {
        xrandr({"--delmonitor", "RIGHT"});
        xrandr({"--delmonitor", "LEFT"});
        (void)QTest::qWaitFor([] { return QGuiApplication::screens().size() == 1; }, 10000);
    }
};

}  // namespace kb::test
