// The seconds timeline (shown instant shifted to the widget's zone, the real one kept for playing
// positions) and the cover artwork.
#include "main/faces/kit/SecondsTimeline.h"
#include "main/services/NowPlayingService.h"
#include "platform/view/Layout.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using namespace kb;
using namespace kb::view;

namespace {

QDateTime at(const char* iso) { return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs); }

// A zone 9 hours ahead of the computer's zone, whatever the computer's zone is.
QString zoneNineHoursAhead(const QDateTime& when) {
    const int local = QTimeZone::systemTimeZone().offsetFromUtc(when);
    for (const QByteArray& id : QTimeZone::availableTimeZoneIds()) {
        const QTimeZone z(id);
        if (z.offsetFromUtc(when) == local + 9 * 3600 && !z.hasDaylightTime()) return QString::fromLatin1(id);
    }
    return {};
}

}  // namespace

TEST(SecondsTimeline, ShiftsTheShownInstantAndKeepsTheRealOne) {
    const QDateTime now = at("2026-12-11T21:30:40.250Z");
    const QString zone = zoneNineHoursAhead(now);
    if (zone.isEmpty()) GTEST_SKIP() << "no zone nine hours ahead of this computer's";
    WidgetConfig config(WidgetKind::clock, Skin::polar, WidgetScale::small, QPointF());
    config.timeZone = zone;

    std::optional<SecondsTick> seen;
    LayoutOptions o;
    o.now = now;
    const Layout l = layout(SecondsTimeline{[&](const SecondsTick& t) { seen = t; return text("x"); }, config}.view(),
                            QSizeF(50, 50), o);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->instant, now);
    EXPECT_EQ(now.secsTo(seen->shown), 9 * 3600);
    EXPECT_EQ(l.nextUpdate(), now.addMSecs(1000));  // one second from the evaluation, not aligned

    // Without a widget configuration, or with a zone nobody knows: the real instant.
    EXPECT_EQ(SecondsTimeline::tick(now, std::nullopt).shown, now);
    config.timeZone = QStringLiteral("Nowhere/Atlantis");
    EXPECT_EQ(SecondsTimeline::tick(now, config).shown, now);

    // The playing position comes from the real instant: 10 s of playing is 10 s, whatever the zone.
    NowPlaying track;
    track.duration = 214;
    track.position = 94;
    track.isPlaying = true;
    track.sampledAt = now.addSecs(-10);
    config.timeZone = zone;
    const SecondsTick tick = SecondsTimeline::tick(now, config);
    EXPECT_DOUBLE_EQ(track.positionAt(tick.instant), 104);
}

TEST(SecondsTimeline, ByMinuteBuildsTheFaceOnceAMinuteAndThePiecesEverySecondOnOnePhase) {
    // The same entries as the plain timeline (whole seconds after the evaluation, not aligned to
    // the clock's seconds); the face is built again only on the first entry of a new minute.
    const QDateTime start = at("2026-12-11T21:30:58.250Z");
    std::vector<QDateTime> faces, pieces;
    const View v = SecondsTimeline::byMinute(
        std::nullopt,
        [&](const SecondsTick& t, Views p) {
            faces.push_back(t.instant);
            return hstack(VAlign::center, 0, {text("face"), std::move(p[0])});
        },
        {[&](const SecondsTick& t) {
            pieces.push_back(t.instant);
            return text(QString::number(t.instant.time().second())).frame(20, 10);
        }});
    LayoutOptions o;
    o.now = start;
    Layout l = layout(v, QSizeF(120, 40), o);
    EXPECT_EQ(l.nextUpdate(), start.addSecs(1));
    for (int s = 1; s <= 3; ++s) {
        const QDateTime due = start.addSecs(s);
        ASSERT_EQ(l.nextUpdate(), due);
        ASSERT_TRUE(l.restep(due.addMSecs(3), 1, nullptr, true)) << s;
    }
    EXPECT_EQ(faces, (std::vector<QDateTime>{start, at("2026-12-11T21:31:00.250Z")}));
    EXPECT_EQ(pieces, (std::vector<QDateTime>{start, start.addSecs(1), start.addSecs(2), start.addSecs(3)}));
    EXPECT_EQ(l.nextUpdate(), start.addSecs(4));
}

TEST(Artwork, FillsAndCropsTheCoverOrShowsThePlaceholder) {
    const View placeholder = color(QColor(Qt::blue)).id("placeholder");
    const Layout none = layout(Artwork{.placeholder = placeholder}.view(), QSizeF(40, 40));
    EXPECT_TRUE(none.frame("placeholder"));

    // A wide cover, red on the left third, green in the middle, blue on the right: in a square it is
    // cropped left and right, not squeezed.
    QImage cover(300, 100, QImage::Format_ARGB32);
    for (int x = 0; x < 300; ++x)
        for (int y = 0; y < 100; ++y) cover.setPixel(x, y, x < 100 ? qRgb(255, 0, 0) : x < 200 ? qRgb(0, 255, 0) : qRgb(0, 0, 255));
    const QImage img = renderImage(Artwork{.placeholder = placeholder, .cover = cover}.view(), QSizeF(40, 40), 1);
    EXPECT_EQ(img.pixelColor(2, 20), QColor(0, 255, 0));
    EXPECT_EQ(img.pixelColor(37, 20), QColor(0, 255, 0));
    const QImage grey = renderImage(Artwork{.grayscale = true, .placeholder = placeholder, .cover = cover}.view(), QSizeF(40, 40), 1);
    const QColor g = grey.pixelColor(20, 20);
    EXPECT_EQ(g.red(), g.green());
    EXPECT_EQ(g.green(), g.blue());
}
