// The per-widget panel on the private X server: opened from a clock widget's context menu with
// the real pointer, its skin chip and size picker change the widget window and the stored list,
// it stays where it is as the widget grows, closes on Escape and on a click elsewhere, and it stays
// on the screen beside a widget at the screen's edge; it stays open while its folder chooser is up.
// Set KB_RENDER_DIR to keep screenshots of the open panel.
#include "main/core/AppSettings.h"
#include "main/settings/AppPalette.h"
#include "main/settings/Controls.h"
#include "main/settings/SkinChip.h"
#include "main/settings/WidgetSettingsView.h"
#include "main/widgets/WidgetController.h"
#include "main/widgets/WidgetManager.h"
#include "main/widgets/WidgetPanel.h"
#include "platform/ScreenCoordinates.h"
#include "platform/view/Layout.h"
#include "tests/support/KeptPictures.h"
#include "tests/support/TestSupport.h"
#include "tests/x11/X11TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <cstdlib>
#include <string_view>

using namespace kb;

namespace {

using kb::test::xdotool;

void clickAt(QPoint p, int button = 1) {
    xdotool({"mousemove", QString::number(p.x()), QString::number(p.y())});
    EXPECT_TRUE(test::pointerAt(p));
    xdotool({"click", QString::number(button)});
}

WidgetSettingsView* openPanel() { return qobject_cast<WidgetSettingsView*>(QApplication::activePopupWidget()); }

struct SettingsPanelX11 : ::testing::Test {
    test::ScopedDefaults defaults;
    WidgetManager manager;
    SettingsPanelX11() {
        AppSettings::shared().reload();
        AppSettings::shared().setClickToOpen(false);
        manager.hooks.makeSettingsView = &WidgetSettingsView::forController;
    }
    QString stored() { return defaults.store().stringValue("widgets.v2").value_or(QString()); }
    static bool shown(WidgetController* c) { return c && QTest::qWaitForWindowExposed(c->panel()); }
    // The widget's window stands where the widget put it, as the X server has it (the window
    // manager may first place a new window elsewhere, and the widget moves it back).
    static bool inPlace(WidgetController* c) {
        return test::standsAt(c->panel(), ScreenCoordinates::toQt(c->panel()->frameRect()).toRect());
    }
};

}  // namespace

