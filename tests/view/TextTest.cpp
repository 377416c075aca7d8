// Text: measuring and laying out with the same engine, fractional sizes, baselines, wrapping,
// truncation versus the minimum scale factor, tracking and tabular digits. Assertions are
// relational, so they hold for whichever family the font makers resolve to.
#include "platform/view/Layout.h"
#include "platform/view/TextService.h"
#include "tests/support/LayoutSupport.h"
#include "tests/support/TestSupport.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace kb::view;

namespace {

using kb::test::textFont;

using kb::test::exact;
using kb::test::frameOf;
using kb::test::textOf;

double idealWidth(const QString& s, kb::Font f, double tracking = 0, bool mono = false) {
    TextStyle st;
    st.font = f;
    st.tracking = tracking;
    st.monospacedDigit = mono;
    return TextService::shared().layout(s, st, std::nullopt, std::nullopt)->size.width();
}

}  // namespace

TEST(Text, FractionalSizesAreKept) {
    const QString s = "The quick brown fox jumps over the lazy dog 0123456789";
    const double w10 = idealWidth(s, textFont(10.5).withSize(10)), w105 = idealWidth(s, textFont(10.5)), w11 = idealWidth(s, textFont(11));
    EXPECT_LT(w10, w105);
    EXPECT_LT(w105, w11);
    // Proportional to the size within a pixel or two (hinting is off at the 8× resolution).
    EXPECT_NEAR(w105 / w10, 1.05, 0.01);
}

TEST(Text, IdealSizeIsOneLineAndWrapsToAWidth) {
    const kb::Font f = textFont(13);
    const auto m = TextService::shared().metrics(f);
    const QString s = "alpha beta gamma delta";
    const Layout ideal = layout(text(s).font(f).fixedSize().id("t"), QSizeF(50, 50), exact());
    EXPECT_NEAR(frameOf(ideal, "t").height(), m.lineHeight, 1e-9);
    EXPECT_GT(frameOf(ideal, "t").width(), 50);  // fixedSize lets it out of its space
    // In 80 points it wraps at word boundaries; the width hugs the widest line.
    const Layout wrapped = layout(text(s).font(f).id("t"), QSizeF(80, 500), exact());
    const QRectF r = frameOf(wrapped, "t");
    EXPECT_LE(r.width(), 80);
    const QStringList lines = textOf(wrapped, "t").split('\n');
    EXPECT_GE(lines.size(), 2);
    EXPECT_NEAR(r.height(), lines.size() * m.lineHeight, 1e-9);
    EXPECT_EQ(lines.join(' '), s);
    // Explicit line breaks are kept in the ideal size.
    const Layout two = layout(text("a\nb").font(f).fixedSize().id("t"), QSizeF(50, 50), exact());
    EXPECT_NEAR(frameOf(two, "t").height(), 2 * m.lineHeight, 1e-9);
}

