// The widget manager and controllers on the offscreen platform (one 800 × 800 screen): the
// persisted list, placement, size steps, snapping, bringing widgets back, demand, menus.
#include "main/widgets/WidgetManager.h"

#include "main/core/AppSettings.h"
#include "main/services/ActivityTracker.h"
#include "main/services/SystemMonitor.h"
#include "main/skins/SkinRegistry.h"
#include "main/widgets/WidgetLayout.h"
#include "main/widgets/WidgetPanel.h"
#include "main/widgets/WidgetRootView.h"
#include "platform/DisplayID.h"
#include "platform/ScreenCoordinates.h"
#include "platform/view/Layout.h"
#include "platform/x11/WindowLevels.h"
#include "tests/support/KeptPictures.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QRegion>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

using namespace kb;

namespace {

struct ManagerTest : ::testing::Test {
    test::ScopedDefaults defaults;
    ManagerTest() { AppSettings::shared().reload(); AppSettings::shared().setEditing(false); }
    ~ManagerTest() override { AppSettings::shared().setEditing(false); }

    QJsonArray stored() {
        const auto text = defaults.store().stringValue("widgets.v2");
        return text ? QJsonDocument::fromJson(text->toUtf8()).array() : QJsonArray();
    }
    static QRectF visibleFrame() { return QRectF(0, 0, 800, 800); }  // y up, offscreen default screen
};

QJsonArray jsonPoint(const QPointF& p) { return QJsonArray({p.x(), p.y()}); }

QPointF originOfPanel(const WidgetController& c) {
    const QRectF p = c.panel()->frameRect();
    return {p.x() + WidgetController::margin, p.y() + WidgetController::margin};
}

}  // namespace

TEST_F(ManagerTest, AddedWidgetsPersistAndComeBackAfterARestart) {
    std::vector<WidgetConfig> before;
    {
        WidgetManager manager;
        manager.load();
        ASSERT_NE(manager.add(WidgetKind::cpu, Skin::paper), nullptr);
        ASSERT_NE(manager.add(WidgetKind::clock), nullptr);  // default skin
        const auto& list = manager.controllers();
        ASSERT_EQ(list.size(), 2u);
        // The first one lands 20 points inside the visible frame's top-right corner.
        const QRectF f = list[0]->widgetFrame();
        EXPECT_EQ(f.right(), 800 - 20);
        EXPECT_EQ(f.bottom(), 800 - 20);  // y up: the top edge
        EXPECT_EQ(list[1]->config().skin, AppSettings::shared().defaultSkin());
        for (const auto& c : list) {
            EXPECT_EQ(c->config().origin, originOfPanel(*c));
            EXPECT_TRUE(c->panel()->isVisible());
            before.push_back(c->config());
        }
        EXPECT_EQ(stored().size(), 2);
    }
    WidgetManager again;
    again.load();
    ASSERT_EQ(again.controllers().size(), 2u);
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(again.controllers()[i]->config().id, before[i].id);
        EXPECT_EQ(again.controllers()[i]->config().origin, before[i].origin);
        EXPECT_EQ(again.controllers()[i]->config().kind, before[i].kind);
        // Saved with its display.
        EXPECT_EQ(again.controllers()[i]->config().display, before[i].display);
    }
}

TEST_F(ManagerTest, BadElementIsSkippedAndKeptUntilTheNextChange) {
    const QString good = R"({"id":"7F1C7B36-0D7D-4C8E-9A55-2E1F6A2C9B11","kind":"cpu","skin":"glass","scale":"medium","origin":[100,100]})";
    const QString bad = R"({"id":"7F1C7B36-0D7D-4C8E-9A55-2E1F6A2C9B12","kind":"teapot","skin":"glass","scale":"medium","origin":[300,100]})";
    const QString text = "[" + good + "," + bad + "]";
    defaults.store().set("widgets.v2", text);
    WidgetManager manager;
    manager.load();
    ASSERT_EQ(manager.controllers().size(), 1u);
    EXPECT_EQ(manager.controllers()[0]->config().origin, QPointF(100, 100));
    EXPECT_EQ(defaults.store().stringValue("widgets.v2"), text);  // load never writes
    manager.remove(manager.controllers()[0].get());
    EXPECT_EQ(stored().size(), 0);
}

