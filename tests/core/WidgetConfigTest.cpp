#include "main/core/WidgetConfig.h"

#include "tests/support/TestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>
#include <limits>

using namespace kb;

namespace {

QByteArray readFixture(const QString& name) {
    QFile f(test::fixture(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return f.readAll();
}

// A complete, valid stored record.
QJsonObject fullRecord() {
    return QJsonObject{
        {"id", "6F1C2D3E-4A5B-4C6D-8E7F-901A2B3C4D5E"},
        {"kind", "weather"},
        {"skin", "neon"},
        {"scale", "huge"},
        {"origin", QJsonArray{10, 20}},
        {"pinned", true},
        {"backdrop", "dim"},
        {"border", true},
        {"opacity", 0.5},
        {"fit", 0.8},
        {"timeZone", "Europe/Oslo"},
        {"city", "Oslo"},
        {"photoFolder", "/pics"},
        {"photoInterval", 30},
        {"photoFill", false},
        {"countdownTitle", "Trip"},
        {"countdownDate", 800000000.5},
        {"countdownStart", 790000000},
        {"quoteWords", true},
        {"display", "ABC"},
        {"displayOffset", QJsonArray{1.5, -2}},
        {"displayArea", QJsonArray{0, 40, 1920, 1010}},
        {"screenPlaces", QJsonArray{QJsonObject{{"screens", "ABC 1366x768"}, {"display", "ABC"},
                                                {"offset", QJsonArray{40, 300}}, {"area", QJsonArray{0, 0, 1366, 740}}}}},
        {"grownPastEdge", true},
    };
}

}  // namespace

TEST(WidgetConfig, NewRecordDefaults) {
    const WidgetConfig c(WidgetKind::clock, Skin::paper, WidgetScale::medium, QPointF(5, 6));
    EXPECT_FALSE(c.id.isNull());
    EXPECT_NE(c.id, WidgetConfig(WidgetKind::clock, Skin::paper, WidgetScale::medium, QPointF()).id);
    EXPECT_FALSE(c.pinned);
    EXPECT_EQ(c.backdrop, Backdrop::none);
    EXPECT_FALSE(c.border);
    EXPECT_EQ(c.opacity, 1.0);
    EXPECT_EQ(c.fit, 1.0);
    EXPECT_EQ(c.photoInterval, 10);
    EXPECT_TRUE(c.photoFill);
    EXPECT_FALSE(c.quoteWords);
    EXPECT_FALSE(c.timeZone || c.city || c.photoFolder || c.countdownTitle || c.countdownDate ||
                 c.countdownStart || c.display || c.displayOffset || c.displayArea);
}

TEST(WidgetConfig, DecodesEveryField) {
    const auto c = WidgetConfig::fromJson(fullRecord());
    ASSERT_TRUE(c);
    EXPECT_EQ(uuidText(c->id), "6F1C2D3E-4A5B-4C6D-8E7F-901A2B3C4D5E");
    EXPECT_EQ(c->kind, WidgetKind::weather);
    EXPECT_EQ(c->skin, Skin::neon);
    EXPECT_EQ(c->scale, WidgetScale::huge);
    EXPECT_EQ(c->origin, QPointF(10, 20));
    EXPECT_TRUE(c->pinned);
    EXPECT_EQ(c->backdrop, Backdrop::dim);
    EXPECT_TRUE(c->border);
    EXPECT_EQ(c->opacity, 0.5);
    EXPECT_EQ(c->fit, 0.8);
    EXPECT_EQ(c->timeZone, QString("Europe/Oslo"));
    EXPECT_EQ(c->city, QString("Oslo"));
    EXPECT_EQ(c->photoFolder, QString("/pics"));
    EXPECT_EQ(c->photoInterval, 30);
    EXPECT_FALSE(c->photoFill);
    EXPECT_EQ(c->countdownTitle, QString("Trip"));
    EXPECT_EQ(c->countdownDate, QDateTime::fromMSecsSinceEpoch(978307200000LL + 800000000500LL, Qt::UTC));
    EXPECT_EQ(c->countdownStart, QDateTime::fromMSecsSinceEpoch(978307200000LL + 790000000000LL, Qt::UTC));
    EXPECT_TRUE(c->quoteWords);
    EXPECT_EQ(c->display, QString("ABC"));
    EXPECT_EQ(c->displayOffset, QPointF(1.5, -2));
    EXPECT_EQ(c->displayArea, QRectF(0, 40, 1920, 1010));
    ASSERT_EQ(c->screenPlaces.size(), 1u);
    EXPECT_EQ(c->screenPlaces[0], (ScreenPlace{"ABC 1366x768", "ABC", QPointF(40, 300), QRectF(0, 0, 1366, 740)}));
    EXPECT_TRUE(c->grownPastEdge);
}

// Each case changes one key of the full record (an undefined value removes it).
TEST(WidgetConfig, LenientDecodingPerField) {
    const QJsonValue absent(QJsonValue::Undefined);
    const QJsonValue null(QJsonValue::Null);
    enum Outcome { dropped, kept };
    struct Case { const char* key; QJsonValue value; Outcome outcome; std::function<bool(const WidgetConfig&)> check; };
    const auto yes = [](const WidgetConfig&) { return true; };
    const Case cases[] = {
        {"id", absent, kept, [](const WidgetConfig& c) { return !c.id.isNull(); }},
        {"id", null, kept, [](const WidgetConfig& c) { return !c.id.isNull(); }},
        {"id", "6f1c2d3e-4a5b-4c6d-8e7f-901a2b3c4d5e", kept,
         [](const WidgetConfig& c) { return uuidText(c.id) == "6F1C2D3E-4A5B-4C6D-8E7F-901A2B3C4D5E"; }},
        {"id", "not-a-uuid", dropped, yes},
        {"id", "{6F1C2D3E-4A5B-4C6D-8E7F-901A2B3C4D5E}", dropped, yes},
        {"id", 42, dropped, yes},
        {"kind", absent, dropped, yes},
        {"kind", null, dropped, yes},
        {"kind", "Clock", dropped, yes},
        {"kind", 3, dropped, yes},
        {"skin", absent, kept, [](const WidgetConfig& c) { return c.skin == Skin::glass; }},
        {"skin", null, kept, [](const WidgetConfig& c) { return c.skin == Skin::glass; }},
        {"skin", "Neon", kept, [](const WidgetConfig& c) { return c.skin == Skin::glass && c.pinned; }},
        {"skin", 7, kept, [](const WidgetConfig& c) { return c.skin == Skin::glass && c.fit == 0.8; }},
        {"scale", absent, kept, [](const WidgetConfig& c) { return c.scale == WidgetScale::medium; }},
        {"scale", null, kept, [](const WidgetConfig& c) { return c.scale == WidgetScale::medium; }},
        {"scale", "giant", dropped, yes},
        {"scale", 1.25, dropped, yes},
        {"origin", absent, dropped, yes},
        {"origin", QJsonObject{{"x", 1}, {"y", 2}}, dropped, yes},
        {"origin", QJsonArray{1}, dropped, yes},
        {"origin", QJsonArray{1, "2"}, dropped, yes},
        {"origin", QJsonArray{5, 6, 7}, kept, [](const WidgetConfig& c) { return c.origin == QPointF(5, 6); }},
        {"pinned", absent, kept, [](const WidgetConfig& c) { return !c.pinned; }},
        {"pinned", 1, dropped, yes},
        {"backdrop", absent, kept, [](const WidgetConfig& c) { return c.backdrop == Backdrop::none; }},
        {"backdrop", "Dim", dropped, yes},
        {"border", "true", dropped, yes},
        {"opacity", absent, kept, [](const WidgetConfig& c) { return c.opacity == 1.0; }},
        {"opacity", "0.5", dropped, yes},
        {"opacity", 1.7, kept, [](const WidgetConfig& c) { return c.opacity == 1.0; }},
        {"opacity", -0.2, kept, [](const WidgetConfig& c) { return c.opacity == 0.0; }},
        {"fit", absent, kept, [](const WidgetConfig& c) { return c.fit == 1.0; }},
        {"fit", true, dropped, yes},
        {"fit", 0.0, kept, [](const WidgetConfig& c) { return c.fit == 1.0; }},
        {"fit", -0.5, kept, [](const WidgetConfig& c) { return c.fit == 1.0; }},
        {"fit", 1e6, kept, [](const WidgetConfig& c) { return c.fit == 1.0; }},
        {"fit", 1.0, kept, [](const WidgetConfig& c) { return c.fit == 1.0; }},
        {"fit", 0.91e-320, kept, [](const WidgetConfig& c) { return c.fit == 0.1; }},  // never a vanishing widget
        {"timeZone", absent, kept, [](const WidgetConfig& c) { return !c.timeZone; }},
        {"timeZone", null, kept, [](const WidgetConfig& c) { return !c.timeZone; }},
        {"timeZone", "Mars/Olympus", kept, [](const WidgetConfig& c) { return c.timeZone == "Mars/Olympus"; }},
        {"timeZone", 9, dropped, yes},
        {"city", QJsonArray{}, dropped, yes},
        {"photoFolder", false, dropped, yes},
        {"photoInterval", absent, kept, [](const WidgetConfig& c) { return c.photoInterval == 10; }},
        {"photoInterval", 2.5, dropped, yes},
        {"photoInterval", "5", dropped, yes},
        {"photoInterval", -4, kept, [](const WidgetConfig& c) { return c.photoInterval == 0; }},
        {"photoInterval", 1e12, kept,
         [](const WidgetConfig& c) { return c.photoInterval == std::numeric_limits<int>::max(); }},
        {"photoFill", absent, kept, [](const WidgetConfig& c) { return c.photoFill; }},
        {"photoFill", "no", dropped, yes},
        {"countdownTitle", 5, dropped, yes},
        {"countdownDate", absent, kept, [](const WidgetConfig& c) { return !c.countdownDate; }},
        {"countdownDate", "2026-01-01", dropped, yes},
        {"countdownDate", 1e300, kept, [](const WidgetConfig& c) { return !c.countdownDate; }},
        {"countdownStart", QJsonObject{}, dropped, yes},
        {"quoteWords", absent, kept, [](const WidgetConfig& c) { return !c.quoteWords; }},
        {"quoteWords", 0, dropped, yes},
        {"display", 1, dropped, yes},
        {"displayOffset", absent, kept, [](const WidgetConfig& c) { return !c.displayOffset; }},
        {"displayOffset", QJsonObject{{"x", 1}, {"y", 2}}, dropped, yes},
        // The area only helps to lay a place out: a bad one is forgotten, never the widget.
        {"displayArea", absent, kept, [](const WidgetConfig& c) { return !c.displayArea; }},
        {"displayArea", QJsonArray{0, 0, 0, 800}, kept, [](const WidgetConfig& c) { return !c.displayArea; }},
        {"displayArea", QJsonArray{0, 0, 1280}, kept, [](const WidgetConfig& c) { return !c.displayArea; }},
        {"displayArea", "0 0 1280 800", kept, [](const WidgetConfig& c) { return !c.displayArea; }},
        // Places kept with screen configurations: an entry that cannot be read is left out.
        {"screenPlaces", "ABC", kept, [](const WidgetConfig& c) { return c.screenPlaces.empty(); }},
        {"screenPlaces",
         QJsonArray{42, QJsonObject{{"screens", "X"}, {"display", "X"}, {"offset", QJsonArray{1, 2}}},
                    QJsonObject{{"screens", "Y"}, {"display", 7}, {"offset", QJsonArray{1, 2}}, {"area", QJsonArray{0, 0, 9, 9}}},
                    QJsonObject{{"screens", "Z"}, {"display", "Z"}, {"offset", QJsonArray{1, 2}}, {"area", QJsonArray{0, 0, 9, 9}}},
                    QJsonObject{{"screens", "Z"}, {"display", "Z"}, {"offset", QJsonArray{5, 5}}, {"area", QJsonArray{0, 0, 9, 9}}}},
         kept,
         [](const WidgetConfig& c) { return c.screenPlaces.size() == 1 && c.screenPlaces[0].offset == QPointF(1, 2); }},
        // Only shows the place: a value of another type is forgotten.
        {"grownPastEdge", absent, kept, [](const WidgetConfig& c) { return !c.grownPastEdge; }},
        {"grownPastEdge", "yes", kept, [](const WidgetConfig& c) { return !c.grownPastEdge; }},
        {"unknownKey", "anything", kept, [](const WidgetConfig& c) { return c.kind == WidgetKind::weather; }},
    };
    for (const auto& c : cases) {
        QJsonObject o = fullRecord();
        if (c.value.isUndefined()) o.remove(c.key);
        else o.insert(c.key, c.value);
        const auto decoded = WidgetConfig::fromJson(o);
        const std::string label = std::string(c.key) + " = " + QJsonDocument(QJsonArray{c.value}).toJson(QJsonDocument::Compact).toStdString();
        if (c.outcome == dropped) {
            EXPECT_FALSE(decoded) << label;
        } else {
            ASSERT_TRUE(decoded) << label;
            EXPECT_TRUE(c.check(*decoded)) << label;
        }
    }
}

TEST(WidgetConfig, MinimalRecordTakesDefaults) {
    const auto c = WidgetConfig::fromJson(QJsonObject{{"kind", "cpu"}, {"skin", "mono"}, {"origin", QJsonArray{3, 4}}});
    ASSERT_TRUE(c);
    EXPECT_EQ(c->scale, WidgetScale::medium);
    EXPECT_EQ(c->backdrop, Backdrop::none);
    EXPECT_EQ(c->opacity, 1.0);
    EXPECT_EQ(c->fit, 1.0);
    EXPECT_EQ(c->photoInterval, 10);
    EXPECT_TRUE(c->photoFill);
    EXPECT_FALSE(c->pinned || c->border || c->quoteWords);
    EXPECT_FALSE(c->id.isNull());
}

TEST(WidgetConfig, DecodeListSkipsBadElementsOnly) {
    const QByteArray good = R"({"kind":"cpu","origin":[1,2]})";
    const auto list = WidgetConfig::decodeList("[" + good + ",42,\"x\",null,{\"kind\":\"nope\",\"origin\":[0,0]}," +
                                               R"({"kind":"memory","origin":[3,4]})" + "]");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[0].kind, WidgetKind::cpu);
    EXPECT_EQ((*list)[1].kind, WidgetKind::memory);
    for (const QByteArray& doc : {QByteArray(), QByteArray("{}"), QByteArray("{\"a\":[]}"), QByteArray("[1,"),
                                  QByteArray("not json"), QByteArray("42")})
        EXPECT_FALSE(WidgetConfig::decodeList(doc)) << doc.toStdString();
    const auto empty = WidgetConfig::decodeList("[]");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

TEST(WidgetConfig, StoredListRoundTripsByteForByte) {
    const QByteArray stored = readFixture("core/widgets.v2.json");
    const auto list = WidgetConfig::decodeList(stored);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 3u);
    EXPECT_EQ((*list)[0].city, QString::fromUtf8("Tōkyō \"東京\""));
    EXPECT_EQ((*list)[1].countdownTitle, QString("Launch\nday\\"));
    EXPECT_EQ((*list)[1].countdownDate->toMSecsSinceEpoch(), 978307200000LL + 787233600125LL);
    EXPECT_EQ((*list)[2].photoFolder, QString("/home/ada/Pictures/Trips 2024"));
    EXPECT_EQ(WidgetConfig::encodeList(*list).toStdString(), stored.toStdString());
    // And the records survive a second trip unchanged.
    EXPECT_EQ(*WidgetConfig::decodeList(WidgetConfig::encodeList(*list)), *list);
}

// Long texts in the stored list are cut, never refused: the record and the rest of the list stay.
TEST(WidgetConfig, LongStoredTextsAreCutToTheirLimits) {
    const QString clef = QString::fromUtf8("\U0001D11E");  // one character, two code units
    struct Case {
        QString text;
        QString kept;
    };
    const Case cases[] = {
        {"x", "x"},
        {QString(256, 'a'), QString(256, 'a')},
        {QString(32767, 'b'), QString(256, 'b')},
        {QString(100000, 'c'), QString(256, 'c')},
        {QString(255, 'd') + clef + "e", QString(255, 'd')},  // a pair is never split
        {QString(254, 'd') + clef + "e", QString(254, 'd') + clef},
        {"Launch\nday", "Launch\nday"},  // otherwise as typed
    };
    for (const Case& c : cases) {
        QJsonObject record = fullRecord();
        record["city"] = c.text;
        record["countdownTitle"] = c.text;
        record["timeZone"] = c.text;
        const auto list = WidgetConfig::decodeList(QJsonDocument(QJsonArray{record, fullRecord()}).toJson());
        ASSERT_TRUE(list);
        ASSERT_EQ(list->size(), 2u) << c.text.size();
        EXPECT_EQ((*list)[0].city, c.kept) << c.text.size();
        EXPECT_EQ((*list)[0].countdownTitle, c.kept) << c.text.size();
        EXPECT_EQ((*list)[0].timeZone, c.kept);
        EXPECT_EQ((*list)[1].city, QString("Oslo"));
    }
}

TEST(WidgetConfig, WrittenFormHasFieldOrderAndOmitsAbsentOptions) {
    WidgetConfig c(WidgetKind::clock, Skin::glass, WidgetScale::medium, QPointF(1, 2));
    c.id = *parseUuidText("6F1C2D3E-4A5B-4C6D-8E7F-901A2B3C4D5E");
    EXPECT_EQ(*c.encoded(),
              R"({"id":"6F1C2D3E-4A5B-4C6D-8E7F-901A2B3C4D5E","kind":"clock","skin":"glass","scale":"medium",)"
              R"("origin":[1,2],"pinned":false,"backdrop":"none","border":false,"opacity":1,"fit":1,)"
              R"("photoInterval":10,"photoFill":true,"quoteWords":false})");
    EXPECT_EQ(c.toJsonObject().size(), 13);
    c.countdownTitle = QString("\x01 tab\t");
    EXPECT_TRUE(c.encoded()->contains(R"("countdownTitle":"\u0001 tab\t")"));
}

// A place kept with the screens of a moment replaces what was kept with the same screens and comes
// first; the oldest go beyond the limit. Written and read back as they were; a desktop applied
// elsewhere forgets them with the display.
TEST(WidgetConfig, PlacesKeptWithScreensAreFewAndRoundTrip) {
    WidgetConfig c(WidgetKind::clock, Skin::glass, WidgetScale::medium, QPointF(1, 2));
    const auto place = [](int i) {
        return ScreenPlace{QStringLiteral("A 1366x768;B %1x1080").arg(1000 + i), "A", QPointF(i, 2 * i), QRectF(0, 0, 1366, 740)};
    };
    for (int i = 0; i < kMaxScreenPlaces + 2; ++i) c.keepScreenPlace(place(i));
    c.keepScreenPlace(place(kMaxScreenPlaces));  // again: to the front, not twice
    ASSERT_EQ(c.screenPlaces.size(), size_t(kMaxScreenPlaces));
    EXPECT_EQ(c.screenPlaces[0], place(kMaxScreenPlaces));
    EXPECT_EQ(c.screenPlaces[1], place(kMaxScreenPlaces + 1));
    EXPECT_EQ(c.screenPlace(place(2).screens), &c.screenPlaces[3]);
    EXPECT_EQ(c.screenPlace(place(1).screens), nullptr);
    c.grownPastEdge = true;
    const auto back = WidgetConfig::fromJson(QJsonDocument::fromJson(*c.encoded()).object());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, c);
    c.forgetDisplay();
    EXPECT_TRUE(c.screenPlaces.empty());
    EXPECT_FALSE(c.grownPastEdge);
}

