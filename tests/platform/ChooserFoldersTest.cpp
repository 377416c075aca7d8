// Where the file choosers open: the last folder chosen while it is there, else the user's folder for
// the chooser's files, else home; never the working folder.
#include "platform/ChooserFolders.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace kb;
using ChooserFolders::Chooser;

TEST(ChooserFolders, TheFirstFolderThatIsThere) {
    QTemporaryDir dir;
    const QString last = dir.filePath("Trips"), usual = dir.filePath("Pictures"), home = dir.filePath("home");
    const QString file = dir.filePath("notes.txt");
    test::writeBytes(file, "a file, not a folder");
    for (const QString& d : {last, usual}) ASSERT_TRUE(QDir().mkpath(d));
    const QString gone = dir.filePath("gone");
    struct Case {
        const char* name;
        std::optional<QString> last;
        QString usual;
        QString expected;
    };
    const Case table[] = {
        {"the last folder", last, usual, last},
        {"none chosen yet: the usual folder", std::nullopt, usual, usual},
        {"the last folder is gone", gone, usual, usual},
        {"a file where the last folder was", file, usual, usual},
        {"an empty last folder", QString(), usual, usual},
        {"the usual folder is missing too", gone, gone, home},
        {"no usual folder", std::nullopt, QString(), home},
    };
    for (const Case& c : table) EXPECT_EQ(ChooserFolders::pick(c.last, c.usual, home), c.expected) << c.name;
}

// Photos and pictures open in Pictures where there is one, else home; theme files in home; each
// then where the user last chose in it, kept in the user defaults, until that folder is gone.
TEST(ChooserFolders, StartInTheUsersFoldersThenWhereTheUserChose) {
    test::ScopedDefaults defaults;
    test::ScopedHome home;
    const QString pictures = home.path() + "/Pictures";
    EXPECT_EQ(ChooserFolders::start(Chooser::photos), home.path()) << "no Pictures folder yet";
    ASSERT_TRUE(QDir().mkpath(pictures));
    EXPECT_EQ(ChooserFolders::start(Chooser::photos), pictures);
    EXPECT_EQ(ChooserFolders::start(Chooser::pictures), pictures);
    EXPECT_EQ(ChooserFolders::start(Chooser::themeFiles), home.path());

    const QString trips = home.path() + "/Pictures/Trips", shared = home.path() + "/Shared";
    for (const QString& d : {trips, shared}) ASSERT_TRUE(QDir().mkpath(d));
    ChooserFolders::remember(Chooser::photos, trips + "/");
    ChooserFolders::remember(Chooser::themeFiles, shared);
    EXPECT_EQ(ChooserFolders::start(Chooser::photos), trips);
    EXPECT_EQ(ChooserFolders::start(Chooser::pictures), pictures) << "each chooser keeps its own";
    EXPECT_EQ(ChooserFolders::start(Chooser::themeFiles), shared);
    UserDefaults reread(defaults.store().filePath());
    EXPECT_EQ(ChooserFolders::start(Chooser::photos, &reread), trips) << "kept for the next run";

    ASSERT_TRUE(QDir(trips).removeRecursively());
    EXPECT_EQ(ChooserFolders::start(Chooser::photos), pictures);
}
