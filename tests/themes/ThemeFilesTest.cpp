#include "main/core/ThemeAccent.h"
#include "main/themes/Composition.h"
#include "main/themes/ThemeFiles.h"
#include "main/themes/ThemeStore.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>
#include <cstring>
#include <map>
#include <sys/stat.h>

using namespace kb;

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Private defaults, an empty accent table and a fixed clock for one test.
class ThemeFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ThemeAccent::reload();
        Clock::setShared(&clock);
        store = std::make_unique<ThemeStore>(&defaults.store());
    }
    void TearDown() override {
        Clock::setShared(nullptr);
        ThemeAccent::reload();
    }
    QString path(const QString& name) const { return defaults.dir() + '/' + name; }

    test::ScopedDefaults defaults;
    FixedClock clock{QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC)};
    std::unique_ptr<ThemeStore> store;
};

SavedTheme sampleTheme() {
    std::vector<SavedWidget> ws;
    WidgetConfig clock(WidgetKind::clock, Skin::glass, WidgetScale::large, {120, 640});
    clock.timeZone = "Asia/Tokyo";
    clock.city = "Tokyo";
    clock.fit = 0.75;
    ws.push_back({clock, 0.0637, 0.094});
    WidgetConfig photo(WidgetKind::photo, Skin::mono, WidgetScale::medium, {1400, 100});
    photo.photoFolder = "/home/someone/Pictures/private";
    photo.countdownDate = QDateTime(QDate(2027, 1, 1), QTime(0, 0), Qt::UTC);
    ws.push_back({photo, 1.08, -0.5});
    return SavedTheme::make("Work desk", Skin::glass, ws);
}

}  // namespace

TEST_F(ThemeFilesTest, ExportWritesSortedKeysAccentsOfUsedSkinsAndNoPhotoFolders) {
    ThemeAccent::shared().set(QColor(0x33, 0x66, 0xFF), Skin::glass);
    ThemeAccent::shared().set(QColor(0x10, 0x20, 0x30), Skin::paper);
    const SavedTheme theme = sampleTheme();
    const QString file = path("desk.kestrelboard");
    ASSERT_TRUE(ThemeFiles::exportTo(theme, file).ok);
    const QByteArray text = readAll(file);

    // Sorted at every level, four-space indentation.
    auto before = [&](const char* a, const char* b) { return text.indexOf(a) >= 0 && text.indexOf(a) < text.indexOf(b); };
    EXPECT_TRUE(text.startsWith("{\n    \"accents\": {\n        \"glass\": \"#3366FF\"\n    },\n    \"format\""));
    EXPECT_TRUE(before("\"format\"", "\"theme\"") && before("\"theme\"", "\"version\": 1\n}"));
    EXPECT_TRUE(before("\"created\"", "\"id\"") && before("\"id\"", "\"name\"") && before("\"name\"", "\"wallpaper\"") &&
                before("\"wallpaper\"", "\"widgets\""));
    EXPECT_TRUE(before("\"config\"", "\"fx\"") && before("\"backdrop\"", "\"border\"") && before("\"city\"", "\"countdownDate\""));
    EXPECT_FALSE(text.contains("photoFolder"));
    EXPECT_FALSE(text.contains("\"paper\"")) << text.toStdString();

    // The saved desktop keeps its id and date in the file and is not changed by exporting.
    const auto env = QJsonDocument::fromJson(text).object();
    EXPECT_EQ(env.value("theme").toObject().value("id").toString(), uuidText(theme.id));
    EXPECT_EQ(env.value("theme").toObject().value("created").toDouble(), referenceSeconds(theme.created));
    EXPECT_TRUE(theme.widgets[1].config.photoFolder);

    // No override for any used skin: no "accents" key at all.
    ThemeAccent::shared().set(std::nullopt, Skin::glass);
    ASSERT_TRUE(ThemeFiles::exportTo(theme, file).ok);
    EXPECT_FALSE(readAll(file).contains("accents"));

    // A destination that cannot be written reports why and leaves the earlier file alone.
    const QByteArray earlier = readAll(file);
    const auto failed = ThemeFiles::exportTo(theme, path("missing/folder/x.kestrelboard"));
    EXPECT_FALSE(failed.ok);
    EXPECT_FALSE(failed.error.isEmpty());
    EXPECT_FALSE(ThemeFiles::exportTo(theme, defaults.dir()).ok);  // a directory
    // A named pipe stays one: nothing but a regular file or a new name is written.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.kestrelboard")).constData(), 0600), 0);
    const auto onPipe = ThemeFiles::exportTo(theme, path("pipe.kestrelboard"));
    EXPECT_FALSE(onPipe.ok);
    EXPECT_TRUE(onPipe.error.contains("not a regular file")) << onPipe.error.toStdString();
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(path("pipe.kestrelboard")).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(readAll(file), earlier);

    // On a full disk (the file fits Qt's write buffer, so only the flush fails): no empty file.
    {
        test::FileSizeLimit full(16);
        const auto onFullDisk = ThemeFiles::exportTo(theme, file);
        EXPECT_FALSE(onFullDisk.ok);
        EXPECT_FALSE(onFullDisk.error.isEmpty());
        EXPECT_FALSE(ThemeFiles::exportTo(theme, path("fresh.kestrelboard")).ok);
    }
    EXPECT_EQ(readAll(file), earlier);
    EXPECT_FALSE(QFileInfo::exists(path("fresh.kestrelboard")));
}

