// The palette and the controls of the application's own windows: colours, the looks of every
// state (pixel probes on offscreen renders), the picker, switch and slider through their
// bindings, keyboard use and accessible names, the settings group and row geometry, and the
// scroll container in snapshots.
#include "main/settings/AppPalette.h"
#include "main/settings/Controls.h"
#include "main/settings/SettingsGroup.h"
#include "platform/view/Layout.h"

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <algorithm>

using namespace kb;
using namespace kb::view;

namespace {

// Drawn at scale 1, so one pixel is one point and the probes below can use point coordinates.
QImage picture(const View& v, QSizeF size) { return renderImage(v, size, 1); }
// The size a look takes by itself: it is offered far more room than it needs and the layout
// reports what it used.
QSizeF idealOf(const View& v) { return layout(v, QSizeF(2000, 2000)).size(); }

// Counts pixels whose three channels each differ from c by less than the tolerance. With 24 and a
// red of 239, a red of 216 counts and one of 215 does not.
int countNear(const QImage& img, const QColor& c, int tolerance = 24) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor p = img.pixelColor(x, y);
            // Faint pixels are left out even when their hue matches, so soft edges and thin
            // overlays don't add to the count.
            if (p.alpha() > 200 && std::abs(p.red() - c.red()) < tolerance && std::abs(p.green() - c.green()) < tolerance &&
                std::abs(p.blue() - c.blue()) < tolerance)
                ++n;
        }
    return n;
}

}  // namespace

TEST(AppPalette, ColoursAndDerivedOpacities) {
    struct Case {
        const char* name;
        QColor actual;
        double r, g, b, a;
    };
    const Case cases[] = {
        {"window", AppPalette::window(), 0.075, 0.071, 0.067, 1},  {"sidebar", AppPalette::sidebar(), 0.09, 0.086, 0.078, 1},
        {"panel", AppPalette::panel(), 0.114, 0.11, 0.102, 1},     {"raised", AppPalette::raised(), 0.165, 0.157, 0.145, 1},
        {"selected", AppPalette::selected(), 0.21, 0.2, 0.18, 1},  {"cream", AppPalette::cream(), 0.937, 0.922, 0.886, 1},
        {"text", AppPalette::text(), 0.937, 0.922, 0.886, 1},      {"secondary", AppPalette::secondary(), 0.937, 0.922, 0.886, 0.6},
        {"tertiary", AppPalette::tertiary(), 0.937, 0.922, 0.886, 0.36}, {"stroke", AppPalette::stroke(), 0.937, 0.922, 0.886, 0.09},
        {"well", AppPalette::well(), 0, 0, 0, 0.3},                {"accent", AppPalette::accent(), 0.937, 0.902, 0.824, 1},
        {"ink", AppPalette::ink(), 0.169, 0.149, 0.11, 1},         {"danger", AppPalette::danger(), 1.0, 0.36, 0.33, 1},
    };
    for (const Case& c : cases) {
        // The tolerance is finer than rounding to 8 bits allows: 0.21 kept as 54/255 would read
        // 0.2118 and fail.
        EXPECT_NEAR(c.actual.redF(), c.r, 1e-3) << c.name;
        EXPECT_NEAR(c.actual.greenF(), c.g, 1e-3) << c.name;
        EXPECT_NEAR(c.actual.blueF(), c.b, 1e-3) << c.name;
        EXPECT_NEAR(c.actual.alphaF(), c.a, 1e-3) << c.name;
    }
    EXPECT_EQ(AppPalette::text(), AppPalette::cream());
}

