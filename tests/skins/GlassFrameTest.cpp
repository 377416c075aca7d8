// The glass frame: palette and fonts, the pane's recipe and placement, the dial, the world
// clock's zones and subtitles, and the dispatch.
#include "main/core/base/Color.h"
#include "main/core/ThemeAccent.h"
#include "main/skins/glass/GlassChrome.h"
#include "main/skins/glass/GlassFaces.h"
#include "main/skins/glass/GlassPieces.h"
#include "main/skins/SkinFaces.h"
#include "platform/view/Layout.h"
#include "tests/support/LayoutSupport.h"
#include "tests/support/TestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kb;
using namespace kb::view;

namespace kb::GlassSkin {

namespace {

using kb::test::placed;

// The rectangles of all entries with the identifier, in the order of the dump, for parts that
// occur several times. An unknown identifier gives an empty list, so callers check the size before
// they index.
std::vector<QRectF> frames(const Layout& l, const QString& id) {
    std::vector<QRectF> out;
    for (const DumpEntry& e : l.dump())
        if (e.identifier == id) out.push_back(e.rect);
    return out;
}

}  // namespace

TEST(GlassFrame, AccentFollowsTheOverride) {
    test::ScopedDefaults defaults;
    ThemeAccent::reload();
    // With no override stored, blue() equals the default accent. It is asked again after each
    // change because it looks the override up at every call, whereas blueDefault stays fixed.
    EXPECT_EQ(GlassSkin::blue(), srgb(0.04, 0.52, 1.0));
    ThemeAccent::shared().set(QColor(200, 30, 90), Skin::glass);
    EXPECT_EQ(GlassSkin::blue(), QColor(200, 30, 90));
    ThemeAccent::shared().set(std::nullopt, Skin::glass);
    EXPECT_EQ(GlassSkin::blue(), GlassSkin::blueDefault);
}

TEST(GlassFrame, FontMakersRaiseSmallSizes) {
    // Sizes below 10.5 are raised to 10.5, so 9 and 10 come out alike, while 10.6 and 34 pass
    // through unchanged. Both font makers keep the same floor.
    EXPECT_DOUBLE_EQ(GlassSkin::sf(9).size, 10.5);
    EXPECT_DOUBLE_EQ(GlassSkin::rounded(10).size, 10.5);
    EXPECT_DOUBLE_EQ(GlassSkin::sf(10.6).size, 10.6);
    EXPECT_DOUBLE_EQ(GlassSkin::sf(34).size, 34);
}

TEST(GlassFrame, PaneStandsThreePointsInsideTheTile) {
    // The transparent colour fills the tile and lends the pane its size as a background. The 3
    // points left on each side make 170 − 2 × 3 = 164.
    const Layout l = placed(color(QColor(Qt::transparent)).background(GlassSkin::Pane{true}.body()), QSizeF(170, 170));
    EXPECT_EQ(*l.frame("glass.pane"), QRectF(3, 3, 164, 164));
}

TEST(GlassFrame, PictureBodyIsTheFlatTintUnderGlossShadeAndRim) {
    // Over black, the centre of the pane is the flat fill, then the gloss (about 0.11 white at
    // mid height) and the shade composited in order.
    const View v = color(QColor(Qt::transparent)).background(GlassSkin::Pane{true}.body());
    QImage img(QSize(170, 170), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::black);
    {
        // The painter lives in a block of its own so that it has finished with the image before
        // pixels are read or the image is filled again.
        QPainter p(&img);
        render(v.frame(170, 170), p, QSizeF(170, 170));
    }
    // One channel of a colour `c` at opacity `a` laid over an opaque base. The layers do not
    // commute, so the calls below must follow the order in which the pane paints them.
    auto over = [](double base, double c, double a) { return base * (1 - a) + c * a; };
    double r = over(0, 0.16, 0.62), b = over(0, 0.22, 0.62);
    // The gloss fades from 0.16 at the pane's top to 0.06 at its bottom. Row 85 is 82 points into
    // the 164, exactly half way, which gives 0.11.
    const double gloss = 0.16 + (0.06 - 0.16) * (85.0 - 3) / 164;
    // In numbers, red goes 0.099, 0.198, 0.171 and blue 0.136, 0.231, 0.199 through tint, gloss
    // and shade. The tolerance of 0.02 is about 5 steps of 255.
    r = over(over(r, 1, gloss), 0, 0.14);
    b = over(over(b, 1, gloss), 0, 0.14);
    const QColor mid = img.pixelColor(85, 85);
    EXPECT_NEAR(mid.redF(), r, 0.02);
    EXPECT_NEAR(mid.blueF(), b, 0.02);
    // The shadow falls 6 points down: over white, the margin below the pane is darker than the
    // margin above it.
    img.fill(Qt::white);
    {
        QPainter p(&img);
        render(v.frame(170, 170), p, QSizeF(170, 170));
    }
    // Rows 0 and 169 both lie in the 3-point margin outside the pane, so nothing but the shadow
    // can darken the white there.
    EXPECT_LT(img.pixelColor(85, 169).red(), img.pixelColor(85, 0).red());
}

TEST(GlassFrame, LivePaneFrostsTheBackdrop) {
    // A backdrop that is red on the left half and blue on the right: the live pane's middle
    // blends them, the picture pane ignores them.
    QImage backdrop(QSize(170, 170), QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&backdrop);
        p.fillRect(QRect(0, 0, 85, 170), Qt::red);
        p.fillRect(QRect(85, 0, 85, 170), Qt::blue);
    }
    // Every pane is drawn over a fresh copy of the backdrop, so the first drawing cannot show
    // through in the second.
    auto draw = [&](const GlassSkin::Pane& pane) {
        QImage img = backdrop.copy();
        QPainter p(&img);
        render(color(QColor(Qt::transparent)).background(pane.body()).frame(170, 170), p, QSizeF(170, 170));
        return img;
    };
    const QImage live = draw(GlassSkin::Pane{.isPicture = false, .backdrop = DesktopBackdrop{backdrop, {}}});
    const QImage still = draw(GlassSkin::Pane{true});
    // Column 85 is the first blue one of the backdrop. Without a blur hardly any red could appear
    // here, so red and blue in near equal parts show that the two halves were mixed.
    const QColor m = live.pixelColor(85, 85);
    EXPECT_GT(m.red(), 40);
    EXPECT_GT(m.blue(), 40);
    EXPECT_NEAR(m.red(), m.blue(), 30);
    // The still pane shows the backdrop through its translucent tint unblurred: red stays red.
    EXPECT_GT(still.pixelColor(60, 85).red(), 2 * still.pixelColor(60, 85).blue());
}

