// Wallpapers as desktop pictures: file names per skin, revision and pixel size; one background
// job that writes each missing file once and sets only the screens whose file is whole, also
// with jobs overlapping on one or two threads; each screen ending with the last request for it,
// whatever its kind; the extras and the user's own pictures; which skin the main screen shows.
#include "main/wallpapers/DesktopPictures.h"
#include "main/wallpapers/Parallel.h"
#include "main/wallpapers/Wallpaper.h"
#include "platform/desktop/AsyncDesktopPicture.h"
#include "tests/support/FakeDesktopPicture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLinearGradient>
#include <QPainter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QSemaphore>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace kb {
namespace {

using FakeDesktop = test::FakeDesktopPicture;

DesktopScreen screen(const QString& name, int w, int h, double scale = 1) { return {name, QRect(0, 0, w, h), scale}; }

bool applyAndWait(Skin skin, const std::optional<QList<DesktopScreen>>& screens, QString* error = nullptr) {
    bool done = false;
    if (!Wallpaper::apply(skin, screens, error, [&] { done = true; })) return false;
    return QTest::qWaitFor([&] { return done; }, 60000);
}

bool extraAndWait(const QString& extra, QString* error) {
    return test::waitForPicture([&](QString* e, Wallpaper::PictureDone done) { return Wallpaper::applyExtra(extra, e, done); }, error);
}
bool pictureAndWait(const QString& path, QString* error) {
    return test::waitForPicture([&](QString* e, Wallpaper::PictureDone done) { return Wallpaper::applyPicture(path, e, done); }, error);
}

void writePng(const QString& path, QSize size, QColor color) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    ASSERT_TRUE(image.save(path, "PNG"));
}

