// The per-widget panel against a fake controller: the sections shown per kind and skin, and
// every control's write (skin, size, city, countdown title and date, quote, photos, background,
// border, pin, opacity, removal); the popup keeps within the screen and closes on Escape.
#include "main/settings/WidgetSettingsView.h"

#include "main/core/AppSettings.h"
#include "main/core/base/OutsideText.h"
#include "main/settings/AccentPicker.h"
#include "main/settings/Controls.h"
#include "main/settings/SkinChip.h"
#include "main/widgets/WidgetGeometry.h"
#include "main/widgets/WidgetManager.h"
#include "platform/view/Layout.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QDateTimeEdit>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace kb;

namespace {

// Stands in for the real controller: each setter logs its call as a string, changes the config
// held here and emits configChanged. A test can therefore check both which writes were made and
// what they left behind, while the view hears of the change as it would in use.
class FakeTarget : public WidgetSettingsTarget {
public:
    explicit FakeTarget(WidgetConfig c) : config_(std::move(c)) {}
    const WidgetConfig& config() const override { return config_; }
    void setSkin(Skin skin) override {
        // The raw value goes into the log, so choosing Glass reads "setSkin glass"; the scale
        // below is logged by its displayed title instead, as in "setScale 2×".
        calls << QStringLiteral("setSkin ") + rawValue(skin);
        config_.skin = skin;
        // Emitted only after the field is set, because a listener reads the new state back through
        // config().
        emit configChanged();
    }
    void setScale(WidgetScale scale) override {
        calls << QStringLiteral("setScale ") + title(scale);
        config_.scale = scale;
        emit configChanged();
    }
    void update(const std::function<void(WidgetConfig&)>& change) override {
        // The log doesn't tell which field was written. Tests count these entries to see how many
        // writes an action caused and read config() for their content.
        calls << QStringLiteral("update");
        change(config_);
        emit configChanged();
    }
    // Only logged: the config stays as it is and no signal goes out, so the panel can still be
    // examined afterwards.
    void remove() override { calls << QStringLiteral("remove"); }
    QStringList calls;

private:
    WidgetConfig config_;
};

// A view together with the target it writes to. The order of the two members matters: the view is
// built from the target, and since members are destroyed in reverse, it also goes first.
struct Panel {
    std::shared_ptr<FakeTarget> target;
    std::unique_ptr<WidgetSettingsView> view;
    Panel(WidgetKind kind, Skin skin)
        : target(std::make_shared<FakeTarget>(WidgetConfig(kind, skin, WidgetScale::medium, QPointF(100, 100)))),
          view(std::make_unique<WidgetSettingsView>(target)) {
        // A fixed clock lets the countdown tests compare the stored start with an exact moment
        // instead of a range.
        view->now = [] { return QDateTime(QDate(2026, 6, 15), QTime(12, 0), Qt::UTC); };
    }
    const WidgetConfig& config() const { return target->config(); }
    // Searches in two steps, first the section by its object name, then the first T beneath it.
    // With the name left out, Qt matches a child of any name. The result is null when either the
    // section or the child is absent, which tests use to show that a section isn't there.
    template <typename T> T* find(const QString& section, const QString& name = QString()) const {
        QWidget* s = view->findChild<QWidget*>(section);
        return s ? s->findChild<T*>(name) : nullptr;
    }
    PillPicker* picker(const QString& section) const { return find<PillPicker>(section); }
    // The section must hold a picker, as the pointer isn't checked. The index counts from 0 in the
    // order of labels().
    void pick(const QString& section, int index) const { picker(section)->choose(index); }
    // Reads what a label would draw: its content is laid out in a 248 × 40 box and the Text
    // entries of the dump are joined with spaces. Entries of other kinds are skipped. The label
    // must exist.
    QString text(const QString& section, const QString& name) const {
        auto* label = find<ViewLabel>(section, name);
        QStringList out;
        for (const view::DumpEntry& e : view::layout(label->content(), QSizeF(248, 40)).dump())
            if (e.kind == QLatin1String("Text")) out << e.text;
        return out.join(' ');
    }
};

}  // namespace

