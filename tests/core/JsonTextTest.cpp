#include "main/core/JsonText.h"

#include <QJsonDocument>
#include <QJsonArray>
#include <QLocale>
#include <gtest/gtest.h>

using namespace kb;

TEST(JsonText, NumbersAreShortestAndReadBackExactly) {
    QLocale::setDefault(QLocale(QLocale::German));
    struct Case { double in; const char* out; } cases[] = {
        {0, "0"}, {1, "1"}, {-40, "-40"}, {0.75, "0.75"}, {786000000, "786000000"}, {0.1, "0.1"},
        {120.5, "120.5"}, {3.25e-5, "0.0000325"}, {1e21, "1e+21"}, {5e-8, "5e-08"}, {-1.5e300, "-1.5e+300"},
        {350.0 / 170.0, "2.0588235294117645"},
    };
    for (const auto& c : cases) {
        const QByteArray text = JsonText::number(c.in);
        EXPECT_EQ(text, c.out) << c.in;
        EXPECT_EQ(QJsonDocument::fromJson("[" + text + "]").array()[0].toDouble(), c.in) << c.out;
    }
    EXPECT_EQ(JsonText::number(std::nan("")), "0");
    QLocale::setDefault(QLocale::c());
}

TEST(JsonText, StringsEscapeOnlyWhatJsonNeeds) {
    EXPECT_EQ(JsonText::string("plain"), "\"plain\"");
    EXPECT_EQ(JsonText::string("a\"b\\c"), R"("a\"b\\c")");
    EXPECT_EQ(JsonText::string("/path/x"), "\"/path/x\"");
    EXPECT_EQ(JsonText::string(QString("\n\r\t\b\f") + QChar(0x1F)), R"("\n\r\t\b\f\u001f")");
    EXPECT_EQ(JsonText::string(QString::fromUtf8("Tōkyō 東京")), QByteArray("\"Tōkyō 東京\""));
    const QString tricky = QString::fromUtf8("x\"\\\u0001 \U0001F600");
    EXPECT_EQ(QJsonDocument::fromJson("[" + JsonText::string(tricky) + "]").array()[0].toString(), tricky);
}