// Export, import, normalise the desktop's id and date, export again: the same bytes.
TEST_F(ThemeFilesTest, ExportImportRoundTrip) {
    ThemeAccent::shared().set(QColor(0x33, 0x66, 0xFF), Skin::glass);
    SavedTheme theme = sampleTheme();
    theme.widgets[1].config.photoFolder.reset();  // never travels
    const QString first = path("first.kestrelboard"), second = path("second.kestrelboard");
    ASSERT_TRUE(ThemeFiles::exportTo(theme, first).ok);

    ThemeAccent::shared().set(std::nullopt, Skin::glass);
    const auto result = ThemeFiles::importFile(first, *store);
    ASSERT_TRUE(result.imported);
    EXPECT_FALSE(result.alert);
    ASSERT_EQ(store->themes().size(), 1u);
    SavedTheme imported = store->themes()[0];
    EXPECT_EQ(imported.id, result.id);
    EXPECT_NE(imported.id, theme.id);
    EXPECT_EQ(imported.created, clock.now().toUTC());
    EXPECT_EQ(ThemeAccent::hexOverrides(), (QJsonObject{{"glass", "#3366FF"}}));  // applied again

    imported.id = theme.id;
    imported.created = theme.created;
    ASSERT_TRUE(ThemeFiles::exportTo(imported, second).ok);
    EXPECT_EQ(readAll(second), readAll(first));

    // The store keeps it across a reload, and a second import is a second entry, named apart.
    ASSERT_TRUE(ThemeFiles::importFile(first, *store).imported);
    ThemeStore reread(&defaults.store());
    ASSERT_EQ(reread.themes().size(), 2u);
    EXPECT_NE(reread.themes()[0].id, reread.themes()[1].id);
    EXPECT_EQ(reread.themes()[0].name, "Work desk 2");
    EXPECT_EQ(reread.themes()[1].name, "Work desk");
    // Files read together are named apart from each other too.
    const auto twice = ThemeFiles::importFiles({first, first}, *store);
    ASSERT_TRUE(twice[0].imported && twice[1].imported);
    ASSERT_EQ(store->themes().size(), 4u);
    EXPECT_EQ(store->themes()[0].name, "Work desk 4");
    EXPECT_EQ(store->themes()[1].name, "Work desk 3");
}