// What cannot be read of the stored list goes aside with the first change, and only that: the
// records that did not decode, as they were stored, or the whole value when it is no list. The
// change is saved whatever room the copy would need.
TEST_F(ManagerTest, OnlyWhatCannotBeReadOfTheStoredListIsKeptAside) {
    auto record = [](int i, const char* kind = "cpu") {
        return QJsonObject{{"id", uuidText(QUuid::createUuid())}, {"kind", kind}, {"skin", "glass"},
                           {"scale", "small"}, {"origin", QJsonArray{i % 600, i % 600}}};
    };
    auto text = [](const QJsonArray& a) { return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact)); };
    const QJsonObject teapot = record(1, "teapot");
    const QJsonObject nowhere{{"kind", "clock"}, {"origin", "here"}};
    const QString megabyte(1 << 20, 'x');
    QJsonObject later = record(2);  // a record of a later version, as it would open
    later["later"] = megabyte;
    QJsonObject bigTeapot = teapot;
    bigTeapot["later"] = megabyte;

    struct Case {
        const char* name;
        QJsonArray list;    // stored as its text, unless `stored` is given
        QJsonValue stored;
        qsizetype restAt;   // the elements of `list` from here on are written back as stored
        QJsonValue aside;   // the entry kept aside; none when null
        bool fileFull;      // the file has room for the change, not for a copy beside it
    };
    QJsonArray few{record(0), teapot, record(1), 42, nowhere};
    QJsonArray huge;  // 17 MB: a copy of the whole list would not fit beside it
    for (int i = 0; i < kMaxDesktopWidgets; ++i) {
        if (i == 3) huge.append(teapot);
        if (i == 150) huge.append(nowhere);
        huge.append(record(i));
    }
    for (int i = 0; i < 17; ++i) huge.append(later);
    huge.append(teapot);  // not opened: written back in place
    const QJsonValue notJson = QString("[{\"kind\":");
    const QJsonValue noList = text(QJsonArray{record(0)}).mid(1).chopped(1);
    const Case cases[] = {
        {"a few bad records", few, {}, few.size(), text({teapot, 42, nowhere}), false},
        {"a 17 MB list with bad records", huge, {}, kMaxDesktopWidgets + 2, text({teapot, nowhere}), false},
        {"bad records with no room for their copy", QJsonArray{record(0), bigTeapot, record(1)}, {}, 3, {}, true},
        {"text that is not JSON", {}, notJson, 0, notJson, false},
        {"text that is no list", {}, noList, 0, noList, false},
    };
    UserDefaults& d = defaults.store();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        d.remove(WidgetManager::unreadableKey);
        d.remove("padding");
        ASSERT_TRUE(d.set(WidgetManager::storageKey, c.stored.isNull() ? QJsonValue(text(c.list)) : c.stored));
        if (c.fileFull) {
            ASSERT_TRUE(d.set("padding", QString()));
            ASSERT_TRUE(d.set("padding", QString(d.room() - 20, 'x')));  // less than the copy's key takes
        }
        const qint64 before = test::fileBytes(d.filePath())->size();
        QSignalSpy unsaved(&d, &UserDefaults::writeFailed);
        auto manager = std::make_unique<WidgetManager>();
        manager->load();
        EXPECT_TRUE(manager->storedListUnreadable());
        std::vector<QString> ids;
        for (const auto& controller : manager->controllers()) ids.push_back(uuidText(controller->config().id));
        testing::internal::CaptureStderr();
        ASSERT_NE(manager->add(WidgetKind::memory, Skin::paper), nullptr);
        manager->remove(manager->controllers().back().get());  // a second change keeps nothing more
        const std::string said = testing::internal::GetCapturedStderr();

        EXPECT_EQ(unsaved.count(), 0);
        const UserDefaults next(d.filePath());
        const QJsonArray saved = QJsonDocument::fromJson(next.stringValue(WidgetManager::storageKey)->toUtf8()).array();
        const qsizetype opened = qsizetype(ids.size());
        ASSERT_EQ(saved.size(), opened + std::max<qsizetype>(0, c.list.size() - c.restAt));
        for (qsizetype i = 0; i < opened; ++i) EXPECT_EQ(saved[i].toObject().value("id").toString(), ids[size_t(i)]) << i;
        for (qsizetype i = c.restAt; i < c.list.size(); ++i) ASSERT_EQ(saved[opened + i - c.restAt], c.list[i]) << i;
        EXPECT_EQ(next.value(WidgetManager::unreadableKey),
                  c.aside.isNull() ? QJsonValue(QJsonValue::Undefined) : QJsonValue(QJsonArray{c.aside}));
        // The records kept aside left the list: the file does not double.
        EXPECT_LT(test::fileBytes(d.filePath())->size(), before * 3 / 2 + 1000);
        // Said once, as the copy is given up.
        size_t lines = 0;
        for (size_t at = said.find("kestrelboard:"); at != std::string::npos; at = said.find("kestrelboard:", at + 1)) ++lines;
        EXPECT_EQ(lines, c.fileFull ? 1u : 0u) << said;
        EXPECT_EQ(said.find("no room to keep") != std::string::npos, c.fileFull) << said;
        manager.reset();
    }
}

