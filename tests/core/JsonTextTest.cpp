#include "main/core/JsonText.h"

#include <QJsonDocument>
#include <QJsonArray>
#include <QJsonObject>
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

TEST(JsonText, LoneSurrogatesAndEveryUtf8LengthReadBackUnchanged) {
    auto units = [](std::initializer_list<char16_t> list) {
        QString s;
        for (char16_t u : list) s.append(QChar(u));
        return s;
    };
    struct Case { QString in; QByteArray out; } cases[] = {
        {units({'a', 0xD800, 'b'}), R"("a\ud800b")"},
        {units({0xDC00}), R"("\udc00")"},
        {units({'x', 0xDBFF}), R"("x\udbff")"},                            // high half at the very end
        {units({0xDC00, 0xD800}), R"("\udc00\ud800")"},                   // halves in the wrong order
        {units({0xD83D, 0xDE00}), QByteArray("\"\xF0\x9F\x98\x80\"")},     // a whole pair stays UTF-8
        {units({0xD800, 0xD83D, 0xDE00}), QByteArray("\"\\ud800\xF0\x9F\x98\x80\"")},
        {units({0x7F, 0x80, 0x7FF, 0x800, 0xFFFF}), QByteArray("\"\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\"")},
    };
    for (const auto& c : cases) {
        const QByteArray text = JsonText::string(c.in);
        EXPECT_EQ(text, c.out);
        QJsonParseError err{};
        const QJsonDocument doc = QJsonDocument::fromJson("[" + text + "]", &err);
        ASSERT_EQ(err.error, QJsonParseError::NoError) << text.constData();
        EXPECT_EQ(doc.array()[0].toString(), c.in) << text.constData();
    }
}

// The indented, sorted form: one member or element per line, two spaces a level, " : ", keys in
// byte order (so "plate10" before "plate2" and capitals first), slashes escaped everywhere, integral
// numbers bare, empty containers closed on their line; it parses back to the same value.
TEST(JsonText, SortedPrettyLayout) {
    const QJsonObject sprites{{"plate2", QJsonObject{{"w", 80}}}, {"plate10", QJsonObject{{"w", 80.5}}},
                              {"plate1", QJsonObject{}}};
    const QJsonObject document{
        {"version", "1.0"},
        {"a/b", QJsonArray{"assets/img/x.webp", true, false, QJsonValue::Null}},
        {"Zeta", QJsonArray{QJsonArray{1, 0.035, -0.0}, QJsonArray{}}},
        {QString::fromUtf8("é"), 2},
        {"build", 1773481260.0},
        {"sprites", sprites},
    };
    const QByteArray expected =
        "{\n"
        "  \"Zeta\" : [\n"
        "    [\n"
        "      1,\n"
        "      0.035,\n"
        "      0\n"
        "    ],\n"
        "    []\n"
        "  ],\n"
        "  \"a\\/b\" : [\n"
        "    \"assets\\/img\\/x.webp\",\n"
        "    true,\n"
        "    false,\n"
        "    null\n"
        "  ],\n"
        "  \"build\" : 1773481260,\n"
        "  \"sprites\" : {\n"
        "    \"plate1\" : {},\n"
        "    \"plate10\" : {\n"
        "      \"w\" : 80.5\n"
        "    },\n"
        "    \"plate2\" : {\n"
        "      \"w\" : 80\n"
        "    }\n"
        "  },\n"
        "  \"version\" : \"1.0\",\n"
        "  \"\xC3\xA9\" : 2\n"
        "}";
    const QByteArray text = JsonText::sortedPretty(document);
    EXPECT_EQ(text, expected);
    QJsonParseError err{};
    EXPECT_EQ(QJsonDocument::fromJson(text, &err).object(), document);
    EXPECT_EQ(err.error, QJsonParseError::NoError);

    struct Case { QJsonValue in; QByteArray out; } tops[] = {
        {QJsonObject{}, "{}"}, {QJsonArray{}, "[]"}, {QJsonValue("a/\"b\""), R"("a\/\"b\"")"}, {QJsonValue(24), "24"},
    };
    for (const auto& c : tops) EXPECT_EQ(JsonText::sortedPretty(c.in), c.out);
    // The compact form keeps slashes as they are.
    EXPECT_EQ(JsonText::string("a/b"), "\"a/b\"");
}
