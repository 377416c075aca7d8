/*
 * Checks the way from command line and environment to a job or the desktop application. Most tests
 * call the parsing functions and the wallpaper job in this process, with a made-up environment,
 * file check and renderer, and compare the exact text they print. The last two start the built
 * program on Qt's offscreen platform and look at its exit and output. The flag table below is
 * shared: the matching test uses it as input, and the job test holds the program's own list
 * against it.
 */
#include "main/core/CommandLine.h"
#include "main/app/Startup.h"
#include "main/app/WallpaperJob.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <map>
#include <signal.h>
#include <sstream>

using namespace kb;

namespace {

// The order is the priority. matchFlag goes by this table and not by the order of the arguments,
// so "--export-site A --render-previews B" picks the previews. The boolean says whether the flag
// takes a folder as the next argument.
const FlagSpec kAllFlags[] = {
    {"--render-previews", true}, {"--render-wallpapers", true}, {"--render-window", true},
    {"--render-ui", true},       {"--check-update", false},     {"--export-site", true},
};

// Turns a match into one text that the cases can compare: "app" for no match, else the flag, with
// the folder after a space if there is one.
std::string matched(std::vector<std::string> args) {
    // A real argument list starts with the program's path, so one goes in front of the arguments
    // of the case.
    args.insert(args.begin(), "/usr/bin/kestrelboard");
    const auto m = matchFlag(args, kAllFlags);
    if (!m) return "app";
    return m->flag.toStdString() + (m->folder.isEmpty() ? "" : " " + m->folder.toStdString());
}

// The map is captured by value because the returned function outlives the parameter. An unset name
// gives nullopt, which differs from a variable set to an empty text; pixelDimension treats the two
// differently.
Environment fakeEnvironment(std::map<std::string, QString> vars) {
    return [vars](const char* name) -> std::optional<QString> {
        const auto it = vars.find(name);
        if (it == vars.end()) return std::nullopt;
        return it->second;
    };
}

}  // namespace

// Shows that a folder flag without a folder does not block the ones after it: --render-previews
// comes first in the table, but as the last argument it is passed over and --render-ui matches.
// The argument after a folder flag is its folder, even if it looks like a flag itself.
TEST(CommandLine, FlagOrderAndEdgeCases) {
    struct Case { std::vector<std::string> args; std::string expected; } cases[] = {
        {{}, "app"},
        {{"--help"}, "app"},
        {{"--render-ui", "out", "--render-previews"}, "--render-ui out"},  // previews has no folder
        {{"--export-site", "A", "--render-previews", "B"}, "--render-previews B"},
        {{"--render-previews", "--render-ui"}, "--render-previews --render-ui"},  // taken verbatim
        {{"--check-update", "--export-site", "dir"}, "--check-update"},
        {{"--export-site", "dir", "--check-update"}, "--check-update"},
        {{"--render-previews=out"}, "app"},  // whole arguments only
        {{"--Render-Previews", "out"}, "app"},
        {{"--render-wallpapers"}, "app"},  // a folder flag without a folder is ignored
        {{"--render-window", "w1", "--render-window", "w2"}, "--render-window w1"},  // first occurrence
        {{"x", "--render-ui", "-style"}, "--render-ui -style"},  // a Qt option name is just a folder here
        {{"--render-wallpapers", "walls", "--render-window", "live"}, "--render-wallpapers walls"},
    };
    for (const auto& c : cases) {
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        EXPECT_EQ(matched(c.args), c.expected) << joined;
    }
}