TEST(GlassDial, DayAndNight) {
    // Day runs from 6 up to and including 17, so both borders are tried from either side, along
    // with midnight and noon.
    struct Case { int hour; bool day; } cases[] = {{5, false}, {6, true}, {17, true}, {18, false}, {0, false}, {12, true}};
    for (const auto& c : cases) EXPECT_EQ(GlassSkin::Face::isDay(c.hour), c.day) << c.hour;
    auto centreRing = [](const QTime& t) {
        const View dial = GlassSkin::Face{QDateTime(QDate(2026, 12, 11), t)}.body();
        const QImage img = renderImage(dial, QSizeF(64, 64), 1);
        return img.pixelColor(20, 44);  // inside the face, clear of ticks and of the hands near 6 and 12
    };
    // The four times lie one second apart around each change, so the face must switch exactly on
    // the hour. The pixel is 12 points left of and 12 below the centre, towards half past seven,
    // away from hands that point near 6 and 12. Night red is 0.09, which is 23 of 255.
    EXPECT_EQ(centreRing(QTime(5, 59, 59)).red(), qRound(0.09 * 255));
    EXPECT_EQ(centreRing(QTime(6, 0, 0)).red(), 255);
    EXPECT_EQ(centreRing(QTime(17, 59, 59)).red(), 255);
    EXPECT_EQ(centreRing(QTime(18, 0, 0)).red(), qRound(0.09 * 255));
}

TEST(GlassDial, HandAnglesAndSize) {
    // The hour hand moves with the minutes but not the seconds: 21:05 is 9 × 30 + 5 × 0.5 = 272.5
    // degrees. The minute hand does follow the seconds, 5 × 6 + 7 × 0.1 = 30.7. At 12:30 the
    // twelve counts as zero, leaving 15.
    struct Case { QTime t; double hour, minute, second; } cases[] = {
        {QTime(3, 0, 0), 90, 0, 0},
        {QTime(12, 30, 0), 15, 180, 0},
        {QTime(21, 5, 7), 272.5, 30.7, 42},
    };
    for (const auto& c : cases) {
        const auto a = GlassSkin::Face::angles(c.t);
        EXPECT_NEAR(a.hour, c.hour, 1e-9);
        EXPECT_NEAR(a.minute, c.minute, 1e-9);
        EXPECT_NEAR(a.second, c.second, 1e-9);
    }
    // The dial keeps its 64 points in a larger tile. The time does not matter for that, so the
    // current one will do.
    const Layout l = placed(GlassSkin::Face{QDateTime::currentDateTime()}.body(), QSizeF(100, 100));
    EXPECT_EQ(l.frame("glass.dial")->size(), QSizeF(64, 64));
}

