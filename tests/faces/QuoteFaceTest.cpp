/*
 * Checks the quote widget, which shows one saying or word for a day and steps ahead on a click.
 * The entry depends on the date plus an offset, and the offset lives in a State that the caller
 * keeps and passes to each view, since views are built afresh. A click test therefore lays the
 * face out, calls the tap it finds and lays out again with the same State; a null State gives the
 * day's own entry. Time comes in through the layout options, and the zone is fixed before a local
 * date is made.
 */
#include "main/faces/QuoteFace.h"
#include "main/skins/SkinRegistry.h"
#include "platform/view/Layout.h"
#include "../services/ServiceTestSupport.h"

#include "tests/support/LayoutSupport.h"

#include <gtest/gtest.h>

using namespace kb;
using namespace kb::view;

TEST(QuoteFace, SizeByLength) {
    // The pairs sit on both sides of each limit: up to 44 characters give 22, 45 to 74 give 19,
    // and 75 or more give 16.
    const std::pair<int, double> cases[] = {{0, 22}, {44, 22}, {45, 19}, {74, 19}, {75, 16}, {400, 16}};
    for (auto [n, size] : cases) EXPECT_EQ(QuoteFace::quoteSize(QString(n, QLatin1Char('a'))), size) << n;
    // Characters, not UTF-16 units: 44 emoji are 44 characters.
    QString emoji;
    // Each of these emoji takes two UTF-16 units, so the string's size() is 88. Sizing by that
    // number would give 16 instead of 22.
    for (int i = 0; i < 44; ++i) emoji += QString::fromUtf8("\U0001F600");
    EXPECT_EQ(QuoteFace::quoteSize(emoji), 22);
}

TEST(QuoteFace, ModeAndTitle) {
    // A missing config counts as quotes, the same as a config whose quoteWords was not touched.
    EXPECT_FALSE(QuoteFace::wordsMode(std::nullopt));
    WidgetConfig c(WidgetKind::quote, Skin::paper, WidgetScale::small, QPointF());
    EXPECT_FALSE(QuoteFace::wordsMode(c));
    c.quoteWords = true;
    EXPECT_TRUE(QuoteFace::wordsMode(c));
    EXPECT_EQ(QuoteFace::title(true), "Word of the day");
    EXPECT_EQ(QuoteFace::title(false), "Quote of the day");
}

TEST(QuoteFace, ClicksStepToLaterDaysEntries) {
    kb::test::ScopedTimeZone tz("UTC");
    const QDateTime day(QDate(2025, 12, 11), QTime(9, 30), Qt::LocalTime);
    for (bool words : {false, true}) {
        // An offset and a shift of the date are interchangeable: offset 2 today equals offset 0 in
        // two days, and the next line splits 3 into one day and two clicks. The loop runs this for
        // both quotes and words.
        EXPECT_EQ(QuoteFace::entry(words, day, 2), QuoteFace::entry(words, day.addDays(2), 0));
        EXPECT_EQ(QuoteFace::entry(words, day.addDays(1), 2), QuoteFace::entry(words, day, 3));
    }
    // Through the face: two clicks show what the face shows two days later.
    auto state = std::make_shared<QuoteFace::State>();
    const SkinStyle s = style(Skin::paper);
    // Each pass lays out again, so the second tap comes from a face that already stands at offset
    // 1.
    for (int i = 0; i < 2; ++i) {
        const Layout l = layout(QuoteFace::view(s, std::nullopt, state), QSizeF(350, 170), kb::test::at(day));
        const auto* tap = l.tapAt(QPointF(175, 85));
        ASSERT_NE(tap, nullptr);
        (*tap)();
    }
    EXPECT_EQ(state->offset, 2);
    const QString clicked = layout(QuoteFace::view(s, std::nullopt, state), QSizeF(350, 170), kb::test::at(day)).dumpText();
    const QString later = layout(QuoteFace::view(s, std::nullopt, nullptr), QSizeF(350, 170), kb::test::at(day.addDays(2))).dumpText();
    // This is the expected entry, worked out without a face. Its source must appear both after two
    // clicks and on the later day unclicked.
    const Quote q = QuoteFace::entry(false, day.addDays(2), 0);
    EXPECT_TRUE(clicked.contains(q.source)) << clicked.toStdString();
    EXPECT_TRUE(later.contains(q.source));
}