TEST(WidgetSettingsView, SectionsPerKindAndSkin) {
    // These five close the panel and the three in head open it, whatever the kind and skin; only
    // what lies between them varies from case to case.
    const QStringList tail{"background", "border", "pin", "opacity", "remove"};
    const QStringList head{"header", "skin", "size"};
    struct Case {
        WidgetKind kind;
        Skin skin;
        QStringList middle;
        // Null where the skin has no accent section, as with aero and classic here.
        const char* accentHeading;
    };
    // The accent section depends on the skin, the other middle sections on the kind. Their order
    // isn't uniform: the world clock comes before the accent, while quote and photos come after
    // it. A battery has no section of its own.
    const Case cases[] = {
        {WidgetKind::clock, Skin::glass, {"worldClock", "accent"}, "Glass accent"},
        {WidgetKind::battery, Skin::glass, {"accent"}, "Glass accent"},
        {WidgetKind::clock, Skin::aero, {"worldClock"}, nullptr},
        {WidgetKind::countdown, Skin::classic, {"countdown"}, nullptr},
        {WidgetKind::quote, Skin::hifi, {"accent", "quote"}, "Hi-Fi accent"},
        {WidgetKind::photo, Skin::fieldDark, {"accent", "photos"}, "Field Dark accent"},
    };
    for (const Case& c : cases) {
        Panel p(c.kind, c.skin);
        EXPECT_EQ(p.view->sections(), head + c.middle + tail) << title(c.kind).toStdString() << " " << rawValue(c.skin).toStdString();
        auto* heading = p.find<ViewLabel>("accent", "heading");
        // Checked in both directions: a heading that is missing fails the case, and so does one
        // that shows up under a skin without accents.
        EXPECT_EQ(heading != nullptr, c.accentHeading != nullptr);
        if (heading) {
            EXPECT_EQ(heading->accessibleName(), QString::fromUtf8(c.accentHeading));
        }
    }
}

TEST(WidgetSettingsView, SkinChipsAndSizeWriteThroughTheController) {
    Panel p(WidgetKind::clock, Skin::aero);
    EXPECT_EQ(p.view->findChildren<SkinChip*>().size(), 30);
    // Looks the chip up afresh on each call, since choosing a skin can rebuild the panel and a
    // pointer kept from before might be stale. This panel is never shown, so isVisible() would be
    // false for every chip; isVisibleTo() tells whether the chip would appear if the panel did.
    auto chip = [&](Skin s) {
        for (auto* c : p.view->findChildren<SkinChip*>())
            if (c->skin() == s && c->isVisibleTo(p.view.get())) return c;
        // The cast gives both return statements the same type, which a lambda with a deduced
        // return type requires.
        return static_cast<SkinChip*>(nullptr);
    };
    ASSERT_TRUE(chip(Skin::glass));
    EXPECT_EQ(chip(Skin::glass)->width(), 78);
    QTest::mouseClick(chip(Skin::glass), Qt::LeftButton, {}, QPoint(39, 13));
    // The accent section appears at once, between the world clock and the background.
    EXPECT_EQ(p.view->sections().mid(3, 3), (QStringList{"worldClock", "accent", "background"}));
    // Events are processed only after the sections have been checked, so the new section must
    // already be there when the click returns.
    QApplication::processEvents();
    // The chip of the skin the widget has already is written again.
    QTest::mouseClick(chip(Skin::glass), Qt::LeftButton, {}, QPoint(39, 13));
    // A change made elsewhere shows too: cockpit's accent replaces glass's.
    p.target->setSkin(Skin::cockpit);
    QApplication::processEvents();
    ASSERT_TRUE(p.find<AccentPicker>("accent"));
    EXPECT_EQ(p.find<AccentPicker>("accent")->skin(), Skin::cockpit);
    p.pick("size", 4);
    // The cockpit entry comes from the test's own call on the target; the other three come from
    // clicks and the picker. Index 4 is the last size, 2×.
    EXPECT_EQ(p.target->calls, (QStringList{"setSkin glass", "setSkin glass", "setSkin cockpit", "setScale 2×"}));
    EXPECT_EQ(p.picker("size")->labels(), (QStringList{"75%", "100%", "125%", "150%", "2×"}));
    EXPECT_EQ(p.picker("size")->selection(), std::vector<int>{4});
}

