#include "platform/DisplayID.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <gtest/gtest.h>

TEST(DisplayID, DerivedFromEdidFieldsOrOutputName) {
    const QRegularExpression uuid("^[0-9A-F]{8}-[0-9A-F]{4}-5[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}$");
    const QString a = kb::DisplayID::fromFields("DEL", "U2720Q", "ABC123", "DP-1");
    EXPECT_TRUE(uuid.match(a).hasMatch()) << a.toStdString();
    // The same monitor on another connector keeps its identity.
    EXPECT_EQ(a, kb::DisplayID::fromFields("DEL", "U2720Q", "ABC123", "HDMI-1"));
    EXPECT_NE(a, kb::DisplayID::fromFields("DEL", "U2720Q", "ABC124", "DP-1"));
    // Two identical monitors without serial numbers stay apart by connector.
    EXPECT_NE(kb::DisplayID::fromFields("DEL", "U2720Q", "", "DP-1"), kb::DisplayID::fromFields("DEL", "U2720Q", "", "DP-2"));
    EXPECT_EQ(kb::DisplayID::fromFields("", "", "", "Virtual-1"), "Virtual-1");
}

TEST(DisplayID, ScreenLookupRoundTrips) {
    QScreen* primary = QGuiApplication::primaryScreen();
    ASSERT_NE(primary, nullptr);
    EXPECT_EQ(kb::DisplayID::screen(kb::DisplayID::of(primary)), primary);
    EXPECT_EQ(kb::DisplayID::screens().value(0), primary);
    EXPECT_EQ(kb::DisplayID::screen("no such display"), nullptr);
    EXPECT_EQ(kb::DisplayID::screen(""), nullptr);
}