// A list made by hand opens as one full desktop; the rest stays in the file as it was stored
// (keys of a later version too), after the open widgets, whatever they do.
TEST_F(ManagerTest, AStoredListLongerThanADesktopOpensTheFirstAndKeepsTheRest) {
    auto element = [](int i) {
        return QJsonObject{{"id", uuidText(QUuid::createUuid())}, {"kind", i % 2 ? "cpu" : "clock"}, {"skin", "glass"},
                           {"scale", "small"}, {"origin", QJsonArray{i % 600, i % 600}}, {"later", i}};
    };
    struct Case {
        int stored;
        int opened;
        const char* said;  // on standard error
    } cases[] = {{kMaxDesktopWidgets, kMaxDesktopWidgets, ""},
                 {kMaxDesktopWidgets + 1, kMaxDesktopWidgets, "1 of the 201 stored widgets were left out"},
                 {2000, kMaxDesktopWidgets, "1800 of the 2000 stored widgets were left out"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        QJsonArray list;
        for (int i = 0; i < c.stored; ++i) list.append(element(i));
        const QString text = QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
        ASSERT_TRUE(defaults.store().set("widgets.v2", text));
        const QByteArray file = *test::fileBytes(defaults.store().filePath());
        testing::internal::CaptureStderr();
        auto manager = std::make_unique<WidgetManager>();
        manager->load();
        const std::string said = testing::internal::GetCapturedStderr();
        ASSERT_EQ(manager->controllers().size(), size_t(c.opened));
        EXPECT_EQ(manager->controllers().back()->config().origin, QPointF((c.opened - 1) % 600, (c.opened - 1) % 600));
        EXPECT_EQ(test::fileBytes(defaults.store().filePath()), file);  // loading writes nothing
        if (*c.said) {
            EXPECT_NE(said.find(c.said), std::string::npos) << said;
            EXPECT_NE(said.find("they stay in the settings file"), std::string::npos) << said;
        }
        size_t lines = 0;
        for (size_t at = said.find("kestrelboard:"); at != std::string::npos; at = said.find("kestrelboard:", at + 1)) ++lines;
        EXPECT_EQ(lines, *c.said ? 1u : 0u) << said;

        manager->remove(manager->controllers().front().get());
        manager->add(WidgetKind::memory, Skin::paper);
        const QJsonArray saved = stored();
        ASSERT_EQ(saved.size(), c.stored);
        EXPECT_EQ(saved[c.opened - 1].toObject().value("kind"), "memory");
        for (int i = c.opened; i < c.stored; ++i) ASSERT_EQ(saved[i], list[i]) << i;
        manager.reset();
    }
}

TEST_F(ManagerTest, SizeAndSkinStepsKeepTheTopLeftCorner) {
    WidgetManager manager;
    WidgetController* c = manager.add(WidgetKind::cpu, Skin::glass, QPointF(400, 400));
    ASSERT_NE(c, nullptr);
    int changes = 0;
    c->onChange = [&] { ++changes; };
    const QRectF start = c->widgetFrame();
    for (WidgetScale s : {WidgetScale::double_, WidgetScale::small, WidgetScale::large}) {
        c->setScale(s);
        const QRectF f = c->widgetFrame();
        EXPECT_EQ(f.x(), start.x());
        EXPECT_EQ(f.bottom(), start.bottom());  // y up: the top edge
        EXPECT_EQ(f.size(), c->config().size());
        EXPECT_EQ(c->config().origin, originOfPanel(*c));
    }
    c->setSkin(Skin::paper);  // a wide clock face would change the width; cpu keeps it
    EXPECT_EQ(c->widgetFrame().bottom(), start.bottom());
    EXPECT_EQ(changes, 4);
}

// A new widget's free place keeps clear of what the skins draw where there is room: below neon's
// clocks hangs its sign.
TEST_F(ManagerTest, ANewWidgetsFreePlaceKeepsClearOfWhatTheSkinDraws) {
    WidgetManager manager;
    WidgetController* left = manager.add(WidgetKind::clock, Skin::neon, QPointF(200, 680));
    WidgetController* right = manager.add(WidgetKind::clock, Skin::neon, QPointF(590, 680));
    WidgetController* added = manager.add(WidgetKind::cpu, Skin::neon);
    ASSERT_TRUE(left && right && added);
    const QMarginsF sign = ornamentReach(Skin::neon);
    ASSERT_GT(sign.bottom(), 0);
    for (WidgetController* clock : {left, right})
        EXPECT_FALSE(WidgetLayout::overlaps(WidgetLayout::withReach(clock->widgetFrame(), sign), added->widgetFrame()));
    EXPECT_TRUE(visibleFrame().contains(added->widgetFrame()));
}

// To Desktop twice on a screen with no free place left: the second card lands apart from the
// first, which stays in sight, and both whole on the screen.
TEST_F(ManagerTest, ToDesktopTwiceOnAFullScreenKeepsTheCardsApart) {
    WidgetManager manager;
    for (double y = 85; y < 800; y += 170)
        for (double x = 85; x < 800; x += 170) ASSERT_NE(manager.add(WidgetKind::cpu, Skin::glass, QPointF(x, y)), nullptr);
    WidgetController* focus = manager.add(WidgetKind::focus, Skin::glass);
    WidgetController* countdown = manager.add(WidgetKind::countdown, Skin::glass);
    ASSERT_TRUE(focus && countdown);
    const QRectF first = focus->widgetFrame(), second = countdown->widgetFrame();
    EXPECT_TRUE(visibleFrame().contains(first));
    EXPECT_TRUE(visibleFrame().contains(second));
    EXPECT_NE(first.center(), second.center());
    EXPECT_FALSE((QRegion(first.toRect()) - QRegion(second.toRect())).isEmpty()) << "the first card is hidden";
}

// A widget near the bottom-right corner stepped through every size as the toolbar's button does:
// each size shows whole on the screen, pushed where its top-left corner would leave it past an
// edge; the place stored stays the user's, its top-left corner kept, and a size that fits comes
// back to it. Restarted at twice its size, it shows pushed again and stores nothing else.
TEST_F(ManagerTest, ASizeChangeNearAnEdgeShowsTheWidgetWholeAndKeepsItsPlace) {
    const QPointF topLeft(420, 300);  // y up: the body's top edge at 300
    const QRectF v = visibleFrame();
    QString saved;
    {
        WidgetManager manager;
        WidgetController* c = manager.add(WidgetKind::network, Skin::glass, QPointF(595, 215));
        ASSERT_TRUE(c);
        ASSERT_EQ(c->widgetFrame(), QRectF(QPointF(420, 130), c->config().size()));
        for (WidgetScale scale : {WidgetScale::large, WidgetScale::huge, WidgetScale::double_, WidgetScale::small,
                                  WidgetScale::medium}) {
            SCOPED_TRACE(rawValue(scale).toStdString());
            c->setScale(scale);
            const QRectF f = c->widgetFrame();
            const QSizeF size = c->config().size();
            EXPECT_TRUE(v.contains(f)) << f.x() << "," << f.y();
            // Moved the least from its top-left corner: against the edges it would cross.
            EXPECT_EQ(f.x(), std::min(topLeft.x(), v.right() - size.width()));
            EXPECT_EQ(f.bottom(), std::max(topLeft.y(), v.top() + size.height()));
            const QPointF place(topLeft.x(), topLeft.y() - size.height());
            EXPECT_EQ(c->config().origin, place);
            EXPECT_EQ(stored()[0].toObject()["origin"].toArray(), jsonPoint(place));
            EXPECT_EQ(stored()[0].toObject()["grownPastEdge"].toBool(), f.topLeft() != place);
        }
        EXPECT_EQ(c->widgetFrame().topLeft(), QPointF(420, 130)) << "back where it was";
        c->setScale(WidgetScale::double_);
        saved = defaults.store().stringValue("widgets.v2").value_or(QString());
    }
    WidgetManager manager;
    manager.load();
    ASSERT_EQ(manager.controllers().size(), 1u);
    WidgetController& c = *manager.controllers()[0];
    EXPECT_TRUE(v.contains(c.widgetFrame())) << "shown whole after a restart";
    EXPECT_FALSE(c.relocated()) << "at the place it stores, pushed as a size change pushes it";
    manager.save();
    EXPECT_EQ(defaults.store().stringValue("widgets.v2"), saved) << "stored as it was";
    c.setScale(WidgetScale::medium);
    EXPECT_EQ(c.widgetFrame().topLeft(), QPointF(420, 130));
    EXPECT_FALSE(stored()[0].toObject().contains("grownPastEdge"));
}

TEST_F(ManagerTest, DragEndSnapsToTheScreenInsetAndToNeighbours) {
    WidgetManager manager;
    WidgetController* a = manager.add(WidgetKind::cpu, Skin::glass, QPointF(400, 400));
    WidgetController* b = manager.add(WidgetKind::memory, Skin::glass, QPointF(150, 150));
    ASSERT_TRUE(a && b);
    const QSizeF s = b->config().size();
    // Dropped 10 points from the left inset and 5 points right of a's right edge + gap … far in y.
    const QRectF af = a->widgetFrame();
    b->panel()->setFrameRect(QRectF(QPointF(16 + 10 - WidgetController::margin, af.y() + 3 - WidgetController::margin),
                                    b->panel()->frameRect().size()));
    b->dragEnded();
    EXPECT_EQ(b->config().origin, QPointF(16, af.y()));
    EXPECT_EQ(b->widgetFrame().size(), s);
    // The snapped origin is what was saved.
    const auto saved = WidgetConfig::decodeList(defaults.store().stringValue("widgets.v2")->toUtf8());
    ASSERT_TRUE(saved && saved->size() == 2);
    EXPECT_EQ((*saved)[1].origin, QPointF(16, af.y()));
}

// A widget whose place lies off every screen shows on the main screen; its place stays the user's.
TEST_F(ManagerTest, WidgetOffEveryScreenShowsOnTheMainScreenAndKeepsItsPlace) {
    defaults.store().set("widgets.v2", QString(R"([{"id":"7F1C7B36-0D7D-4C8E-9A55-2E1F6A2C9B11","kind":"cpu","skin":"glass","scale":"medium","origin":[1e9,-1e9]}])"));
    WidgetManager manager;
    manager.load();
    ASSERT_EQ(manager.controllers().size(), 1u);
    const WidgetController& c = *manager.controllers()[0];
    EXPECT_TRUE(visibleFrame().contains(c.widgetFrame()));
    EXPECT_TRUE(c.relocated());
    EXPECT_EQ(c.config().origin, QPointF(1e9, -1e9));
    manager.save();
    EXPECT_EQ(stored()[0].toObject()["origin"].toArray(), QJsonArray({1e9, -1e9}));
}

TEST_F(ManagerTest, WidgetsOfAbsentDisplaysStandInAndKeepTheirMemory) {
    // Widgets remembered on a display that is not connected at the start show on the main screen
    // at their offsets there, apart from each other and from the main screen's own widgets, and keep
    // what they remember through saves, whether or not another widget's display is here.
    const auto record = [](const char* id, const char* kind, QPointF origin, const QString& display, QPointF offset) {
        return QStringLiteral(R"({"id":"%1","kind":"%2","skin":"glass","scale":"medium","origin":[%3,%4],)"
                              R"("display":"%5","displayOffset":[%6,%7]})")
            .arg(id, kind).arg(origin.x()).arg(origin.y()).arg(display).arg(offset.x()).arg(offset.y());
    };
    const QString main = DisplayID::of(QGuiApplication::primaryScreen());
    const QString gone1 = record("7F1C7B36-0D7D-4C8E-9A55-2E1F6A2C9B11", "cpu", {2100, 100}, "GONE-1", {500, 40});
    const QString gone2 = record("7F1C7B36-0D7D-4C8E-9A55-2E1F6A2C9B12", "cpu", {2100, 100}, "GONE-1", {500, 40});
    const QString here = record("2B7E4A10-3C1D-4F5E-8A9B-0C1D2E3F4A5B", "memory", {20, 20}, main, {20, 20});
    struct Case {
        const char* what;
        QStringList list;
    } cases[] = {
        {"alone", {gone1}},
        {"two on one place", {gone1, gone2}},
        {"beside a widget of the main screen", {gone1, here, gone2}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const QString list = "[" + k.list.join(',') + "]";
        defaults.store().set("widgets.v2", list);
        WidgetManager manager;
        manager.load();
        ASSERT_EQ(manager.controllers().size(), size_t(k.list.size()));
        if (k.list.size() == 1) {
            EXPECT_EQ(manager.controllers()[0]->widgetFrame().topLeft(), QPointF(500, 40));
        }
        for (size_t i = 0; i < manager.controllers().size(); ++i) {
            const WidgetController& c = *manager.controllers()[i];
            EXPECT_FALSE(c.detached()) << i;
            EXPECT_TRUE(c.panel()->isVisible()) << i;
            EXPECT_TRUE(visibleFrame().contains(c.widgetFrame())) << i;
            for (size_t j = 0; j < i; ++j) EXPECT_FALSE(c.widgetFrame().intersects(manager.controllers()[j]->widgetFrame())) << i << j;
        }
        manager.ensureAllVisible();
        manager.save();
        const QJsonArray given = QJsonDocument::fromJson(list.toUtf8()).array();
        for (qsizetype i = 0; i < given.size(); ++i)
            for (const char* key : {"origin", "display", "displayOffset"})
                EXPECT_EQ(stored()[i].toObject()[key], given[i].toObject()[key]) << "stored as it was: " << i << key;
    }
}

namespace {

// A stored record of `kind` remembered at `offset` from `display`'s origin (the offscreen screen's
// is the origin), made for a screen whose visible frame was `area` there.
QString recordAt(WidgetKind kind, const QString& display, QPointF offset, std::optional<QRectF> area = std::nullopt) {
    WidgetConfig c(kind, Skin::glass, WidgetScale::medium, offset);
    c.display = display;
    c.displayOffset = offset;
    c.displayArea = area;
    return QString::fromUtf8(*c.encoded());
}

}  // namespace

// A drop is kept where it was made. A widget shown at its own place moves that place, and widgets
// standing in beside it keep where they show with these screens; a widget standing in keeps its own
// place and display, and the move is kept with these screens, as the places of the screen's own
// widgets laid out around it are. Nothing else moves, then or when the screen is laid out again.
TEST_F(ManagerTest, ADropIsKeptWithTheScreensItWasMadeOnUnlessTheWidgetShowsAtItsOwnPlace) {
    const QString main = DisplayID::of(QGuiApplication::primaryScreen());
    const QRectF bigger(0, 0, 1600, 1600);
    struct Case {
        const char* what;
        QStringList list;
        size_t dragged;
        QPointF by;  // y up
    } cases[] = {
        {"the screen's own widget at its place, beside two standing in",
         {recordAt(WidgetKind::cpu, "GONE-1", {500, 40}), recordAt(WidgetKind::memory, main, {20, 20}),
          recordAt(WidgetKind::disk, "GONE-1", {500, 40})},
         1, {100, 300}},
        {"a widget standing in, beside the screen's own laid out for it",
         {recordAt(WidgetKind::memory, main, {900, 1200}, bigger), recordAt(WidgetKind::cpu, "GONE-1", {500, 40}),
          recordAt(WidgetKind::disk, main, {1250, 1200}, bigger)},
         1, {-200, -200}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const QString list = "[" + k.list.join(',') + "]";
        defaults.store().set("widgets.v2", list);
        const QJsonArray given = QJsonDocument::fromJson(list.toUtf8()).array();
        WidgetManager manager;
        manager.load();
        const auto& all = manager.controllers();
        ASSERT_EQ(all.size(), size_t(given.size()));
        std::vector<QPointF> shown;
        for (const auto& c : all) shown.push_back(c->widgetFrame().topLeft());

        WidgetController& c = *all[k.dragged];
        const bool standingIn = c.standingIn();
        c.panel()->setFrameRect(c.panel()->frameRect().translated(k.by));
        c.dragEnded();
        EXPECT_GT((c.widgetFrame().topLeft() - shown[k.dragged]).manhattanLength(), 100) << "dropped";
        shown[k.dragged] = c.widgetFrame().topLeft();
        for (size_t i = 0; i < all.size(); ++i) {
            SCOPED_TRACE(i);
            const QJsonObject saved = stored()[qsizetype(i)].toObject();
            const QJsonObject was = given[qsizetype(i)].toObject();
            EXPECT_EQ(all[i]->standingIn(), was["display"].toString() == "GONE-1");
            EXPECT_EQ(all[i]->widgetFrame().topLeft(), shown[i]) << "moved at the drop";
            if (i == k.dragged && !standingIn) {
                EXPECT_EQ(saved["origin"].toArray(), jsonPoint(shown[i])) << "its own place moved";
                EXPECT_FALSE(saved.contains("screenPlaces"));
                continue;
            }
            // Its own place as it was; where it shows kept with these screens.
            for (const char* key : {"origin", "display", "displayOffset"}) EXPECT_EQ(saved[key], was[key]) << key;
            const QJsonArray kept = saved["screenPlaces"].toArray();
            ASSERT_EQ(kept.size(), 1);
            EXPECT_EQ(kept[0].toObject()["display"].toString(), main);
            EXPECT_EQ(kept[0].toObject()["offset"].toArray(), jsonPoint(shown[i]));
        }
        manager.ensureAllVisible();
        for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i]->widgetFrame().topLeft(), shown[i]) << "laid out again: " << i;
    }
}

// What a widget stores comes from its own place only: a move of its window by someone else is
// undone and never saved, and a save that comes before a vanished display is noticed keeps the
// display the widget remembers.
TEST_F(ManagerTest, StoredPlaceIgnoresMovesByOthersAndGoneDisplays) {
    WidgetManager manager;
    WidgetController* c = manager.add(WidgetKind::cpu, Skin::glass, QPointF(300, 300));
    ASSERT_TRUE(c && QTest::qWaitForWindowExposed(c->panel()));
    const QPointF place = c->config().origin;
    c->panel()->move(c->panel()->pos() + QPoint(200, -100));
    manager.save();
    QJsonObject saved = stored()[0].toObject();
    EXPECT_EQ(saved["origin"].toArray(), QJsonArray({place.x(), place.y()}));
    EXPECT_EQ(saved["displayOffset"].toArray(), QJsonArray({place.x(), place.y()}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return c->widgetFrame().topLeft() == place; }, 2000));
    EXPECT_EQ(c->config().origin, place);

    c->update([](WidgetConfig& w) { w.display = QString("GONE-1"); });
    EXPECT_FALSE(c->detached());
    saved = stored()[0].toObject();
    EXPECT_EQ(saved["display"].toString(), "GONE-1");
    EXPECT_EQ(saved["displayOffset"].toArray(), QJsonArray({place.x(), place.y()}));
}