namespace {

// Notes the width of the first menu shown and closes it from inside its own loop.
class MenuWatch : public QObject {
public:
    // Stays -1 if no menu is ever shown, which makes the width comparison in the test fail.
    int width = -1;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        // The width test limits this to the first menu, so a later one is neither measured nor
        // closed.
        if (e->type() == QEvent::Show && width < 0)
            if (auto* menu = qobject_cast<QMenu*>(o)) {
                width = menu->width();
                // Queued because the Show event arrives while the menu is still opening. The call
                // runs once the menu's loop turns, and ending that loop lets the key press that
                // opened the menu return to the test.
                QMetaObject::invokeMethod(menu, &QMenu::close, Qt::QueuedConnection);
            }
        // The event is only observed; returning true would keep it from the menu itself.
        return false;
    }
};

}  // namespace

// The city list hangs from its capsule at least as wide as it, though its names are shorter.
TEST(WidgetSettingsView, TheCityListIsAsWideAsItsField) {
    Panel p(WidgetKind::clock, Skin::glass);
    p.view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(p.view.get()));
    auto* field = p.find<ViewControl>("worldClock");
    ASSERT_TRUE(field);
    // The same entries in a menu of its own give the width the list would take without regard to
    // the field.
    QMenu natural;
    p.view->fillCityMenu(natural);
    ASSERT_LT(natural.sizeHint().width(), field->width());  // else this shows nothing
    MenuWatch watch;
    // Installed on the application because the menu doesn't exist until the key is pressed, so
    // there is no object yet to watch.
    qApp->installEventFilter(&watch);
    QTest::keyClick(field, Qt::Key_Space);
    qApp->removeEventFilter(&watch);
    EXPECT_GE(watch.width, field->width());
}

TEST(WidgetSettingsView, WorldClockMenu) {
    Panel p(WidgetKind::clock, Skin::glass);
    QMenu menu;
    p.view->fillCityMenu(menu);
    const QList<QAction*> actions = menu.actions();
    // "Local time", a separator and 27 further entries.
    ASSERT_EQ(actions.size(), 29);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Local time"));
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_EQ(actions[10]->text(), QStringLiteral("Reykjav\u00EDk"));
    EXPECT_EQ(WidgetSettingsView::cityText(p.config()), QStringLiteral("Local time"));
    // Triggers the entry with exactly this text. If none matches, nothing is triggered and the
    // count of updates below gives it away.
    auto choose = [&](const QString& name) {
        for (QAction* a : actions)
            if (a->text() == name) a->trigger();
    };
    struct Case {
        const char* item;
        // Both are empty for local time, otherwise both are set.
        std::optional<QString> zone, city;
        const char* label;
    };
    // Mumbai is stored with the zone Asia/Kolkata, so its label can't be derived from the zone.
    // Local time comes last, after São Paulo has filled both fields, and so shows that they are
    // cleared again.
    const Case cases[] = {
        {"Tokyo", "Asia/Tokyo", "Tokyo", "Tokyo"},
        {"Mumbai", "Asia/Kolkata", "Mumbai", "Mumbai"},
        {"S\u00E3o Paulo", "America/Sao_Paulo", "S\u00E3o Paulo", "S\u00E3o Paulo"},
        {"Local time", std::nullopt, std::nullopt, "Local time"},
    };
    for (const Case& c : cases) {
        const qsizetype before = p.target->calls.size();
        choose(QString::fromUtf8(c.item));
        EXPECT_EQ(p.target->calls.size(), before + 1) << c.item;  // one update for both fields
        EXPECT_EQ(p.config().timeZone, c.zone) << c.item;
        EXPECT_EQ(p.config().city, c.city) << c.item;
        EXPECT_EQ(WidgetSettingsView::cityText(p.config()), QString::fromUtf8(c.label));
    }
    // The label follows the city alone.
    p.target->update([](WidgetConfig& c) { c.timeZone = QStringLiteral("Asia/Tokyo"); });
    // A zone is set here but the city is still empty from the last case, so the label stays at
    // local time.
    EXPECT_EQ(WidgetSettingsView::cityText(p.config()), QStringLiteral("Local time"));
}

