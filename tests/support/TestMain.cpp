// Test entry: one QApplication per test process, and private XDG folders, fresh for every test, so
// no test ever reads or writes the user's own settings, caches or data, nor what an earlier test of
// the process left there. A layout problem the view kit reports fails the running test, unless the
// test expects it (test::ExpectViewKitWarnings).
#include "tests/support/TestSupport.h"
#include "main/core/base/Fonts.h"
#include "platform/x11/X11WindowPuts.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

void useHome(const QTemporaryDir& home) {
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toLocal8Bit());
}

// Each test starts with empty XDG folders, as it would in a process of its own.
class FreshHomes : public ::testing::EmptyTestEventListener {
public:
    explicit FreshHomes(const QTemporaryDir& outer) : outer_(outer) {}
    void OnTestStart(const ::testing::TestInfo&) override {
        home_ = std::make_unique<QTemporaryDir>();
        useHome(*home_);
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        useHome(outer_);
        home_.reset();
    }

private:
    const QTemporaryDir& outer_;
    std::unique_ptr<QTemporaryDir> home_;
};

}  // namespace

int main(int argc, char** argv) {
    kb::test::failOnViewKitWarnings();
    QTemporaryDir home;
    useHome(home);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    // Listing tests (ctest's discovery) needs no GUI.
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    QApplication app(argc, argv);
    // Faces draw with the shipped fonts, as the application does, whatever the machine has.
    kb::Fonts::registerBundled();
    // Window tests see the hosts send their pixels as the application's do.
    kb::x11::X11WindowPuts::install();
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        // A window manager that has just started can leave the first window it sees unexposed;
        // wait until one window of ours shows before the tests map theirs.
        for (int attempt = 0; attempt < 3; ++attempt) {
            QWidget probe;
            probe.setGeometry(0, 0, 8, 8);
            probe.show();
            if (QTest::qWaitForWindowExposed(&probe, 3000)) break;
        }
    }
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshHomes(home));
    const int status = RUN_ALL_TESTS();
    // As when the application quits: background jobs (wallpaper thumbnails …) end before Qt goes.
    QMetaObject::invokeMethod(&app, "aboutToQuit", Qt::DirectConnection);
    return status;
}
