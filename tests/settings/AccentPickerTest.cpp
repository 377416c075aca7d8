// The accent picker on the accent store: which swatch shows as selected, what a click stores,
// the custom colour chosen and cancelled.
#include "main/settings/AccentPicker.h"

#include "main/skins/SkinRegistry.h"
#include "platform/view/Layout.h"
#include "tests/support/TestSupport.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace kb;

namespace {
// The defaults member is built before the constructor body runs, so the first reload already
// happens with the scoped store in place. The accents are reloaded on both sides of a test because
// ThemeAccent is shared between tests.
struct AccentPickerTest : ::testing::Test {
    test::ScopedDefaults defaults;
    AccentPickerTest() { ThemeAccent::reload(); }
    ~AccentPickerTest() override { ThemeAccent::reload(); }
    // Returns a list rather than one name, so that no selection and a double selection both show
    // up as a mismatch.
    static QStringList selectedNames(const AccentPicker& p) {
        QStringList out;
        for (auto* s : p.findChildren<AccentSwatch*>())
            if (s->selected()) out << s->accessibleName();
        return out;
    }
    // Null when no swatch has the name; callers check before using it.
    static AccentSwatch* swatch(const AccentPicker& p, const QString& name) {
        for (auto* s : p.findChildren<AccentSwatch*>())
            if (s->accessibleName() == name) return s;
        return nullptr;
    }
};
}  // namespace

TEST_F(AccentPickerTest, SwatchesFollowTheStoreAndClicksWriteIt) {
    AccentPicker picker(Skin::cockpit);
    QStringList names;
    for (auto* s : picker.findChildren<AccentSwatch*>()) names << s->accessibleName();
    EXPECT_EQ(names, (QStringList{"Original", "Amber", "Green", "Cyan", "White"}));
    EXPECT_EQ(selectedNames(picker), QStringList{"Original"});

    // Gives nullopt for an unknown name as well as for a choice without a colour. The check on
    // Green's literal text below shows that the lookup does find colours, so the steps don't
    // compare nothing with nothing.
    auto textOf = [](const char* name) -> std::optional<QString> {
        for (const AccentChoice& c : accentChoices(Skin::cockpit))
            if (c.name == QLatin1String(name) && c.color) return ThemeAccent::hex(*c.color);
        return std::nullopt;
    };
    struct Step {
        const char* click;
        std::optional<QString> stored;  // the override's text afterwards
        const char* selected;
    };
    EXPECT_EQ(textOf("Green"), QStringLiteral("#59FF73"));
    for (const Step& s : {Step{"Green", textOf("Green"), "Green"}, Step{"Cyan", textOf("Cyan"), "Cyan"},
                          Step{"Original", std::nullopt, "Original"}}) {
        auto* sw = swatch(picker, s.click);
        ASSERT_TRUE(sw);
        // The picker is not shown here, so the swatch gets its size by hand. The point (11, 11) is
        // then the middle of the 23-point look.
        sw->resize(sw->sizeHint());
        QTest::mouseClick(sw, Qt::LeftButton, {}, QPoint(11, 11));
        const auto now = ThemeAccent::color(Skin::cockpit);
        EXPECT_EQ(now ? ThemeAccent::hex(*now) : std::nullopt, s.stored) << s.click;
        EXPECT_EQ(selectedNames(picker), QStringList{s.selected}) << s.click;
        // Original takes the skin's key out of the stored object instead of writing a colour for
        // it.
        EXPECT_EQ(defaults.store().value("themeAccents").toObject().contains("cockpit"), s.stored.has_value());
    }
    // An override set elsewhere that equals a swatch's text selects that swatch; one that equals
    // none selects nothing.
    ThemeAccent::shared().set(QColor::fromRgbF(1.0f, 0.7f, 0.1f), Skin::cockpit);
    EXPECT_EQ(selectedNames(picker), QStringList{"Amber"});
    ThemeAccent::shared().set(QColor(1, 2, 3), Skin::cockpit);
    // The override is still set here; it just equals none of the offered colours.
    EXPECT_TRUE(selectedNames(picker).isEmpty());
}

TEST_F(AccentPickerTest, CustomColourChosenAndCancelled) {
    AccentPicker picker(Skin::glass);
    // Captured by reference, so the same chooser first answers with a colour and, after the reset,
    // with nothing, which stands for Cancel.
    std::optional<QColor> answer = QColor(0x12, 0x34, 0x56);
    QColor offered;
    picker.chooseColor = [&](const QColor& initial) {
        offered = initial;
        return answer;
    };
    picker.chooseCustom();
    EXPECT_EQ(ThemeAccent::hex(offered), QStringLiteral("#0A85FF"));  // the skin's own accent when none is set
    EXPECT_EQ(ThemeAccent::hex(*ThemeAccent::color(Skin::glass)), QStringLiteral("#123456"));
    answer.reset();
    picker.chooseCustom();  // cancelled: nothing changes
    EXPECT_EQ(ThemeAccent::hex(*ThemeAccent::color(Skin::glass)), QStringLiteral("#123456"));
    // The second time the chooser opens on the stored custom colour, no longer on the skin's own.
    EXPECT_EQ(ThemeAccent::hex(offered), QStringLiteral("#123456"));
}

TEST(AccentSwatchLook, RingsAndTheOriginalMark) {
    using namespace kb::view;
    auto texts = [](const View& v) {
        QStringList out;
        for (const DumpEntry& e : layout(v, QSizeF(23, 23)).dump())
            if (e.kind == QLatin1String("Text")) out << e.text;
        return out;
    };
    // The mark hangs on the second argument alone: the same call with false draws no text.
    EXPECT_EQ(texts(AccentPicker::swatchLook(Qt::red, true, false, false)), QStringList{"A"});
    EXPECT_TRUE(texts(AccentPicker::swatchLook(Qt::red, false, false, false)).isEmpty());
    // Offered 100 by 100 points, the look still takes 23 by 23.
    EXPECT_EQ(layout(AccentPicker::swatchLook(Qt::red, false, true, false), QSizeF(100, 100)).size(), QSizeF(23, 23));
    // The selected ring is white at the edge; the unselected one is faint.
    const QImage sel = renderImage(AccentPicker::swatchLook(Qt::red, false, true, false), QSizeF(23, 23), 1);
    const QImage un = renderImage(AccentPicker::swatchLook(Qt::red, false, false, false), QSizeF(23, 23), 1);
    // Column 11 of row 0 is the middle of the top edge, where the ring passes. Strength is read
    // from alpha: above 200 of 255 when selected, below 60 when not.
    EXPECT_GT(sel.pixelColor(11, 0).alpha(), 200);
    EXPECT_LT(un.pixelColor(11, 0).alpha(), 60);
}