TEST(WidgetSettingsView, CountdownTitleAndDate) {
    Panel p(WidgetKind::countdown, Skin::glass);
    auto* field = p.find<QLineEdit>("countdown", "countdownTitle");
    auto* date = p.find<QDateTimeEdit>("countdown", "countdownDate");
    ASSERT_TRUE(field && date);
    EXPECT_EQ(field->placeholderText(), QStringLiteral("What's coming up?"));
    // Never set: the picker shows 1 January, 00:00, of the next year, and nothing is stored.
    EXPECT_EQ(date->dateTime(), QDateTime(QDate(2027, 1, 1), QTime(0, 0)));
    EXPECT_FALSE(p.config().countdownDate);
    EXPECT_TRUE(p.target->calls.isEmpty());

    struct Step {
        const char* keys;  // typed; "\b" erases one character
        std::optional<QString> stored;
    };
    // The steps build on each other in one field. Four backspaces erase "Trip", and the empty text
    // is stored as no title at all; three spaces are stored as typed, without trimming.
    for (const Step& s : {Step{"Trip", "Trip"}, Step{"\b\b\b\b", std::nullopt}, Step{"   ", "   "}}) {
        for (const char* k = s.keys; *k; ++k) {
            if (*k == '\b') QTest::keyClick(field, Qt::Key_Backspace);
            else QTest::keyClicks(field, QString(QLatin1Char(*k)));
        }
        EXPECT_EQ(p.config().countdownTitle, s.stored) << s.keys;
    }

    // A local time, as the picker shows it. The config holds the same moment in UTC, hence the
    // toUTC() in the comparisons.
    const QDateTime first(QDate(2026, 9, 1), QTime(18, 30));
    date->setDateTime(first);
    EXPECT_EQ(p.config().countdownDate, first.toUTC());
    // Choosing a date also records the current moment as the start of the countdown, read from the
    // view's clock.
    EXPECT_EQ(p.config().countdownStart, QDateTime(QDate(2026, 6, 15), QTime(12, 0), Qt::UTC));
    // Moves the clock on by 20 hours, to show that a second choice of date replaces the start
    // rather than keeping the first one.
    p.view->now = [] { return QDateTime(QDate(2026, 6, 16), QTime(8, 0), Qt::UTC); };
    date->setDateTime(first.addDays(1));
    EXPECT_EQ(p.config().countdownDate, first.addDays(1).toUTC());
    EXPECT_EQ(p.config().countdownStart, QDateTime(QDate(2026, 6, 16), QTime(8, 0), Qt::UTC));
}

// A book pasted into the title field keeps its first 256 characters: every redraw of the face and
// every start of the application would otherwise lay the whole of it out.
TEST(WidgetSettingsView, APastedTitleIsCutToTheStoredLength) {
    Panel p(WidgetKind::countdown, Skin::glass);
    auto* field = p.find<QLineEdit>("countdown", "countdownTitle");
    ASSERT_TRUE(field);
    const QString book = QString(30000, QLatin1Char('x'));
    QGuiApplication::clipboard()->setText(book);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    // The field is cut as well as the config, so what the user sees is what is stored.
    EXPECT_EQ(field->text().size(), kNameMaxLength);
    EXPECT_EQ(p.config().countdownTitle, book.left(kNameMaxLength));
}