TEST(GlassDial, TheLiveDialDrawsWhatTheDialOfThatMomentDraws) {
    // The live dial steps its hands over a face drawn once; at any moment it shows the same pixels
    // as the whole dial drawn for that moment, by day and by night, in another zone too.
    const QTimeZone tokyo("Asia/Tokyo");
    // The moments include fractions of a second, the last half second before 18:00 UTC and a full
    // hour. Tokyo is nine hours ahead, so 09:41 UTC is 18:41 there, with the night face, and 23:00
    // is 08:00, with the day face.
    for (const char* iso : {"2026-12-11T09:41:07.250Z", "2026-12-11T17:59:59.500Z", "2026-12-11T23:00:00.000Z"})
        for (const QTimeZone& zone : {QTimeZone::systemTimeZone(), tokyo}) {
            SCOPED_TRACE(testing::Message() << iso << " " << zone.id().constData());
            const QDateTime now = QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs);
            LayoutOptions o;
            // Fixing the moment in the options makes the live dial draw for `now` and not for the
            // time of the run; without it the two pictures could not be compared pixel by pixel.
            o.now = now;
            const QSizeF size(GlassSkin::Face::size, GlassSkin::Face::size);
            EXPECT_EQ(renderImage(GlassSkin::Face::live(zone), size, 2, o),
                      renderImage(GlassSkin::Face{GlassSkin::shifted(now, zone)}.body(), size, 2, o));
        }
}

TEST(GlassClock, CityNames) {
    // The name is the last part of the identifier that is not empty, with underscores turned into
    // spaces. So a region in the middle is dropped, an identifier without a slash is used whole,
    // and stray slashes leave "UTC".
    EXPECT_EQ(GlassSkin::cityName(QStringLiteral("America/New_York")), "New York");
    EXPECT_EQ(GlassSkin::cityName(QStringLiteral("America/Argentina/Buenos_Aires")), "Buenos Aires");
    EXPECT_EQ(GlassSkin::cityName(QStringLiteral("Etc_Zone")), "Etc Zone");
    EXPECT_EQ(GlassSkin::cityName(QStringLiteral("//UTC/")), "UTC");
}

TEST(GlassClock, OtherZonesSkipTheHomeOffset) {
    // Zones are compared by their offset at a given moment, so the date is part of the
    // expectation: in December London is at UTC and New York five hours behind.
    const QDateTime winter(QDate(2026, 12, 11), QTime(12, 0), QTimeZone::utc());
    auto names = [&](const char* home) {
        QStringList out;
        for (const QTimeZone& z : GlassSkin::Clock::otherZones(QTimeZone(home), winter)) out << GlassSkin::cityName(z);
        return out.join(',');
    };
    // The candidates are London, Tokyo, Sydney and New York, in that order. Those at the home
    // offset drop out and the first three left are taken. Berlin and Kolkata share an offset with
    // none of them, so there New York falls off the end.
    EXPECT_EQ(names("Europe/London"), "Tokyo,Sydney,New York");
    EXPECT_EQ(names("Europe/Berlin"), "London,Tokyo,Sydney");
    EXPECT_EQ(names("Asia/Tokyo"), "London,Sydney,New York");
    EXPECT_EQ(names("Asia/Kolkata"), "London,Tokyo,Sydney");
}