TEST(ControlLooks, ButtonFillsByStateAndHeight) {
    const ButtonLabel label{QStringLiteral("Apply"), {}};
    struct Case {
        ButtonStyle style;
        ControlState state;
        int alpha;      // of the fill, probed above the label
        int redOffset;  // accent only: brightness raised on hover
    };
    const int accentRed = AppPalette::accent().red();
    // In the pressed accent row, 0.8 of 255 alone would be 204; the shadow under the fill brings
    // it to 216. The ghost fills have no such addition and go 18, 31, 10 for rest, hover and
    // press.
    const Case cases[] = {
        {ButtonStyle::accent, {}, 255, 0},
        {ButtonStyle::accent, {.hovered = true}, 255, 13},
        {ButtonStyle::accent, {.hovered = true, .pressed = true}, 216, 0},  // 0.8 over its own shadow; pressed wins over hover
        {ButtonStyle::ghost, {}, 18, 0},
        {ButtonStyle::ghost, {.hovered = true}, 31, 0},
        {ButtonStyle::ghost, {.hovered = true, .pressed = true}, 10, 0},
        {ButtonStyle::ghostDestructive, {.hovered = true}, 31, 0},
    };
    for (const Case& c : cases) {
        // The accent button's shadow needs room below: draw it on its own fill only.
        const View v = ControlLook::button(label, c.style, c.state);
        const QSizeF size = idealOf(v);
        EXPECT_EQ(size.height(), 28);
        const QImage img = picture(v, size);
        // Three points below the top edge at mid-width: inside the fill, yet above the label,
        // whose pixels would spoil the reading.
        const QColor probe = img.pixelColor(int(size.width() / 2), 3);
        EXPECT_NEAR(probe.alpha(), c.alpha, 2) << int(c.style) << c.state.hovered << c.state.pressed;
        // Red is compared just where the fill is opaque, since the pressed fill mixes with its
        // shadow. Accent red is 239, so hover expects 239 + 13 = 252; the cap at 255 matters if
        // the palette gets brighter.
        if (c.style == ButtonStyle::accent && c.alpha == 255) {
            EXPECT_NEAR(probe.red(), std::min(255, accentRed + c.redOffset), 2);
        }
    }
    // A long label widens the button; the height stays.
    const QSizeF shortSize = idealOf(ControlLook::button(label, ButtonStyle::ghost, {}));
    const QSizeF longSize = idealOf(ControlLook::button({QStringLiteral("Download the new version"), {}}, ButtonStyle::ghost, {}));
    // Compared with a margin of 60 points, so a rounding difference between two equal widths can't
    // pass for growth.
    EXPECT_GT(longSize.width(), shortSize.width() + 60);
    EXPECT_EQ(longSize.height(), 28);
}

// A button that cannot be used now is drawn dimmed in every style: nothing of it is even half opaque.
TEST(ControlLooks, ADisabledButtonIsDrawnDimmed) {
    // The highest alpha anywhere in the picture, label included, so text left at full strength on
    // a dimmed fill would be caught too.
    const auto mostOpaque = [](const View& v) {
        const QImage img = picture(v, idealOf(v));
        int most = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) most = std::max(most, img.pixelColor(x, y).alpha());
        return most;
    };
    const ButtonLabel label{QStringLiteral("Remove All"), {}};
    for (ButtonStyle style : {ButtonStyle::accent, ButtonStyle::ghost, ButtonStyle::ghostDestructive}) {
        // The enabled button must reach 255 by the same measure; without this the limit below
        // could pass on a picture that came out empty.
        EXPECT_EQ(mostOpaque(ControlLook::button(label, style, {})), 255) << int(style);
        EXPECT_LT(mostOpaque(ControlLook::button(label, style, {.disabled = true})), 128) << int(style);
    }
}

TEST(ControlLooks, DestructiveLabelKeepsTheDangerColourInEveryState) {
    const ButtonLabel label{QStringLiteral("Remove"), {}};
    for (ControlState s : {ControlState{}, ControlState{.hovered = true}, ControlState{.hovered = true, .pressed = true}}) {
        const View v = ControlLook::button(label, ButtonStyle::ghostDestructive, s);
        // The wider tolerance of 40 takes in letter pixels blended with the fill behind them.
        EXPECT_GT(countNear(picture(v, idealOf(v)), AppPalette::danger(), 40), 20);
        const View plain = ControlLook::button(label, ButtonStyle::ghost, s);
        // The plain ghost button with the same text has no such pixel, which ties the count above
        // to the destructive style.
        EXPECT_EQ(countNear(picture(plain, idealOf(plain)), AppPalette::danger(), 40), 0);
    }
}

