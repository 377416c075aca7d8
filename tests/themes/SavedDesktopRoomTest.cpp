// The settings file never grows past what the next start reads: saved desktops that would take the
// list past its room are refused with the import's alert, whichever way they arrive, and the file
// stays the last good one, with the widget list in it.
#include "main/core/ThemeAccent.h"
#include "main/themes/ImportQueue.h"
#include "main/themes/ThemeFiles.h"
#include "main/themes/ThemeStore.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"
#include "tests/support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <gtest/gtest.h>

using namespace kb;

namespace {

const QString kWidgets = QStringLiteral("[{\"id\":\"5B0C1D2E-3F40-4152-8364-758697A8B9CA\",\"kind\":\"clock\","
                                        "\"origin\":[10,10],\"scale\":\"small\",\"skin\":\"paper\"}]");

// The largest desktop a theme file carries: 200 widgets whose texts are quotes, which the stored
// form escapes at each level.
SavedTheme largestDesktop() {
    std::vector<SavedWidget> widgets;
    for (int i = 0; i < ThemeFiles::maxWidgets; ++i) {
        WidgetConfig c(WidgetKind::countdown, Skin::paper, WidgetScale::medium, QPointF(i, i));
        c.countdownTitle = QString(kNameMaxLength, QLatin1Char('"'));
        c.city = QString(kNameMaxLength, QLatin1Char('\\'));
        widgets.push_back({c, 0.5, 0.5});
    }
    return SavedTheme::make(QString(kNameMaxLength, QLatin1Char('"')), Skin::paper, std::move(widgets));
}

SavedTheme smallDesktop() {
    return SavedTheme::make("Desk", Skin::glass, {{WidgetConfig(WidgetKind::clock, Skin::glass, WidgetScale::small, {}), 0, 0}});
}

// A settings file with the widget list and saved desktops that leave room for the small desktop
// but not for the largest (at most twice the small one's room).
class SavedDesktopRoom : public ::testing::Test {
protected:
    void SetUp() override {
        ThemeAccent::reload();
        Clock::setShared(&clock);  // dates of one length
        UserDefaults& d = defaults.store();
        ASSERT_TRUE(d.set("widgets.v2", kWidgets));
        const qint64 large = ThemeStore::storedBytes(largestDesktop()), small = ThemeStore::storedBytes(smallDesktop());
        std::vector<SavedTheme> list{smallDesktop()};
        qint64 stored = UserDefaults::storedSize(QStringLiteral("[]")) + small;
        const SavedTheme largest = largestDesktop();
        while (stored + large + small <= ThemeStore::maxStoredBytes) {
            list.push_back(largest);
            list.back().id = QUuid::createUuid();
            stored += large;
        }
        while (stored + 2 * small <= ThemeStore::maxStoredBytes) {
            list.push_back(smallDesktop());
            stored += small;
        }
        ASSERT_TRUE(d.set(ThemeStore::key, QString::fromUtf8(encodeSavedThemes(list))));
        store = std::make_unique<ThemeStore>(&d);
        ASSERT_EQ(store->themes().size(), list.size());
        ASSERT_TRUE(store->hasRoomFor(small));
        ASSERT_FALSE(store->hasRoomFor(2 * small + 1));
        largeFile = defaults.dir() + "/large.kestrelboard";
        smallFile = defaults.dir() + "/small.kestrelboard";
        test::writeBytes(largeFile, ThemeFiles::encode(largestDesktop(), {}));
        test::writeBytes(smallFile, ThemeFiles::encode(smallDesktop(), {}));
        count = store->themes().size();
    }

    // The file as the next start reads it: whole, with the widget list.
    void expectReadable(size_t themes) {
        UserDefaults next(defaults.store().filePath());
        EXPECT_FALSE(next.fileUnreadable());
        EXPECT_EQ(next.stringValue("widgets.v2"), kWidgets);
        EXPECT_EQ(ThemeStore(&next).themes().size(), themes);
        EXPECT_LE(test::fileBytes(next.filePath())->size(), UserDefaults::maxFileBytes);
    }

    void TearDown() override { Clock::setShared(nullptr); }

    test::ScopedDefaults defaults;
    FixedClock clock{QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC)};
    std::unique_ptr<ThemeStore> store;
    QString largeFile, smallFile;
    size_t count = 0;
};

}  // namespace

