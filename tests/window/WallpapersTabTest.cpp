// The Wallpapers tab: which tile is current, the lists' rules for adding and removing own
// pictures, the thumbnails of picture files, and the tab's sections and actions.
#include "main/core/AppSettings.h"
#include "main/settings/AppPalette.h"
#include "main/wallpapers/WallpaperCache.h"
#include "main/window/WallpapersTab.h"
#include "tests/support/KeptPictures.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace kb {
namespace {

using WallpapersModel::Entry;
using WallpapersModel::Lists;

// Two kinds of test share this code. The first ones call list building and picture decoding
// directly, while the later ones drive a real WallpapersTab whose shared WallpaperActions
// callbacks are replaced by the RecordedActions fake. There an applied picture is noted in calls
// and set as the desktop at once, but what the tab can read follows only on a later turn of the
// event loop, so a test waits with answered() before it looks at the marks. The fake must exist
// before the tab is made and outlive it. Marks are compared as whole title vectors, so a second
// marked tile fails as surely as a missing one.
std::vector<QString> currentTitles(const Lists& l) {
    std::vector<QString> out;
    for (const auto* list : {&l.skins, &l.extras, &l.own})
        for (const Entry& e : *list)
            if (e.isCurrent) out.push_back(e.title);
    return out;
}

TEST(WallpapersModel, CurrentTileFollowsTheMainScreensPicture) {
    const QStringList extras = {"/res/Wallpapers/Extras/Dunes.jpg", "/res/Wallpapers/Extras/Fjord.png"};
    const QStringList own = {"/home/u/Pictures/cat.photo.jpg", "/home/u/Pictures/sea.png"};
    // Maps a shipped extra to its copy: /res/Wallpapers/Extras/Fjord.png becomes
    // /data/Wallpapers/extra-Fjord.png. An extra is current only when the path equals that copy,
    // which is why the shipped path itself marks nothing below.
    const auto installed = [](const QString& e) { return "/data/Wallpapers/extra-" + QFileInfo(e).fileName(); };
    struct Case {
        const char* name;
        std::optional<QString> path;
        std::optional<Skin> skin;
        std::vector<QString> current;
    };
    // A generated skin file is matched through the skin passed beside it, the other rows by path
    // alone. The own picture's path has to be cleaned before comparing:
    // /home/u/Pictures/../Pictures/./sea.png becomes /home/u/Pictures/sea.png.
    const std::vector<Case> table = {
        {"nothing known", std::nullopt, std::nullopt, {}},
        {"a skin's generated file", "/data/Wallpapers/polar-r16-1440x900.png", Skin::polar, {"Polar"}},
        {"an extra's installed copy", "/data/Wallpapers/extra-Fjord.png", std::nullopt, {"Fjord"}},
        {"not the extra as shipped", "/res/Wallpapers/Extras/Fjord.png", std::nullopt, {}},
        {"an own picture, standardized", "/home/u/Pictures/../Pictures/./sea.png", std::nullopt, {"sea"}},
        {"another file", "/tmp/x.png", std::nullopt, {}},
    };
    for (const auto& c : table) {
        const Lists l = WallpapersModel::lists(c.path, c.skin, extras, own, installed);
        EXPECT_EQ(currentTitles(l), c.current) << c.name;
        EXPECT_EQ(l.skins.size(), 30u);
        EXPECT_EQ(l.skins[0].title, "Paper");
        // Asserted rather than expected, because the next line indexes into the list.
        ASSERT_EQ(l.extras.size(), 2u);
        EXPECT_EQ(l.extras[0].title, "Dunes");
        EXPECT_EQ(l.own[0].title, "cat.photo") << "the name without its last extension";
    }
    EXPECT_TRUE(WallpapersModel::lists(std::nullopt, std::nullopt, {}, {}, installed).extras.empty());
}

TEST(WallpapersModel, AddingSkipsKnownPathsAndRemovingDropsEveryCopy) {
    // The known paths keep their places and new ones follow in the order chosen. Here /a is
    // skipped as already listed and the second /c as already added, which leaves /a, /b, /c, /d.
    EXPECT_EQ(WallpapersModel::added({"/a", "/b"}, {"/c", "/a", "/d", "/c"}), QStringList({"/a", "/b", "/c", "/d"}));
    EXPECT_EQ(WallpapersModel::added({}, {"/x", "/y", "/z"}), QStringList({"/x", "/y", "/z"}));
    EXPECT_EQ(WallpapersModel::removed({"/a", "/b", "/a"}, "/a"), QStringList({"/b"}));
    // Removing a path that is not listed leaves the list as it was.
    EXPECT_EQ(WallpapersModel::removed({"/a"}, "/q"), QStringList({"/a"}));
}

TEST(CustomThumbnails, DecodesUprightAndSmallOnlyFromRegularFiles) {
    QTemporaryDir dir;
    QImage wide(1600, 400, QImage::Format_RGB32);
    wide.fill(Qt::red);
    // Turned a quarter by its orientation tag: upright it is tall.
    QImageWriter writer(dir.filePath("turned.jpg"));
    // The writer stores the turn as a tag and leaves the pixels lying at 1600 × 400, so only a
    // reader that applies the tag sees a tall picture.
    writer.setTransformation(QImageIOHandler::TransformationRotate90);
    ASSERT_TRUE(writer.write(wide));
    const QImage turned = CustomThumbnails::decode(dir.filePath("turned.jpg"));
    // Upright the picture is 400 × 1600, and halving it brings the long side to 800 and the short
    // one to 200. A result of 800 × 200 would mean the tag was ignored.
    EXPECT_EQ(turned.size(), QSize(200, 800));

    QImage small(300, 200, QImage::Format_RGB32);
    small.fill(Qt::blue);
    ASSERT_TRUE(small.save(dir.filePath("small.png")));
    EXPECT_EQ(CustomThumbnails::decode(dir.filePath("small.png")).size(), QSize(300, 200)) << "never enlarged";

    // Opening a FIFO for reading normally blocks until something opens it for writing, so a
    // decoder that tried would hang here. The .png ending makes sure the name alone gives no
    // reason to refuse it.
    ASSERT_EQ(mkfifo(dir.filePath("pipe.png").toLocal8Bit().constData(), 0600), 0);
    EXPECT_TRUE(CustomThumbnails::decode(dir.filePath("pipe.png")).isNull()) << "a FIFO is never opened";
    EXPECT_TRUE(CustomThumbnails::decode(dir.filePath("missing.png")).isNull());
    EXPECT_TRUE(CustomThumbnails::decode(dir.path()).isNull());
    // The ending promises a picture but the content is none, so this regular file fails in the
    // reader and not in the file type check.
    test::writeBytes(dir.filePath("text.png"), "not a picture");
    EXPECT_TRUE(CustomThumbnails::decode(dir.filePath("text.png")).isNull());

    // The cache makes each once, off this thread, and keeps failures.
    CustomThumbnails thumbnails;
    // The first request finds nothing ready and returns nullopt, which means "not known yet".
    // Asking again in the wait below runs the event loop until the result has come in.
    EXPECT_EQ(thumbnails.image(dir.filePath("small.png")), std::nullopt);
    EXPECT_TRUE(QTest::qWaitFor([&] { return thumbnails.image(dir.filePath("small.png")).has_value(); }, 5000));
    EXPECT_EQ(thumbnails.image(dir.filePath("small.png"))->size(), QSize(300, 200));
    EXPECT_EQ(thumbnails.image(dir.filePath("missing.png")), std::nullopt);
    EXPECT_TRUE(QTest::qWaitFor([&] { return thumbnails.image(dir.filePath("missing.png")).has_value(); }, 5000));
    // A failure is an optional that holds a null image. That keeps it apart from nullopt, so a
    // caller can tell a picture that cannot be shown from one still being made.
    EXPECT_TRUE(thumbnails.image(dir.filePath("missing.png"))->isNull());
}

TEST(CustomThumbnails, RefusesPicturesTooLargeToDecode) {
    QTemporaryDir dir;
    // A PNG header claiming 20000 × 20000 pixels: refused from its size alone.
    QImage tiny(1, 1, QImage::Format_RGB32);
    tiny.fill(Qt::white);
    ASSERT_TRUE(tiny.save(dir.filePath("bomb.png")));
    // The small valid file is patched in memory, so everything but the claimed size and its
    // checksum stays as the writer made it.
    QByteArray bytes = *test::fileBytes(dir.filePath("bomb.png"));
    // Writes a number with its highest byte first, as PNG stores them: 20000 is 0x4e20, so the
    // four bytes become 00 00 4e 20.
    const auto put32 = [&](int at, quint32 v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = char((v >> (24 - 8 * i)) & 0xff);
    };
    // After the 8-byte signature, the 4-byte chunk length and the 4-byte type, the width starts at
    // byte 16 and the height at byte 20.
    put32(16, 20000);
    put32(20, 20000);
    // The header's checksum over its type and data, so the reader believes the size.
    quint32 crc = 0xffffffffu;
    // Bytes 12 to 28 are the 4 bytes of type and 13 of data. The length field before them is not
    // part of the checksum, and the checksum itself starts at 29.
    for (int i = 12; i < 29; ++i) {
        crc ^= quint8(bytes[i]);
        // One bit of CRC-32 per turn. The subtraction gives all ones when the low bit is set and
        // zero otherwise, so the polynomial is mixed in only for a set bit.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    put32(29, crc ^ 0xffffffffu);
    test::writeBytes(dir.filePath("bomb.png"), bytes);
    // Proves that the reader accepts the patched header. Without this, a null result below could
    // come from a broken file instead of the size limit.
    ASSERT_EQ(QImageReader(dir.filePath("bomb.png")).size(), QSize(20000, 20000));
    EXPECT_TRUE(CustomThumbnails::decode(dir.filePath("bomb.png")).isNull());
}

// The tab's calls recorded, over a desktop that takes a picture in the background: what the
// program knows of it (`known`) follows on a later turn, as the real desktop's answers do.
struct RecordedActions {
    // Copied by the member initializer, which runs before the constructor's body puts the fake
    // callbacks in place.
    WallpaperActions saved = WallpaperActions::shared();
    QStringList calls;
    std::optional<QString> desktop;  // what the desktop shows
    std::optional<QString> known;    // what the program last heard from it
    QStringList extras;
    QStringList chosen;
    int asked = 0;
    // Counts the timers still to fire, and answered() waits for it to reach zero.
    int answersDue = 0;
    QObject alive;  // answers still due are dropped with the fake
    // The guarded pointer turns null when the watching object is destroyed, so a callback
    // belonging to a tab that is gone is passed over.
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> watchers;

    static QString skinFile(Skin s) { return "/wallpapers/" + rawValue(s) + "-r16-1440x900.png"; }
    static QString installed(const QString& e) { return "/installed/" + QFileInfo(e).fileName(); }

    // The callbacks capture this object's address, so it has to stay where it is until the
    // destructor puts the saved ones back.
    RecordedActions() {
        WallpaperActions& a = WallpaperActions::shared();
        a.applySkin = [this](Skin s, std::function<void()>) {
            calls << "skin " + rawValue(s);
            shows(skinFile(s));
        };
        a.applyExtra = [this](const QString& p) {
            calls << "extra " + p;
            shows(installed(p));
        };
        a.applyPicture = [this](const QString& p) {
            calls << "picture " + p;
            shows(p);
        };
        // Returns what was last heard and not what the desktop shows, so right after a click the
        // tab still reads the previous picture.
        a.currentPath = [this] { return known; };
        // Reads the skin back out of the name skinFile() makes: from polar-r16-1440x900.png the
        // part before the first hyphen is polar. A file outside /wallpapers belongs to no skin.
        a.currentSkin = [this]() -> std::optional<Skin> {
            if (!known || QFileInfo(*known).path() != "/wallpapers") return std::nullopt;
            return skinFromRaw(QFileInfo(*known).fileName().section('-', 0, 0));
        };
        a.extras = [this] { return extras; };
        a.installedPath = [](const QString& e) { return installed(e); };
        a.choosePictures = [this](QWidget*) { return chosen; };
        a.watchCurrent = [this](QObject* context, std::function<void()> changed) { watchers.emplace_back(context, std::move(changed)); };
        a.askCurrent = [this] {
            ++asked;
            answerLater();
        };
    }
    ~RecordedActions() { WallpaperActions::shared() = saved; }

    // The desktop is given a picture, by us or by another program; it answers later.
    void shows(const QString& path) {
        desktop = path;
        answerLater();
    }
    // Every call adds one timer. When two pictures are set before the loop runs, the first answer
    // already reads the newer one and the second finds nothing changed, so the watchers are called
    // once. The count drops before that early return, or the wait would never end.
    void answerLater() {
        ++answersDue;
        QTimer::singleShot(0, &alive, [this] {
            --answersDue;
            if (known == desktop) return;
            known = desktop;
            for (const auto& [context, changed] : watchers)
                if (context) changed();
        });
    }
    // Runs the event loop while waiting. It returns true when no answer is due and false if one is
    // still out after five seconds.
    bool answered() { return QTest::qWaitFor([this] { return answersDue == 0; }, 5000); }
};

// The titles of the tiles marked as current.
std::vector<QString> marked(const WallpapersTab& tab) {
    std::vector<QString> out;
    for (const WallpaperTile* t : tab.tiles())
        if (t->entry().isCurrent) out.push_back(t->entry().title);
    return out;
}

TEST(WallpapersTab, AddingRemovingAndApplying) {
    test::ScopedDefaults defaults;
    AppSettings::shared().reload();
    RecordedActions rec;
    AppSettings::shared().setCustomWallpapers({"/p/a.jpg"});
    // Made after the fake, so it is destroyed first and takes its child tab along before the real
    // callbacks return.
    QWidget root;
    root.resize(1000, 900);
    auto* tab = new WallpapersTab(&root);
    tab->resize(1000, 900);
    EXPECT_FALSE(tab->showsExtras());
    // Thirty skins and the one own picture.
    EXPECT_EQ(tab->tiles().size(), 31u);

    // Of the three, /p/a.jpg is already listed, so only b and c are appended behind it.
    rec.chosen = {"/p/b.jpg", "/p/a.jpg", "/p/c.jpg"};
    tab->addWallpaper();
    EXPECT_EQ(AppSettings::shared().customWallpapers(), QStringList({"/p/a.jpg", "/p/b.jpg", "/p/c.jpg"}));
    EXPECT_EQ(rec.calls, QStringList({"picture /p/b.jpg"})) << "only the first chosen is applied";
    EXPECT_EQ(tab->revision(), 1);
    ASSERT_TRUE(rec.answered());
    std::vector<WallpaperTile*> tiles = tab->tiles();
    // Thirty skins and three own pictures. The own ones start at index 30 with a, which puts b at
    // 31.
    ASSERT_EQ(tiles.size(), 33u);
    EXPECT_TRUE(tiles[31]->entry().isCurrent);
    EXPECT_EQ(tiles[31]->entry().title, "b");

    // An already listed file chosen first is still applied.
    rec.chosen = {"/p/a.jpg"};
    tab->addWallpaper();
    EXPECT_EQ(AppSettings::shared().customWallpapers().size(), 3);
    EXPECT_EQ(rec.calls.back(), "picture /p/a.jpg");
    rec.chosen = {};
    tab->addWallpaper();
    EXPECT_EQ(tab->revision(), 2) << "a cancelled panel changes nothing";

    tiles = tab->tiles();
    tiles[5]->click();
    EXPECT_EQ(rec.calls.back(), "skin classic");
    EXPECT_EQ(tab->revision(), 3);

    // The extras appear only after the tab has been set up, so the click on the first tile is what
    // makes it read them.
    rec.extras = {"/res/Extras/Dunes.jpg"};
    tab->tiles()[0]->click();
    EXPECT_TRUE(tab->showsExtras());
    tiles = tab->tiles();
    // Thirty skins, one extra and three own pictures. The extra sits between the other two groups,
    // at index 30.
    ASSERT_EQ(tiles.size(), 34u);
    tiles[30]->click();
    EXPECT_EQ(rec.calls.back(), "extra /res/Extras/Dunes.jpg");
    // The click was recorded, but the desktop's answer has not been processed yet, so the mark
    // must not have moved.
    EXPECT_FALSE(tiles[30]->entry().isCurrent);
}

// The mark follows what the desktop shows once it has answered, whichever way its picture changed:
// never on the picture set before, never on two tiles, on none for a picture the tab does not list.
TEST(WallpapersTab, MarksTheTileOfThePictureTheDesktopShows) {
    test::ScopedDefaults defaults;
    AppSettings::shared().reload();
    RecordedActions rec;
    AppSettings::shared().setCustomWallpapers({"/p/a.jpg"});
    rec.extras = {"/res/Extras/Dunes.jpg"};
    // Set and answered before the tab exists, so its first mark has to come from the known state
    // and not from a change notice.
    rec.shows(RecordedActions::skinFile(Skin::polar));
    ASSERT_TRUE(rec.answered());
    QWidget root;
    root.resize(1000, 900);
    auto* tab = new WallpapersTab(&root);
    tab->resize(1000, 900);
    root.show();
    // Finds the tile by title at the moment of the click and returns straight after it, so the
    // loop does not go on over tiles the click may have replaced.
    const auto click = [tab](const QString& title) {
        for (WallpaperTile* t : tab->tiles())
            if (t->entry().title == title) return t->click();
        ADD_FAILURE() << "no tile " << title.toStdString();
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<QString> marked;
    };
    // The steps build on one another: b, added in the second, is the own picture the last one
    // expects to find marked.
    const Step steps[] = {
        {"the tab made", [] {}, {"Polar"}},
        {"Add Wallpaper", [&] {
             rec.chosen = {"/p/b.jpg"};
             tab->addWallpaper();
         }, {"b"}},
        {"a skin's tile", [&] { click("Classic"); }, {"Classic"}},
        {"an own picture's tile", [&] { click("a"); }, {"a"}},
        {"an extra's tile", [&] { click("Dunes"); }, {"Dunes"}},
        {"a theme applied elsewhere", [&] { rec.shows(RecordedActions::skinFile(Skin::mono)); }, {"Mono"}},
        {"another program's picture", [&] { rec.shows("/elsewhere/x.png"); }, {}},
        {"the desktop changed unheard, the tab shown again", [&] {
             // Writes the field directly instead of calling shows(), so no answer is scheduled.
             // Only the question the tab asks on being shown again can bring the change in.
             rec.desktop = "/p/b.jpg";
             const int asked = rec.asked;
             tab->hide();
             tab->show();
             EXPECT_EQ(rec.asked, asked + 1) << "shown, the tab asks the desktop";
         }, {"b"}},
    };
    for (const Step& s : steps) {
        s.act();
        ASSERT_TRUE(rec.answered()) << s.what;
        EXPECT_EQ(marked(*tab), s.marked) << s.what;
    }
    // Switching tabs makes the tab anew: it starts from what is known.
    const WallpapersTab again(&root);
    EXPECT_EQ(marked(again), std::vector<QString>{"b"});
}

TEST(WallpapersTab, ApplyingKeepsTheScrollPosition) {
    test::ScopedDefaults defaults;
    AppSettings::shared().reload();
    RecordedActions rec;
    QWidget root;
    root.resize(900, 500);
    auto* tab = new WallpapersTab(&root);
    tab->resize(900, 500);
    root.show();
    // Lets the layout run, because the scroll range is not settled before that.
    QCoreApplication::processEvents();
    // Looked up afresh on each call, so the check holds even if applying a picture replaced the
    // scroll area.
    const auto bar = [tab] {
        auto* area = tab->findChild<QScrollArea*>();
        return area ? area->verticalScrollBar() : nullptr;
    };
    ASSERT_NE(bar(), nullptr);
    ASSERT_GT(bar()->maximum(), 400) << "the tiles reach far below the window";
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    // The order matters: the second case adds the own picture that the third then finds as the
    // last tile.
    const Case cases[] = {
        {"a skin low in the list", [tab] { tab->tiles()[27]->click(); }},
        {"an own picture", [tab, &rec] {
             rec.chosen = {"/p/a.jpg"};
             tab->addWallpaper();
         }},
        {"the own picture again", [tab] { tab->tiles().back()->click(); }},
    };
    for (const Case& c : cases) {
        // Forty short of the end, so both a jump to the top and a slide to the very bottom change
        // the value.
        bar()->setValue(bar()->maximum() - 40);
        const int before = bar()->value();
        c.act();
        // Several turns, so that the desktop's delayed answer and any layout it sets off have
        // happened before the position is read.
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        ASSERT_NE(bar(), nullptr) << c.what;
        EXPECT_EQ(bar()->value(), before) << c.what;
    }
    EXPECT_EQ(rec.calls.size(), 3);
    ASSERT_TRUE(rec.answered());
    EXPECT_TRUE(tab->tiles().back()->entry().isCurrent);
}

}  // namespace
}  // namespace kb