TEST(ControlLooks, ChipContent) {
    auto texts = [](const View& v) {
        QStringList out;
        for (const DumpEntry& e : layout(v, QSizeF(400, 40)).dump())
            if (e.kind == QLatin1String("Text")) out << e.text;
        return out;
    };
    // No count and a count of zero differ: nullopt leaves the number out, while 0 is drawn as "0".
    EXPECT_EQ(texts(ControlLook::filterChip("All", {}, std::nullopt, false, {})), QStringList{"All"});
    EXPECT_EQ(texts(ControlLook::filterChip("Modern", {}, 0, false, {})), (QStringList{"Modern", "0"}));
    // Title only: 12 points of padding on each side.
    const Layout l = layout(ControlLook::filterChip("All", {}, std::nullopt, false, {}).id("chip"), QSizeF(400, 40));
    for (const DumpEntry& e : l.dump())
        if (e.kind == QLatin1String("Text")) {
            // Measured from the chip's own left edge, because the layout may place the chip
            // anywhere in the 400 points offered.
            EXPECT_NEAR(e.rect.left() - l.frame("chip")->left(), 12, 0.5);
        }
    // A selected chip looks the same hovered or not.
    const View sel = ControlLook::filterChip("All", {}, 3, true, {}), selHover = ControlLook::filterChip("All", {}, 3, true, {.hovered = true});
    EXPECT_EQ(picture(sel, idealOf(sel)), picture(selHover, idealOf(selHover)));
    const View un = ControlLook::filterChip("All", {}, 3, false, {}), unHover = ControlLook::filterChip("All", {}, 3, false, {.hovered = true});
    // The unselected pair must differ, which shows that hovering is visible at all and that the
    // equality above means something.
    EXPECT_NE(picture(un, idealOf(un)), picture(unHover, idealOf(unHover)));
}

TEST(PillPicker, WritesThroughTheBindingAndShowsTheThumbs) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, QString>> options;
        int value;
        int thumbs;
    };
    const Case cases[] = {
        {"one selected", {{0, "None"}, {1, "Dim"}, {2, "Glass"}}, 1, 1},
        {"nothing equals the value", {{0, "None"}, {1, "Dim"}, {2, "Glass"}}, 7, 0},
        {"two options share the value", {{0, "Quotes"}, {1, "Words"}, {0, "Again"}}, 0, 2},
    };
    for (const Case& c : cases) {
        // A copy for this case, changed by the writes, so the picker reads back what the previous
        // click stored.
        int value = c.value;
        std::vector<int> writes;
        // The factory hands back a plain pointer and no parent is given here, so the test owns the
        // picker.
        std::unique_ptr<PillPicker> picker(pillPicker<int>([&] { return value; }, [&](const int& v) { writes.push_back(v); value = v; },
                                                          c.options, QStringLiteral("Picker")));
        picker->resize(240, 28);
        int thumbs = 0;
        // Each comparison adds 0 or 1, which makes the sum the number of thumbs laid out.
        for (const DumpEntry& e : layout(picker->look(), QSizeF(240, 28)).dump()) thumbs += e.identifier == QLatin1String("thumb");
        EXPECT_EQ(thumbs, c.thumbs) << c.name;
        // A click on every segment writes its value, the selected one included.
        for (int i = 0; i < 3; ++i) QTest::mouseClick(picker.get(), Qt::LeftButton, {}, QPoint(4 + i * 80 + 30, 14));
        EXPECT_EQ(writes, (std::vector<int>{c.options[0].first, c.options[1].first, c.options[2].first})) << c.name;
    }
}

