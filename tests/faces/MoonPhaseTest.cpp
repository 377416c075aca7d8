#include "main/faces/MoonPhase.h"

#include <QTimeZone>
#include <cmath>
#include <gtest/gtest.h>

using namespace kb;

namespace {

QDateTime instant(const char* iso) { return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate).toUTC(); }
// The instant at which the mean model gives `age` days.
QDateTime atAge(double age) {
    return MoonPhase::reference().addMSecs(qint64(std::llround(age * 86400000.0)));
}

}  // namespace

TEST(MoonPhase, AtTheReference) {
    const QDateTime r = instant("2000-01-06T18:14:00Z");
    EXPECT_EQ(MoonPhase::reference(), r);
    EXPECT_DOUBLE_EQ(MoonPhase::age(r), 0);
    EXPECT_DOUBLE_EQ(MoonPhase::fraction(r), 0);
    EXPECT_DOUBLE_EQ(MoonPhase::illumination(r), 0);
    EXPECT_EQ(MoonPhase::name(r), "New Moon");
    EXPECT_EQ(MoonPhase::next(r), "Full in 15 days");
}

TEST(MoonPhase, BeforeTheReferenceStaysInRange) {
    EXPECT_NEAR(MoonPhase::age(instant("1999-12-27T18:14:00Z")), 19.530588853, 1e-6);
    for (const char* iso : {"1900-01-01T00:00:00Z", "1999-12-31T23:59:59Z", "2100-06-01T12:00:00Z"}) {
        const double a = MoonPhase::age(instant(iso));
        EXPECT_GE(a, 0) << iso;
        EXPECT_LT(a, MoonPhase::synodicMonth) << iso;
        EXPECT_GE(MoonPhase::fraction(instant(iso)), 0);
        EXPECT_LT(MoonPhase::fraction(instant(iso)), 1);
    }
}

TEST(MoonPhase, NamesAndNextEventsByAge) {
    struct Case { double age; const char* name; const char* next; };
    const Case cases[] = {
        {0.5, "New Moon", "Full in 14 days"},
        {1.0, "Waxing Crescent", "Full in 14 days"},  // bounds are exclusive
        {6.4, "First Quarter", "Full in 8 days"},
        {8.4, "Waxing Gibbous", "Full in 6 days"},
        {13.263, "Waxing Gibbous", "Full in 2 days"},  // 1.5 days left rounds up
        {14.0, "Full Moon", "Full tomorrow"},
        {14.5, "Full Moon", "Full tonight"},
        {14.8, "Full Moon", "New in 15 days"},
        {15.8, "Waning Gibbous", "New in 14 days"},
        {21.1, "Last Quarter", "New in 8 days"},
        {23.1, "Waning Crescent", "New in 6 days"},
        {28.5, "New Moon", "New tomorrow"},
        {28.6, "New Moon", "New tomorrow"},
        {29.2, "New Moon", "New tonight"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MoonPhase::nameForAge(c.age), c.name) << c.age;
        EXPECT_EQ(MoonPhase::nextForAge(c.age), c.next) << c.age;
    }
    // Through the instant as well as through the age.
    EXPECT_EQ(MoonPhase::name(atAge(14.0)), "Full Moon");
    EXPECT_EQ(MoonPhase::next(atAge(14.5)), "Full tonight");
}

TEST(MoonPhase, IlluminationAtTheQuarters) {
    EXPECT_NEAR(MoonPhase::illumination(atAge(MoonPhase::synodicMonth / 4)), 0.5, 1e-9);
    EXPECT_NEAR(MoonPhase::illumination(atAge(MoonPhase::halfMonth)), 1.0, 1e-9);
    EXPECT_NEAR(MoonPhase::illumination(atAge(MoonPhase::synodicMonth * 0.75)), 0.5, 1e-9);
}

// The mean lunation strays from the true moon by well under a day; at the published new and
// full moons of 2025 and 2026 (UTC) the model must agree on the phase.
TEST(MoonPhase, AgreesWithKnownNewAndFullMoons) {
    const char* newMoons[] = {
        "2025-01-29T12:36:00Z", "2025-02-28T00:45:00Z", "2025-03-29T10:58:00Z", "2025-04-27T19:31:00Z",
        "2025-05-27T03:02:00Z", "2025-06-25T10:31:00Z", "2025-07-24T19:11:00Z", "2025-08-23T06:06:00Z",
        "2025-09-21T19:54:00Z", "2025-10-21T12:25:00Z", "2025-11-20T06:47:00Z", "2025-12-20T01:43:00Z",
        "2026-01-18T19:52:00Z", "2026-02-17T12:01:00Z", "2026-03-19T01:23:00Z",
    };
    const char* fullMoons[] = {
        "2025-01-13T22:27:00Z", "2025-02-12T13:53:00Z", "2025-03-14T06:55:00Z", "2025-04-13T00:22:00Z",
        "2025-05-12T16:56:00Z", "2025-06-11T07:44:00Z", "2025-07-10T20:37:00Z", "2025-08-09T07:55:00Z",
        "2025-09-07T18:09:00Z", "2025-10-07T03:48:00Z", "2025-11-05T13:19:00Z", "2025-12-04T23:14:00Z",
        "2026-01-03T10:03:00Z", "2026-02-01T22:09:00Z", "2026-03-03T11:38:00Z",
    };
    for (const char* iso : newMoons) {
        const QDateTime t = instant(iso);
        const double a = MoonPhase::age(t);
        const double off = std::min(a, MoonPhase::synodicMonth - a);  // days from the mean new moon
        EXPECT_LT(off, 0.75) << iso;
        EXPECT_EQ(MoonPhase::name(t), "New Moon") << iso;
        EXPECT_LT(MoonPhase::illumination(t), 0.06) << iso;
        EXPECT_TRUE(MoonPhase::next(t).startsWith("New ") || MoonPhase::next(t) == "Full in 15 days" ||
                    MoonPhase::next(t) == "Full in 14 days") << iso << " " << MoonPhase::next(t).toStdString();
    }
    for (const char* iso : fullMoons) {
        const QDateTime t = instant(iso);
        EXPECT_LT(std::abs(MoonPhase::age(t) - MoonPhase::halfMonth), 0.75) << iso;
        EXPECT_EQ(MoonPhase::name(t), "Full Moon") << iso;
        EXPECT_GT(MoonPhase::illumination(t), 0.94) << iso;
    }
    // A week after the 2025-12-04 full moon the disc is about half lit and waning.
    const QDateTime week = instant("2025-12-11T23:14:00Z");
    EXPECT_EQ(MoonPhase::name(week), "Last Quarter");
    EXPECT_NEAR(MoonPhase::illumination(week), 0.5, 0.12);
}

TEST(MoonPhase, InvalidInstantCountsAsTheReference) {
    EXPECT_EQ(MoonPhase::age(QDateTime()), 0);
    EXPECT_EQ(MoonPhase::ageFromSeconds(std::nan("")), 0);
    EXPECT_EQ(MoonPhase::ageFromSeconds(INFINITY), 0);
}