// Without a job: options that are none are named (and end the program), a theme file's path stays
// a path whatever it starts with, and a folder flag standing last is said to be ignored.
TEST(CommandLine, ApplicationArgumentsThatLookLikeOptions) {
    const FlagSpec flags[] = {{"--render-previews", true}, {"--check-update", false}};
    // Ends each line about an unknown option. It is built from the flags passed in, with DIR after
    // those that take a folder, so it has to change along with the table above.
    const std::string known = " (the options are --render-previews DIR and --check-update)\n";
    struct Case {
        std::vector<std::string> args;
        std::string lines;
        bool unknown;
    } cases[] = {
        {{}, "", false},
        {{"desk.kestrelboard", "notes.txt", "-"}, "", false},
        {{"-desk.kestrelboard"}, "", false},  // an existing file
        {{"--render-previews=out"}, "kestrelboard: unknown option \"--render-previews=out\"" + known, true},
        {{"-x", "desk.kestrelboard", "--help"},
         "kestrelboard: unknown option \"-x\"" + known + "kestrelboard: unknown option \"--help\"" + known, true},
        {{"--bad\x1b[2J"}, "kestrelboard: unknown option \"--bad?[2J\"" + known, true},
        {{"desk.kestrelboard", "--render-previews"}, "kestrelboard: --render-previews needs a folder after it; ignored\n", false},
    };
    // Stands in for the file system, so no such files are needed. It decides only for arguments
    // with a leading dash: notes.txt does not exist here either and still passes without a line,
    // while "-x" is reported.
    const auto exists = [](const std::string& arg) { return arg == "-desk.kestrelboard" || arg == "desk.kestrelboard"; };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.begin(), "kestrelboard");
        const ApplicationArguments checked = checkApplicationArguments(args, flags, exists);
        EXPECT_EQ(checked.lines, c.lines) << c.lines;
        EXPECT_EQ(checked.unknownOption, c.unknown) << c.lines;
    }
}

// Ties the program's own job list to the order the matching test assumes. A job added or moved in
// one place only fails here.
TEST(CommandLine, JobsAreTestedInTheFixedOrder) {
    const auto& jobs = Startup::jobs();
    // The sizes must agree before the loop uses one index for all three lists.
    ASSERT_EQ(jobs.size(), std::size(kAllFlags));
    const std::vector<FlagSpec> flags = Startup::flags();
    ASSERT_EQ(flags.size(), jobs.size());
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        EXPECT_STREQ(jobs[i].spec.flag, kAllFlags[i].flag);
        EXPECT_EQ(jobs[i].spec.takesFolder, kAllFlags[i].takesFolder);
        EXPECT_STREQ(flags[i].flag, kAllFlags[i].flag);
        EXPECT_TRUE(jobs[i].run) << kAllFlags[i].flag;  // every job is built
    }
}

// The whole text must be a plain decimal number, with optional sign, fraction and exponent.
// Spaces, units, hexadecimal, a decimal comma and the names of infinity or NaN give nullopt,
// though C's strtod would take several of them.
TEST(CommandLine, DecimalTexts) {
    struct Case { const char* text; std::optional<double> value; } cases[] = {
        {"2880", 2880}, {"1440.5", 1440.5}, {"+12", 12}, {"-3", -3}, {"1e3", 1000}, {"2.5E+2", 250}, {".5", 0.5},
        {"5.", 5}, {" 2880", std::nullopt}, {"2880 ", std::nullopt}, {"", std::nullopt}, {"12px", std::nullopt},
        {"0x10", std::nullopt}, {"inf", std::nullopt}, {"nan", std::nullopt}, {"Infinity", std::nullopt},
        {"1e", std::nullopt}, {".", std::nullopt}, {"+", std::nullopt}, {"1,5", std::nullopt}, {"--1", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parseDecimal(c.text), c.value) << c.text;
    // Well formed, but beyond the largest double of about 1.8e308; the result is nullopt, not
    // infinity.
    EXPECT_FALSE(parseDecimal("1e400"));  // overflows
}

// Sizes from 1 to 16384 are taken, both ends and fractions included. Anything else gives the
// fallback and is not moved to the nearest bound: 16385 reads as 2880, not as 16384.
TEST(CommandLine, PixelDimensionsStayInRange) {
    struct Case { std::optional<QString> text; double expected; bool warns; } cases[] = {
        {std::nullopt, 2880, false}, {"1920", 1920, false}, {"1920.5", 1920.5, false}, {"1", 1, false},
        {"16384", 16384, false}, {" 1920", 2880, true}, {"abc", 2880, true}, {"0", 2880, true}, {"-5", 2880, true},
        {"16385", 2880, true}, {"1e9", 2880, true}, {"inf", 2880, true}, {"nan", 2880, true}, {"", 2880, true},
        {"0.5", 2880, true},
    };
    for (const auto& c : cases) {
        std::map<std::string, QString> vars;
        // Without a text the variable stays unset, which gives the fallback silently; an empty
        // text gives the same number with a warning.
        if (c.text) vars["WIDTH"] = *c.text;
        std::string warnings;
        EXPECT_EQ(pixelDimension(fakeEnvironment(vars), "WIDTH", 2880, &warnings), c.expected)
            << (c.text ? c.text->toStdString() : "(unset)");
        EXPECT_EQ(!warnings.empty(), c.warns) << warnings;
        if (c.warns) {
            // A warning is one whole line, whatever the value was.
            EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 1);
        }
    }
    std::string warnings;
    pixelDimension(fakeEnvironment({{"HEIGHT", QString("1\x1b[2J")}}), "HEIGHT", 1800, &warnings);
    // The value is quoted in the warning, so its escape character must not get through to the
    // terminal.
    EXPECT_EQ(warnings.find('\x1b'), std::string::npos);
}