TEST(Text, TruncationVersusMinimumScaleFactor) {
    const kb::Font f = textFont(20);
    const QString s = "Wednesday afternoon";
    const double full = idealWidth(s, f);
    const double width = full * 0.8;  // fits at 80 % of the size, not at 100 %
    struct Case { double minimumScale; bool truncated; };
    for (const Case c : {Case{1.0, true}, Case{0.9, true}, Case{0.6, false}}) {
        const Layout l = layout(text(s).font(f).lineLimit(1).minimumScaleFactor(c.minimumScale).id("t").frame(width, 40),
                                QSizeF(300, 100), exact());
        const QString shown = textOf(l, "t");
        EXPECT_LE(frameOf(l, "t").width(), width + 1e-9) << c.minimumScale;
        EXPECT_EQ(shown.endsWith(QChar(0x2026)), c.truncated) << shown.toStdString();
        if (!c.truncated) {
            EXPECT_EQ(shown, s);
            // Shrunk no more than needed: the largest size that fits, to 1/8 pixel.
            EXPECT_GT(frameOf(l, "t").width(), width - 0.5);
        }
    }
    // A line limit of 2 keeps two lines and cuts the second.
    const Layout two = layout(text("one two three four five six seven eight").font(f).lineLimit(2).id("t").frame(90, 200),
                              QSizeF(300, 300), exact());
    const QStringList lines = textOf(two, "t").split('\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[1].endsWith(QChar(0x2026)));
}

TEST(Text, CutTextKeepsItsOwnSpacing) {
    // The last line shown holds the rest of the text, cut with the mark: its spaces stay as they
    // are (a tagline spaced out letter by letter stays readable) and a line break reads as a space.
    const kb::Font f = textFont(13);
    struct Case {
        const char* text;
        int lineLimit;
        double width;
        const char* restOfText;  // what the last line shown is a head of
    };
    const Case cases[] = {
        {"N I G H T   D R I V E", 1, 95, "N I G H T   D R I V E"},
        {"one two   three    four five six seven", 2, 80, nullptr},
        {"alpha\nbeta   gamma delta", 1, 90, "alpha beta   gamma delta"},
        {"  two leading blanks   and more words here", 1, 100, "  two leading blanks   and more words here"},
    };
    const QString mark = QString::fromUtf16(truncationMark);
    for (const Case& c : cases) {
        const QString s = QString::fromUtf8(c.text);
        const Layout l = layout(text(s).font(f).lineLimit(c.lineLimit).id("t").frame(c.width, 300), QSizeF(300, 400), exact());
        const QStringList lines = textOf(l, "t").split('\n');
        ASSERT_EQ(lines.size(), c.lineLimit) << c.text;
        QString last = lines.back();
        ASSERT_TRUE(last.endsWith(mark)) << last.toStdString();
        last.chop(mark.size());
        EXPECT_GT(last.size(), 3) << c.text;
        const QString rest = c.restOfText ? QString::fromUtf8(c.restOfText) : s.mid(s.indexOf(lines[0]) + lines[0].size()).trimmed();
        EXPECT_TRUE(rest.startsWith(last)) << "'" << last.toStdString() << "' is no head of '" << rest.toStdString() << "'";
        EXPECT_LE(frameOf(l, "t").width(), c.width + 1e-9) << c.text;
    }
}

TEST(Text, TrackingAddsSpaceBetweenCharacters) {
    const kb::Font f = textFont(12);
    const double plain = idealWidth("ABCD", f), tracked = idealWidth("ABCD", f, 2);
    EXPECT_NEAR(tracked - plain, 3 * 2, 0.05);
    EXPECT_NEAR(idealWidth("A", f, 5), idealWidth("A", f), 1e-9);
}

TEST(Text, TabularDigitsKeepTimesTheSameWidth) {
    const kb::Font f = textFont(72);
    EXPECT_NEAR(idealWidth("11:11", f, 0, true), idealWidth("88:88", f, 0, true), 1e-9);
    EXPECT_NEAR(idealWidth("10:07", f, 1.5, true), idealWidth("23:59", f, 1.5, true), 1e-9);
    // Inside a layout too, and the widest digit sets the cell.
    const Layout a = layout(text("11:11").font(f).monospacedDigit().id("t"), QSizeF(400, 100), exact());
    const Layout b = layout(text("88:88").font(f).monospacedDigit().id("t"), QSizeF(400, 100), exact());
    EXPECT_EQ(frameOf(a, "t").width(), frameOf(b, "t").width());
    EXPECT_GE(idealWidth("11:11", f, 0, true), idealWidth("11:11", f));
}

TEST(Text, FirstTextBaselineAlignsTwoSizes) {
    const kb::Font big = textFont(44), small = textFont(13);
    const auto mb = TextService::shared().metrics(big), ms = TextService::shared().metrics(small);
    const Layout l = layout(hstack(VAlign::firstTextBaseline, 8, {text("21:05").font(big).id("time"), text("07").font(small).id("s")}).id("row"),
                            QSizeF(300, 100), exact());
    const QRectF t = frameOf(l, "time"), s = frameOf(l, "s"), row = frameOf(l, "row");
    EXPECT_NEAR(t.top() + mb.ascent, s.top() + ms.ascent, 1e-9);
    EXPECT_NEAR(t.top(), row.top(), 1e-9);
    EXPECT_NEAR(s.left(), t.right() + 8, 1e-9);
    // A padded, framed child keeps its baseline through the modifiers.
    const Layout m = layout(hstack(VAlign::firstTextBaseline, {text("A").font(big).id("a"),
                                                               text("b").font(small).padding(Edge::top, 5).frame(30, 60, Alignment::top).id("b")}),
                            QSizeF(300, 100), exact());
    EXPECT_NEAR(frameOf(m, "a").top() + mb.ascent, frameOf(m, "b").top() + 5 + ms.ascent, 1e-9);
}

TEST(Text, CaseAndStyleComeFromTheEnvironment) {
    // The modifier nearest the text wins; settings on a container reach every text inside.
    const Layout l = layout(vstack({text("hello").id("a"), text("world").textCase(TextCase::none).id("b")}).uppercased(),
                            QSizeF(200, 100), exact());
    EXPECT_EQ(textOf(l, "a"), "HELLO");
    EXPECT_EQ(textOf(l, "b"), "world");
    const Layout f = layout(text("x").font(textFont(30)).font(textFont(10)).id("t"), QSizeF(200, 100), exact());
    EXPECT_NEAR(frameOf(f, "t").height(), TextService::shared().metrics(textFont(30)).lineHeight, 1e-9);
}

TEST(Text, EmptyTextIsZeroSized) {
    const Layout l = layout(text("").id("t"), QSizeF(100, 100), exact());
    EXPECT_EQ(frameOf(l, "t").size(), QSizeF(0, 0));
}

TEST(Text, CacheIsBoundedAndHits) {
    TextService& ts = TextService::shared();
    ts.clear();
    TextStyle st;
    st.font = textFont(13);
    for (int i = 0; i < int(TextService::capacity) + 50; ++i) ts.layout(QString::number(i), st, std::nullopt, std::nullopt);
    EXPECT_EQ(ts.stats().entries, TextService::capacity);
    ts.layout("1", st, std::nullopt, std::nullopt);
    ts.layout("1", st, std::nullopt, std::nullopt);
    EXPECT_GE(ts.stats().hits, 1);
}

TEST(Text, DrawsWhereItMeasures) {
    // The ink of a line stays inside its measured box at scale 1 and 2.
    const kb::Font f = textFont(10.5);
    for (double scale : {1.0, 2.0}) {
        const QImage img = renderImage(text("Hamburgefonstiv 0123").font(f).foreground(QColor(Qt::black)).id("t"),
                                       QSizeF(200, 40), scale);
        const QRectF box = frameOf(layout(text("Hamburgefonstiv 0123").font(f).id("t"), QSizeF(200, 40), [] {
            LayoutOptions o; o.pixelScale = 1; return o; }()), "t");
        int minX = img.width(), maxX = -1;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qAlpha(img.pixel(x, y)) > 40) { minX = std::min(minX, x); maxX = std::max(maxX, x); }
        ASSERT_GE(maxX, 0);
        EXPECT_GE(minX / scale, box.left() - 1.5) << scale;
        EXPECT_LE((maxX + 1) / scale, box.right() + 1.5) << scale;
        EXPECT_GT((maxX - minX) / scale, box.width() * 0.8) << scale;
    }
}