TEST_F(ManagerTest, DemandFollowsTheKindsOnScreen) {
    WidgetManager manager;
    WidgetController* activity = manager.add(WidgetKind::activity);
    EXPECT_TRUE(ActivityTracker::shared().isStarted());
    WidgetController* processes = manager.add(WidgetKind::processes);
    EXPECT_TRUE(SystemMonitor::shared().wantsProcesses());
    manager.remove(activity);
    EXPECT_FALSE(ActivityTracker::shared().isStarted());
    manager.remove(processes);
    EXPECT_FALSE(SystemMonitor::shared().wantsProcesses());
    EXPECT_TRUE(manager.controllers().empty());
}

TEST_F(ManagerTest, EditingRaisesEveryWidgetOnceAndBack) {
    WidgetManager manager;
    int backdrops = 0;
    manager.hooks.setEditBackdrops = [&](bool on) { backdrops += on ? 1 : -1; };
    WidgetController* c = manager.add(WidgetKind::cpu);
    EXPECT_EQ(WindowLevels::level(c->panel()), WindowLevel::desktopWidget);
    manager.setEditing(true);
    manager.setEditing(true);
    EXPECT_EQ(backdrops, 1);
    EXPECT_EQ(WindowLevels::level(c->panel()), WindowLevel::floating);
    manager.setEditing(false);
    manager.setEditing(false);
    EXPECT_EQ(backdrops, 0);
    EXPECT_EQ(WindowLevels::level(c->panel()), WindowLevel::desktopWidget);
    c->togglePinned();
    EXPECT_EQ(WindowLevels::level(c->panel()), WindowLevel::floating);
    EXPECT_TRUE(stored()[0].toObject()["pinned"].toBool());
}