TEST_F(ThemeFilesTest, ImportMakesUntrustedContentSafe) {
    const QString file = test::fixture("themes/crafted.kestrelboard");
    const auto result = ThemeFiles::importFile(file, *store);
    ASSERT_TRUE(result.imported);  // version 7 reads like 1; unknown keys are ignored
    const SavedTheme& t = store->themes().at(0);
    EXPECT_EQ(t.name, "<img src=\"file:///etc/passwd\">Evil Name");  // literal text, controls and bidi controls gone
    EXPECT_EQ(t.created, clock.now().toUTC());
    ASSERT_EQ(t.widgets.size(), 1u);
    const WidgetConfig& c = t.widgets[0].config;
    EXPECT_FALSE(c.photoFolder);
    EXPECT_FALSE(c.display);
    EXPECT_FALSE(c.displayOffset);
    EXPECT_EQ(c.fit, 1.0);
    EXPECT_EQ(c.opacity, 0.0);
    EXPECT_EQ(c.origin, QPointF(ThemeFiles::maxCoordinate, -ThemeFiles::maxCoordinate));
    EXPECT_EQ(c.photoInterval, ThemeFiles::maxPhotoInterval);
    EXPECT_EQ(c.city, "<b>Bold</b>city");
    EXPECT_EQ(c.timeZone, "Europe/Oslo[31m");
    EXPECT_EQ(t.widgets[0].fx, ThemeFiles::maxFraction);
    EXPECT_EQ(t.widgets[0].fy, -ThemeFiles::maxFraction);
    // Only entries that name a skin and hold a colour change an override.
    EXPECT_EQ(ThemeAccent::hexOverrides(), (QJsonObject{{"glass", "#112233"}}));

    // A vanishing shrink factor would leave a widget without size.
    const QByteArray tiny = readAll(test::fixture("themes/desk.kestrelboard")).replace("\"fit\": 0.9", "\"fit\": 1e-300");
    const auto contents = ThemeFiles::decode(tiny);
    ASSERT_TRUE(contents);
    EXPECT_EQ(contents->theme.widgets[1].config.fit, Composition::minimumFit);
    EXPECT_EQ(contents->theme.widgets[1].config.size(), QSizeF(21, 21));  // 170 × 1.25 × 0.1, rounded
}

