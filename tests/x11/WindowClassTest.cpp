// The program's windows carry the X class its desktop entries name, so a dock that pairs windows
// with entries by class shows them as Kestrelboard, whatever the binary is called.
#include "platform/BundleInfo.h"
#include "platform/Resources.h"
#include "tests/support/TestSupport.h"
#include "tests/x11/X11TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using kb::test::appBinary;
using kb::test::atom;

namespace {

QByteArray textProperty(xcb_window_t window, xcb_atom_t property) {
    xcb_connection_t* c = kb::x11::connection();
    kb::x11::Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr));
    if (!reply || reply->format != 8) return {};
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())), xcb_get_property_value_length(reply.get()));
}

// The managed windows of process `pid`.
QList<xcb_window_t> windowsOf(qint64 pid) {
    QList<xcb_window_t> out;
    for (const std::uint32_t w : kb::x11::property32(kb::x11::rootWindow(), kb::x11::atoms().netClientListStacking)) {
        const auto owner = kb::x11::property32(w, kb::x11::atoms().netWmPid);
        if (!owner.isEmpty() && owner.front() == pid) out << w;
    }
    return out;
}

QString startupWmClass(const QByteArray& entry) {
    for (const QByteArray& line : entry.split('\n'))
        if (line.startsWith("StartupWMClass=")) return QString::fromUtf8(line.mid(15));
    return {};
}

}  // namespace

TEST(WindowClass, TheMainWindowHasTheClassItsEntryNames) {
    if (!QFile::exists(appBinary())) GTEST_SKIP() << "the application is not built";
    QProcess daemon;
    daemon.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
    ASSERT_TRUE(daemon.waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor([&] { return daemon.canReadLine(); }, 5000));
    const QString address = QString::fromLatin1(daemon.readLine()).trimmed();

    // Started under another name, as a packager or a copy might: the class stays the entry's.
    QTemporaryDir home;
    const QString renamed = home.filePath("kb-renamed");
    ASSERT_TRUE(QFile::link(appBinary(), renamed));
    const QString theme = home.filePath("Desk.kestrelboard");
    ASSERT_TRUE(QFile::copy(kb::test::fixture("themes/desk.kestrelboard"), theme));
    QProcess app;
    app.setProcessEnvironment(kb::test::launchEnvironment(home.path(), address));
    app.start(renamed, {theme});  // a theme file opens the main window
    ASSERT_TRUE(app.waitForStarted());

    const xcb_atom_t wmName = atom("_NET_WM_NAME");
    xcb_window_t main = XCB_NONE;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (xcb_window_t w : windowsOf(app.processId()))
                if (textProperty(w, wmName) == "Kestrelboard") main = w;
            return main != XCB_NONE;
        },
        20000));

    QFile shipped(kb::Resources::path("linux/com.halvorine.kestrelboard.desktop"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const QString entryClass = startupWmClass(shipped.readAll());
    EXPECT_EQ(entryClass, QString::fromLatin1(kb::BundleInfo::kWindowClass));
    const QList<xcb_window_t> windows = windowsOf(app.processId());
    EXPECT_GE(windows.size(), 2);  // the main window and the widgets
    for (xcb_window_t w : windows) {
        // WM_CLASS holds the instance and the class, each ended by a zero byte.
        const QList<QByteArray> parts = textProperty(w, XCB_ATOM_WM_CLASS).split('\0');
        ASSERT_GE(parts.size(), 2) << textProperty(w, wmName).toStdString();
        EXPECT_EQ(QString::fromUtf8(parts[1]), entryClass) << textProperty(w, wmName).toStdString();
    }

    app.terminate();
    EXPECT_TRUE(app.waitForFinished(10000));
    daemon.kill();
    daemon.waitForFinished();
}