TEST(GlassClock, Subtitles) {
    const QString minus(QChar(0x2212));
    const QDateTime noon(QDate(2026, 12, 11), QTime(12, 0), QTimeZone::utc());
    const QDateTime late(QDate(2026, 12, 11), QTime(23, 0), QTimeZone::utc());
    const QDateTime early(QDate(2026, 12, 11), QTime(2, 0), QTimeZone::utc());
    // Hours are truncated towards zero: London is 5.5 hours behind Kolkata and reads 5, Tokyo 3.5
    // ahead and reads 3. The day is compared between the two local dates: at 23:00 UTC it is 08:00
    // tomorrow in Tokyo, and at 02:00 UTC still 21:00 yesterday in New York. Beside hours the day
    // word is shortened; alone it is written out.
    struct Case { QDateTime now; const char* zone; const char* home; QString text; } cases[] = {
        {noon, "Europe/London", "Europe/London", "Today"},
        {noon, "Asia/Tokyo", "Europe/London", "+9H"},
        {noon, "Europe/London", "Asia/Kolkata", minus + "5H"},
        {noon, "Asia/Tokyo", "Asia/Kolkata", "+3H"},
        {late, "Asia/Tokyo", "Europe/London", "Tom, +9H"},
        {early, "America/New_York", "Europe/London", "Yes, " + minus + "5H"},
        // 30 minutes apart across midnight: the hours truncate to 0, the day word stays.
        {QDateTime(QDate(2026, 12, 11), QTime(18, 15), QTimeZone::utc()), "Asia/Kolkata", "Asia/Dhaka", "Yesterday"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GlassSkin::Clock::subtitle(c.now, QTimeZone(c.zone), QTimeZone(c.home)), c.text) << c.zone << " from " << c.home;
}

TEST(GlassClock, HomeZoneFallsBackToTheComputers) {
    WidgetConfig config(WidgetKind::clock, Skin::glass, WidgetScale::small, QPointF());
    // An identifier that names no zone has to end in the same fallback as no configuration at all,
    // so a mistyped setting still gives a working clock.
    config.timeZone = QStringLiteral("Nowhere/Atlantis");
    EXPECT_EQ(GlassSkin::Clock::homeZone(config), QTimeZone::systemTimeZone());
    EXPECT_EQ(GlassSkin::Clock::homeZone(std::nullopt), QTimeZone::systemTimeZone());
    config.timeZone = QStringLiteral("Asia/Tokyo");
    EXPECT_EQ(GlassSkin::Clock::homeZone(config).id(), "Asia/Tokyo");
}

TEST(GlassClock, FourColumnsOfEqualWidthWithTheConfiguredCity) {
    WidgetConfig config(WidgetKind::clock, Skin::glass, WidgetScale::small, QPointF());
    config.timeZone = QStringLiteral("Europe/London");
    config.city = QStringLiteral("Greenwich");
    const QDateTime now(QDate(2026, 12, 11), QTime(12, 0), QTimeZone::utc());
    const Layout l = placed(GlassSkin::Clock{config}.content(now), QSizeF(350, 170));
    const auto columns = frames(l, "glass.clock.column");
    ASSERT_EQ(columns.size(), 4u);
    // Four columns share 330 of the tile's 350 points, 82.5 each, so a long city name must not
    // widen its own column.
    for (const QRectF& c : columns) EXPECT_NEAR(c.width(), 330.0 / 4, 0.01);
    QStringList names;
    for (const DumpEntry& e : l.dump())
        if (e.identifier == "glass.clock.name") names << e.text;
    // The home column comes first and shows the configured city, although its zone alone would
    // give "London". The others take their names from their zones.
    EXPECT_EQ(names.join(','), "Greenwich,Tokyo,Sydney,New York");
    EXPECT_EQ(frames(l, "glass.dial").size(), 4u);
}

TEST(GlassDispatch, ServesEveryKindWithAFace) {
    // The environment is left at its defaults, so each face has to be built without any service
    // being supplied.
    FaceEnvironment env;
    for (WidgetKind kind : allWidgetKinds) {
        EXPECT_FALSE(SkinFaces::face(Skin::glass, kind, env).isEmpty()) << rawValue(kind).toStdString();
    }
}

TEST(GlassFrame, DesktopBackdropCoversTheScreen) {
    QTemporaryDir dir;
    QImage source(QSize(200, 100), QImage::Format_RGB32);
    source.fill(Qt::blue);
    {
        QPainter p(&source);
        p.fillRect(QRect(0, 0, 100, 100), Qt::red);
    }
    const QString path = dir.filePath("desktop.png");
    ASSERT_TRUE(source.save(path));
    // The screen is 100 × 100 points at two pixels per point, so 200 × 200 pixels. To cover that,
    // the 200 × 100 source is doubled to 400 × 200 and 100 pixels are cut from either side.
    const auto b = DesktopBackdrop::desktop(path, QSizeF(100, 100), 2, QPointF(12, 30));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->picture.size(), QSize(200, 200));
    EXPECT_EQ(b->picture.devicePixelRatio(), 2);
    EXPECT_EQ(b->origin, QPointF(12, 30));
    // The samples lie near the left and right edges, far from the blended seam. A cut taken from
    // one side alone would leave a single colour and fail one of them.
    EXPECT_EQ(b->picture.pixelColor(10, 100), QColor(Qt::red));
    EXPECT_EQ(b->picture.pixelColor(190, 100), QColor(Qt::blue));
    // A file that cannot be read and a screen without width both give no backdrop rather than an
    // empty picture.
    EXPECT_FALSE(DesktopBackdrop::desktop(dir.filePath("missing.png"), QSizeF(100, 100), 2, {}));
    EXPECT_FALSE(DesktopBackdrop::desktop(path, QSizeF(0, 100), 2, {}));
}

}  // namespace kb::GlassSkin