TEST(PillPicker, KeyboardLongLabelsAndTheSlide) {
    int value = 0;
    std::unique_ptr<PillPicker> picker(pillPicker<int>([&] { return value; }, [&](const int& v) { value = v; },
                                                      {{0, "Tap only"}, {1, "A label far too long for its segment"}, {60, "1 hour"}},
                                                      QStringLiteral("Interval")));
    picker->resize(240, 28);
    struct Step {
        Qt::Key key;
        int expected;
    };
    // The steps run on one picker, each from where the last one ended. Right on the last option
    // stays there instead of wrapping, and End gives 60, the option's value, not its index 2.
    for (const Step& s : {Step{Qt::Key_Right, 1}, Step{Qt::Key_Right, 60}, Step{Qt::Key_Right, 60}, Step{Qt::Key_Left, 1},
                          Step{Qt::Key_Home, 0}, Step{Qt::Key_End, 60}}) {
        QTest::keyClick(picker.get(), s.key);
        EXPECT_EQ(value, s.expected);
    }
    for (const DumpEntry& e : layout(picker->look(), QSizeF(240, 28)).dump())
        if (e.identifier == QLatin1String("segment1")) {
            // The segment is about a third of 240 points wide; a label that doesn't fit ends in an
            // ellipsis and stays on one line.
            EXPECT_TRUE(e.text.endsWith(QChar(0x2026))) << e.text.toStdString();
            EXPECT_FALSE(e.text.contains('\n'));
        }
    // A change of the bound value from elsewhere slides the thumb in 0.15 s.
    picker->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(picker.get()));
    value = 0;
    // Nothing tells the picker that the bound value changed: it finds out while painting. The
    // repaint is immediate, so the slide has already begun when the next line asks.
    picker->repaint();
    EXPECT_TRUE(picker->animating());
    // Waits up to a second for a slide of 0.15 s, which leaves room for a slow machine.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !picker->animating(); }, 1000));
    EXPECT_EQ(picker->selection(), std::vector<int>{0});
}

TEST(Switch, TogglesThroughItsBinding) {
    bool on = false;
    int writes = 0;
    // The lambdas hold references to the two locals above, which therefore have to be declared
    // before the switch.
    Switch s([&] { return on; }, [&](bool v) { on = v; ++writes; }, QStringLiteral("Border"));
    EXPECT_EQ(s.sizeHint(), QSize(36, 21));
    s.resize(s.sizeHint());
    struct Step {
        const char* how;
        bool expected;
    };
    for (const Step& step : {Step{"click", true}, Step{"click", false}, Step{"space", true}, Step{"return", false}}) {
        // One side is made a std::string so that the characters are compared; two const char
        // pointers would compare addresses.
        if (step.how == std::string("click")) QTest::mouseClick(&s, Qt::LeftButton, {}, QPoint(18, 10));
        else QTest::keyClick(&s, step.how == std::string("space") ? Qt::Key_Space : Qt::Key_Return);
        EXPECT_EQ(on, step.expected) << step.how;
    }
    EXPECT_EQ(writes, 4);
    // A press released outside does nothing.
    QTest::mousePress(&s, Qt::LeftButton, {}, QPoint(18, 10));
    // x = 80 lies well beyond the 36-point width, so the press is given up and the write count
    // stays at 4.
    QTest::mouseRelease(&s, Qt::LeftButton, {}, QPoint(80, 10));
    EXPECT_EQ(writes, 4);
    // The knob rests at the leading end off and the trailing end on.
    const QImage off = picture(ControlLook::toggle(0, false), QSizeF(36, 21));
    const QImage onImage = picture(ControlLook::toggle(1, false), QSizeF(36, 21));
    // The leading half of the off picture and the trailing half of the on picture hold equally
    // many knob pixels: the same knob, mirrored, in cream when off and ink when on.
    EXPECT_EQ(countNear(off.copy(0, 0, 18, 21), AppPalette::cream(), 8), countNear(onImage.copy(18, 0, 18, 21), AppPalette::ink(), 8));
    EXPECT_GT(countNear(off.copy(0, 0, 18, 21), AppPalette::cream(), 8), 150);
    // From x = 20 on there is no cream at all, so the resting knob does not reach past the middle.
    EXPECT_EQ(countNear(off.copy(20, 0, 16, 21), AppPalette::cream(), 8), 0);
    s.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
    // The four toggles left the value false, so this is a real change, made behind the switch's
    // back and noticed on the repaint.
    on = true;
    s.repaint();
    EXPECT_TRUE(s.animating());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !s.animating(); }, 1000));
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&s);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->role(), QAccessible::CheckBox);
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Border"));
    // The state reported to assistive tools follows the bound value too, though it was set from
    // outside and not by a click.
    EXPECT_TRUE(a->state().checked);
}