TEST_F(SettingsPanelX11, OpensFromTheContextMenuAndChangesTheWidget) {
    WidgetController* c = manager.add(WidgetKind::clock, Skin::glass, QPointF(500, 600));
    ASSERT_TRUE(shown(c) && inPlace(c));
    const QRectF body = WidgetGeometry::bodyRectInPanel(c->config().size());
    const QPoint inside = c->panel()->mapToGlobal(body.center().toPoint());

    // The context menu runs its own loop: pick "Widget Settings…" from inside it.
    bool picked = false;
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || picked || !menu->isVisible()) return;
        for (QAction* a : menu->actions())
            if (a->text() == QStringLiteral("Widget Settings\u2026")) {
                picked = true;
                clickAt(menu->mapToGlobal(menu->actionGeometry(a).center()));
            }
    });
    poll.start();
    clickAt(inside, 3);
    ASSERT_TRUE(QTest::qWaitFor([] { return openPanel() != nullptr; }, 5000));
    poll.stop();
    WidgetSettingsView* panel = openPanel();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    // Beside the widget's right edge, within the screen.
    EXPECT_GE(panel->x(), inside.x());
    EXPECT_TRUE(panel->screen()->availableGeometry().contains(panel->frameGeometry()));
    EXPECT_EQ(panel->sections().mid(3, 2), (QStringList{"worldClock", "accent"}));

    // A skin chip, clicked with the pointer.
    SkinChip* cockpit = nullptr;
    for (auto* chip : panel->findChildren<SkinChip*>())
        if (chip->skin() == Skin::cockpit && chip->isVisible()) cockpit = chip;
    ASSERT_TRUE(cockpit);
    const QSize before = c->panel()->size();
    clickAt(cockpit->mapToGlobal(cockpit->rect().center()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return c->config().skin == Skin::cockpit; }, 3000));
    EXPECT_TRUE(stored().contains(QStringLiteral("\"cockpit\"")));
    EXPECT_EQ(openPanel(), panel);  // the panel stays open and shows the new skin's accent
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel->findChild<QWidget*>("accent") != nullptr; }));

    // The size picker: 150% makes the widget window larger, its top-left corner kept, and the
    // panel stays where it is.
    const QPoint topLeft = c->panel()->geometry().topLeft();
    const QPoint opened = panel->pos();
    auto* size = panel->findChild<QWidget*>("size")->findChild<PillPicker*>();
    ASSERT_TRUE(size);
    const int n = static_cast<int>(size->labels().size());
    const double segment = (size->width() - 4 - 2.0 * (n - 1)) / n;
    clickAt(size->mapToGlobal(QPoint(int(2 + 3 * (segment + 2) + segment / 2), size->height() / 2)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return c->config().scale == WidgetScale::huge; }, 3000));
    EXPECT_TRUE(stored().contains(QStringLiteral("\"huge\"")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return c->panel()->width() > before.width(); }, 3000))
        << before.width() << " → " << c->panel()->width();
    EXPECT_EQ(c->panel()->geometry().topLeft(), topLeft);
    EXPECT_EQ(panel->pos(), opened);

    // What the screen shows: the panel in the interface's window colour.
    ASSERT_TRUE(kb::test::screenCaughtUp({panel, c->panel()}));
    const QRect frame = panel->frameGeometry();
    const QImage shot = panel->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).toImage();
    const QColor corner = shot.pixelColor(4, shot.height() / 2);
    EXPECT_NEAR(corner.red(), AppPalette::window().red(), 3);
    EXPECT_NEAR(corner.green(), AppPalette::window().green(), 3);
    kb::test::keep(shot, "settings-panel-x11.png");

    // Escape closes it.
    xdotool({"key", "Escape"});
    EXPECT_TRUE(QTest::qWaitFor([] { return openPanel() == nullptr; }, 3000));

    // So does a click elsewhere.
    c->showSettings();
    ASSERT_TRUE(QTest::qWaitFor([] { return openPanel() != nullptr; }, 3000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(openPanel()));
    clickAt(QPoint(40, 1000));
    EXPECT_TRUE(QTest::qWaitFor([] { return openPanel() == nullptr; }, 3000));
}