TEST(DesktopPictureTest, NamesCarrySkinRevisionAndTheIntegerPixelSize) {
    EXPECT_EQ(Wallpaper::revision, 16);
    EXPECT_EQ(Wallpaper::folder(), QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/kestrelboard/Wallpapers");
    struct Case {
        DesktopScreen screen;
        QSize pixels;
    };
    const std::vector<Case> cases = {
        {screen("a", 1440, 900, 2), {2880, 1800}},
        {screen("b", 1366, 768, 1.25), {1707, 960}},
        {screen("c", 1512, 982, 2), {3024, 1964}},
        {screen("d", 1920, 1080, 0), {1920, 1080}},  // a screen without a scale counts as 1
    };
    for (const Case& c : cases) EXPECT_EQ(Wallpaper::pixelSize(c.screen), c.pixels) << c.screen.name.toStdString();
    EXPECT_EQ(Wallpaper::fileName(Skin::polar, {2880, 1800}), "polar-r16-2880x1800.png");
    EXPECT_EQ(Wallpaper::fileName(Skin::fieldDark, {3024, 1964}), "fieldDark-r16-3024x1964.png");
}

TEST(DesktopPictureTest, EachPixelSizeIsPaintedOnceAndEveryScreenGetsItsFile) {
    FakeDesktop desktop;
    const QList<DesktopScreen> screens = {screen("A", 60, 40), screen("B", 30, 20, 2), screen("C", 50, 50)};
    ASSERT_TRUE(applyAndWait(Skin::glass, screens));
    const QString dir = Wallpaper::folder();
    const QString wide = dir + "/glass-r16-60x40.png", square = dir + "/glass-r16-50x50.png";
    EXPECT_EQ(QDir(dir).entryList(QDir::Files, QDir::Name), QStringList({"glass-r16-50x50.png", "glass-r16-60x40.png"}));
    const std::vector<std::pair<QString, QString>> expected = {{"A", wide}, {"B", wide}, {"C", square}};
    EXPECT_EQ(desktop.sets, expected);
    EXPECT_EQ(desktop.calls, 1);
    // The file holds the painted wallpaper.
    EXPECT_EQ(QImage(wide).convertToFormat(QImage::Format_RGB32),
              Wallpaper::render(Skin::glass, QSizeF(60, 40)).convertToFormat(QImage::Format_RGB32));

    // A whole file of the right size is reused as it is, whoever wrote it.
    writePng(wide, {60, 40}, Qt::red);
    desktop.sets.clear();
    ASSERT_TRUE(applyAndWait(Skin::glass, screens));
    EXPECT_EQ(QImage(wide).pixelColor(30, 20), QColor(Qt::red));
    EXPECT_EQ(desktop.sets, expected);
}

TEST(DesktopPictureTest, ABrokenOrMisfitFileIsPaintedAgain) {
    FakeDesktop desktop;
    QDir().mkpath(Wallpaper::folder());
    const QString torn = Wallpaper::folder() + "/classic-r16-40x30.png";
    const QString misfit = Wallpaper::folder() + "/classic-r16-20x20.png";
    {
        QFile f(torn);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\x89PNG\r\n\x1a\n truncated");
    }
    writePng(misfit, {10, 10}, Qt::red);
    ASSERT_TRUE(applyAndWait(Skin::classic, QList<DesktopScreen>{screen("A", 40, 30), screen("B", 20, 20)}));
    EXPECT_EQ(QImage(torn).size(), QSize(40, 30));
    EXPECT_EQ(QImage(misfit).size(), QSize(20, 20));
    EXPECT_EQ(desktop.sets.size(), 2u);
}

TEST(DesktopPictureTest, AScreenWhoseFileCannotBeWrittenKeepsItsPicture) {
    FakeDesktop desktop;
    // A folder where the file should go: the write fails, and so would any later reuse.
    ASSERT_TRUE(QDir().mkpath(Wallpaper::folder() + "/glass-r16-50x50.png"));
    ASSERT_TRUE(applyAndWait(Skin::glass, QList<DesktopScreen>{screen("A", 50, 50), screen("B", 40, 30)}));
    const std::vector<std::pair<QString, QString>> expected = {{"B", Wallpaper::folder() + "/glass-r16-40x30.png"}};
    EXPECT_EQ(desktop.sets, expected);
    EXPECT_TRUE(QDir(Wallpaper::folder()).entryList({"*.tmp*", "*.new*"}, QDir::Files).isEmpty());
}

enum class Kind { skin, picture, extra };
struct Request {
    Kind kind;
    Skin skin = Skin::glass;
    std::optional<QList<DesktopScreen>> screens = std::nullopt;  // a skin's; every screen when absent
};

// Asks for `r`: a picture is `mine`, an extra `extra`. `heard` hears the desktop's answer.
bool ask(const Request& r, const QString& mine, const QString& extra, const std::function<void(const QString&)>& heard) {
    switch (r.kind) {
    case Kind::skin: return Wallpaper::apply(r.skin, r.screens, nullptr, [heard] { heard({}); });
    case Kind::picture: return Wallpaper::applyPicture(mine, nullptr, heard);
    case Kind::extra: return Wallpaper::applyExtra(extra, nullptr, heard);
    }
    return false;
}

QString painted(Skin skin, const DesktopScreen& on) { return Wallpaper::folder() + '/' + Wallpaper::fileName(skin, Wallpaper::pixelSize(on)); }

// A machine with one or two processors: Qt's global pool and the wallpapers' row work held to
// that many threads for a scope.
struct HeldThreads {
    explicit HeldThreads(int threads) : before(QThreadPool::globalInstance()->maxThreadCount()) {
        QThreadPool::globalInstance()->setMaxThreadCount(threads);
        WallpaperThreads::setCount(threads);
    }
    ~HeldThreads() {
        QThreadPool::globalInstance()->setMaxThreadCount(before);
        WallpaperThreads::setCount(0);
    }
    int before;
};

// Wallpapers not yet on disk asked for 50 ms apart, as by quick clicks on the Wallpapers tab, on
// one processor and on two: every file is painted and written, the last one asked for ends on
// the desktop, and the main thread's own drawing, which Qt hands in pieces to its global pool,
// comes back while the jobs run.
TEST(DesktopPictureTest, OverlappingJobsFinishOnOneOrTwoThreads) {
    FakeDesktop desktop;
    const Skin skins[] = {Skin::glass, Skin::neon, Skin::polar, Skin::grove};
    for (const int threads : {1, 2}) {
        const HeldThreads held(threads);
        const QSize pixels(640 + threads, 400);  // new files every round
        const QList<DesktopScreen> screens = {screen("A", pixels.width(), pixels.height())};
        auto finished = std::make_shared<int>(0);
        int drawn = 0;
        for (int i = 0; i < 4; ++i)
            QTimer::singleShot(50 * i, [&, i, finished] {
                EXPECT_TRUE(Wallpaper::apply(skins[i], screens, nullptr, [finished] { ++*finished; }));
                QImage picture(1200, 1200, QImage::Format_ARGB32_Premultiplied);
                QPainter painter(&picture);
                QLinearGradient gradient(0, 0, 1200, 1200);
                gradient.setColorAt(0, Qt::red);
                gradient.setColorAt(1, Qt::blue);
                painter.fillRect(picture.rect(), gradient);
                ++drawn;
            });
        ASSERT_TRUE(QTest::qWaitFor([&] { return *finished == 4; }, 120000)) << threads << " threads";
        EXPECT_EQ(drawn, 4);
        for (const Skin skin : skins) {
            const QString path = Wallpaper::folder() + '/' + Wallpaper::fileName(skin, pixels);
            EXPECT_EQ(QImageReader(path).size(), pixels) << rawValue(skin).toStdString() << ' ' << threads;
        }
        EXPECT_EQ(desktop.shown.value("A"), Wallpaper::folder() + '/' + Wallpaper::fileName(skins[3], pixels)) << threads;
    }
}

// Requests of every kind, each asked before the ones before it have finished, on one processor:
// a skin's wallpaper is set only when its painting ends, a picture or an extra at once, and still
// every screen ends with the last request for it. One for every screen outranks all earlier ones;
// one for some screens leaves the others as they were.
TEST(DesktopPictureTest, EachScreenEndsWithTheLastRequestForIt) {
    QTemporaryDir dir;
    const QString mine = dir.filePath("mine.png"), extra = dir.filePath("extra.png");
    writePng(mine, {8, 8}, Qt::yellow);
    writePng(extra, {8, 8}, Qt::blue);
    const DesktopScreen main = DesktopScreen::all().front(), side = screen("side", 64, 40);
    struct Case {
        const char* name;
        std::vector<Request> requests;
        QString main, side;  // what each screen shows at the end; empty: never set
    };
    const QString installed = Wallpaper::installedPath(extra);
    const std::vector<Case> cases = {
        {"a skin, then a picture", {{Kind::skin, Skin::glass}, {Kind::picture}}, mine, {}},
        {"two skins, then an extra", {{Kind::skin, Skin::glass}, {Kind::skin, Skin::neon}, {Kind::extra}}, installed, {}},
        {"a picture, then a skin", {{Kind::picture}, {Kind::skin, Skin::polar}}, painted(Skin::polar, main), {}},
        {"a skin between pictures", {{Kind::extra}, {Kind::skin, Skin::neon}, {Kind::picture}}, mine, {}},
        {"a skin, a picture, a skin", {{Kind::skin, Skin::glass}, {Kind::picture}, {Kind::skin, Skin::neon}},
         painted(Skin::neon, main), {}},
        {"a picture for every screen outranks a skin for two",
         {{Kind::skin, Skin::grove, QList<DesktopScreen>{main, side}}, {Kind::picture}}, mine, {}},
        {"a skin for one screen leaves the other its picture",
         {{Kind::picture}, {Kind::skin, Skin::grove, QList<DesktopScreen>{side}}}, mine, painted(Skin::grove, side)},
        {"skins for one screen each",
         {{Kind::skin, Skin::glass, QList<DesktopScreen>{side}}, {Kind::picture}, {Kind::skin, Skin::neon, QList<DesktopScreen>{main}}},
         painted(Skin::neon, main), {}},
        {"a skin for every screen, then one for one",
         {{Kind::skin, Skin::polar}, {Kind::skin, Skin::glass, QList<DesktopScreen>{side}}}, painted(Skin::polar, main),
         painted(Skin::glass, side)},
    };
    const HeldThreads held(1);
    for (const Case& c : cases) {
        FakeDesktop desktop;
        // All asked in one turn of the main thread: none can have finished before the last is asked.
        auto answered = std::make_shared<size_t>(0);
        const auto heard = [answered](const QString& = {}) { ++*answered; };
        for (const Request& r : c.requests) ASSERT_TRUE(ask(r, mine, extra, heard)) << c.name;
        ASSERT_TRUE(QTest::qWaitFor([&] { return *answered == c.requests.size(); }, 120000)) << c.name;
        EXPECT_EQ(desktop.shown.value(main.name).toStdString(), c.main.toStdString()) << c.name;
        EXPECT_EQ(desktop.shown.value(side.name).toStdString(), c.side.toStdString()) << c.name;
    }
}

// A later start gives back what the desktop was last given only where it shows no picture (the
// root window of a new X server): the request for every screen, then each screen's own skin, on
// the screens there then. A request made while the desktop is asked is newer and stays.
TEST(DesktopPictureTest, WhatWasLastGivenComesBackWhereTheDesktopShowsNone) {
    QTemporaryDir dir;
    const QString mine = dir.filePath("mine.png"), extra = dir.filePath("extra.png"), later = dir.filePath("later.png");
    writePng(mine, {8, 8}, Qt::yellow);
    writePng(extra, {8, 8}, Qt::blue);
    writePng(later, {8, 8}, Qt::green);
    const DesktopScreen main = DesktopScreen::all().front(), side = screen("side", 64, 40);
    struct Case {
        const char* name;
        std::vector<Request> asked;  // in the run before
        bool forgot;
        QString main;  // what the main screen shows after the start; empty: nothing is set
    };
    const std::vector<Case> cases = {
        {"a picture", {{Kind::picture}}, true, mine},
        {"an extra", {{Kind::extra}}, true, Wallpaper::installedPath(extra)},
        {"a skin", {{Kind::skin, Skin::polar}}, true, painted(Skin::polar, main)},
        {"a picture, then a skin for the main screen", {{Kind::picture}, {Kind::skin, Skin::neon, QList<DesktopScreen>{main}}},
         true, painted(Skin::neon, main)},
        {"a skin for a screen that is not there", {{Kind::picture}, {Kind::skin, Skin::grove, QList<DesktopScreen>{side}}}, true,
         mine},
        {"a skin for the main screen, then a picture for every screen",
         {{Kind::skin, Skin::neon, QList<DesktopScreen>{main}}, {Kind::picture}}, true, mine},
        {"a desktop that keeps its own setting", {{Kind::skin, Skin::polar}}, false, {}},
    };
    for (const Case& c : cases) {
        {
            FakeDesktop before;
            auto answered = std::make_shared<size_t>(0);
            for (const Request& r : c.asked) ASSERT_TRUE(ask(r, mine, extra, [answered](const QString&) { ++*answered; })) << c.name;
            ASSERT_TRUE(QTest::qWaitFor([&] { return *answered == c.asked.size(); }, 120000)) << c.name;
        }
        FakeDesktop desktop;
        desktop.forgot = c.forgot;
        std::optional<bool> asked;
        Wallpaper::restoreForgotten([&](bool a) { asked = a; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return asked.has_value(); }, 10000)) << c.name;
        EXPECT_EQ(*asked, !c.main.isEmpty()) << c.name;
        if (c.main.isEmpty()) {
            EXPECT_EQ(desktop.calls, 0) << c.name;
            continue;
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return AsyncDesktopPicture::shared().known(main) == c.main; }, 120000))
            << c.name << ": " << AsyncDesktopPicture::shared().known(main).value_or("nothing").toStdString();
        for (const auto& [screen, path] : desktop.sets) EXPECT_NE(screen, side.name) << c.name;
    }

    FakeDesktop desktop;
    desktop.forgot = true;
    std::optional<bool> asked;
    Wallpaper::restoreForgotten([&](bool a) { asked = a; });
    ASSERT_TRUE(Wallpaper::applyPicture(later));
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked.has_value(); }, 10000));
    EXPECT_FALSE(*asked);
    EXPECT_TRUE(QTest::qWaitFor([&] { return AsyncDesktopPicture::shared().known(main) == later; }, 10000));
    EXPECT_EQ(desktop.calls, 1);
}