TEST(WidgetSettingsView, PhotosFolderIntervalAndFit) {
    Panel p(WidgetKind::photo, Skin::glass);
    EXPECT_EQ(p.text("photos", "folderName"), QStringLiteral("No folder chosen"));
    ASSERT_EQ(p.view->findChildren<PillPicker*>().size(), 4);  // size, interval, fit, background
    auto pickers = p.view->findChild<QWidget*>("photos")->findChildren<PillPicker*>();
    ASSERT_EQ(pickers.size(), 2);
    EXPECT_EQ(pickers[0]->labels(), (QStringList{"Tap only", "1 min", "10 min", "1 hour"}));
    EXPECT_EQ(pickers[0]->selection(), std::vector<int>{2});
    EXPECT_EQ(pickers[1]->labels(), (QStringList{"Fill widget", "Fit to widget"}));
    EXPECT_EQ(pickers[1]->selection(), std::vector<int>{0});

    // The lambda below captures this variable by reference, so resetting it later turns the next
    // answer into a cancellation.
    std::optional<QString> answer = QStringLiteral("/home/someone/Pictures/Trips");
    p.view->chooseFolder = [&] { return answer; };
    p.view->choosePhotoFolder();
    EXPECT_EQ(p.config().photoFolder, QStringLiteral("/home/someone/Pictures/Trips"));
    // The label shows just the last part of the path, whereas the config keeps the whole of it.
    EXPECT_EQ(p.text("photos", "folderName"), QStringLiteral("Trips"));
    answer.reset();  // cancelled: the folder chosen before stays
    p.view->choosePhotoFolder();
    EXPECT_EQ(p.config().photoFolder, QStringLiteral("/home/someone/Pictures/Trips"));

    pickers[0]->choose(0);
    // The interval is stored in minutes: 0 for "Tap only", 60 for "1 hour" at index 3.
    EXPECT_EQ(p.config().photoInterval, 0);
    pickers[0]->choose(3);
    EXPECT_EQ(p.config().photoInterval, 60);
    pickers[1]->choose(1);
    EXPECT_FALSE(p.config().photoFill);
}

// The folder chooser opens in Pictures (home while there is none), then in the folder last chosen.
TEST(WidgetSettingsView, TheFolderChooserOpensInPicturesThenWhereTheUserChose) {
    test::ScopedDefaults defaults;
    test::ScopedHome home;
    Panel p(WidgetKind::photo, Skin::glass);
    // Opens the real dialog, lets the given function answer it and returns the folder the dialog
    // started in.
    const auto choose = [&](const std::function<void(QFileDialog&)>& answer) {
        return test::answerFileDialog([&] { p.view->choosePhotoFolder(); }, answer);
    };
    const auto cancel = [](QFileDialog& d) { d.reject(); };
    // Pictures doesn't exist yet at this point, so the dialog falls back to the home folder.
    EXPECT_EQ(choose(cancel), home.path());
    const QString pictures = home.path() + "/Pictures", trips = pictures + "/Trips";
    // Creates Pictures along with Trips, which is why the next dialog starts in Pictures.
    ASSERT_TRUE(QDir().mkpath(trips));
    EXPECT_EQ(choose([&](QFileDialog& d) {
                  d.setDirectory(trips);
                  test::acceptFileDialog(d);
              }),
              pictures);
    EXPECT_EQ(p.config().photoFolder, trips);
    EXPECT_EQ(p.text("photos", "folderName"), "Trips");
    EXPECT_EQ(choose(cancel), trips);
    EXPECT_EQ(p.config().photoFolder, trips) << "cancelled: the folder stays";
}