// Beside a widget at each edge of the screen the panel opens inside the available area, keeps its
// place while the title is typed, and stays inside when the widget grows.
TEST_F(SettingsPanelX11, StaysOnTheScreenBesideAWidgetAtItsEdge) {
    struct Case {
        const char* name;
        QPointF origin;  // y up
    };
    const Case cases[] = {
        {"bottom right", {1830, 90}}, {"bottom left", {10, 10}},   {"top left", {10, 880}},
        {"top right", {1800, 880}},   {"bottom middle", {900, 40}}, {"right middle", {1760, 500}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        manager.removeAll();
        WidgetController* c = manager.add(WidgetKind::countdown, Skin::glass, k.origin);
        ASSERT_TRUE(shown(c) && inPlace(c));
        c->showSettings();
        ASSERT_TRUE(QTest::qWaitFor([] { return openPanel() != nullptr; }, 3000));
        WidgetSettingsView* panel = openPanel();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
        const QRect available = panel->screen()->availableGeometry();
        const auto inside = [&] {
            const QRect f = panel->frameGeometry();
            return ::testing::AssertionResult(available.contains(f))
                   << f.x() << "," << f.y() << " " << f.width() << "x" << f.height();
        };
        EXPECT_TRUE(inside());
        const QPoint opened = panel->pos();
        for (const QString& title : {QStringLiteral("L"), QStringLiteral("Launch"), QStringLiteral("Launch day")}) {
            c->update([&](WidgetConfig& w) { w.countdownTitle = title; });
            QTest::qWait(20);  // room for a move of the panel, which must not come
            EXPECT_EQ(panel->pos(), opened) << title.toStdString();
        }
        c->setScale(WidgetScale::double_);
        ASSERT_TRUE(inPlace(c));
        EXPECT_TRUE(inside());
        c->setScale(WidgetScale::small);
        ASSERT_TRUE(inPlace(c));
        EXPECT_TRUE(inside());
        if (k.origin.x() > 1700) {
            EXPECT_LT(panel->frameGeometry().right(), ScreenCoordinates::toQt(c->panel()->frameRect()).right());
        }
        panel->close();
        ASSERT_TRUE(QTest::qWaitFor([] { return openPanel() == nullptr; }, 3000));
    }
}

// A size chosen in the panel leaves the panel where it is, beside the screen's right edge too, where
// the widget grows to the left under it: a click where "100%" was chooses it again. Positions are
// the X server's. Set KB_RENDER_DIR to keep the screen with the panel over the widget at 2×.
TEST_F(SettingsPanelX11, ASizeChosenInThePanelLeavesItsChoicesUnderThePointer) {
    const QRectF v = ScreenCoordinates::fromQt(QGuiApplication::primaryScreen()->availableGeometry());  // y up
    struct Case {
        const char* where;
        WidgetKind kind;
        QPointF origin;  // the body's at its medium size, y up
    } cases[] = {
        {"away from the edges", WidgetKind::cpu, {700, 500}},
        {"right edge", WidgetKind::cpu, {v.right() - 16 - 170, 500}},
        {"wide, right edge", WidgetKind::clock, {v.right() - 16 - 350, 500}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.where);
        manager.removeAll();
        const QSizeF medium = WidgetConfig(k.kind, Skin::glass, WidgetScale::medium, {}).size();
        WidgetController* c = manager.add(k.kind, Skin::glass, k.origin + QPointF(medium.width(), medium.height()) / 2);
        ASSERT_TRUE(shown(c) && inPlace(c));
        c->showSettings();
        ASSERT_TRUE(QTest::qWaitFor([] { return openPanel() != nullptr; }, 3000));
        QPointer<WidgetSettingsView> panel = openPanel();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
        const auto onServer = [&] { return x11::windowRect(test::idOf(panel.data())); };
        ASSERT_TRUE(QTest::qWaitFor([&] { return onServer() == panel->frameGeometry(); }, 3000));
        const QRect opened = onServer();
        auto* size = panel->findChild<QWidget*>("size")->findChild<PillPicker*>();
        ASSERT_TRUE(size);
        const int n = static_cast<int>(size->labels().size());
        const double segment = (size->width() - 4 - 2.0 * (n - 1)) / n;
        const auto option = [&](int i) { return size->mapToGlobal(QPoint(int(2 + i * (segment + 2) + segment / 2), size->height() / 2)); };
        const QPoint hundred = option(1), twice = option(4);

        clickAt(twice);
        ASSERT_TRUE(QTest::qWaitFor([&] { return c->config().scale == WidgetScale::double_; }, 5000));
        ASSERT_TRUE(inPlace(c));
        ASSERT_TRUE(test::windowManagerCaughtUp());
        ASSERT_EQ(openPanel(), panel);
        EXPECT_EQ(onServer(), opened);
        const bool pushed = c->widgetFrame().topLeft() != c->config().origin;
        EXPECT_EQ(pushed, k.where != std::string_view("away from the edges"));
        if (pushed) {
            const auto picker = [&] { return panel->findChild<QWidget*>("size")->findChild<PillPicker*>(); };
            ASSERT_TRUE(QTest::qWaitFor([&] { return picker()->selection() == std::vector<int>{4} && !picker()->animating(); }, 3000));
            ASSERT_TRUE(test::screenCaughtUp({panel, c->panel()}));
            kb::test::keep(panel->screen()->grabWindow(0).toImage(),
                           QStringLiteral("settings-panel-2x-%1.png").arg(int(&k - cases)));
        }

        clickAt(hundred);
        EXPECT_TRUE(QTest::qWaitFor([&] { return c->config().scale == WidgetScale::medium; }, 5000))
            << "the click where 100% was chose " << rawValue(c->config().scale).toStdString();
        EXPECT_EQ(c->widgetFrame().topLeft(), k.origin);
        ASSERT_EQ(openPanel(), panel);
        EXPECT_EQ(onServer(), opened);
        panel->close();
        ASSERT_TRUE(QTest::qWaitFor([] { return openPanel() == nullptr; }, 3000));
    }
}

// The panel stays open while its folder chooser is up, and the chooser, a modal window of its own,
// takes the real pointer; the folder chosen reaches the photo widget and the panel, a pop-up again
// in its place, shows it. Set KB_RENDER_DIR to keep the screen with both up.
TEST_F(SettingsPanelX11, ThePanelStaysOpenWithItsFolderChooserAndShowsTheFolderChosen) {
    WidgetController* c = manager.add(WidgetKind::photo, Skin::glass, QPointF(400, 700));
    ASSERT_TRUE(shown(c));
    c->showSettings();
    ASSERT_TRUE(QTest::qWaitFor([] { return openPanel() != nullptr; }, 3000));
    QPointer<WidgetSettingsView> panel = openPanel();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    const QRect opened = panel->frameGeometry();
    const QString trips = QStringLiteral("/home/someone/Pictures/Trips");
    bool panelShown = false;
    panel->chooseFolder = [&]() -> std::optional<QString> {
        QDialog dialog;
        dialog.resize(300, 200);
        auto* use = new QPushButton(QStringLiteral("Use Folder"), &dialog);
        use->setGeometry(100, 80, 100, 30);
        QObject::connect(use, &QPushButton::clicked, &dialog, &QDialog::accept);
        QTimer::singleShot(0, &dialog, [&] {
            if (!QTest::qWaitForWindowExposed(&dialog) || !panel) return;
            panelShown = panel->isVisible() && test::screenCaughtUp({panel});
            const QRect frame = panel->frameGeometry();
            const QImage shot = panel->screen()->grabWindow(0).toImage();
            kb::test::keep(shot, "settings-panel-with-chooser-x11.png");
            // The panel's own colour shows where the dialog leaves it uncovered.
            const QPoint edge(frame.left() + 4, frame.center().y());
            if (panelShown && !dialog.frameGeometry().contains(edge)) {
                const QColor seen = shot.pixelColor(edge);
                panelShown = std::abs(seen.red() - AppPalette::window().red()) <= 3 &&
                             std::abs(seen.green() - AppPalette::window().green()) <= 3;
            }
            clickAt(use->mapToGlobal(use->rect().center()));
        });
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return trips;
    };
    Button* choose = nullptr;
    for (auto* b : panel->findChildren<Button*>())
        if (b->accessibleName() == QStringLiteral("Choose\u2026")) choose = b;
    ASSERT_TRUE(choose);
    clickAt(choose->mapToGlobal(choose->rect().center()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return c->config().photoFolder == trips; }, 10000)) << "the chooser took the click";
    EXPECT_TRUE(stored().contains(trips));
    EXPECT_TRUE(panelShown) << "the panel stayed on the screen with the chooser";
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel && openPanel() == panel; }, 3000)) << "the same panel, a pop-up again";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    EXPECT_EQ(panel->frameGeometry(), opened);
    auto* folder = panel->findChild<ViewLabel*>(QStringLiteral("folderName"));
    ASSERT_TRUE(folder);
    QStringList texts;
    for (const view::DumpEntry& e : view::layout(folder->content(), QSizeF(folder->size())).dump())
        if (e.kind == QLatin1String("Text")) texts << e.text;
    EXPECT_EQ(texts, QStringList{"Trips"});
    // A pop-up again: a click elsewhere closes it.
    clickAt(QPoint(40, 1000));
    EXPECT_TRUE(QTest::qWaitFor([] { return openPanel() == nullptr; }, 3000));
}