TEST(WidgetConfig, OneBadRecordNeverBlocksTheOthers) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    WidgetConfig a(WidgetKind::clock, Skin::glass, WidgetScale::medium, QPointF(1, 2));
    WidgetConfig broken(WidgetKind::cpu, Skin::glass, WidgetScale::medium, QPointF(nan, 2));
    WidgetConfig odd(WidgetKind::disk, Skin::glass, WidgetScale::medium, QPointF(3, 4));
    odd.opacity = inf;
    odd.fit = nan;
    odd.photoInterval = -9;
    odd.displayOffset = QPointF(inf, 0);
    const auto list = WidgetConfig::decodeList(WidgetConfig::encodeList({a, broken, odd}));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[0], a);
    EXPECT_EQ((*list)[1].kind, WidgetKind::disk);
    EXPECT_EQ((*list)[1].opacity, 1.0);
    EXPECT_EQ((*list)[1].fit, 1.0);
    EXPECT_EQ((*list)[1].photoInterval, 0);
    EXPECT_FALSE((*list)[1].displayOffset);
    EXPECT_FALSE(broken.encoded());
}

TEST(WidgetConfig, SizeForEveryClassScaleAndFit) {
    // calendar is small in every skin, clock medium; every scale at three fits.
    struct Case { WidgetKind kind; WidgetScale scale; double fit; double w, h; } cases[] = {
        {WidgetKind::calendar, WidgetScale::small, 1, 128, 128},
        {WidgetKind::calendar, WidgetScale::medium, 1, 170, 170},
        {WidgetKind::calendar, WidgetScale::large, 1, 213, 213},
        {WidgetKind::calendar, WidgetScale::huge, 1, 255, 255},
        {WidgetKind::calendar, WidgetScale::double_, 1, 350, 350},
        {WidgetKind::clock, WidgetScale::small, 1, 263, 128},
        {WidgetKind::clock, WidgetScale::medium, 1, 350, 170},
        {WidgetKind::clock, WidgetScale::large, 1, 438, 213},
        {WidgetKind::clock, WidgetScale::huge, 1, 525, 255},
        {WidgetKind::clock, WidgetScale::double_, 1, 721, 350},
        {WidgetKind::calendar, WidgetScale::small, 0.75, 96, 96},
        {WidgetKind::calendar, WidgetScale::medium, 0.75, 128, 128},
        {WidgetKind::calendar, WidgetScale::large, 0.75, 159, 159},
        {WidgetKind::calendar, WidgetScale::huge, 0.75, 191, 191},
        {WidgetKind::calendar, WidgetScale::double_, 0.75, 263, 263},
        {WidgetKind::clock, WidgetScale::small, 0.75, 197, 96},
        {WidgetKind::clock, WidgetScale::medium, 0.75, 263, 128},
        {WidgetKind::clock, WidgetScale::large, 0.75, 328, 159},
        {WidgetKind::clock, WidgetScale::huge, 0.75, 394, 191},
        {WidgetKind::clock, WidgetScale::double_, 0.75, 540, 263},
        {WidgetKind::calendar, WidgetScale::small, 0.5, 64, 64},
        {WidgetKind::calendar, WidgetScale::medium, 0.5, 85, 85},
        {WidgetKind::calendar, WidgetScale::large, 0.5, 106, 106},
        {WidgetKind::calendar, WidgetScale::huge, 0.5, 128, 128},
        {WidgetKind::calendar, WidgetScale::double_, 0.5, 175, 175},
        {WidgetKind::clock, WidgetScale::small, 0.5, 131, 64},
        {WidgetKind::clock, WidgetScale::medium, 0.5, 175, 85},
        {WidgetKind::clock, WidgetScale::large, 0.5, 219, 106},
        {WidgetKind::clock, WidgetScale::huge, 0.5, 263, 128},
        {WidgetKind::clock, WidgetScale::double_, 0.5, 360, 175},
        {WidgetKind::calendar, WidgetScale::double_, 0.8, 280, 280},
        {WidgetKind::clock, WidgetScale::large, 0.9, 394, 191},
    };
    for (const auto& c : cases) {
        WidgetConfig w(c.kind, Skin::glass, c.scale, QPointF());
        w.fit = c.fit;
        EXPECT_EQ(w.size(), QSizeF(c.w, c.h)) << rawValue(c.kind).toStdString() << " " << rawValue(c.scale).toStdString()
                                             << " " << c.fit;
    }
    WidgetConfig downloads(WidgetKind::downloads, Skin::paper, WidgetScale::medium, QPointF());
    EXPECT_EQ(downloads.size(), QSizeF(350, 170));
    downloads.skin = Skin::glass;
    EXPECT_EQ(downloads.size(), QSizeF(170, 170));
    EXPECT_DOUBLE_EQ(WidgetConfig(WidgetKind::clock, Skin::glass, WidgetScale::huge, QPointF()).effectiveScale(), 1.5);
}

TEST(WidgetConfig, DisplayDateShiftsToTheWidgetsZone) {
    qputenv("TZ", "UTC");
    tzset();
    const QDateTime now(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC);
    WidgetConfig c(WidgetKind::clock, Skin::glass, WidgetScale::medium, QPointF());
    EXPECT_EQ(c.displayDate(now), now);
    c.timeZone = QString("Asia/Tokyo");
    EXPECT_EQ(c.displayDate(now), now.addSecs(9 * 3600));
    c.timeZone = QString("Mars/Olympus");
    EXPECT_EQ(c.displayDate(now), now);
    c.timeZone = QString("UTC");
    EXPECT_EQ(c.displayDate(now), now);
    // Each side's daylight-saving rule applies at the date itself.
    c.timeZone = QString("Europe/Oslo");
    EXPECT_EQ(c.displayDate(now), now.addSecs(3600));
    const QDateTime summer(QDate(2026, 7, 1), QTime(12, 0), Qt::UTC);
    EXPECT_EQ(c.displayDate(summer), summer.addSecs(7200));
}