// Files that are no theme file, break a limit or are no regular file: the one alert, nothing changed.
TEST_F(ThemeFilesTest, HostileFilesFailCleanly) {
    const QByteArray desk = readAll(test::fixture("themes/desk.kestrelboard"));
    ASSERT_FALSE(desk.isEmpty());
    ASSERT_TRUE(ThemeFiles::decode(desk));

    auto replaced = [&](const char* from, const char* to) {
        QByteArray b = desk;
        EXPECT_TRUE(b.contains(from)) << from;
        return b.replace(from, to);
    };
    auto minimalWidgets = [](int n) {
        QByteArray w = "{\"config\":{\"kind\":\"cpu\",\"origin\":[0,0]},\"fx\":0,\"fy\":0}";
        QByteArray list;
        for (int i = 0; i < n; ++i) list += (i ? "," : "") + w;
        return "{\"format\":\"Kestrelboard Theme\",\"version\":1,\"theme\":{\"id\":"
               "\"0F8A3C2E-6B1D-4E8F-9A2B-3C4D5E6F7A8B\",\"name\":\"n\",\"created\":0,\"widgets\":[" +
               list + "]}}";
    };
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case documents[] = {
        {"format in other letter case", replaced("Kestrelboard Theme", "kestrelboard theme")},
        {"no format", replaced("\"format\": \"Kestrelboard Theme\",", "")},
        {"no version", replaced(",\n    \"version\": 1\n", "\n")},
        {"fractional version", replaced("\"version\": 1\n", "\"version\": 1.5\n")},
        {"version as text", replaced("\"version\": 1\n", "\"version\": \"1\"\n")},
        {"huge version", replaced("\"version\": 1\n", "\"version\": 1e300\n")},
        {"wallpaper names no skin", replaced("\"wallpaper\": \"glass\"", "\"wallpaper\": \"Glass\"")},
        {"unknown widget kind", replaced("\"kind\": \"cpu\"", "\"kind\": \"toaster\"")},
        {"short origin", replaced("\"origin\": [900, 400]", "\"origin\": [900]")},
        {"fractional photo interval", replaced("\"photoInterval\": 30", "\"photoInterval\": 30.5")},
        {"fraction as text", replaced("\"fx\": 0.5", "\"fx\": \"0.5\"")},
        {"name as number", replaced("\"name\": \"Work desk\"", "\"name\": 42")},
        {"created as text", replaced("\"created\": 757382400.5", "\"created\": \"yesterday\"")},
        {"accent as number", replaced("\"mono\": \"#E0A030\"", "\"mono\": 14721072")},
        {"accents as text", replaced("\"accents\": {\n        \"glass\": \"#3366FF\",\n        \"mono\": \"#E0A030\"\n    }",
                                     "\"accents\": \"#3366FF\"")},
        {"truncated", desk.left(desk.size() / 2)},
        {"empty", ""},
        {"binary", QByteArray("PK\x03\x04\x00\xff\xfe", 7)},
        {"a list", "[" + desk + "]"},
        {"plain JSON", "{\"theme\": {}, \"hello\": \"world\"}"},
        {"deep nesting", QByteArray(100000, '[')},
        {"10 000 widgets", minimalWidgets(10000)},
        {"one widget over the cap", minimalWidgets(ThemeFiles::maxWidgets + 1)},
    };
    QStringList paths;
    for (const Case& c : documents) {
        const QString p = path(QString::fromLatin1(c.name).replace(' ', '-') + ".kestrelboard");
        ASSERT_TRUE(writeFile(p, c.bytes)) << c.name;
        paths << p;
    }
    // Not regular files, or too large to read.
    const QString huge = path("50MB.kestrelboard");
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(50LL * 1024 * 1024));  // sparse: costs no disk
    }
    const QString folder = path("folder.kestrelboard");
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString zero = path("zero.kestrelboard");
    ASSERT_TRUE(QFile::link("/dev/zero", zero));
    const QString fifo = path("fifo.kestrelboard");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // A file that cannot be read says why; one that was read but holds no theme gets the one text.
    const std::map<QString, QString> unread = {
        {huge, "The file couldn't be read: larger than 2 MB."},
        {folder, "The file couldn't be read: not a regular file."},
        {zero, "The file couldn't be read: not a regular file."},
        {fifo, "The file couldn't be read: not a regular file."},
        {path("missing.kestrelboard"), "The file couldn't be read: " + QString::fromLocal8Bit(std::strerror(ENOENT)) + "."},
    };
    for (const auto& [file, text] : unread) paths << file;

    for (const QString& p : paths) {
        SCOPED_TRACE(p.toStdString());
        const auto r = ThemeFiles::importFile(p, *store);
        EXPECT_FALSE(r.imported);
        ASSERT_TRUE(r.alert);
        EXPECT_EQ(r.alert->text, ThemeFiles::failureAlert(p).text);
        const auto it = unread.find(p);
        EXPECT_EQ(r.alert->informativeText,
                  it != unread.end() ? it->second : "It isn't a Kestrelboard theme file, or it was made by a newer version.");
    }
    EXPECT_TRUE(store->themes().empty());
    EXPECT_FALSE(defaults.store().contains(ThemeStore::key));
    EXPECT_TRUE(ThemeAccent::hexOverrides().isEmpty());

    // At the cap exactly, and through a link to a regular file, a file imports.
    const QString atCap = path("at-cap.kestrelboard");
    ASSERT_TRUE(writeFile(atCap, minimalWidgets(ThemeFiles::maxWidgets)));
    const QString link = path("link.kestrelboard");
    ASSERT_TRUE(QFile::link(test::fixture("themes/desk.kestrelboard"), link));
    EXPECT_TRUE(ThemeFiles::importFile(atCap, *store).imported);
    EXPECT_TRUE(ThemeFiles::importFile(link, *store).imported);
}