TEST(WallpaperJob, OptionsFromTheEnvironment) {
    std::string warnings;
    // With nothing set, the size is 2880 by 1800 and `only` is empty, which means every skin.
    auto o = wallpaperJobOptions(fakeEnvironment({}), &warnings);
    EXPECT_EQ(o.pixels, QSizeF(2880, 1800));
    EXPECT_FALSE(o.only);
    o = wallpaperJobOptions(fakeEnvironment({{"WIDTH", "1280"}, {"HEIGHT", "800.5"}, {"SKIN", "kyoto"}}), &warnings);
    EXPECT_EQ(o.pixels, QSizeF(1280, 800.5));
    EXPECT_EQ(o.only, Skin::kyoto);
    EXPECT_TRUE(warnings.empty());
    EXPECT_FALSE(wallpaperJobOptions(fakeEnvironment({{"SKIN", "Kyoto"}}), &warnings).only);  // case matters
    // The comparison covers the whole text, so it also shows that the valid options before it
    // added nothing.
    EXPECT_EQ(warnings, "kestrelboard: SKIN \"Kyoto\" names no skin; rendering every skin\n");
}

TEST(WallpaperJob, WritesEverySkinAndReportsFailures) {
    QTemporaryDir dir;
    std::vector<std::pair<Skin, QSizeF>> calls;
    // Records its calls and fails for a single skin, to show that the job goes on after a failure.
    const WallpaperRenderer render = [&](Skin skin, QSizeF pixels, QString* why) -> std::optional<QByteArray> {
        calls.emplace_back(skin, pixels);
        if (skin == Skin::chalk) {
            *why = "no chalk today";
            return std::nullopt;
        }
        return QByteArray("png of ") + rawValue(skin).toUtf8();
    };
    std::ostringstream out, err;
    // One failed skin is enough for status 1, though the files of the others are still written.
    const int status = runWallpaperJob(dir.path(), WallpaperJobOptions{{640, 400}, std::nullopt}, render, out, err);
    EXPECT_EQ(status, 1);
    ASSERT_EQ(calls.size(), 30u);
    EXPECT_EQ(calls.front().first, Skin::paper);
    EXPECT_EQ(calls.front().second, QSizeF(640, 400));
    std::istringstream lines(out.str());
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        // Lines come in the order of allSkins. The failed skin has its line too, which is why 30
        // are counted although 29 files are written.
        const std::string raw = rawValue(allSkins[count]).toStdString();
        EXPECT_EQ(line.substr(0, raw.size() + 1), raw + " ");
        EXPECT_EQ(line.back(), 's');
        // With "0.12s" the size is 5, so index 1 is the point, with two digits and the s after it.
        EXPECT_EQ(line[line.size() - 4], '.');  // two decimals
        ++count;
    }
    EXPECT_EQ(count, 30);
    EXPECT_EQ(err.str(), "kestrelboard: could not render the chalk wallpaper: no chalk today\n");
    QFile paper(dir.filePath("paper.png"));
    ASSERT_TRUE(paper.open(QIODevice::ReadOnly));
    EXPECT_EQ(paper.readAll(), "png of paper");
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("chalk.png")));
}