TEST(Text, WrapsTextWithoutSpaces) {
    // Japanese breaks between characters; a long word with no break opportunity breaks anywhere.
    for (const QString& s : {QString::fromUtf8("今日は晴れのち曇り、夕方から雨が降るでしょう"), QString("Donaudampfschifffahrtsgesellschaft")}) {
        const Layout l = layout(text(s).font(textFont(13)).id("t").frame(60, std::nullopt), QSizeF(100, 400), exact());
        const QStringList lines = textOf(l, "t").split('\n');
        EXPECT_GE(lines.size(), 3) << s.toStdString();
        EXPECT_EQ(lines.join(""), s);
        EXPECT_LE(frameOf(l, "t").width(), 60);
    }
}

TEST(Text, TabularDigitsComeFromTheFontWhereItHasThem) {
    struct Case { const char* what; kb::Font font; bool ownFigures; } cases[] = {
        {"Inter Bold (tnum)", kb::Fonts::sf(40, kb::FontWeight::bold), true},
        {"Jost Medium (tnum)", kb::Fonts::named("Futura-Medium", 40), true},
        {"Quicksand Bold (no tnum)", kb::Fonts::sf(40, kb::FontWeight::bold, kb::FontDesign::rounded), false},
        {"Bebas Neue (no tnum)", kb::Fonts::bebas(40, true), false},
    };
    for (const auto& c : cases) {
        const double ones = idealWidth("1111", c.font, 0, true), eights = idealWidth("8888", c.font, 0, true);
        EXPECT_NEAR(ones, idealWidth("4444", c.font, 0, true), 1e-9) << c.what;
        EXPECT_NEAR(ones, eights, 1e-9) << c.what;
        // The font's own figures are its variant file, drawn as one run; cells are drawn digit by digit.
        const QFont q = c.font.qfont(320, true);
        EXPECT_EQ(kb::Fonts::isTabular(q), c.ownFigures) << c.what;
    }
    // Quicksand's 4 is far wider than it draws: its cells follow the drawings, not that advance.
    const kb::Font rounded = kb::Fonts::sf(40, kb::FontWeight::bold, kb::FontDesign::rounded);
    EXPECT_LT(idealWidth("4444", rounded, 0, true), 4 * idealWidth("4", rounded) - 4 * 0.05 * 40);
}

