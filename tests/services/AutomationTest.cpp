// The scheduled chores on a fixed clock: when the wallpaper shuffle and the download-total reset
// run, what the shuffle may choose, and what it does with the choice.
#include "main/core/AppSettings.h"
#include "main/app/Automation.h"
#include "main/wallpapers/DesktopPictures.h"
#include "platform/Clock.h"
#include "platform/desktop/DesktopPicture.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QMutex>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

namespace kb {
namespace {

const QDateTime kLaunch(QDate(2026, 3, 1), QTime(9, 0), QTimeZone::utc());

// The desktop as the shuffle sees it, recording what it is told to show.
struct FakeWallpapers {
    std::optional<QString> shown;
    std::optional<Skin> shownSkin;
    QStringList extras;
    std::vector<QString> done;  // "skin:glass", "extra:/…", "picture:/…"

    Automation::WallpaperActions actions() {
        Automation::WallpaperActions a;
        a.currentPath = [this] { return shown; };
        a.currentSkin = [this] { return shownSkin; };
        a.extras = [this] { return extras; };
        a.installedPath = [](const QString& extra) { return "/data/Wallpapers/extra-" + extra.section('/', -1); };
        a.applySkin = [this](Skin s) { done.push_back("skin:" + rawValue(s)); };
        a.applyExtra = [this](const QString& e) { done.push_back("extra:" + e); };
        a.applyPicture = [this](const QString& p) { done.push_back("picture:" + p); };
        return a;
    }
};

struct AutomationRig {
    test::ScopedDefaults defaults;
    AppSettings settings{&defaults.store()};
    FixedClock clock{kLaunch};
    FakeWallpapers wallpapers;
    int resets = 0;
    Automation automation{&settings, &clock};
    AutomationRig() {
        automation.setWallpaperActions(wallpapers.actions());
        automation.setResetDownloads([this] { ++resets; });
        automation.setRandom([](qsizetype) { return qsizetype(0); });
    }
    // Runs the 30-second checks up to `seconds` after launch (the first 30 s in); returns the
    // seconds after launch at which the picture changed.
    std::vector<int> runUntil(int seconds, std::vector<int>* resetsAt = nullptr) {
        std::vector<int> shuffles;
        for (int t = 30; t <= seconds; t += 30) {
            clock.set(kLaunch.addSecs(t));
            const size_t before = wallpapers.done.size();
            const int resetsBefore = resets;
            automation.tick();
            if (wallpapers.done.size() > before) shuffles.push_back(t);
            if (resetsAt && resets > resetsBefore) resetsAt->push_back(t);
        }
        return shuffles;
    }
};

TEST(AutomationTest, ChoresRunAtTheFirstCheckAfterTheirIntervalAndCountFromThere) {
    struct Case {
        int shuffleMinutes, resetMinutes, until;
        std::vector<int> shuffles, resets;
    };
    const std::vector<Case> cases = {
        {15, 0, 3600, {900, 1800, 2700, 3600}, {}},
        {0, 60, 3 * 3600, {}, {3600, 7200, 10800}},
        {0, 0, 7200, {}, {}},
        {1, 2, 240, {60, 120, 180, 240}, {120, 240}},
    };
    for (const Case& c : cases) {
        AutomationRig rig;
        rig.settings.setWallpaperShuffleMinutes(c.shuffleMinutes);
        rig.settings.setDownloadResetMinutes(c.resetMinutes);
        std::vector<int> resets;
        EXPECT_EQ(rig.runUntil(c.until, &resets), c.shuffles) << c.shuffleMinutes;
        EXPECT_EQ(resets, c.resets) << c.resetMinutes;
        if (c.shuffles.empty()) {
            EXPECT_EQ(rig.automation.lastShuffle(), kLaunch);
        }
        if (c.resets.empty()) {
            EXPECT_EQ(rig.automation.lastCounterReset(), kLaunch);
        }
    }
}

TEST(AutomationTest, AChoreIsDueOneIntervalAfterItLastRanNotAfterTheCheckGrid) {
    AutomationRig rig;
    rig.settings.setWallpaperShuffleMinutes(15);
    // Checks land 10 s off the minute: the chore runs at the first one at or after 15 minutes.
    for (int t = 10; t <= 1900; t += 30) {
        rig.clock.set(kLaunch.addSecs(t));
        rig.automation.tick();
    }
    EXPECT_EQ(rig.wallpapers.done.size(), 2u);
    EXPECT_EQ(rig.automation.lastShuffle(), kLaunch.addSecs(1810));  // 15:10 then 30:10
}

// The user's choice of interval and "shuffle now" each start the countdown afresh, whatever
// the last shuffle was: the next change comes a full interval after them.
TEST(AutomationTest, ChoosingTheIntervalOrShufflingNowRestartsTheCountdown) {
    struct Step {
        int at;           // seconds after launch, before that moment's check
        int choose = -1;  // the interval chosen, in minutes; -1: "shuffle now"
    };
    struct Case {
        const char* name;
        int minutes;  // stored before launch
        std::vector<Step> steps;
        int until;
        std::vector<int> changes;  // seconds after launch
    };
    const std::vector<Case> cases = {
        {"15 minutes chosen 10 minutes in", 0, {{600, 15}}, 3600, {1500, 2400, 3300}},
        {"15 minutes chosen, then shuffled now", 0, {{600, 15}, {600}}, 2400, {600, 1500, 2400}},
        {"shuffled now with 15 minutes set", 15, {{700}}, 3600, {700, 1620, 2520, 3420}},
        {"switched on an hour in", 0, {{3600, 5}}, 4500, {3900, 4200, 4500}},
        {"chosen between two checks", 0, {{610, 15}}, 2500, {1530, 2430}},
        {"a longer interval chosen just before one was due", 5, {{290, 10}}, 1500, {900, 1500}},
        {"the same interval chosen again", 15, {{800, 15}}, 2000, {1710}},
        {"shuffled now while off", 0, {{100}}, 3600, {100}},
    };
    for (const Case& c : cases) {
        AutomationRig rig;
        rig.settings.setWallpaperShuffleMinutes(c.minutes);
        std::vector<int> changes;
        size_t step = 0;
        for (int t = 30; t <= c.until; t += 30) {
            for (; step < c.steps.size() && c.steps[step].at <= t; ++step) {
                const Step& s = c.steps[step];
                rig.clock.set(kLaunch.addSecs(s.at));
                const size_t before = rig.wallpapers.done.size();
                if (s.choose < 0) {
                    rig.automation.shuffleWallpaper();
                } else {
                    rig.settings.setWallpaperShuffleMinutes(s.choose);
                    rig.automation.restartShuffleCountdown();
                }
                if (rig.wallpapers.done.size() > before) changes.push_back(s.at);
            }
            rig.clock.set(kLaunch.addSecs(t));
            const size_t before = rig.wallpapers.done.size();
            rig.automation.tick();
            if (rig.wallpapers.done.size() > before) changes.push_back(t);
        }
        EXPECT_EQ(changes, c.changes) << c.name;
    }
}

TEST(AutomationTest, SwitchingTheResetOnLateMakesItDueAtTheNextCheck) {
    AutomationRig rig;
    rig.runUntil(3600);
    // Without a reset callback wired, the reset chore still keeps its time.
    rig.automation.setResetDownloads({});
    rig.settings.setDownloadResetMinutes(1);
    rig.clock.set(kLaunch.addSecs(3630));
    rig.automation.tick();
    EXPECT_EQ(rig.automation.lastCounterReset(), kLaunch.addSecs(3630));
}

using Kind = Automation::Candidate::Kind;

TEST(AutomationTest, CandidatesLeaveOutWhatTheMainScreenShows) {
    struct Case {
        const char* name;
        std::optional<QString> shown;
        std::optional<Skin> shownSkin;
        int skins, extras, pictures;
    };
    const QStringList extras = {"/res/Extras/a.jpg", "/res/Extras/b.png"};
    const QStringList custom = {"/home/u/one.png", "/home/u/two.jpg"};
    const std::vector<Case> cases = {
        {"nothing known", std::nullopt, std::nullopt, 30, 2, 2},
        {"glass wallpaper", "/data/Wallpapers/glass-r16-2880x1800.png", Skin::glass, 29, 2, 2},
        {"an extra", "/data/Wallpapers/extra-b.png", std::nullopt, 30, 1, 2},
        {"a custom picture", "/home/u/./one.png", std::nullopt, 30, 2, 1},
        {"anything else", "/usr/share/backgrounds/x.png", std::nullopt, 30, 2, 2},
    };
    for (const Case& c : cases) {
        AutomationRig rig;
        rig.wallpapers.extras = extras;
        rig.wallpapers.shown = c.shown;
        rig.wallpapers.shownSkin = c.shownSkin;
        rig.settings.setCustomWallpapers(custom);
        rig.automation.setWallpaperActions(rig.wallpapers.actions());
        const auto all = rig.automation.candidates();
        auto count = [&](Kind k) { return std::count_if(all.begin(), all.end(), [&](const auto& x) { return x.kind == k; }); };
        EXPECT_EQ(count(Kind::skin), c.skins) << c.name;
        EXPECT_EQ(count(Kind::extra), c.extras) << c.name;
        EXPECT_EQ(count(Kind::picture), c.pictures) << c.name;
        for (const auto& x : all) EXPECT_FALSE(c.shownSkin && x.kind == Kind::skin && x.skin == *c.shownSkin) << c.name;
        // Order: skins in catalogue order, then extras, then the user's pictures.
        EXPECT_EQ(all.front().kind, Kind::skin);
        EXPECT_EQ(all.back().kind, Kind::picture);
    }
}

TEST(AutomationTest, TheShuffleDoesWhatTheChosenCandidateSays) {
    AutomationRig rig;
    rig.wallpapers.extras = {"/res/Extras/a.jpg"};
    rig.wallpapers.shownSkin = Skin::paper;
    rig.settings.setCustomWallpapers({"/home/u/mine.png"});
    rig.automation.setWallpaperActions(rig.wallpapers.actions());
    // 29 skins (paper left out), one extra, one picture.
    struct Case {
        qsizetype pick;
        QString action;
    };
    const std::vector<Case> cases = {{0, "skin:neon"}, {28, "skin:velvet"}, {29, "extra:/res/Extras/a.jpg"},
                                     {30, "picture:/home/u/mine.png"}, {99, "picture:/home/u/mine.png"}};
    std::vector<qsizetype> asked;
    for (const Case& c : cases) {
        rig.wallpapers.done.clear();
        rig.automation.setRandom([&, c](qsizetype n) { asked.push_back(n); return c.pick; });
        rig.automation.shuffleWallpaper();
        ASSERT_EQ(rig.wallpapers.done.size(), 1u);
        EXPECT_EQ(rig.wallpapers.done.front(), c.action);
    }
    for (const qsizetype n : asked) EXPECT_EQ(n, 31);
}

// A desktop whose sets each wait for a turn the test gives, listing the files set in order.
class GatedDesktop final : public DesktopPicture {
public:
    GatedDesktop() { DesktopPicture::setShared(this); }
    ~GatedDesktop() override {
        turns.release(100);
        DesktopPicture::setShared(nullptr);
    }
    QString name() const override { return "gated"; }
    QStringList set(const QList<PictureAssignment>& assignments) override {
        turns.acquire();
        const QMutexLocker lock(&mutex);
        set_ << assignments.value(0).path;
        return QStringList(assignments.size());
    }
    std::optional<QString> current(const DesktopScreen&) override { return std::nullopt; }
    QStringList setInOrder() {
        const QMutexLocker lock(&mutex);
        return set_;
    }
    QSemaphore turns;

private:
    QMutex mutex;
    QStringList set_;
};

// The shuffle takes its place among the picture requests when its check runs: a picture picked
// after it wins, even while the desktop is still busy with one picked before.
TEST(AutomationTest, APicturePickedAfterTheShuffleEndsOnTheDesktop) {
    AutomationRig rig;
    QTemporaryDir dir;
    const QString earlier = dir.filePath("earlier.png"), shuffled = dir.filePath("shuffled.png"), picked = dir.filePath("picked.png");
    for (const QString& path : {earlier, shuffled, picked}) {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::gray);
        ASSERT_TRUE(image.save(path));
    }
    rig.settings.setCustomWallpapers({shuffled});
    rig.automation.setWallpaperActions(Automation::WallpaperActions::standard());
    rig.automation.setRandom([](qsizetype n) { return n - 1; });  // the user's picture, last of all
    rig.settings.setWallpaperShuffleMinutes(1);
    GatedDesktop desktop;

    ASSERT_TRUE(Wallpaper::applyPicture(earlier));  // still being set
    rig.clock.set(kLaunch.addSecs(60));
    rig.automation.tick();
    EXPECT_EQ(rig.automation.lastShuffle(), kLaunch.addSecs(60));
    ASSERT_TRUE(Wallpaper::applyPicture(picked));
    desktop.turns.release(3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return desktop.setInOrder().size() == 3; }, 10000)) << desktop.setInOrder().join(' ').toStdString();
    EXPECT_EQ(desktop.setInOrder(), QStringList({earlier, shuffled, picked}));
}

TEST(AutomationTest, StartRunsTheThirtySecondCheck) {
    AutomationRig rig;
    EXPECT_FALSE(rig.automation.timerActive());
    rig.automation.start();
    rig.automation.start();
    EXPECT_TRUE(rig.automation.timerActive());
    EXPECT_EQ(Automation::checkIntervalMs, 30000);
}

}  // namespace
}  // namespace kb