TEST_F(ManagerTest, PresetReplacesTheScreensWidgetsAndSetsTheDefaultSkin) {
    WidgetManager manager;
    manager.add(WidgetKind::cpu, Skin::glass);
    int syncs = 0, wallpapers = 0;
    manager.hooks.syncAppearance = [&] { ++syncs; };
    manager.hooks.applyWallpaper = [&](Skin, const QList<QScreen*>& screens) { ++wallpapers; EXPECT_TRUE(screens.isEmpty()); };
    WidgetConfig one(WidgetKind::clock, Skin::paper, WidgetScale::medium, QPointF(40, 500));
    WidgetConfig two(WidgetKind::quote, Skin::paper, WidgetScale::small, QPointF(40, 100));
    ASSERT_TRUE(manager.applyPreset(Skin::paper, {one, two}, false, nullptr));
    ASSERT_EQ(manager.controllers().size(), 2u);
    EXPECT_EQ(manager.controllers()[0]->config().id, one.id);
    EXPECT_EQ(AppSettings::shared().defaultSkin(), Skin::paper);
    EXPECT_EQ(syncs, 1);
    EXPECT_EQ(wallpapers, 0);

    // A saved desktop: new identities, no remembered display, the default skin untouched.
    AppSettings::shared().setDefaultSkin(Skin::glass);
    one.display = "X";
    ASSERT_TRUE(manager.applySaved({one}, Skin::neon, true, nullptr));
    ASSERT_EQ(manager.controllers().size(), 1u);
    EXPECT_NE(manager.controllers()[0]->config().id, one.id);
    EXPECT_EQ(manager.controllers()[0]->config().display, DisplayID::of(QGuiApplication::primaryScreen()));
    EXPECT_EQ(AppSettings::shared().defaultSkin(), Skin::glass);
    EXPECT_EQ(wallpapers, 1);
    EXPECT_EQ(syncs, 1);
}