TEST(Slider, DragAndKeysWriteEveryValue) {
    double value = 1.0;
    std::vector<double> writes;
    Slider s(0.3, 1.0, [&] { return value; }, [&](double v) { value = v; writes.push_back(v); }, QStringLiteral("Opacity"));
    s.resize(216, 20);
    // The travel runs from x = 8 to x = 208, inset 8 points at each end of the 216. A press at its
    // start gives the minimum, 0.3.
    QTest::mousePress(&s, Qt::LeftButton, {}, QPoint(8, 10));
    EXPECT_DOUBLE_EQ(value, 0.3);
    QTest::mouseMove(&s, QPoint(108, 10));
    QTest::mouseRelease(&s, Qt::LeftButton, {}, QPoint(500, 10));
    // Write 0 came from the press and write 1 from the move. x = 108 is 100 of 200 points along,
    // so 0.3 + 0.5 × 0.7 = 0.65.
    EXPECT_NEAR(writes.at(1), 0.65, 1e-9);
    QTest::keyClick(&s, Qt::Key_End);
    EXPECT_DOUBLE_EQ(value, 1.0);
    QTest::keyClick(&s, Qt::Key_Right);
    EXPECT_DOUBLE_EQ(value, 1.0);  // held within the range
    QTest::keyClick(&s, Qt::Key_Left);
    // One key step is a hundredth of the range: 0.7 / 100 = 0.007, and 1.0 - 0.007 = 0.993.
    EXPECT_NEAR(value, 0.993, 1e-9);
}

TEST(MoreMenu, HelpAndSnapshot) {
    int filled = 0;
    QWidget root;
    auto* more = new MoreMenu([&](QMenu& m) { ++filled; m.addAction("Rename"); }, QStringLiteral("More"), &root);
    EXPECT_EQ(more->toolTip(), QStringLiteral("More"));
    EXPECT_EQ(more->sizeHint(), QSize(30, 28));
    setSnapshot(&root, true);
    // The mark was set on the parent; the button finds it there without being marked itself.
    EXPECT_TRUE(isSnapshot(more));
    QTest::keyClick(more, Qt::Key_Space);  // in a snapshot: the same face, no menu
    EXPECT_EQ(filled, 0);
    setSnapshot(&root, false);
    // Outside a snapshot the menu opens; close it from inside its own loop.
    QTimer::singleShot(50, [] { if (QWidget* p = QApplication::activePopupWidget()) p->close(); });
    // Does not return until the menu has closed, which is why the closing timer has to be queued
    // beforehand; in the other order the test would hang here.
    QTest::keyClick(more, Qt::Key_Space);
    // The filling callback runs when the menu opens, so one opening means one call.
    EXPECT_EQ(filled, 1);
}

TEST(SettingsGroup, HeadingRowsAndDividers) {
    SettingsGroup group(QStringLiteral("Focus timer"));
    auto* heading = group.findChild<ViewLabel*>(QStringLiteral("heading"));
    ASSERT_TRUE(heading);
    bool found = false;
    // The group was given "Focus timer"; the capitals are applied to the text that is drawn.
    for (const DumpEntry& e : layout(heading->content(), QSizeF(300, 20)).dump()) found |= e.text == QLatin1String("FOCUS TIMER");
    EXPECT_TRUE(found);

    bool on = false;
    auto* tall = new QWidget;
    tall->setFixedSize(120, 60);
    auto* first = new SettingsRow("Sound", std::nullopt, new Switch([&] { return on; }, [&](bool v) { on = v; }, "Sound"));
    // The last argument turns the divider off, which takes its one point out of the row's height
    // as well.
    auto* second = new SettingsRow("Preview", QStringLiteral("Shown beside the list"), tall, false);
    group.addRow(first);
    group.addRow(second);
    group.resize(420, group.sizeHint().height());
    group.show();
    // The positions read below are settled once the group has been shown and laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&group));

    // A row is its control plus 10 points above and below (and the 1-point divider when it has one).
    EXPECT_EQ(first->height(), 21 + 20 + 1);
    EXPECT_EQ(second->height(), 60 + 20);
    // The title stays centred against a taller control.
    EXPECT_NEAR(second->titleBlock()->geometry().center().y(), tall->geometry().center().y(), 1);
    // Title block and control stay at least 32 points apart however wide the control.
    EXPECT_GE(tall->x() - second->titleBlock()->geometry().right() - 1, 32);

    const QImage img = group.grab().toImage();
    // The divider takes the last line of the first row: with a height of 42, that is y = 41 in the
    // row, mapped to the group.
    const QPoint rowBottom = first->mapTo(&group, QPoint(0, first->height() - 1));
    // Scales points to pixels, since a grab on a dense screen is larger than the widget: at a
    // ratio of 2, x = 200 reads pixel 400. It returns the whole colour, not just the alpha.
    auto alphaAt = [&](int x) { return img.pixelColor(x * img.width() / group.width(), rowBottom.y() * img.height() / group.height()); };
    // x = 8 lies before the 14-point inset and shows the bare card; x = 200 lies on the line.
    const QColor card = alphaAt(8), line = alphaAt(200);
    EXPECT_NE(card, line);             // the divider starts 14 points in
    EXPECT_EQ(alphaAt(20), line);
    EXPECT_FALSE(second->hasDivider());
}