TEST_F(SavedDesktopRoom, ADesktopWithoutRoomIsRefusedWithTheImportsAlertWhicheverWayItComes) {
    const ThemeFiles::Alert full = ThemeFiles::fullAlert("/x/large.kestrelboard");
    EXPECT_EQ(full.text, QString("Couldn't open \u201Clarge.kestrelboard\u201D"));
    EXPECT_EQ(full.informativeText, "The saved desktops are full. Delete some in My Themes to make room.");

    struct Case {
        const char* way;
        std::function<std::vector<bool>()> import;  // for the large file, then the small one: imported?
    } cases[] = {
        {"one file", [&] {
             return std::vector<bool>{ThemeFiles::importFile(largeFile, *store).imported,
                                      ThemeFiles::importFile(smallFile, *store).imported};
         }},
        {"chosen together", [&] {
             std::vector<bool> imported;
             for (const auto& r : ThemeFiles::importFiles({largeFile, smallFile}, *store)) {
                 imported.push_back(r.imported);
                 if (!r.imported) {
                     EXPECT_EQ(r.alert->informativeText, ThemeStore::fullText);
                 }
             }
             return imported;
         }},
        {"opened with the application", [&] {
             ImportQueue queue(store.get());
             std::vector<ThemeFiles::Alert> alerts;
             QObject::connect(&queue, &ImportQueue::alert, [&](const ThemeFiles::Alert& a) { alerts.push_back(a); });
             std::vector<RefusedFile> refused;
             queue.add({QFile::encodeName(largeFile), QFile::encodeName(smallFile)},
                       [&](const std::vector<RefusedFile>& r) { refused = r; });
             EXPECT_TRUE(QTest::qWaitFor([&] { return queue.pending() == 0; }, 10000));
             EXPECT_EQ(refused.size(), 1u);
             if (!refused.empty()) {
                 EXPECT_EQ(refused.front().reason, ThemeFiles::fullReason);
             }
             EXPECT_EQ(alerts.size(), 1u);
             return std::vector<bool>{refused.empty() || refused.front().path != QFile::encodeName(largeFile),
                                      refused.empty() || refused.front().path != QFile::encodeName(smallFile)};
         }},
        {"saved from the desktop", [&] {
             return std::vector<bool>{store->add(largestDesktop()), store->add(smallDesktop())};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        const std::vector<bool> imported = c.import();
        EXPECT_EQ(imported, (std::vector<bool>{false, true}));
        ASSERT_EQ(store->themes().size(), count + 1);
        EXPECT_EQ(store->themes().front().widgets.size(), 1u);
        expectReadable(count + 1);
        store->remove(store->themes().front().id);  // as it was
    }
}

TEST_F(SavedDesktopRoom, RenamingPastTheRoomIsRefusedAndDeletingMakesRoom) {
    // Without room for a longer name.
    const SavedTheme last = store->themes().front();
    ASSERT_EQ(last.name, "Desk");
    const QByteArray full = *test::fileBytes(defaults.store().filePath());
    EXPECT_FALSE(store->rename(last.id, QString(kNameMaxLength, QLatin1Char('"'))));
    EXPECT_EQ(store->themes().front().name, last.name);
    EXPECT_EQ(test::fileBytes(defaults.store().filePath()), full);
    EXPECT_TRUE(store->rename(last.id, "D"));  // shorter always fits

    const size_t before = store->themes().size();
    const auto large = std::find_if(store->themes().begin(), store->themes().end(),
                                    [](const SavedTheme& t) { return t.widgets.size() > 1; });
    ASSERT_NE(large, store->themes().end());
    store->remove(large->id);
    EXPECT_TRUE(ThemeFiles::importFile(largeFile, *store).imported);
    expectReadable(before);
}

// Any change that would make the file larger than the next start reads is refused and not held:
// the file stays the last good one, and later changes are written as before.
TEST(UserDefaults, AChangeThatWouldMakeTheFileUnreadableIsRefused) {
    test::ScopedDefaults defaults;
    UserDefaults& d = defaults.store();
    ASSERT_TRUE(d.set("widgets.v2", kWidgets));
    QStringList failures;
    QObject::connect(&d, &UserDefaults::writeFailed, [&](const QString& why) { failures << why; });
    struct Case {
        const char* name;
        QChar fill;
        std::function<qint64(qint64)> length;  // of the text, from the length that fills the file as plain text
        bool kept;
    } cases[] = {
        {"plain text to the last byte", 'x', [](qint64 plain) { return plain; }, true},
        {"one byte more", 'x', [](qint64 plain) { return plain + 1; }, false},
        {"quotes, escaped to twice their length", '"', [](qint64 plain) { return plain / 2 + 1; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        failures.clear();
        d.remove("big");
        const QByteArray good = *test::fileBytes(d.filePath());
        // "big":"…", with its comma
        const qint64 plain = d.room() - qint64(sizeof("\"big\":\"\",") - 1);
        EXPECT_EQ(d.set("big", QString(c.length(plain), c.fill)), c.kept);
        EXPECT_EQ(d.contains("big"), c.kept);
        const QByteArray now = *test::fileBytes(d.filePath());
        EXPECT_LE(now.size(), UserDefaults::maxFileBytes);
        if (!c.kept) {
            EXPECT_EQ(now, good);
            ASSERT_EQ(failures.size(), 1);
            EXPECT_TRUE(failures.front().contains("32 MB")) << failures.front().toStdString();
        }
        UserDefaults next(d.filePath());
        EXPECT_FALSE(next.fileUnreadable());
        EXPECT_EQ(next.stringValue("widgets.v2"), kWidgets);
        EXPECT_EQ(next.contains("big"), c.kept);
        EXPECT_TRUE(d.remove("big"));
        EXPECT_TRUE(d.set("later", c.name));
        next.reload();
        EXPECT_EQ(next.stringValue("later"), QString(c.name));
    }
}

// A list written by hand is written back in full form, which can take more room than it does now:
// the room is counted as it will be written, so a desktop that would not fit then is refused as it
// is read, with its alert, rather than lost at the write.
TEST_F(SavedDesktopRoom, AListWrittenByHandIsCountedAsItWillBeWritten) {
    QJsonArray widgets;
    for (int i = 0; i < 5000; ++i)
        widgets.append(QJsonObject{{"config", QJsonObject{{"id", uuidText(QUuid::createUuid())}, {"kind", "clock"}, {"skin", "glass"},
                                                          {"scale", "small"}, {"origin", QJsonArray{i, i}}}},
                                   {"fx", 0.5},
                                   {"fy", 0.5}});
    const QByteArray byHand = QJsonDocument(QJsonObject{{"id", uuidText(QUuid::createUuid())}, {"name", "By hand"},
                                                        {"created", 757382400}, {"widgets", widgets}})
                                  .toJson(QJsonDocument::Compact);
    const qint64 asStored = UserDefaults::storedSize(QString::fromUtf8(byHand)) - 1;
    const qint64 asWritten = ThemeStore::storedBytes(*SavedTheme::fromJson(QJsonDocument::fromJson(byHand).object()));
    const qint64 large = ThemeStore::storedBytes(largestDesktop());
    ASSERT_GT(asWritten - asStored, large);
    // Room for the largest desktop as the list is stored now, none once it is written in full.
    QByteArray list = "[" + byHand;
    qint64 stored = UserDefaults::storedSize(QStringLiteral("[]")) + asStored;
    const SavedTheme largest = largestDesktop();
    for (; stored + 2 * large <= ThemeStore::maxStoredBytes; stored += large) list += ',' + largest.encoded();
    ASSERT_TRUE(defaults.store().set(ThemeStore::key, QString::fromUtf8(list + ']')));
    store = std::make_unique<ThemeStore>(&defaults.store());
    const size_t before = store->themes().size();
    const QByteArray file = *test::fileBytes(defaults.store().filePath());

    ImportQueue queue(store.get());
    std::vector<ThemeFiles::Alert> alerts;
    QObject::connect(&queue, &ImportQueue::alert, [&](const ThemeFiles::Alert& a) { alerts.push_back(a); });
    std::vector<RefusedFile> refused;
    queue.add({QFile::encodeName(largeFile)}, [&](const std::vector<RefusedFile>& r) { refused = r; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return queue.pending() == 0; }, 10000));
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused.front().reason, ThemeFiles::fullReason);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts.front().informativeText, ThemeStore::fullText);
    EXPECT_EQ(store->themes().size(), before);
    EXPECT_EQ(test::fileBytes(defaults.store().filePath()), file);
}