TEST_F(ManagerTest, ContextMenuItemsAndEscapedTexts) {
    WidgetManager manager;
    auto texts = [](const QMenu& m) {
        QStringList t;
        for (QAction* a : m.actions()) t << (a->isSeparator() ? QStringLiteral("—") : a->text());
        return t;
    };
    WidgetController* sky = manager.add(WidgetKind::sky, Skin::glass);
    QMenu menu;
    fillContextMenu(menu, *sky);
    EXPECT_EQ(texts(menu), (QStringList{"Widget Settings\u2026", "Open Moon && Sun App", "Skin", "Size", "Pin on Top", "—",
                                        "Remove Moon && Sun"}));
    QMenu* skins = menu.actions()[2]->menu();
    ASSERT_EQ(skins->actions().size(), 30);
    EXPECT_TRUE(skins->actions()[11]->isChecked());  // glass
    // Choosing the checked skin still applies it; choosing another one changes it.
    skins->actions()[0]->trigger();
    EXPECT_EQ(sky->config().skin, Skin::paper);

    WidgetController* quote = manager.add(WidgetKind::quote);
    QMenu quoteMenu;
    fillContextMenu(quoteMenu, *quote);
    EXPECT_EQ(texts(quoteMenu).size(), 6);  // no item opens an application
    EXPECT_EQ(menuText("A & B && C"), "A && B &&&& C");

    // Remove from the menu: the widget leaves the list at once; its window is deleted after the event.
    quoteMenu.actions().last()->trigger();
    EXPECT_EQ(manager.controllers().size(), 1u);
}

// With no power-settings application installed, "Open Battery App" and a click on the widget each
// tell the user, through the shell's alert, what was looked for.
TEST_F(ManagerTest, OpeningNothingIsToldThroughTheShellsAlert) {
    const QTemporaryDir empty;
    const QByteArray dataDirs = qgetenv("XDG_DATA_DIRS");
    qputenv("XDG_DATA_DIRS", empty.path().toLocal8Bit());
    QStringList alerts;
    WidgetManager::shared().hooks.alert = [&](const QString& text, const QString& informative) {
        alerts << text + " | " + informative;
    };
    AppSettings::shared().setClickToOpen(true);
    WidgetManager manager;
    WidgetController* battery = manager.add(WidgetKind::battery, Skin::glass);
    QMenu menu;
    fillContextMenu(menu, *battery);
    QAction* open = menu.actions().at(1);
    ASSERT_EQ(open->text(), "Open Battery App");
    open->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return alerts.size() == 1; }, 5000));
    widgetTapped(*battery);
    EXPECT_TRUE(QTest::qWaitFor([&] { return alerts.size() == 2; }, 5000));
    WidgetManager::shared().hooks.alert = nullptr;
    dataDirs.isNull() ? qunsetenv("XDG_DATA_DIRS") : qputenv("XDG_DATA_DIRS", dataDirs);
    for (const QString& a : alerts)
        EXPECT_EQ(a, "Couldn't open the power settings | None of these is installed or could be started: "
                     "Power (GNOME Settings), Energy Saving (KDE System Settings), Power Manager (Xfce).");
}