TEST(Text, PartialDrawingFindsEveryRowItsGlyphsCover) {
    // What a partial drawing takes to reach its area: every row a line's glyphs (and its
    // strikethrough) cover, and, for capitals, less than the line's height.
    struct Case {
        QString text;
        bool strike;
        bool capsOnly;
    };
    for (const Case& c : {Case{"CPU", false, true}, Case{"Ång gyp", false, false}, Case{"Hamburg", true, false},
                          Case{"two lines of text wrapped", false, false}}) {
        for (double scale : {1.0, 2.0}) {
            SCOPED_TRACE(testing::Message() << c.text.toStdString() << " at " << scale);
            const View v = text(c.text).font(textFont(13)).foreground(QColor(Qt::black)).strikethrough(c.strike ? std::optional(QColor(Qt::black)) : std::nullopt).frame(FlexFrame{.maxWidth = 90});
            QImage img(QSize(120, 80) * scale, QImage::Format_ARGB32_Premultiplied);
            img.setDevicePixelRatio(scale);
            img.fill(Qt::transparent);
            QPainter p(&img);
            const Layout l = render(v, p, QSizeF(120, 80));
            p.end();
            const LayoutBox* box = &l.root();
            while (!box->children.empty()) box = &box->children.front();
            ASSERT_STREQ(box->node->kind(), "Text");
            const QRectF reach = memoisedBounds(*box);
            int top = img.height(), bottom = -1;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    if (qAlpha(img.pixel(x, y)) > 0) { top = std::min(top, y); bottom = std::max(bottom, y); }
            ASSERT_GE(bottom, 0);
            EXPECT_LE(reach.top(), top / scale);
            EXPECT_GE(reach.bottom(), (bottom + 1) / scale);
            if (c.capsOnly) {
                EXPECT_GT(reach.top(), box->rect.top());
            }
        }
    }
}