// The record of what the desktop was given, as a later start reads it.
QString recordPath() { return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/kestrelboard/desktop-pictures.json"; }
QString recordedPicture() {
    const auto bytes = test::fileBytes(recordPath());
    return QJsonDocument::fromJson(bytes.value_or(QByteArray())).object().value("every").toObject().value("picture").toString();
}

// A desktop that answers a set only when the test opens the gate: with `refuse` for every screen,
// or taking the picture when that is empty.
class HeldDesktop final : public DesktopPicture {
public:
    HeldDesktop() { DesktopPicture::setShared(this); }
    ~HeldDesktop() override {
        gate.release(100);
        DesktopPicture::setShared(nullptr);
    }
    QString name() const override { return "held"; }
    QStringList set(const QList<PictureAssignment>& assignments) override {
        ++asked;
        gate.acquire();
        return QStringList(assignments.size(), refuse);
    }
    std::optional<QString> current(const DesktopScreen&) override { return std::nullopt; }
    QSemaphore gate;
    std::atomic<int> asked{0};
    QString refuse;
};

// The record names a picture only once the desktop has taken it: while the desktop has not yet
// answered (a quit then drops the request) and after it refused, it names the one before.
TEST(DesktopPictureTest, TheRecordNamesAPictureOnlyOnceTheDesktopTookIt) {
    QTemporaryDir dir;
    const QString before = dir.filePath("before.png"), mine = dir.filePath("mine.png");
    writePng(before, {8, 8}, Qt::yellow);
    writePng(mine, {8, 8}, Qt::blue);
    {
        FakeDesktop desktop;
        ASSERT_TRUE(pictureAndWait(before, nullptr));
    }
    ASSERT_EQ(recordedPicture(), before);
    for (const QString& refuse : {QStringLiteral("refused by the desktop"), QString()}) {
        HeldDesktop desktop;
        desktop.refuse = refuse;
        std::optional<QString> answer;
        ASSERT_TRUE(Wallpaper::applyPicture(mine, nullptr, [&](const QString& e) { answer = e; }));
        ASSERT_TRUE(QTest::qWaitFor([&] { return desktop.asked == 1; }, 5000));
        EXPECT_EQ(recordedPicture(), before) << "unanswered";
        desktop.gate.release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 5000));
        EXPECT_EQ(*answer, refuse);
        EXPECT_EQ(recordedPicture(), refuse.isEmpty() ? mine : before) << refuse.toStdString();
    }
}