TEST_F(ThemeFilesTest, SeveralFilesEachSucceedOrFailOnTheirOwn) {
    const QString broken = path("broken.kestrelboard");
    ASSERT_TRUE(writeFile(broken, "{"));
    const QString desk = test::fixture("themes/desk.kestrelboard");
    const QString crafted = test::fixture("themes/crafted.kestrelboard");
    int writes = 0;
    QObject::connect(&defaults.store(), &UserDefaults::changed, [&](const QString& key) { writes += key == ThemeStore::key; });
    const auto results = ThemeFiles::importFiles({desk, broken, crafted}, *store);
    EXPECT_EQ(writes, 1);  // the store can be megabytes: written once for all of them
    ASSERT_EQ(results.size(), 3u);
    EXPECT_TRUE(results[0].imported);
    EXPECT_FALSE(results[1].imported);
    EXPECT_TRUE(results[1].alert);
    EXPECT_TRUE(results[2].imported);
    ASSERT_EQ(store->themes().size(), 2u);
    EXPECT_EQ(store->themes()[0].id, results[2].id);  // newest first
    EXPECT_EQ(store->themes()[1].name, "Work desk");
    // Accents of both files applied, the later one winning.
    EXPECT_EQ(ThemeAccent::hexOverrides(), (QJsonObject{{"glass", "#112233"}, {"mono", "#E0A030"}}));
}

TEST(ThemeFileNames, ProposedNamesAndAlertTexts) {
    struct Case {
        QString name;
        QString file;
    } cases[] = {
        {"Work desk", "Work desk.kestrelboard"},
        {"Home/Office", "HomeOffice.kestrelboard"},
        {"../../etc/passwd", "etcpasswd.kestrelboard"},
        {"C:\\Users\\x", "CUsersx.kestrelboard"},
        {".hidden", "hidden.kestrelboard"},
        {"  spaced  ", "spaced.kestrelboard"},
        {"line\nbreak\u0000", "line break.kestrelboard"},
        {"", "My Theme.kestrelboard"},
        {"///", "My Theme.kestrelboard"},
        {"-rf", "rf.kestrelboard"},
        {"--help me", "help me.kestrelboard"},
        {"Desk\u202Egpj.exe", "Deskgpj.exe.kestrelboard"},
        {"\u2067Desk\u2069\u200F", "Desk.kestrelboard"},
    };
    for (const Case& c : cases) EXPECT_EQ(ThemeFiles::proposedFileName(c.name), c.file) << c.name.toStdString();
    const QString longName = QString(300, QChar(0x00E9));  // two bytes each in UTF-8
    const QString proposed = ThemeFiles::proposedFileName(longName);
    EXPECT_LE(proposed.toUtf8().size(), 255);
    EXPECT_TRUE(proposed.endsWith(".kestrelboard"));

    // An imported desktop's name beside the names already saved.
    const QSet<QString> taken{"Desk", "Desk 2", "Desk 5", "Studio 9", "", "2", QString(256, 'x')};
    const std::pair<QString, QString> named[] = {
        {"Home", "Home"},          // free: kept
        {"Desk", "Desk 3"},        // the first free number
        {"Desk 2", "Desk 3"},      // counts on from its own number
        {"Desk 5", "Desk 6"},
        {"Studio 9", "Studio 10"},
        {"", "3"},                 // "2" is taken
        {QString(256, 'x'), QString(254, 'x') + " 2"},  // cut to stay within the cap
    };
    for (const auto& [name, expected] : named) EXPECT_EQ(ThemeFiles::distinctName(name, taken), expected) << name.toStdString();

    const auto alert = ThemeFiles::failureAlert("/tmp/x/<img src=x>My theme.kestrelboard");
    EXPECT_EQ(alert.text, QString::fromUtf8("Couldn't open \u201C<img src=x>My theme.kestrelboard\u201D"));
    EXPECT_EQ(ThemeFiles::failureAlert(QString::fromUtf8("/tmp/Desk\u202Edraoblertsek.exe")).text,
              QString::fromUtf8("Couldn't open \u201CDeskdraoblertsek.exe\u201D"));
    EXPECT_EQ(ThemeFiles::exportMessage("Desk"),
              QString::fromUtf8("Export \u201CDesk\u201D to share it or move it to another computer."));
}