TEST(MaybeScroll, ScrollsUnlessSnapshot) {
    QWidget window;
    auto* content = new QWidget;
    content->setMinimumHeight(2000);
    auto* scroll = new MaybeScroll(content, &window);
    ASSERT_TRUE(scroll->scrollArea());
    EXPECT_EQ(scroll->scrollArea()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(scroll->scrollArea()->widget(), content);

    QWidget snapshot;
    // Marked before the container is built inside it, so the container can already see the mark
    // when it chooses between scrolling and holding the content directly.
    setSnapshot(&snapshot, true);
    auto* bare = new QWidget;
    auto* direct = new MaybeScroll(bare, &snapshot);
    EXPECT_EQ(direct->scrollArea(), nullptr);
    // Without a scroll area the content is the container's own child.
    EXPECT_EQ(bare->parentWidget(), direct);
    EXPECT_TRUE(snapshot.findChildren<QScrollArea*>().isEmpty());
}

TEST(Controls, TabReachesEveryControlAndEachHasAName) {
    QWidget window;
    bool on = false;
    int value = 0, clicks = 0;
    // The widgets are created in the order expected below, because Qt's Tab order follows creation
    // order unless it is set otherwise.
    auto* button = new Button({"Apply", {}}, ButtonStyle::accent, [&] { ++clicks; }, &window);
    auto* chip = new FilterChip("All", {}, 4, [] { return false; }, [&] { ++clicks; }, &window);
    auto* picker = pillPicker<int>([&] { return value; }, [&](const int& v) { value = v; }, {{0, "A"}, {1, "B"}}, "Layer", &window);
    auto* toggle = new Switch([&] { return on; }, [&](bool v) { on = v; }, "Pin on top", &window);
    auto* more = new MoreMenu([](QMenu&) {}, "More", &window);
    int x = 0;
    for (QWidget* w : std::initializer_list<QWidget*>{button, chip, picker, toggle, more}) {
        // There is no layout here: each control gets its preferred size and stands 10 points after
        // the one before.
        w->move(x, 0);
        w->resize(w->sizeHint());
        x += w->sizeHint().width() + 10;
    }
    window.resize(x, 40);
    window.show();
    QApplication::setActiveWindow(&window);
    // Keyboard focus needs an active window; without one focusWidget() would be null in the loop
    // below.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    button->setFocus();
    QStringList reached;
    for (int i = 0; i < 5; ++i) {
        // The name is read before Tab is pressed, so the first entry is the button that was given
        // focus and the fifth is the last control.
        reached << QApplication::focusWidget()->accessibleName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(reached, (QStringList{"Apply", "All", "Layer", "Pin on top", "More"}));
    QTest::keyClick(button, Qt::Key_Space);
    QTest::keyClick(chip, Qt::Key_Space);
    // The button and the chip share one counter, so 2 means one activation from each.
    EXPECT_EQ(clicks, 2);
    QTest::keyClick(picker, Qt::Key_Right);
    EXPECT_EQ(value, 1);
    QTest::keyClick(toggle, Qt::Key_Space);
    EXPECT_TRUE(on);
}
