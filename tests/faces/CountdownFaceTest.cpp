#include "main/faces/CountdownFace.h"
#include "main/skins/SkinRegistry.h"
#include "platform/view/Layout.h"
#include "../services/ServiceTestSupport.h"

#include "tests/support/LayoutSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace kb;
using namespace kb::view;
using Kind = CountdownFace::Figure::Kind;

namespace {

using kb::test::local;

WidgetConfig config(std::optional<QDateTime> date, std::optional<QString> title = std::nullopt,
                    std::optional<QDateTime> start = std::nullopt) {
    WidgetConfig c(WidgetKind::countdown, Skin::paper, WidgetScale::small, QPointF());
    c.countdownDate = date;
    c.countdownTitle = title;
    c.countdownStart = start;
    return c;
}

}  // namespace

TEST(CountdownFace, FiguresAtMinuteBoundaries) {
    kb::test::ScopedTimeZone tz("Europe/Berlin");
    const SkinStyle plain = style(Skin::paper);
    struct Case { QDateTime target, now; QStringList texts; };
    const Case cases[] = {
        {local(2025, 6, 11, 9, 0), local(2025, 6, 10, 21, 30), {"11", "h", "30", "m"}},
        {local(2025, 6, 10, 22, 15), local(2025, 6, 10, 21, 30), {"0", "h", "45", "m"}},
        {local(2025, 6, 10, 12, 0), local(2025, 6, 10, 11, 59), {"0", "h", "01", "m"}},
        {local(2025, 6, 10, 12, 0, 59), local(2025, 6, 10, 11, 59), {"0", "h", "01", "m"}},  // whole minutes, truncated
        {local(2025, 6, 10, 12, 0), local(2025, 6, 10, 12, 0), {"Today"}},                    // reached at the minute
        {local(2025, 6, 10, 8, 0), local(2025, 6, 10, 21, 30), {"Today"}},
        {local(2025, 6, 10, 8, 0), local(2025, 6, 11, 0, 0), {"Yesterday"}},
        {local(2025, 6, 10, 8, 0), local(2025, 6, 12, 7, 0), {"2", "days ago"}},
        {local(2025, 6, 12, 0, 1), local(2025, 6, 10, 23, 59), {"2", "days to go"}},
        {local(2025, 6, 12, 0, 0), local(2025, 6, 11, 0, 0), {"24", "h", "00", "m"}},
        {local(2025, 6, 12, 23, 59), local(2025, 6, 11, 0, 0), {"47", "h", "59", "m"}},  // the day before: up to 47 h
        {local(2026, 1, 1, 0, 0), local(2025, 3, 15, 10, 0), {"292", "days to go"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CountdownFace::figureTexts(CountdownFace::figure(c.target, c.now), plain), c.texts)
            << c.now.toString(Qt::ISODate).toStdString() << " → " << c.target.toString(Qt::ISODate).toStdString();

    SkinStyle caps = plain;
    caps.uppercase = true;
    EXPECT_EQ(CountdownFace::figureTexts(CountdownFace::figure(local(2025, 6, 10, 8, 0), local(2025, 6, 10, 9, 0)), caps),
              QStringList{"TODAY"});
    EXPECT_EQ(CountdownFace::figureTexts(CountdownFace::figure(local(2025, 6, 20, 8, 0), local(2025, 6, 10, 9, 0)), caps),
              (QStringList{"10", "DAYS TO GO"}));
    EXPECT_EQ(CountdownFace::figureTexts(CountdownFace::figure(local(2025, 6, 10, 10, 0), local(2025, 6, 10, 9, 0)), caps),
              (QStringList{"1", "h", "00", "m"}));
}

TEST(CountdownFace, TargetTitleAndDefault) {
    kb::test::ScopedTimeZone tz("Europe/Berlin");
    const QDateTime now = local(2025, 3, 15, 10, 0);
    EXPECT_EQ(CountdownFace::defaultDate(now), local(2026, 1, 1, 0, 0));
    EXPECT_EQ(CountdownFace::defaultDate(local(2025, 12, 31, 23, 59)), local(2026, 1, 1, 0, 0));
    EXPECT_EQ(CountdownFace::target(std::nullopt, now), local(2026, 1, 1, 0, 0));
    EXPECT_EQ(CountdownFace::title(std::nullopt), "New Year");
    EXPECT_EQ(CountdownFace::title(config(std::nullopt)), "New Year");
    EXPECT_EQ(CountdownFace::title(config(local(2025, 7, 1, 0, 0))), "Countdown");
    EXPECT_EQ(CountdownFace::title(config(local(2025, 7, 1, 0, 0), QString(""))), "");
    EXPECT_EQ(CountdownFace::title(config(std::nullopt, QString("Trip"))), "Trip");
    EXPECT_EQ(CountdownFace::target(config(local(2025, 7, 1, 0, 0)), now), local(2025, 7, 1, 0, 0));
}

TEST(CountdownFace, BarLevel) {
    kb::test::ScopedTimeZone tz("Europe/Berlin");
    const QDateTime target = local(2026, 1, 1, 0, 0);
    // No start: the year before the target; on 2 July about half of it has gone.
    EXPECT_NEAR(CountdownFace::level(std::nullopt, target, local(2025, 7, 2, 12, 0)), 0.5, 0.01);
    EXPECT_DOUBLE_EQ(CountdownFace::level(config(target, std::nullopt, local(2025, 1, 1, 0, 0)), target, local(2024, 12, 1, 0, 0)), 0);
    EXPECT_DOUBLE_EQ(CountdownFace::level(config(target, std::nullopt, local(2026, 2, 1, 0, 0)), target, local(2025, 6, 1, 0, 0)), 1);
    EXPECT_DOUBLE_EQ(CountdownFace::level(config(target, std::nullopt, target), target, local(2025, 6, 1, 0, 0)), 1);
    EXPECT_DOUBLE_EQ(CountdownFace::level(config(target, std::nullopt, local(2025, 12, 1, 0, 0)), target, local(2026, 3, 1, 0, 0)), 1);
}

TEST(CountdownFace, FaceShowsTitleFigureAndDate) {
    kb::test::ScopedTimeZone tz("Europe/Berlin");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    const QDateTime now = local(2025, 3, 15, 10, 0, 40);
    const View face = CountdownFace::view(style(Skin::paper), std::nullopt, now);
    const Layout l = layout(face, QSizeF(170, 170), kb::test::at(now));
    const QString dump = l.dumpText();
    EXPECT_TRUE(dump.contains("'New Year'")) << dump.toStdString();
    EXPECT_TRUE(dump.contains("'292'"));
    EXPECT_TRUE(dump.contains("'days to go'"));
    EXPECT_TRUE(dump.contains("Thu") && dump.contains("1 January 2026")) << dump.toStdString();
    // The next redraw is due at the next whole minute.
    EXPECT_EQ(l.nextUpdate(), local(2025, 3, 15, 10, 1, 0));
    QLocale::setDefault(QLocale::c());
}
