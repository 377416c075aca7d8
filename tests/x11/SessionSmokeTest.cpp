// The private test desktop works: an X server with a window manager, and a private session bus.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

TEST(TestSession, WindowIsMappedOnTheXServer) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    QWidget w;
    w.resize(120, 80);
    w.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&w, 5000));
}

TEST(TestSession, PrivateSessionBusAnswers) {
    auto bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(bus.isConnected());
    EXPECT_TRUE(bus.interface()->isServiceRegistered("org.freedesktop.DBus").value());
}
