// Theme files opened with the application: read between other work of the event loop, at most
// ImportQueue::capacity waiting, every refused file reported with its reason and its alert, the
// sender answered before the store is written, and the store written once for what was read.
#include "main/core/ThemeAccent.h"
#include "main/themes/ImportQueue.h"
#include "main/themes/ThemeStore.h"
#include "platform/UserDefaults.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kb;

namespace {
struct Outcome {
    bool done = false;
    std::vector<RefusedFile> refused;
    size_t storedWhenAnswered = 0;
};

// Counts the writes of the saved desktops.
struct StoreWrites {
    int count = 0;
    explicit StoreWrites(UserDefaults& defaults) {
        QObject::connect(&defaults, &UserDefaults::changed, [this](const QString& key) { count += key == ThemeStore::key; });
    }
};
}  // namespace

TEST(ImportQueue, EveryRefusedFileIsReportedAndTheRestImported) {
    test::ScopedDefaults defaults;
    ThemeAccent::reload();
    ThemeStore store(&defaults.store());
    const QByteArray d = QFile::encodeName(defaults.dir());
    const QByteArray theme = QFile::encodeName(test::fixture("themes/desk.kestrelboard"));
    const QByteArray valid = d + "/caf\xe9.kestrelboard";  // a name that is not UTF-8
    struct Unlink {
        QByteArray path;
        ~Unlink() { ::unlink(path.constData()); }  // QTemporaryDir cannot spell the name
    } cleanup{valid};
    {
        QFile source(QFile::decodeName(theme));
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        const QByteArray bytes = source.readAll();
        FILE* out = std::fopen(valid.constData(), "wb");  // by its bytes: the name has no QString form
        ASSERT_NE(out, nullptr);
        ASSERT_EQ(std::fwrite(bytes.constData(), 1, bytes.size(), out), static_cast<size_t>(bytes.size()));
        std::fclose(out);
    }
    ASSERT_EQ(::mkfifo(d + "/fifo.kestrelboard", 0600), 0);
    ASSERT_EQ(::mkdir(d + "/folder.kestrelboard", 0700), 0);
    ASSERT_EQ(::symlink("/dev/null", d + "/device.kestrelboard"), 0);
    ASSERT_EQ(::symlink(d + "/gone", d + "/dangling.kestrelboard"), 0);
    ASSERT_EQ(::symlink(d + "/loop.kestrelboard", d + "/loop.kestrelboard"), 0);
    QFile broken(defaults.dir() + "/broken.kestrelboard");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("{");
    broken.close();

    struct Case {
        QByteArray file;
        const char* reason;  // part of it; nullptr: imported
    } cases[] = {
        {valid, nullptr},
        {d + "/fifo.kestrelboard", "not a regular file"},
        {d + "/folder.kestrelboard", "not a regular file"},
        {d + "/device.kestrelboard", "not a regular file"},
        {d + "/dangling.kestrelboard", "No such file"},
        {d + "/loop.kestrelboard", "symbolic links"},
        {d + "/broken.kestrelboard", "not a Kestrelboard theme file"},
        {theme, nullptr},
    };
    QList<QByteArray> files;
    for (const Case& c : cases) files << c.file;

    ImportQueue queue(&store);
    QStringList alerts;
    QObject::connect(&queue, &ImportQueue::alert, [&](const ThemeFiles::Alert& a) { alerts << a.text; });
    int imported = 0;  // announced, so the main window can show My Themes
    QObject::connect(&queue, &ImportQueue::imported, [&] { ++imported; });
    StoreWrites writes(defaults.store());
    Outcome outcome;
    queue.add(files, [&](const std::vector<RefusedFile>& refused) { outcome = {true, refused, store.themes().size()}; });
    EXPECT_TRUE(store.themes().empty());  // nothing is imported before the event loop runs
    ASSERT_TRUE(QTest::qWaitFor([&] { return imported > 0; }, 10000));

    ASSERT_TRUE(outcome.done);
    EXPECT_EQ(outcome.storedWhenAnswered, 0u);  // the sender does not wait for the store's write
    ASSERT_EQ(store.themes().size(), 2u);
    EXPECT_EQ(imported, 1);
    EXPECT_EQ(writes.count, 1);
    size_t next = 0;
    for (const Case& c : cases) {
        if (!c.reason) continue;
        SCOPED_TRACE(c.file.toStdString());
        ASSERT_LT(next, outcome.refused.size());
        EXPECT_EQ(outcome.refused[next].path, c.file);
        EXPECT_TRUE(outcome.refused[next].reason.contains(c.reason)) << outcome.refused[next].reason.toStdString();
        EXPECT_EQ(alerts.value(static_cast<qsizetype>(next)), ThemeFiles::failureAlert(QFile::decodeName(c.file)).text);
        ++next;
    }
    EXPECT_EQ(outcome.refused.size(), next);
    EXPECT_EQ(alerts.size(), static_cast<qsizetype>(next));
    ThemeAccent::reload();
}

TEST(ImportQueue, ManyFilesAtOnceAreCappedAndStoredWithOneWrite) {
    test::ScopedDefaults defaults;
    ThemeAccent::reload();
    ThemeStore store(&defaults.store());
    const QByteArray theme = QFile::encodeName(test::fixture("themes/desk.kestrelboard"));
    const int sent = 300;
    QList<QByteArray> files(sent, theme);

    ImportQueue queue(&store);
    QStringList alerts;
    QObject::connect(&queue, &ImportQueue::alert, [&](const ThemeFiles::Alert& a) { alerts << a.text + " / " + a.informativeText; });
    Outcome outcome;
    queue.add(files, [&](const std::vector<RefusedFile>& refused) { outcome = {true, refused, store.themes().size()}; });
    EXPECT_EQ(queue.pending(), ImportQueue::capacity);
    // The count of refused files is told at once, in one alert.
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0], "250 theme files weren't opened / Kestrelboard opens up to 50 theme files at a time. "
                         "Open the others once these are in My Themes.");

    // However many were read, the store is written once, after the sender has its answer; the
    // accents the files carry are written once too.
    StoreWrites writes(defaults.store());
    int accentWrites = 0;
    QObject::connect(&defaults.store(), &UserDefaults::changed, [&](const QString& key) { accentWrites += key == "themeAccents"; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.done && queue.pending() == 0; }, 30000));
    EXPECT_EQ(outcome.storedWhenAnswered, 0u);
    EXPECT_EQ(writes.count, 1);
    EXPECT_EQ(accentWrites, 1);
    EXPECT_EQ(store.themes().size(), static_cast<size_t>(ImportQueue::capacity));
    ASSERT_EQ(outcome.refused.size(), static_cast<size_t>(sent - ImportQueue::capacity));
    EXPECT_TRUE(outcome.refused.front().reason.contains("too many files")) << outcome.refused.front().reason.toStdString();
    EXPECT_EQ(alerts.size(), 1);
    ThemeAccent::reload();
}