TEST_F(ManagerTest, ToolbarButtonsWrapSkinsAndSizes) {
    WidgetManager manager;
    WidgetController* c = manager.add(WidgetKind::cpu, allSkins.back());
    c->setScale(WidgetScale::double_);
    const view::Layout l = view::layout(widgetToolbar(*c, true), QSizeF(256, 32));
    auto tap = [&](const QString& id) {
        const auto f = l.frame(id);
        ASSERT_TRUE(f) << id.toStdString();
        const auto* action = l.tapAt(f->center());
        ASSERT_NE(action, nullptr);
        (*action)();
        QCoreApplication::processEvents();
    };
    tap("paintpalette.fill");
    EXPECT_EQ(c->config().skin, allSkins.front());
    tap("size");
    EXPECT_EQ(c->config().scale, WidgetScale::small);
    // Not interactive outside edit mode.
    const view::Layout quiet = view::layout(widgetToolbar(*c, false), QSizeF(256, 32));
    EXPECT_EQ(quiet.tapAt(quiet.frame("xmark")->center()), nullptr);
}

TEST_F(ManagerTest, HoverLingersAndTheToolbarShowsOnlyWhileEditing) {
    WidgetManager manager;
    WidgetController* c = manager.add(WidgetKind::cpu);
    auto& hover = c->panel()->hostingView()->onHover;
    hover(true);
    EXPECT_TRUE(c->hovering());
    EXPECT_FALSE(c->toolbarShown());  // not in edit mode
    // Leaving and coming back within the linger never drops the hover.
    hover(false);
    hover(true);
    QTest::qWait(WidgetController::hoverEndMilliseconds * 2);
    EXPECT_TRUE(c->hovering());
    manager.setEditing(true);
    EXPECT_TRUE(c->toolbarShown());
    EXPECT_TRUE(QTest::qWaitFor([&] { return c->toolbarOpacity() == 1.0; }));
    hover(false);
    EXPECT_TRUE(c->hovering());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !c->hovering(); }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return c->toolbarOpacity() == 0.0; }));
}

TEST_F(ManagerTest, FadesGoToTheirTargetsOnce) {
    WidgetManager manager;
    WidgetController* c = manager.add(WidgetKind::cpu);
    QWidget* panel = c->panel();
    struct Step {
        bool faded, hide;
        double alpha;
    };
    for (const Step& s : {Step{true, false, 0.18}, Step{true, false, 0.18}, Step{true, true, 0.0}, Step{false, false, 1.0}}) {
        c->setFaded(s.faded, s.hide);
        EXPECT_EQ(c->faded(), s.faded);
        EXPECT_DOUBLE_EQ(c->alpha(), s.alpha);
        EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(panel->windowOpacity() - s.alpha) < 0.01; }));
    }
}

TEST_F(ManagerTest, SettingsCommandToggles) {
    WidgetManager manager;
    int made = 0;
    QPointer<QWidget> last;
    manager.hooks.makeSettingsView = [&](WidgetController&) {
        ++made;
        auto* w = new QWidget;
        w->resize(200, 120);
        last = w;
        return w;
    };
    WidgetController* c = manager.add(WidgetKind::cpu, Skin::glass, QPointF(200, 400));
    c->showSettings();
    ASSERT_TRUE(last);
    EXPECT_TRUE(last->isVisible());
    // Beside the body's right edge (Qt coordinates).
    EXPECT_GE(last->x(), c->panel()->x() + WidgetController::margin + c->config().size().width());
    c->showSettings();
    EXPECT_EQ(made, 1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(!last || !last->isVisible());
    c->showSettings();
    EXPECT_EQ(made, 2);
}

// A widget dropped from the gallery near an edge or a corner lands whole on the screen, moved the
// least from where it would be centred on the point; dropped in the middle it is centred there.
TEST_F(ManagerTest, ADroppedWidgetLandsWholeOnTheScreen) {
    WidgetManager manager;
    struct Case {
        const char* where;
        QPointF point;
    } cases[] = {
        {"middle", {400, 400}},   {"bottom edge", {400, 10}}, {"top edge", {400, 795}},
        {"left edge", {5, 400}},  {"right edge", {798, 400}}, {"bottom-left corner", {0, 0}},
        {"top-right corner", {799, 799}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.where);
        WidgetController* c = manager.add(WidgetKind::memory, Skin::glass, k.point);
        ASSERT_NE(c, nullptr);
        const QRectF f = c->widgetFrame();
        EXPECT_TRUE(visibleFrame().contains(f)) << f.x() << "," << f.y();
        // Per axis: centred on the point, or against the frame's edge nearest it.
        const QRectF v = visibleFrame();
        const auto least = [](double centre, double point, double low, double high, double lowEdge, double highEdge) {
            return centre == point || (point < (lowEdge + highEdge) / 2 ? low == lowEdge : high == highEdge);
        };
        EXPECT_TRUE(least(f.center().x(), k.point.x(), f.left(), f.right(), v.left(), v.right()));
        EXPECT_TRUE(least(f.center().y(), k.point.y(), f.top(), f.bottom(), v.top(), v.bottom()));
        EXPECT_EQ(c->config().origin, f.topLeft());  // its place, stored as it landed
        manager.remove(c);
    }
}

// The edit toolbar stays whole on the screen: inside the widget along its top edge where the
// screen has no room above it ("To Desktop" puts the first widget 20 points from the top), above
// it elsewhere, as the widget is dragged; its controls take their clicks where they are drawn.
TEST_F(ManagerTest, TheEditToolbarStaysWholeOnTheScreen) {
    WidgetManager manager;
    WidgetController* c = manager.add(WidgetKind::cpu, Skin::glass);
    ASSERT_NE(c, nullptr);
    manager.setEditing(true);
    c->panel()->hostingView()->onHover(true);
    ASSERT_TRUE(c->toolbarShown());
    ASSERT_TRUE(QTest::qWaitFor([&] { return c->toolbarOpacity() == 1.0; }));
    const QSizeF size = c->config().size();
    const QRectF body = WidgetGeometry::bodyRectInPanel(size);
    const QRectF screen = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* where;
        std::optional<QPointF> origin;  // dragged to; none: where it was added
        bool inside;
    } cases[] = {
        {"as added, top right", std::nullopt, true},
        {"middle", QPointF(300, 300), false},
        {"its top on the screen's", QPointF(300, 800 - size.height()), true},
        {"room above, just", QPointF(300, 800 - 32 - size.height()), false},
        {"a point short of room", QPointF(300, 800 - 31 - size.height()), true},
        {"bottom-left corner", QPointF(0, 0), false},
        {"top-left corner", QPointF(0, 800 - size.height()), true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.where);
        if (k.origin) c->panel()->setFrameRect(WidgetGeometry::panelFrame(*k.origin, size));  // as a drag leaves it
        const QPointF panelAt = ScreenCoordinates::toQt(c->panel()->frameRect()).topLeft();
        const view::Layout l = view::layout(widgetRootView(*c), WidgetGeometry::panelSize(size));
        test::keep(view::renderImage(widgetRootView(*c), WidgetGeometry::panelSize(size)),
                   QStringLiteral("toolbar-%1.png").arg(int(&k - cases)));
        const auto strip = l.frame("toolbar");
        ASSERT_TRUE(strip);
        EXPECT_EQ(*strip, toolbarRect(*c));
        EXPECT_EQ(strip->top(), k.inside ? body.top() : 0);
        for (const QString& id : toolbarControls(false)) {
            const auto f = l.frame(id);
            ASSERT_TRUE(f) << id.toStdString();
            EXPECT_TRUE(screen.contains(f->translated(panelAt))) << id.toStdString();
            if (k.inside) {
                EXPECT_TRUE(body.contains(*f)) << id.toStdString();
            } else {
                EXPECT_LE(f->bottom(), body.top()) << id.toStdString();
            }
        }
    }
    // Inside the widget, the remove button is what a click there reaches.
    const view::Layout l = view::layout(widgetRootView(*c), WidgetGeometry::panelSize(size));
    const auto* remove = l.tapAt(l.frame("xmark")->center());
    ASSERT_NE(remove, nullptr);
    (*remove)();
    EXPECT_TRUE(QTest::qWaitFor([&] { return manager.controllers().empty(); }));
}