TEST(WidgetSettingsView, QuoteBackgroundSwitchesOpacityAndRemove) {
    Panel p(WidgetKind::quote, Skin::glass);
    EXPECT_EQ(p.picker("quote")->selection(), std::vector<int>{0});
    p.pick("quote", 1);
    EXPECT_TRUE(p.config().quoteWords);
    EXPECT_EQ(p.picker("background")->labels(), (QStringList{"None", "Dim", "Glass"}));
    p.pick("background", 2);
    EXPECT_EQ(p.config().backdrop, Backdrop::glass);

    for (const char* section : {"border", "pin"}) {
        auto* s = p.find<Switch>(section);
        ASSERT_TRUE(s);
        // The panel is never shown, so the switch is given its natural size here for the click at
        // (18, 10) to land on it.
        s->resize(s->sizeHint());
        QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(18, 10));
    }
    EXPECT_TRUE(p.config().border);
    EXPECT_TRUE(p.config().pinned);

    struct Case {
        double opacity;
        const char* text;
    };
    // The percentage is cut off, not rounded: 0.999 gives 99% and 0.735 gives 73%, so 100% appears
    // only at full opacity.
    for (const Case& c : {Case{1.0, "100%"}, Case{0.3, "30%"}, Case{0.999, "99%"}, Case{0.735, "73%"}})
        EXPECT_EQ(WidgetSettingsView::opacityText(c.opacity), QString::fromUtf8(c.text));
    auto* slider = p.find<Slider>("opacity");
    ASSERT_TRUE(slider);
    // At this width the usable track runs from x = 8 to x = 240, 232 pixels for the opacities 0.3
    // to 1.0. The press at 8 gives the minimum; the move to 128 gives 0.3 + 0.7 × 120 / 232, about
    // 0.662.
    slider->resize(248, 20);
    const qsizetype before = p.target->calls.size();
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(8, 10));
    QTest::mouseMove(slider, QPoint(128, 10));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(128, 10));
    // One write for the press and one for the move. The release happens where the pointer already
    // is and adds none.
    EXPECT_EQ(p.target->calls.size(), before + 2);  // every value while dragging
    EXPECT_NEAR(p.config().opacity, 0.3 + 0.7 * 120 / 232, 1e-9);
    EXPECT_EQ(p.text("opacity", "opacityText"), WidgetSettingsView::opacityText(p.config().opacity));

    auto* remove = p.find<Button>("remove");
    ASSERT_TRUE(remove);
    QTest::keyClick(remove, Qt::Key_Space);
    EXPECT_EQ(p.target->calls.back(), QStringLiteral("remove"));
    // The key click sends both a press and a release, and together they must remove the widget
    // just once.
    EXPECT_EQ(p.target->calls.count(QStringLiteral("remove")), 1);
}

TEST(WidgetSettingsView, KeptWithinTheScreen) {
    const QRect screen(0, 0, 800, 600);
    struct Case {
        QRect frame;
        QPoint expected;
    };
    // Coordinates start at the top left with y running down. A frame past the right edge moves to
    // 800 - 280 = 520, one past the bottom to 600 - 400 = 200. For the tall frame the bottom rule
    // would give 600 - 900 = -300, so the top edge takes precedence and y becomes 0.
    const Case cases[] = {
        {{100, 100, 280, 400}, {100, 100}},  // inside: stays
        {{700, 100, 280, 400}, {520, 100}},  // off the right edge
        {{100, 500, 280, 400}, {100, 200}},  // off the bottom
        {{-50, -20, 280, 400}, {0, 0}},      // off the top-left
        {{100, 100, 280, 900}, {100, 0}},    // taller than the screen: its top shows
    };
    for (const Case& c : cases) EXPECT_EQ(WidgetGeometry::keptWithin(c.frame, screen), c.expected);
}