TEST(WallpaperJob, MissingFolderPrintsEveryLineAndFails) {
    QTemporaryDir dir;
    const QString missing = dir.filePath("not-there");
    // Rendering succeeds for every skin here, so the errors can only come from writing the files.
    const WallpaperRenderer render = [](Skin, QSizeF, QString*) { return std::optional<QByteArray>("x"); };
    std::ostringstream out, err;
    EXPECT_EQ(runWallpaperJob(missing, WallpaperJobOptions{}, render, out, err), 1);
    const std::string printed = out.str(), errors = err.str();
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 30);
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 30);
    EXPECT_FALSE(QFileInfo::exists(missing));  // the folder is not created

    std::ostringstream out1, err1;
    // The same renderer with a folder that exists and one chosen skin gives status 0, so the
    // failure above was due to the folder.
    EXPECT_EQ(runWallpaperJob(dir.path(), WallpaperJobOptions{{10, 10}, Skin::velvet}, render, out1, err1), 0);
    EXPECT_EQ(out1.str().substr(0, 7), "velvet ");
    const std::string one = out1.str();
    EXPECT_EQ(std::count(one.begin(), one.end(), '\n'), 1);
    EXPECT_TRUE(err1.str().empty());
}

// The built program starts as the desktop application when no job flag matches (an unknown flag
// included) and ends cleanly with status 0 when the session asks it to.
TEST(Startup, ApplicationModeEndsCleanlyOnTermination) {
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath("../kestrelboard");
    ASSERT_TRUE(QFileInfo(program).isExecutable()) << program.toStdString();
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(env);
    // Neither argument starts a job: the first is no flag, and the folder flag stands last with no
    // folder after it.
    process.start(program, {"notes.txt", "--render-previews"});
    ASSERT_TRUE(process.waitForStarted());
    // Wait until the termination handler is in place (SigCgt lists SIGTERM), then ask it to end.
    const QString status = QString("/proc/%1/status").arg(process.processId());
    // Polls for at most 400 times 25 ms, about ten seconds, and stops early if the program ends by
    // itself.
    bool caught = false;
    for (int i = 0; i < 400 && !caught && process.state() == QProcess::Running; ++i) {
        // Opened anew on each turn to get the current state. SigCgt is a hexadecimal mask in which
        // signal n has bit n - 1: SIGTERM is 15, so bit 14 is tested.
        QFile f(status);
        if (f.open(QIODevice::ReadOnly)) {
            for (const QByteArray& l : f.readAll().split('\n'))
                if (l.startsWith("SigCgt:")) caught = (l.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1;
        }
        if (!caught) QThread::msleep(25);
    }
    // A SIGTERM sent before the handler is in place would kill the process by default, and the
    // exit checks below would fail for the wrong reason.
    ASSERT_TRUE(caught) << "the application never installed its termination handler";
    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    ASSERT_TRUE(process.waitForFinished(20000));
    // NormalExit tells an orderly exit from death by the signal, which Qt reports as CrashExit.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_TRUE(process.readAllStandardOutput().isEmpty());
}

// An empty folder (an unset variable in a script) is no folder: every render and export job says
// so and ends with status 1, writing nothing into the folder it was started in.
TEST(Startup, AnEmptyFolderIsRefusedByEveryJob) {
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath("../kestrelboard");
    ASSERT_TRUE(QFileInfo(program).isExecutable()) << program.toStdString();
    // Started in an empty folder of its own, because Qt takes an empty directory path for the
    // current one: files written despite the refusal would turn up here.
    QTemporaryDir cwd;
    // Goes through the program's own flags, so a new job that takes a folder is covered without a
    // change here.
    for (const FlagSpec& flag : Startup::flags()) {
        if (!flag.takesFolder) continue;
        SCOPED_TRACE(flag.flag);
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("SKIN", "paper");
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(cwd.path());
        // QProcess passes the empty text on as a real argument. The flag therefore does have a
        // folder after it, unlike a flag standing last, which is ignored.
        process.start(program, {flag.flag, ""});
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 1);
        EXPECT_EQ(process.readAllStandardError().toStdString(),
                  "kestrelboard: " + std::string(flag.flag) + " needs a folder, and the one given is empty\n");
        EXPECT_TRUE(process.readAllStandardOutput().isEmpty());
        EXPECT_TRUE(QDir(cwd.path()).isEmpty());
    }
}