TEST(QuoteFace, WordsModeShowsWordAndNote) {
    kb::test::ScopedTimeZone tz("UTC");
    // The expected "11 Dec" depends on the locale's date order. setDefault works for the whole
    // process, so the last line sets the C locale for the tests that follow.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    const QDateTime day(QDate(2025, 12, 11), QTime(9, 30), Qt::LocalTime);
    WidgetConfig c(WidgetKind::quote, Skin::paper, WidgetScale::small, QPointF());
    c.quoteWords = true;
    SkinStyle s = style(Skin::paper);
    // The style's capitals are switched on to show where they apply: the title changes, while the
    // date and the entry's source and note must come through as they are.
    s.uppercase = true;
    const Quote q = QuoteFace::entry(true, day, 0);
    const QString dump = layout(QuoteFace::view(s, c, nullptr), QSizeF(350, 170), kb::test::at(day)).dumpText();
    EXPECT_TRUE(dump.contains("'WORD OF THE DAY'")) << dump.toStdString();
    EXPECT_TRUE(dump.contains("'11 Dec'"));  // the date is not capitalised
    EXPECT_TRUE(dump.contains(q.source));
    if (q.note) {
        EXPECT_TRUE(dump.contains(*q.note));
    }
    QLocale::setDefault(QLocale::c());
}

// The opening mark stands beside the saying at its natural size, even where the substitute serif
// is wider than the mark's 22-point frame.
TEST(QuoteFace, QuoteModeShowsTheMark) {
    kb::test::ScopedTimeZone tz("UTC");
    const QDateTime day(QDate(2025, 12, 11), QTime(9, 30), Qt::LocalTime);
    const Layout l = layout(QuoteFace::view(style(Skin::paper), std::nullopt, nullptr), QSizeF(350, 170), kb::test::at(day, 0));
    bool shown = false;
    // The mark is found by its text, as it is the lone opening quotation mark in an entry of its
    // own. A width above 10 shows that it was laid out with real room.
    for (const DumpEntry& e : l.dump())
        if (e.kind == "Text" && e.text == QString::fromUtf8("\u201C")) shown = e.rect.width() > 10;
    EXPECT_TRUE(shown) << l.dumpText().toStdString();
    // The mark's 22-point frame and 10 more points come before the saying, so its left edge is at
    // 32 or beyond; the 1e-6 lets exactly 32 pass despite rounding.
    EXPECT_GT(l.frame("saying")->left(), 22 + 10 - 1e-6);
}

// A click crossfades from the entry it leaves to the next one over 0.25 s, then rests on the new.
TEST(QuoteFace, ClickCrossfadesToTheNextEntry) {
    kb::test::ScopedTimeZone tz("UTC");
    const QDateTime day(QDate(2025, 12, 11), QTime(9, 30), Qt::LocalTime);
    // The tap takes no time argument, so the clock is pinned to the same moment as the layout. The
    // fade then starts at day, is halfway at 125 ms and is over at 250 ms.
    kb::test::ScopedClock clock(day);
    const SkinStyle s = style(Skin::paper);
    auto state = std::make_shared<QuoteFace::State>();
    // The first words of each saying (a saying may wrap).
    const QString before = QuoteFace::entry(false, day, 0).text.left(12), after = QuoteFace::entry(false, day, 1).text.left(12);
    const Layout l = layout(QuoteFace::view(s, std::nullopt, state), QSizeF(350, 170), kb::test::at(day));
    (*l.tapAt(QPointF(175, 85)))();

    const Layout during = layout(QuoteFace::view(s, std::nullopt, state), QSizeF(350, 170), kb::test::at(day.addMSecs(125)));
    EXPECT_TRUE(during.dumpText().contains(before));
    EXPECT_TRUE(during.dumpText().contains(after));
    // While the fade runs, the layout must ask to be drawn again by its end at the latest;
    // otherwise the half-faded picture would stay until the next minute.
    ASSERT_TRUE(during.nextUpdate());
    EXPECT_LE(*during.nextUpdate(), day.addMSecs(250));
    // Halfway, both are half there.
    const QImage mid = renderImage(QuoteFace::view(s, std::nullopt, state), QSizeF(350, 170), 1, kb::test::at(day.addMSecs(125)));
    // With a null State this is the entry before the click, at rest. The halfway picture must
    // differ from it and from the finished one, which shows that the fade reaches the pixels and
    // not just the dump.
    const QImage old = renderImage(QuoteFace::view(s, std::nullopt, nullptr), QSizeF(350, 170), 1, kb::test::at(day));
    const QImage rested = renderImage(QuoteFace::view(s, std::nullopt, state), QSizeF(350, 170), 1, kb::test::at(day.addMSecs(250)));
    EXPECT_NE(mid, old);
    EXPECT_NE(mid, rested);

    // The end is inclusive: at exactly 250 ms the old entry is gone from the layout. The day value
    // is 09:30:00, so the next whole minute is 60 s after it.
    const Layout done = layout(QuoteFace::view(s, std::nullopt, state), QSizeF(350, 170), kb::test::at(day.addMSecs(250)));
    EXPECT_FALSE(done.dumpText().contains(before));
    EXPECT_TRUE(done.dumpText().contains(after));
    EXPECT_EQ(done.nextUpdate(), day.addSecs(60));  // only the minute timeline is left
    // With motion off the click shows the new entry at once.
    LayoutOptions still = kb::test::at(day.addMSecs(125));
    still.environment.motionActive = false;
    EXPECT_FALSE(layout(QuoteFace::view(s, std::nullopt, state), QSizeF(350, 170), still).dumpText().contains(before));
}