TEST(WidgetSettingsView, OpensBesideItsWidgetWithinTheScreenAndClosesOnEscape) {
    test::ScopedDefaults defaults;
    // The shared settings outlive a single test, so they are read again from the scoped defaults
    // before the manager is created.
    AppSettings::shared().reload();
    WidgetManager manager;
    // The manager gets its panels through this hook, so it is set before a widget is added and
    // asked for its settings.
    manager.hooks.makeSettingsView = &WidgetSettingsView::forController;
    // Near the bottom-right corner of the 800 × 800 offscreen screen (y up).
    WidgetController* c = manager.add(WidgetKind::clock, Skin::glass, QPointF(700, 120));
    ASSERT_TRUE(c);
    c->showSettings();
    // Finding the panel this way also shows that it was opened as a popup, the window type Qt
    // closes on outside clicks.
    auto* panel = qobject_cast<WidgetSettingsView*>(QApplication::activePopupWidget());
    ASSERT_TRUE(panel);
    const QRect available = panel->screen()->availableGeometry();
    EXPECT_TRUE(available.contains(panel->frameGeometry())) << panel->frameGeometry().x() << "," << panel->frameGeometry().y() << " " << panel->frameGeometry().width() << "x" << panel->frameGeometry().height() << " in " << available.width() << "x" << available.height();
    // A change through the panel reaches the widget and the stored list.
    panel->findChild<QWidget*>("size")->findChild<PillPicker*>()->choose(0);
    // Index 0 is the size labelled 75%.
    EXPECT_EQ(c->config().scale, WidgetScale::small);
    // The quotes belong to the searched text: the scale is stored as a quoted string inside the
    // saved list.
    EXPECT_TRUE(defaults.store().stringValue("widgets.v2")->contains(QStringLiteral("\"small\"")));
    QTest::keyClick(panel, Qt::Key_Escape);
    // Waits up to a second, so the popup needn't be gone the moment the key press returns.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == nullptr; }, 1000));
}

TEST(WidgetSettingsView, KeyboardChoosesASkinAndKeepsItsPlace) {
    // Aero has no accent section, so choosing Glass later adds one and forces the rebuild that
    // focus has to survive.
    Panel p(WidgetKind::battery, Skin::aero);
    p.view->show();
    QApplication::setActiveWindow(p.view.get());
    // Keyboard focus counts only in an active window, so the test stops here if the panel doesn't
    // become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(p.view.get()));
    // Searched again on each call because the rebuild may replace the chips. The panel is on
    // screen here, so plain isVisible() is enough.
    auto chip = [&](Skin s) {
        for (auto* c : p.view->findChildren<SkinChip*>())
            if (c->skin() == s && c->isVisible()) return c;
        return static_cast<SkinChip*>(nullptr);
    };
    chip(Skin::aero)->setFocus(Qt::TabFocusReason);
    // Arrows walk the grid (three to a row), Space chooses.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), chip(Skin::classic));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    // Two rows down from Classic is six chips further on, which is Glass.
    EXPECT_EQ(QApplication::focusWidget(), chip(Skin::glass));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    // The log holds a single entry, so the arrow keys moved the focus without writing a skin.
    EXPECT_EQ(p.target->calls, QStringList{"setSkin glass"});
    // The accent section came in, the panel was rebuilt, and the keyboard is still on Glass.
    EXPECT_TRUE(p.view->sections().contains("accent"));
    EXPECT_EQ(QApplication::focusWidget(), chip(Skin::glass));
    // Tab goes on to the controls below the grid.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* next = QApplication::focusWidget();
    ASSERT_TRUE(next);
    EXPECT_FALSE(qobject_cast<SkinChip*>(next) && static_cast<SkinChip*>(next)->skin() == Skin::glass);
    // Escape closes the panel shown as a popup.
    p.view->hide();
    // Changing the window flags hides a widget in Qt, so show() has to come after this.
    p.view->setWindowFlags(Qt::Popup);
    p.view->show();
    QTest::keyClick(p.view.get(), Qt::Key_Escape);
    EXPECT_FALSE(p.view->isVisible());
}