// Taps at one spot on the toolbar's size button step the widget through every size and back: the
// button stays under the spot where an edge pushes the widget to the left or up (the toolbar then
// over the body), and the widget shows where its size puts it. Dropped elsewhere, the toolbar is
// back over the body.
TEST_F(ManagerTest, TheSizeButtonStaysUnderTheSpotItWasTappedAt) {
    const QRectF v = visibleFrame();
    struct Case {
        const char* where;
        WidgetKind kind;
        QPointF origin;  // the body's at its medium size, y up
    } cases[] = {
        {"middle", WidgetKind::cpu, {300, 300}},
        {"right edge", WidgetKind::cpu, {800 - 16 - 170, 300}},
        {"bottom edge", WidgetKind::cpu, {300, 16}},
        {"bottom-right corner", WidgetKind::cpu, {800 - 16 - 170, 16}},
        {"top-right corner, the toolbar inside", WidgetKind::cpu, {800 - 16 - 170, 800 - 20 - 170}},
        {"wide, right edge", WidgetKind::clock, {800 - 16 - 350, 300}},
    };
    WidgetManager manager;
    manager.setEditing(true);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.where);
        manager.removeAll();
        const QSizeF medium = WidgetConfig(k.kind, Skin::glass, WidgetScale::medium, {}).size();
        WidgetController* c = manager.add(k.kind, Skin::glass, k.origin + QPointF(medium.width(), medium.height()) / 2);
        ASSERT_NE(c, nullptr);
        ASSERT_EQ(c->widgetFrame().topLeft(), k.origin);
        c->panel()->hostingView()->onHover(true);
        ASSERT_TRUE(c->toolbarShown());
        ASSERT_TRUE(QTest::qWaitFor([&] { return c->toolbarOpacity() == 1.0; }));
        const auto panelAt = [&] { return ScreenCoordinates::toQt(c->panel()->frameRect()).topLeft(); };
        const auto layout = [&] { return view::layout(widgetRootView(*c), c->panel()->frameRect().size()); };
        const QPointF spot = panelAt() + layout().frame("size")->center();
        bool pushed = false;
        for (WidgetScale s : {WidgetScale::large, WidgetScale::huge, WidgetScale::double_, WidgetScale::small,
                              WidgetScale::medium}) {
            SCOPED_TRACE(rawValue(s).toStdString());
            const view::Layout before = layout();
            const auto* tap = before.tapAt(spot - panelAt());
            ASSERT_NE(tap, nullptr);
            (*tap)();
            QCoreApplication::processEvents();
            ASSERT_EQ(c->config().scale, s);
            const QRectF f = c->widgetFrame();
            EXPECT_TRUE(v.contains(f)) << f.x() << "," << f.y();
            EXPECT_EQ(f.topLeft(), WidgetPlacement::resizedAt(QRectF(c->config().origin, f.size()), f.size(), v));
            pushed = pushed || f.topLeft() != c->config().origin;
            const view::Layout l = layout();
            EXPECT_TRUE(l.frame("size")->translated(panelAt()).contains(spot));
            EXPECT_EQ(*l.frame("toolbar"), toolbarRect(*c));
            if (s == WidgetScale::double_)
                test::keep(view::renderImage(widgetRootView(*c), c->panel()->frameRect().size()),
                           QStringLiteral("size-button-%1.png").arg(int(&k - cases)));
        }
        EXPECT_EQ(pushed, k.origin != QPointF(300, 300));
        c->panel()->setFrameRect(c->panel()->frameRect().translated(-100, -100));  // as a drag leaves it
        c->dragEnded();
        EXPECT_EQ(toolbarRect(*c), WidgetGeometry::toolbarRectInPanel(c->config().size()));
    }
    manager.setEditing(false);
}