// The record is written as the settings are: owner-only, never through a link planted in its
// place, never over another user's file (a program run as root with that user's home).
TEST(DesktopPictureTest, TheRecordIsNeverWrittenThroughALinkNorOverAnotherUsersFile) {
    FakeDesktop desktop;
    QTemporaryDir dir;
    const QString mine = dir.filePath("mine.png"), theirs = dir.filePath("theirs.json");
    writePng(mine, {8, 8}, Qt::blue);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(recordPath()).path()));
    struct Case {
        const char* what;
        std::function<bool()> plant;  // false: cannot be made here
        QString kept;                 // the file whose bytes must stay
        bool link;                    // the record's place holds a link
    };
    const Case cases[] = {
        {"a link to another file", [&] { return QFile::link(theirs, recordPath()); }, theirs, true},
        {"another user's file",
         [&] {
             test::writeBytes(recordPath(), "{}");
             return ::geteuid() == 0 && ::chown(QFile::encodeName(recordPath()).constData(), 65534, 65534) == 0;
         },
         recordPath(), false},
    };
    for (const Case& c : cases) {
        test::writeBytes(theirs, "theirs");
        QFile::remove(recordPath());
        if (!c.plant()) continue;
        const std::optional<QByteArray> bytes = test::fileBytes(c.kept);
        ASSERT_TRUE(pictureAndWait(mine, nullptr)) << c.what;
        EXPECT_EQ(test::fileBytes(c.kept), bytes) << c.what;
        EXPECT_EQ(QFileInfo(recordPath()).isSymLink(), c.link) << c.what;
    }
    QFile::remove(recordPath());
    ASSERT_TRUE(pictureAndWait(mine, nullptr));
    EXPECT_EQ(recordedPicture(), mine);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(recordPath()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST(DesktopPictureTest, AnEmptyScreenListMakesTheFolderAndNothingElse) {
    FakeDesktop desktop;
    ASSERT_FALSE(QFileInfo::exists(Wallpaper::folder()));
    ASSERT_TRUE(applyAndWait(Skin::neon, QList<DesktopScreen>{}));
    EXPECT_TRUE(QFileInfo(Wallpaper::folder()).isDir());
    EXPECT_TRUE(QDir(Wallpaper::folder()).isEmpty());
    EXPECT_EQ(desktop.calls, 0);
}

TEST(DesktopPictureTest, AFolderThatCannotBeMadeFailsBeforeAnythingHappens) {
    FakeDesktop desktop;
    QTemporaryDir dir;
    QFile blocker(dir.filePath("data"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    qputenv("XDG_DATA_HOME", dir.filePath("data").toLocal8Bit());  // a file: no folder can go under it
    QString error;
    bool ran = false;
    EXPECT_FALSE(Wallpaper::apply(Skin::glass, QList<DesktopScreen>{screen("A", 10, 10)}, &error, [&] { ran = true; }));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(Wallpaper::applyExtra(dir.filePath("x.png"), &error));
    QTest::qWait(50);
    EXPECT_FALSE(ran);
    EXPECT_EQ(desktop.calls, 0);
}

TEST(DesktopPictureTest, TheSkinOfAPictureIsReadFromGeneratedNamesInTheFolderOnly) {
    const QString dir = Wallpaper::folder();
    struct Case {
        QString path;
        std::optional<Skin> skin;
    };
    const std::vector<Case> cases = {
        {dir + "/fieldDark-r16-3024x1964.png", Skin::fieldDark},
        {dir + "/polar-r3-10x10.png", Skin::polar},  // any revision and size
        {dir + "/../Wallpapers/./glass-r16-1x1.png", Skin::glass},
        {dir + "/glass", Skin::glass},               // no dash: the whole name
        {dir + "/glass.png", std::nullopt},
        {dir + "/extra-glass-r16-1x1.png", std::nullopt},
        {dir + "/Glass-r16-1x1.png", std::nullopt},  // raw values are case-sensitive
        {"/somewhere/else/fieldDark-r16-3024x1964.png", std::nullopt},
        {dir + "/sub/glass-r16-1x1.png", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(Wallpaper::skinOfPicture(c.path), c.skin) << c.path.toStdString();

    FakeDesktop desktop;
    EXPECT_EQ(Wallpaper::currentSkin(), std::nullopt);  // no picture known
    const QString main = DesktopScreen::all().front().name;
    desktop.shown[main] = dir + "/kyoto-r16-800x600.png";
    EXPECT_EQ(Wallpaper::currentPath(), std::nullopt);  // not asked yet: reading never asks
    EXPECT_EQ(test::askDesktopPicture(), dir + "/kyoto-r16-800x600.png");
    EXPECT_EQ(Wallpaper::currentPath(), dir + "/kyoto-r16-800x600.png");
    EXPECT_EQ(Wallpaper::currentSkin(), Skin::kyoto);
}

TEST(DesktopPictureTest, ExtrasAreListedSortedCopiedOnceAndApplied) {
    QTemporaryDir resources;
    const QString extrasDir = resources.filePath("Wallpapers/Extras");
    ASSERT_TRUE(QDir().mkpath(extrasDir + "/d.png"));  // a folder, not a picture
    for (const char* name : {"b.png", "A.HEIC", "c.txt", "a.jpeg"}) writePng(extrasDir + '/' + name, {4, 4}, Qt::blue);
    qputenv("KESTRELBOARD_RESOURCES", resources.path().toLocal8Bit());
    const QStringList names = [] {
        QStringList out;
        for (const QString& p : Wallpaper::extras()) out << QFileInfo(p).fileName();
        return out;
    }();
    EXPECT_EQ(names, QStringList({"A.HEIC", "a.jpeg", "b.png"}));
    EXPECT_EQ(Wallpaper::installedPath(extrasDir + "/b.png"), Wallpaper::folder() + "/extra-b.png");

    FakeDesktop desktop;
    QString error;
    ASSERT_TRUE(extraAndWait(extrasDir + "/b.png", &error)) << error.toStdString();
    const QString installed = Wallpaper::folder() + "/extra-b.png";
    EXPECT_EQ(QImage(installed).pixelColor(1, 1), QColor(Qt::blue));
    ASSERT_FALSE(desktop.sets.empty());
    EXPECT_EQ(desktop.sets.front().second, installed);
    EXPECT_EQ(Wallpaper::currentSkin(), std::nullopt);  // an installed extra names no skin
    // The copy is never replaced.
    writePng(extrasDir + "/b.png", {4, 4}, Qt::green);
    ASSERT_TRUE(extraAndWait(extrasDir + "/b.png", &error));
    EXPECT_EQ(QImage(installed).pixelColor(1, 1), QColor(Qt::blue));
    // A missing extra fails and sets nothing.
    const auto before = desktop.sets.size();
    EXPECT_FALSE(Wallpaper::applyExtra(extrasDir + "/gone.png", &error, [](const QString&) { ADD_FAILURE(); }));
    QTest::qWait(50);
    EXPECT_EQ(desktop.sets.size(), before);

    qputenv("KESTRELBOARD_RESOURCES", resources.filePath("nothing").toLocal8Bit());
    QDir(extrasDir).removeRecursively();
    EXPECT_TRUE(Wallpaper::extras().isEmpty());
}

TEST(DesktopPictureTest, AUsersPictureGoesOnEveryScreenAndAFailureIsReported) {
    FakeDesktop desktop;
    QTemporaryDir dir;
    const QString mine = dir.filePath(QString::fromUtf8("my 'own' ü.png"));
    writePng(mine, {8, 8}, Qt::yellow);
    QString error;
    EXPECT_FALSE(Wallpaper::applyPicture(dir.filePath("missing.png"), &error, [](const QString&) { ADD_FAILURE(); }));
    EXPECT_FALSE(error.isEmpty());
    QTest::qWait(50);
    EXPECT_EQ(desktop.calls, 0);

    ASSERT_TRUE(pictureAndWait(mine, &error));
    ASSERT_EQ(desktop.sets.size(), size_t(DesktopScreen::all().size()));
    for (const auto& set : desktop.sets) EXPECT_EQ(set.second, mine);
    EXPECT_EQ(Wallpaper::currentPath(), mine);  // known from the set, without asking

    desktop.refuse = "refused by the desktop";
    EXPECT_FALSE(pictureAndWait(mine, &error));
    EXPECT_EQ(error, "refused by the desktop");
}

// The desktop answers when the test opens the gate.
class GatedDesktop final : public DesktopPicture {
public:
    GatedDesktop() { DesktopPicture::setShared(this); }
    ~GatedDesktop() override {
        gate.release(100);
        DesktopPicture::setShared(nullptr);
    }
    QString name() const override { return "gated"; }
    QStringList set(const QList<PictureAssignment>& assignments) override { return QStringList(assignments.size()); }
    std::optional<QString> current(const DesktopScreen&) override {
        ++asked;
        gate.acquire();
        return "/pictures/a.png";
    }
    QSemaphore gate;
    std::atomic<int> asked{0};
};

TEST(AsyncDesktopPictureTest, AScreenBeingAskedIsAskedOnceAndEveryoneHearsTheAnswer) {
    GatedDesktop desktop;
    AsyncDesktopPicture& pictures = AsyncDesktopPicture::shared();
    const DesktopScreen main = DesktopScreen::all().front();
    std::vector<std::optional<QString>> heard;
    pictures.ask(main, [&](const std::optional<QString>& p) { heard.push_back(p); });
    pictures.ask(main, [&](const std::optional<QString>& p) { heard.push_back(p); });
    EXPECT_EQ(pictures.keptFresh(main, 0), std::nullopt);  // still being asked: no third question
    ASSERT_TRUE(QTest::qWaitFor([&] { return desktop.asked == 1; }, 5000));
    QTest::qWait(50);
    EXPECT_TRUE(heard.empty());
    desktop.gate.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return heard.size() == 2; }, 5000));
    EXPECT_EQ(heard[1], "/pictures/a.png");
    EXPECT_EQ(pictures.known(main), "/pictures/a.png");
    EXPECT_EQ(desktop.asked, 1);

    // Forgetting drops answers still on their way.
    pictures.ask(main, [&](const std::optional<QString>& p) { heard.push_back(p); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return desktop.asked == 2; }, 5000));
    desktop.gate.release();
    pictures.settle();
    QTest::qWait(50);
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_EQ(pictures.known(main), std::nullopt);
}

}  // namespace
}  // namespace kb
